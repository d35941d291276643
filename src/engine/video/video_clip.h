#pragma once

#include "engine/reflect/object.h"
#include "engine/sound/recording.h"

#include <string>

namespace qel {

/// A video as an asset: the file's bytes, checked, and its sound track.
class VideoClip final : public Object {
public:
    /// Throws when the video or its sound is damaged.
    explicit VideoClip(std::string bytes);

    const std::string& Bytes() const { return _bytes; }
    const std::shared_ptr<const Recording>& Sound() const { return _sound; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    double FrameRate() const { return _frameRate; }
    int64_t FrameCount() const { return _frameCount; }
    double Length() const { return static_cast<double>(_frameCount) / _frameRate; }
    int AudioTrackCount() const { return _sound ? 1 : 0; }

private:
    std::string _bytes;
    std::shared_ptr<const Recording> _sound;
    int _width = 0, _height = 0;
    double _frameRate = 0;
    int64_t _frameCount = 0;
};

}  // namespace qel
