#pragma once

#include "engine/reflect/object.h"
#include "engine/sound/recording.h"

#include <string>
#include <vector>

namespace qel {

/// A video as an asset: the file's bytes, checked, and its audio tracks.
class VideoClip final : public Object {
public:
    /// What a clip holds. It never changes, so any thread may read it.
    struct Contents {
        std::string Bytes;
        std::vector<std::shared_ptr<const Recording>> Sounds;  ///< One for each audio track.
        int Width = 0, Height = 0;
        double FrameRate = 0;
        int64_t FrameCount = 0;

        /// On any thread. Throws when the video or its sound is damaged.
        static std::shared_ptr<const Contents> Read(std::string bytes);
    };

    explicit VideoClip(std::shared_ptr<const Contents> contents) : _contents(std::move(contents)) {}
    explicit VideoClip(std::string bytes) : VideoClip(Contents::Read(std::move(bytes))) {}

    const std::string& Bytes() const { return _contents->Bytes; }
    const std::vector<std::shared_ptr<const Recording>>& Sounds() const { return _contents->Sounds; }

    int Width() const { return _contents->Width; }
    int Height() const { return _contents->Height; }
    double FrameRate() const { return _contents->FrameRate; }
    int64_t FrameCount() const { return _contents->FrameCount; }
    double Length() const { return static_cast<double>(FrameCount()) / FrameRate(); }
    int AudioTrackCount() const { return static_cast<int>(Sounds().size()); }

private:
    std::shared_ptr<const Contents> _contents;
};

}  // namespace qel
