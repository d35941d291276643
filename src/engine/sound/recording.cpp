/*
 * Checks a sound once when it is made, and keeps either all its samples or, when it is long, the
 * encoded file for readers to decode.
 */
#include "engine/sound/recording.h"

#include "engine/base/failure.h"

#include <algorithm>

namespace qel {

Recording::Recording(std::string file) {
    bool whole;
    {
        // This reads from `file` in place, so the block ends its life before `file` is moved away
        // below.
        SoundFile sound(file);
        _format = sound.Format();
        if (_format.Frames <= int64_t{LongestDecodedSeconds} * _format.SampleRate) {
            _samples.resize(_format.Frames * _format.Channels);
            whole = sound.Read(0, _samples);
        } else {
            // Only the ends are tried. Damage between them plays as silence.
            std::vector<int16_t> frame(_format.Channels);
            whole = sound.Read(0, frame) && sound.Read(_format.Frames - 1, frame);
        }
    }
    if (!whole) throw Failure("the sound is damaged: not all of its {} frames can be read", _format.Frames);
    if (IsStreamed()) _file = std::move(file);
}

Recording::Reader::Reader(std::shared_ptr<const Recording> recording) : _recording(std::move(recording)) {
    // Each reader has its own decoder, because a decoder keeps a position.
    if (_recording->IsStreamed()) _stream.emplace(_recording->_file);
}

void Recording::Reader::Read(int64_t firstFrame, std::span<int16_t> samples) {
    if (_stream) {
        _stream->Read(firstFrame, samples);
    } else {
        // Samples of a frame lie together: frame 100 of a stereo sound begins at sample 200.
        std::copy_n(_recording->_samples.begin() + firstFrame * Format().Channels, samples.size(),
                    samples.begin());
    }
}

}  // namespace qel
