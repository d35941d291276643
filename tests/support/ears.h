#pragma once

#include "engine/base/delegate.h"
#include "support/test_client.h"

#include <span>

namespace qel::test {

/// A stretch of a test sound: one frequency in hertz, or two for the left and the right channel.
struct Tone {
    std::vector<double> Frequencies;
    double Seconds;
};

/// A WAV file of tones, one after the other. They are soft enough to be mixed by the dozen.
std::string Wav(const std::vector<Tone>& tones);
inline std::string Wav(double frequency, double seconds) {
    return Wav({{{frequency}, seconds}});
}

/// Hears all that a headless client mixes from now on.
class Ears {
public:
    enum Side { Left, Right };

    explicit Ears(TestClient& client);
    ~Ears();

    /// Steps the client for that long.
    void Listen(double seconds);

    /// How loud a frequency was in the last frame: 1 for a mono tone of Wav that plays flat at full volume.
    /// Frequencies must lie 200 Hz apart to be told apart.
    double Level(double frequency) const { return (Level(frequency, Left) + Level(frequency, Right)) / 2; }
    double Level(double frequency, Side side) const;

    /// The left channel.
    const std::vector<float>& Samples() const { return _samples[Left]; }

private:
    TestClient& _client;
    Delegate<std::span<const float>> _listener;
    std::vector<float> _samples[2];
};

}  // namespace qel::test
