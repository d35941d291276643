#pragma once

#include "engine/sound/sound_file.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// The sound of a clip: samples when it is short, else the file, which is decoded as it plays. It never
/// changes, so any thread may make and read one.
class Recording {
public:
    /// What is longer is streamed.
    static constexpr int32_t LongestDecodedSeconds = 10;

    /// Takes an Ogg or WAV file. Throws when it is damaged.
    explicit Recording(std::string file);

    const SoundFormat& Format() const { return _format; }
    bool IsStreamed() const { return _samples.empty(); }

    /// One playback's access to the samples. It keeps the recording alive.
    class Reader {
    public:
        explicit Reader(std::shared_ptr<const Recording> recording);

        const SoundFormat& Format() const { return _recording->_format; }

        /// The range must lie inside the recording.
        void Read(int64_t firstFrame, std::span<int16_t> samples);

    private:
        std::shared_ptr<const Recording> _recording;
        std::optional<SoundFile> _stream;
    };

private:
    SoundFormat _format;
    std::vector<int16_t> _samples;
    std::string _file;
};

}  // namespace qel
