#pragma once

#include "engine/reflect/object.h"
#include "engine/sound/recording.h"

namespace qel {

/// A sound or a piece of music, as an asset. Destroying it stops the sources whose clip it is.
class AudioClip final : public Object {
public:
    explicit AudioClip(std::shared_ptr<const Recording> recording) : _recording(std::move(recording)) {}

    const std::shared_ptr<const Recording>& GetRecording() const { return _recording; }

    /// In seconds.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / SampleRate()); }
    int64_t Frames() const { return _recording->Format().Frames; }
    int32_t SampleRate() const { return _recording->Format().SampleRate; }
    int32_t Channels() const { return _recording->Format().Channels; }
    bool IsStreamed() const { return _recording->IsStreamed(); }

private:
    std::shared_ptr<const Recording> _recording;
};

}  // namespace qel
