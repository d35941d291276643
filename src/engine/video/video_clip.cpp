#include "engine/video/video_clip.h"

#include "engine/video/video_file.h"

namespace qel {

VideoClip::VideoClip(std::string bytes) : _bytes(std::move(bytes)) {
    const VideoFile file(_bytes);
    _width = file.Width();
    _height = file.Height();
    _frameRate = file.FrameRate();
    _frameCount = file.FrameCount();
    if (!file.Sound().empty()) _sound = std::make_shared<const Recording>(file.Sound());
}

}  // namespace qel
