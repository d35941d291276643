#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct sf_private_tag;

namespace qel {

/// A frame is one sample for each channel.
struct SoundFormat {
    int32_t Channels = 0;
    int32_t SampleRate = 0;
    int64_t Frames = 0;
};

/// Decodes an Ogg or WAV file that lies in memory, piece by piece.
class SoundFile {
public:
    /// The bytes must outlive it. Throws when they are no mono or stereo sound.
    explicit SoundFile(std::string_view bytes);
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile();

    const SoundFormat& Format() const { return _format; }

    /// Fills `samples` from the frame `first` on. What cannot be decoded is silence, and gives false.
    bool Read(int64_t first, std::span<int16_t> samples);

private:
    struct Bytes {
        std::string_view All;
        int64_t At = 0;
    };
    static sf_private_tag* Open(Bytes& bytes, SoundFormat& format);

    Bytes _bytes;
    SoundFormat _format;
    sf_private_tag* _decoder;
    int64_t _nextFrame = 0;
};

}  // namespace qel
