#include "engine/base/image.h"

#include "engine/base/bytes.h"

#include <climits>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace qel {
namespace {

void CheckHuffmanTables(ByteReader segment) {
    while (segment.Remaining() > 0) {
        size_t codes = 0;
        for (const uint8_t count : segment.Take(17).substr(1)) codes += count;
        if (codes > 256) throw Failure("a Huffman table has {} codes", codes);
        segment.Take(codes);
    }
}

/// The decoder trusts the sizes of a JPG's Huffman tables, and would write past its own.
void CheckJpg(std::string_view bytes) {
    constexpr uint8_t HuffmanTables = 0xC4, FirstRestart = 0xD0, End = 0xD9, Fill = 0xFF;
    for (size_t at = 0; (at = bytes.find('\xFF', at)) != bytes.npos && at + 4 <= bytes.size();) {
        const uint8_t marker = bytes[++at];
        if (marker == End) return;
        const bool hasSegment = marker != 0 && marker != Fill && (marker < FirstRestart || marker > End);
        if (!hasSegment) continue;
        const size_t size = std::max(uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]), 2);
        if (marker == HuffmanTables) CheckHuffmanTables(ByteReader(bytes.substr(at + 3, size - 2)));
        at += 1 + size;
    }
}

}  // namespace

Image Image::Decode(std::string_view bytes) {
    if (bytes.size() > INT_MAX) throw Failure("the picture does not decode: it is 2 GiB or larger");
    try {
        if (bytes.starts_with('\xFF')) CheckJpg(bytes);
    } catch (const Failure& failure) {
        throw Failure("the picture does not decode: {}", failure.what());
    }
    Image image;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &image.Width, &image.Height, &channels, STBI_rgb_alpha),
        stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        throw Failure("the picture does not decode: {}", reason ? reason : "it is damaged");
    }
    image.Pixels.assign(pixels.get(), pixels.get() + size_t{4} * image.Width * image.Height);
    image.HasAlpha = channels == STBI_grey_alpha || channels == STBI_rgb_alpha;
    return image;
}

}  // namespace qel
