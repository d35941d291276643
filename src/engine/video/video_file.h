#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct th_dec_ctx;
struct th_setup_info;

namespace qel {

/// An Ogg file with one Theora picture stream and any number of Vorbis sound streams, its audio tracks. It
/// copies what it needs out of the bytes, decodes the pictures one after another, and hands each track on as
/// an Ogg file of its own.
class VideoFile {
public:
    /// Throws when the bytes hold no picture stream, or its headers are damaged.
    explicit VideoFile(const std::string& bytes);
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    ~VideoFile();

    int Width() const { return _width; }
    int Height() const { return _height; }
    double FrameRate() const { return _frameRate; }
    int64_t FrameCount() const { return static_cast<int64_t>(_frames.size()); }

    /// Each audio track's own Ogg file, in the order the tracks begin; none when the video is silent.
    const std::vector<std::string>& Sounds() const { return _sounds; }

    /// Decodes frame `index` into RGBA pixels, rows from the bottom up. Going back starts again at the key
    /// frame before it. Throws when the frame is damaged.
    void Decode(int64_t index, std::vector<uint8_t>& rgba);

private:
    struct Packet {
        std::string Bytes;
        bool IsKey = false;
    };

    void Restart(int64_t keyFrame);
    void DecodeNext(bool convert, std::vector<uint8_t>& rgba);

    std::vector<Packet> _headers, _frames;
    std::vector<std::string> _sounds;
    int _width = 0, _height = 0, _pictureX = 0, _pictureY = 0, _format = 0;
    double _frameRate = 0;
    std::unique_ptr<th_setup_info, void (*)(th_setup_info*)> _setup;
    std::unique_ptr<th_dec_ctx, void (*)(th_dec_ctx*)> _decoder;
    int64_t _next = 0;  ///< The frame the decoder takes next.
};

}  // namespace qel
