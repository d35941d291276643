/*
 * Reads a video's bytes once into contents that are const and shared from then on, with one
 * Recording for each sound in the file.
 */
#include "engine/video/video_clip.h"

#include "engine/video/video_file.h"

namespace qel {

std::shared_ptr<const VideoClip::Contents> VideoClip::Contents::Read(std::string bytes) {
    auto contents = std::make_shared<Contents>();
    contents->Bytes = std::move(bytes);
    // Opened on the stored bytes, as the argument has been moved from.
    const VideoFile file(contents->Bytes);
    contents->Width = file.Width();
    contents->Height = file.Height();
    contents->FrameRate = file.FrameRate();
    contents->FrameCount = file.FrameCount();
    for (const std::string& sound : file.Sounds())
        contents->Sounds.push_back(std::make_shared<const Recording>(sound));
    return contents;
}

}  // namespace qel
