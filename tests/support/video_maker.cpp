#include "support/video_maker.h"

#include "engine/base/failure.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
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

void Flush(std::string& out, ogg_stream_state& stream) {
    for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) Append(out, page);
}

void PageOut(std::string& out, ogg_stream_state& stream) {
    for (ogg_page page; ogg_stream_pageout(&stream, &page) != 0;) Append(out, page);
}

uint8_t Byte(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

std::string MakeVideo(const VideoRecipe& recipe) {
    th_info info;
    th_info_init(&info);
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
    info.keyframe_granule_shift = 3;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) throw Failure("the picture encoder does not start");

    ogg_stream_state pictures, sound;
    ogg_stream_init(&pictures, 1);
    ogg_stream_init(&sound, 2);
    std::string out;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&pictures, &packet);
        if (first) Flush(out, pictures);
        first = false;
    }

    const bool withSound = recipe.ToneFrequency > 0 || recipe.Wave;
    vorbis_info vorbis;
    vorbis_comment vorbisComment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    if (withSound) {
        vorbis_info_init(&vorbis);
        vorbis_encode_init_vbr(&vorbis, 1, SoundRate, 0.6f);
        vorbis_comment_init(&vorbisComment);
        vorbis_analysis_init(&dsp, &vorbis);
        vorbis_block_init(&dsp, &block);
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &vorbisComment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&sound, &identification);
        Flush(out, sound);
        ogg_stream_packetin(&sound, &comments);
        ogg_stream_packetin(&sound, &codebooks);
        Flush(out, sound);
    }
    Flush(out, pictures);

    int64_t done = 0;
    const auto feedSound = [&](int64_t frames) {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
            for (int64_t i = 0; i < frames; ++i) {
                buffer[0][i] =
                    static_cast<float>(Amplitude * std::sin(2 * std::numbers::pi * recipe.ToneFrequency *
                                                            (done + i) / SoundRate));
            }
            done += frames;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            for (ogg_packet sent; vorbis_bitrate_flushpacket(&dsp, &sent) == 1;)
                ogg_stream_packetin(&sound, &sent);
        }
        PageOut(out, sound);
    };

    std::vector<uint8_t> planes[3];
    const int width = static_cast<int>(info.frame_width), height = static_cast<int>(info.frame_height);
    planes[0].resize(static_cast<size_t>(width) * height);
    planes[1].resize(static_cast<size_t>(width / 2) * (height / 2));
    planes[2].resize(planes[1].size());
    int64_t soundFrames = 0;
    for (int frame = 0; frame < recipe.Frames; ++frame) {
        std::fill(planes[1].begin(), planes[1].end(), 0);
        std::vector<double> blue(planes[1].size()), red(planes[1].size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color c =
                    recipe.Picture(frame, std::min(x, recipe.Width - 1), std::min(y, recipe.Height - 1));
                const double r = c.r * 255, g = c.g * 255, b = c.b * 255;
                const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
                planes[0][static_cast<size_t>(y) * width + x] = Byte(16 + luma * 219 / 255);
                const size_t half = static_cast<size_t>(y / 2) * (width / 2) + x / 2;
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
        while (th_encode_packetout(encoder, frame == recipe.Frames - 1, &packet) > 0) {
            ogg_stream_packetin(&pictures, &packet);
        }
        PageOut(out, pictures);
        if (withSound) {
            const int64_t until = static_cast<int64_t>(frame + 1) * SoundRate / recipe.FramesPerSecond;
            feedSound(until - soundFrames);
            soundFrames = until;
        }
    }
    Flush(out, pictures);
    if (withSound) {
        feedSound(0);
        Flush(out, sound);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&vorbisComment);
        vorbis_info_clear(&vorbis);
    }
    ogg_stream_clear(&pictures);
    ogg_stream_clear(&sound);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

}  // namespace qel::test
