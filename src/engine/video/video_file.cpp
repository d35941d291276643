/*
 * Splits an Ogg file held in memory into its streams and decodes the pictures to RGBA. The
 * constructor walks the pages once, keeps the first Theora stream as one packet per frame, and
 * copies each Vorbis stream's pages into a file of its own. Decode then feeds the packets to the
 * decoder in order, with _next as the index of the packet it expects. To go back, Restart makes a
 * fresh decoder that begins at a key frame.
 */
#include "engine/video/video_file.h"

#include "engine/base/failure.h"
#include "engine/gfx/texture.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace qel {
namespace {

// The packet borrows the string's memory, so `bytes` must outlive it. A granule position of -1
// means that none is known.
ogg_packet AsPacket(const std::string& bytes, bool first) {
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = first;
    packet.granulepos = -1;
    return packet;
}

bool IsVorbisHeader(const ogg_packet& packet) {
    return packet.bytes >= 7 && packet.packet[0] == 1 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

// The colour conversion overshoots: luma 255 with neutral chroma comes to 278 and is cut to 255,
// luma 0 comes to -19 and is cut to 0.
uint8_t Clamped(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

VideoFile::VideoFile(const std::string& bytes)
    : _setup(nullptr, th_setup_free), _decoder(nullptr, th_decode_free) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::map<int, ogg_stream_state> streams;
    // libogg's states have no destructors, so both the normal end and the catch block must call
    // this.
    const auto cleanUp = [&] {
        for (auto& [serial, stream] : streams) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    };
    th_info info;
    th_comment comment;
    th_info_init(&info);
    th_comment_init(&comment);
    std::optional<int> pictureSerial;
    std::map<int, size_t> soundTracks;  // Each sound stream's serial and its track.
    int headersLeft = 3;
    try {
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
        if (!buffer) throw Failure("the video is too large");
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
        ogg_page page;
        for (int found; (found = ogg_sync_pageout(&sync, &page)) != 0;) {
            // Below zero, it skipped bytes that are no page.
            if (found < 0) continue;
            const int serial = ogg_page_serialno(&page);
            // A stream opens only at its first page, and pages of an unopened serial are skipped
            // below. A repeated first page must not initialise the stream again, which would lose
            // its state.
            if (ogg_page_bos(&page) && !streams.contains(serial)) {
                ogg_stream_init(&streams[serial], serial);
            }
            const auto stream = streams.find(serial);
            if (stream == streams.end() || ogg_stream_pagein(&stream->second, &page) != 0) continue;
            for (ogg_packet packet; ogg_stream_packetout(&stream->second, &packet) == 1;) {
                if (packet.b_o_s && !pictureSerial &&
                    th_decode_headerin(&info, &comment, nullptr, &packet) > 0) {
                    pictureSerial = serial;
                    --headersLeft;
                    // Only this first header is kept for Restart. It carries the size and format;
                    // what the setup header gives lives on in _setup.
                    _headers.push_back({std::string(reinterpret_cast<char*>(packet.packet), packet.bytes)});
                } else if (packet.b_o_s && !soundTracks.contains(serial) && IsVorbisHeader(packet)) {
                    soundTracks.emplace(serial, _sounds.size());
                    _sounds.emplace_back();
                } else if (serial == pictureSerial) {
                    std::string copy(reinterpret_cast<char*>(packet.packet), packet.bytes);
                    if (headersLeft > 0) {
                        // The call may allocate through the pointer, so ownership leaves the
                        // unique_ptr meanwhile and returns before the throw, which then frees it.
                        th_setup_info* setup = _setup.release();
                        const int result = th_decode_headerin(&info, &comment, &setup, &packet);
                        _setup.reset(setup);
                        if (result < 0) throw Failure("the picture stream's headers are damaged");
                        if (result > 0) {
                            --headersLeft;
                            continue;
                        }
                        // A result of 0 marks the first picture packet: the headers are over, and
                        // this packet is stored as a frame.
                        headersLeft = 0;
                    }
                    _frames.push_back({std::move(copy), th_packet_iskeyframe(&packet) == 1});
                }
            }
            // This follows the packet loop so that the page that has just made the stream a track
            // is copied too; without it the track would lack its header.
            if (const auto track = soundTracks.find(serial); track != soundTracks.end()) {
                std::string& sound = _sounds[track->second];
                sound.append(reinterpret_cast<char*>(page.header), page.header_len);
                sound.append(reinterpret_cast<char*>(page.body), page.body_len);
            }
        }
        if (!pictureSerial) throw Failure("there is no Theora picture stream in it");
        if (!_setup) throw Failure("the picture stream's headers are incomplete");
        if (_frames.empty()) throw Failure("the picture stream has no frames");
        // The picture is a window in the encoded frame. DecodeNext reads the planes at these
        // offsets without checks, so the window must lie inside.
        if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > Texture::MaxSize ||
            info.pic_height > Texture::MaxSize || info.pic_x + info.pic_width > info.frame_width ||
            info.pic_y + info.pic_height > info.frame_height) {
            throw Failure("the picture's size of {}x{} is out of range", info.pic_width, info.pic_height);
        }
        if (info.fps_numerator == 0 || info.fps_denominator == 0) throw Failure("the frame rate is zero");
        if (info.pixel_fmt == TH_PF_RSVD) throw Failure("the pixel format is unknown");
        _width = static_cast<int>(info.pic_width);
        _height = static_cast<int>(info.pic_height);
        _pictureX = static_cast<int>(info.pic_x);
        _pictureY = static_cast<int>(info.pic_y);
        _format = info.pixel_fmt;
        _frameRate = static_cast<double>(info.fps_numerator) / info.fps_denominator;
        _decoder.reset(th_decode_alloc(&info, _setup.get()));
        if (!_decoder) throw Failure("the picture stream's headers are damaged");
    } catch (...) {
        th_info_clear(&info);
        th_comment_clear(&comment);
        cleanUp();
        throw;
    }
    th_info_clear(&info);
    th_comment_clear(&comment);
    cleanUp();
}

VideoFile::~VideoFile() = default;

// Does not look for a key frame itself: the caller passes the index of one, or 0. The tables come
// from the _setup that the constructor kept.
void VideoFile::Restart(int64_t keyFrame) {
    // A fresh decoder forgets the reference frames of the one before.
    th_info info;
    th_comment comment;
    th_info_init(&info);
    th_comment_init(&comment);
    th_setup_info* setup = nullptr;
    bool first = true;
    for (const Packet& header : _headers) {
        ogg_packet packet = AsPacket(header.Bytes, first);
        first = false;
        th_decode_headerin(&info, &comment, &setup, &packet);
    }
    _decoder.reset(th_decode_alloc(&info, _setup.get()));
    th_setup_free(setup);
    th_info_clear(&info);
    th_comment_clear(&comment);
    if (!_decoder) throw Failure("the video's decoder does not start again");
    _next = keyFrame;
}

// Going forward decodes the frames in between without converting them. Say 0 and 8 are key frames
// and frame 10 came out last, so _next is 11: asking for 10 again restarts at 8, decodes 8 and 9
// unseen and converts 10.
void VideoFile::Decode(int64_t index, std::vector<uint8_t>& rgba) {
    index = std::clamp<int64_t>(index, 0, FrameCount() - 1);
    if (index < _next) {
        int64_t key = index;
        while (key > 0 && !_frames[key].IsKey) --key;
        Restart(key);
    }
    while (_next < index) DecodeNext(false, rgba);
    DecodeNext(true, rgba);
}

// Needs _next below the frame count. _next moves on only once the decoder has taken the packet, so
// a damaged frame is tried again by the next call.
void VideoFile::DecodeNext(bool convert, std::vector<uint8_t>& rgba) {
    const Packet& frame = _frames[_next];
    ogg_packet packet = AsPacket(frame.Bytes, false);
    // Three header packets, 0 to 2, come before the frames, so frame 0 is packet 3.
    packet.packetno = _next + 3;
    const int result = th_decode_packetin(_decoder.get(), &packet, nullptr);
    if (result != 0 && result != TH_DUPFRAME) throw Failure("frame {} of the video is damaged", _next);
    ++_next;
    if (!convert) return;

    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(_decoder.get(), planes) != 0) throw Failure("frame {} cannot be read", _next - 1);
    // 4:2:2 halves the width of the colour planes, 4:2:0 their height as well: there, pixel (7, 5)
    // takes its colour from (3, 2).
    const int xShift = _format == TH_PF_444 ? 0 : 1, yShift = _format == TH_PF_420 ? 1 : 0;
    rgba.resize(static_cast<size_t>(_width) * _height * 4);
    for (int y = 0; y < _height; ++y) {
        const int row = _pictureY + y;
        const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(row) * planes[0].stride;
        const unsigned char* blue = planes[1].data + static_cast<ptrdiff_t>(row >> yShift) * planes[1].stride;
        const unsigned char* red = planes[2].data + static_cast<ptrdiff_t>(row >> yShift) * planes[2].stride;
        // The top row goes last: with a height of 480, y = 0 writes row 479 of the output.
        uint8_t* out = rgba.data() + static_cast<size_t>(_height - 1 - y) * _width * 4;
        for (int x = 0; x < _width; ++x, out += 4) {
            const int column = _pictureX + x;
            // Studio-range BT.601, in fixed point.
            const int c = 298 * (luma[column] - 16), d = blue[column >> xShift] - 128,
                      e = red[column >> xShift] - 128;
            out[0] = Clamped((c + 409 * e + 128) >> 8);
            out[1] = Clamped((c - 100 * d - 208 * e + 128) >> 8);
            out[2] = Clamped((c + 516 * d + 128) >> 8);
            out[3] = 255;
        }
    }
}

}  // namespace qel
