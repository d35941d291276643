/*
 * Makes WAV files of test tones and measures how loud a frequency is in what the client mixes.
 * Ears gathers samples from SoundOutput::Mixed for as long as it lives; Listen has to step the
 * client before Level has anything to measure. Wav and Level share Amplitude, which is what makes
 * a plain tone come out as 1.
 */
#include "support/ears.h"

#include "engine/sound/sound_output.h"

#include <complex>
#include <numbers>

namespace qel::test {
namespace {

constexpr uint32_t Rate = SoundOutput::SampleRate;
constexpr double Turn = 2 * std::numbers::pi, Amplitude = 0.02;

/// What each speaker gets of a sound in the middle.
constexpr double CentreGain = 0.5956;

// Copies the values as they lie in memory, so the argument types set the field widths and the host
// must be little-endian, as WAV is.
template <class... Values>
void Append(std::string& bytes, Values... values) {
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof(values)), ...);
}

}  // namespace

std::string Wav(const std::vector<Tone>& tones) {
    std::string samples;
    for (const Tone& tone : tones) {
        for (int64_t i = 0; i < std::llround(tone.Seconds * Rate); ++i) {
            for (const double frequency : tone.Frequencies) {
                Append(samples,
                       int16_t(std::lround(Amplitude * INT16_MAX * cos(Turn * frequency * i / Rate))));
            }
        }
    }
    // The first tone decides for the whole file, so all tones need equally many frequencies.
    const auto channels = static_cast<uint16_t>(tones.front().Frequencies.size());
    std::string file = "RIFF";
    // 36 bytes of header follow this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's head.
    Append(file, uint32_t(samples.size() + 36));
    Append(file += "WAVEfmt ", 16u, uint16_t{1}, channels, Rate, Rate * channels * 2, uint16_t(channels * 2),
           uint16_t{16});
    Append(file += "data", uint32_t(samples.size()));
    return file + samples;
}

Ears::Ears(TestClient& client) : _client(client) {
    _listener = [this](std::span<const float> mixed) {
        // The mix alternates left and right, so even places go to Left.
        for (size_t i = 0; i < mixed.size(); ++i) _samples[i % 2].push_back(mixed[i]);
    };
    SoundOutput::Mixed += _listener;
}

Ears::~Ears() {
    // The listener holds `this` and must not outlive it.
    SoundOutput::Mixed -= _listener;
}

void Ears::Listen(double seconds) {
    _client.Step(static_cast<int>(std::lround(seconds / TestClient::FrameTime)));
}

double Ears::Level(double frequency, Side side) const {
    const auto count = std::min(_samples[side].size(), static_cast<size_t>(TestClient::FrameTime * Rate));
    std::complex<double> sum;
    for (int i = 0; const double sample : std::span(_samples[side]).last(count)) {
        // Fades both ends to zero, so that a tone cut off mid-turn spills less into others; its
        // mean of 1 keeps the level.
        const double window = 1 - cos(Turn * i / count);
        sum += sample * window * std::polar(1.0, Turn * frequency * i++ / Rate);
    }
    // A real tone puts half its strength at the negative frequency, hence the 2.
    return 2 * std::abs(sum) / count / (Amplitude * CentreGain);
}

}  // namespace qel::test
