#pragma once

#include "engine/base/math.h"
#include "engine/sound/recording.h"

#include <array>

namespace qel {

/// One playback of a recording. It hands the mixer a short queue of chunks, which FeedAll keeps filled; to
/// pause, seek or change devices it drops the queue and later begins a new one where it was.
///
/// FeedAll may run on another thread. Everything else belongs to the main thread.
class Voice {
public:
    /// The most that play, wait or are paused at one time.
    static constexpr size_t Limit = 128;
    static constexpr float HighestPitch = 8;

    /// FeedAll must come round at least this often, in seconds.
    static constexpr double FeedInterval = 0.02;

    struct Settings {
        float Gain = 1;
        float Pitch = 1;
        bool Loop = false;
        std::optional<Vector3> Direction;  ///< A unit vector in the listener's space; none plays flat.
        float Spread = 0;                  ///< Degrees.
        bool operator==(const Settings&) const = default;
    };

    Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice() { Stop(); }

    /// Plays from the second `from` when the sound clock reaches `at`, but not before the next Apply. At the
    /// limit it ends the oldest voice of the lowest priority, or stays idle when all others rank higher.
    void Start(std::shared_ptr<const Recording> recording, double from, double at, int32_t priority);
    void Apply(const Settings& settings);
    void Stop();

    /// A pause also holds the wait for the start.
    void SetPaused(bool paused);
    void Seek(double seconds);

    enum class State { Idle, Playing, Paused };

    /// A voice that waits for its start counts as playing.
    State GetState() const;

    /// In seconds; 0 while idle.
    double Position() const;

    /// For the sound output. FeedAll needs an open device; before that is closed, DetachAll leaves it.
    static bool AnyInUse();
    static void FeedAll();
    static void DetachAll();

private:
    static constexpr int32_t QueuedChunks = 8, ChunksPerSecond = 16;

    // All of these run under the lock.
    static bool MakeRoom(int32_t priority);
    void End();
    void Feed(double now);
    void Attach(double now);
    void Detach();
    void Queue(uint32_t buffer);
    void SendSettings() const;
    bool HasRunDry() const;
    int64_t CurrentFrame() const;
    int64_t FrameAt(double seconds) const;
    int64_t ChunkFrames() const { return _reader->Format().SampleRate / ChunksPerSecond; }

    std::optional<Recording::Reader> _reader;  ///< None while idle.
    std::optional<Settings> _settings;
    std::optional<double> _pausedAt;
    double _startsAt = 0;
    int32_t _priority = 0;

    // In frames of the recording, counting on through its loops. Those before `_from` are the silence that
    // puts the start on its exact sample.
    int64_t _from = 0, _queueBegin = 0, _queueEnd = 0;

    uint32_t _source = 0;  ///< The mixer's, while attached.
    std::array<uint32_t, QueuedChunks> _buffers{};
};

}  // namespace qel
