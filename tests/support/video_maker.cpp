/*
 * Encodes a recipe into an Ogg file in memory, with Theora for the pictures and one Vorbis stream
 * for each track. MakeVideo writes the streams' headers in the order Ogg demands, then alternates:
 * one picture is converted to YCbCr and encoded, and each SoundTrack is fed the samples up to that
 * picture's end. Encoded packets go into a stream's state, and Flush or PageOut moves finished
 * pages from there to the output string.
 */
#include "support/video_maker.h"

#include "engine/base/failure.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace qel::test {
namespace {

constexpr int SoundRate = 48'000;
constexpr double Amplitude = 0.02;

void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Forces out a page even when it is not full, so the next packet starts a new one. Headers and the
// end of a stream need this.
void Flush(std::string& out, ogg_stream_state& stream) {
    for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) Append(out, page);
}

// Takes only the pages that the library considers full; the rest waits in the stream for later
// packets.
void PageOut(std::string& out, ogg_stream_state& stream) {
    for (ogg_page page; ogg_stream_pageout(&stream, &page) != 0;) Append(out, page);
}

// Rounds, then clamps: 127.6 gives 128, 300 gives 255 and -3 gives 0.
uint8_t Byte(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

/// One audio track's encoder and stream.
class SoundTrack {
public:
    SoundTrack(int serial, std::function<float(double)> wave) : _wave(std::move(wave)) {
        ogg_stream_init(&_stream, serial);
        vorbis_info_init(&_info);
        vorbis_encode_init_vbr(&_info, 1, SoundRate, 0.6f);
        vorbis_comment_init(&_comment);
        vorbis_analysis_init(&_dsp, &_info);
        vorbis_block_init(&_dsp, &_block);
    }
    // The encoder state keeps pointers to _info, and the block to _dsp, so a track must stay where
    // it was built.
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;
    ~SoundTrack() {
        // The reverse of the order of setup: the block and the encoder state still refer to what
        // is cleared after them.
        vorbis_block_clear(&_block);
        vorbis_dsp_clear(&_dsp);
        vorbis_comment_clear(&_comment);
        vorbis_info_clear(&_info);
        ogg_stream_clear(&_stream);
    }

    /// The first page, which must come before any page that is not one; then the other headers.
    void WriteFirstPage(std::string& out) {
        ogg_packet identification;
        // Makes all three header packets at once. The two kept for WriteHeaders point to memory of
        // the encoder that is released once Feed asks for a sample buffer, so WriteHeaders must
        // run before Feed.
        vorbis_analysis_headerout(&_dsp, &_comment, &identification, &_comments, &_codebooks);
        ogg_stream_packetin(&_stream, &identification);
        Flush(out, _stream);
    }
    void WriteHeaders(std::string& out) {
        ogg_stream_packetin(&_stream, &_comments);
        ogg_stream_packetin(&_stream, &_codebooks);
        Flush(out, _stream);
    }

    /// Encodes the samples up to the frame `until`.
    void Feed(std::string& out, int64_t until) {
        const int64_t frames = until - _done;
        // Besides having nothing to encode, a count of 0 would tell the encoder that the stream
        // has ended.
        if (frames <= 0) return;
        float** buffer = vorbis_analysis_buffer(&_dsp, static_cast<int>(frames));
        for (int64_t i = 0; i < frames; ++i) buffer[0][i] = _wave(static_cast<double>(_done + i) / SoundRate);
        _done = until;
        Encode(static_cast<int>(frames));
        PageOut(out, _stream);
    }

    void Finish(std::string& out) {
        Encode(0);  // No more samples: the stream ends.
        Flush(out, _stream);
    }

private:
    void Encode(int frames) {
        vorbis_analysis_wrote(&_dsp, frames);
        // The encoder cuts its own blocks, so one call may yield none or several; samples short of
        // a block wait for the next call.
        while (vorbis_analysis_blockout(&_dsp, &_block) == 1) {
            vorbis_analysis(&_block, nullptr);
            vorbis_bitrate_addblock(&_block);
            for (ogg_packet sent; vorbis_bitrate_flushpacket(&_dsp, &sent) == 1;)
                ogg_stream_packetin(&_stream, &sent);
        }
    }

    std::function<float(double)> _wave;
    ogg_stream_state _stream;
    vorbis_info _info;
    vorbis_comment _comment;
    vorbis_dsp_state _dsp;
    vorbis_block _block;
    ogg_packet _comments{}, _codebooks{};
    int64_t _done = 0;
};

}  // namespace

std::function<float(double seconds)> ToneWave(double frequency) {
    return [frequency](double seconds) {
        return static_cast<float>(Amplitude * std::sin(2 * std::numbers::pi * frequency * seconds));
    };
}

std::string MakeVideo(const VideoRecipe& recipe) {
    th_info info;
    th_info_init(&info);
    // Theora codes frames in multiples of 16, so a width of 20 gives a frame of 32, of which
    // pic_width shows 20.
    info.frame_width = (recipe.Width + 15) & ~15;
    info.frame_height = (recipe.Height + 15) & ~15;
    info.pic_width = recipe.Width;
    info.pic_height = recipe.Height;
    info.fps_numerator = recipe.FramesPerSecond;
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = 63;
    // Three bits count the frames since the last key frame, so key frames lie at most 8 frames
    // apart.
    info.keyframe_granule_shift = 3;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) throw Failure("the picture encoder does not start");

    ogg_stream_state pictures;
    ogg_stream_init(&pictures, 1);
    std::vector<std::unique_ptr<SoundTrack>> tracks;
    // Serial numbers must differ within the file: the pictures have 1, the tracks 2 and up.
    for (size_t i = 0; i < recipe.Tracks.size(); ++i)
        tracks.push_back(std::make_unique<SoundTrack>(static_cast<int>(i) + 2, recipe.Tracks[i]));
    std::string out;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // Every stream's first page comes before all other pages.
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&pictures, &packet);
        if (first) {
            Flush(out, pictures);
            for (const auto& track : tracks) track->WriteFirstPage(out);
        }
        first = false;
    }
    for (const auto& track : tracks) track->WriteHeaders(out);
    // Ends the header pages, so that the first picture's data starts on a page of its own.
    Flush(out, pictures);

    std::vector<uint8_t> planes[3];
    const int width = static_cast<int>(info.frame_width), height = static_cast<int>(info.frame_height);
    planes[0].resize(static_cast<size_t>(width) * height);
    planes[1].resize(static_cast<size_t>(width / 2) * (height / 2));
    planes[2].resize(planes[1].size());
    for (int frame = 0; frame < recipe.Frames; ++frame) {
        std::fill(planes[1].begin(), planes[1].end(), 0);
        std::vector<double> blue(planes[1].size()), red(planes[1].size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Beyond the picture, the padding repeats the nearest edge pixel, which keeps a
                // foreign colour from bleeding into the visible edge.
                const Color c =
                    recipe.Picture(frame, std::min(x, recipe.Width - 1), std::min(y, recipe.Height - 1));
                const double r = c.r * 255, g = c.g * 255, b = c.b * 255;
                const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
                // Video range: black becomes 16 and white 16 + 219 = 235.
                planes[0][static_cast<size_t>(y) * width + x] = Byte(16 + luma * 219 / 255);
                const size_t half = static_cast<size_t>(y / 2) * (width / 2) + x / 2;
                // Four pixels share one colour sample, and each adds a quarter. In a frame 32
                // wide, pixel (5, 3) adds to entry 1 * 16 + 2 = 18. Pure blue comes to 128 + 112 =
                // 240, and grey to 128.
                blue[half] += (128 + (b - luma) / 1.772 * 224 / 255) / 4;
                red[half] += (128 + (r - luma) / 1.402 * 224 / 255) / 4;
            }
        }
        for (size_t i = 0; i < blue.size(); ++i) planes[1][i] = Byte(blue[i]), planes[2][i] = Byte(red[i]);
        th_ycbcr_buffer buffer;
        for (int plane = 0; plane < 3; ++plane) {
            buffer[plane].width = plane ? width / 2 : width;
            buffer[plane].height = plane ? height / 2 : height;
            buffer[plane].stride = buffer[plane].width;
            buffer[plane].data = planes[plane].data();
        }
        th_encode_ycbcr_in(encoder, buffer);
        // The flag on the last frame marks its packet as the end of the picture stream.
        while (th_encode_packetout(encoder, frame == recipe.Frames - 1, &packet) > 0) {
            ogg_stream_packetin(&pictures, &packet);
        }
        PageOut(out, pictures);
        // Multiplying before dividing keeps rounding from adding up: at 7 frames a second the
        // first stop is sample 6857, yet the seventh is exactly 48000.
        const int64_t until = static_cast<int64_t>(frame + 1) * SoundRate / recipe.FramesPerSecond;
        for (const auto& track : tracks) track->Feed(out, until);
    }
    Flush(out, pictures);
    for (const auto& track : tracks) track->Finish(out);
    ogg_stream_clear(&pictures);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

}  // namespace qel::test
