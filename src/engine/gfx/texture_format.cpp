/*
 * Converts single pixels between a format's bytes in memory and a float color, and keeps the table
 * that ties each format to its size, encoding and GL constants. Decoding and encoding both look up
 * the format's row and branch on its encoding, so a new encoding needs a branch in each. Alpha8 is
 * told apart by its enum value, because its row equals that of R8.
 */
#include "engine/gfx/texture_format.h"

#include "engine/gfx/geometry.h"

#include <GLES3/gl31.h>
#include <glm/gtc/packing.hpp>

#include <cstring>

namespace qel {
namespace {

template <class T>
T Load(const char* pixel, int index = 0) {
    T value;
    // Copying bytes works at an address that is not aligned for T. The index counts values, not
    // bytes: channel 2 of a float pixel starts at byte 8.
    std::memcpy(&value, pixel + index * sizeof(T), sizeof(T));
    return value;
}

template <class T>
void Store(T value, char* pixel, int index = 0) {
    std::memcpy(pixel + index * sizeof(T), &value, sizeof(T));
}

unsigned Quantize(float value, float highest) {
    // Negative values and NaN fail the comparison and give 0. Adding 0.5 rounds to the nearest
    // step: 0.5 of 255 gives 128.
    return value > 0 ? static_cast<unsigned>(std::min(value, 1.f) * highest + 0.5f) : 0;
}

}  // namespace

const FormatInfo& FormatInfo::Of(TextureFormat format) {
    // The enum's value is the index, so the rows must keep the order of TextureFormat.
    static constexpr FormatInfo Formats[] = {
        {4, 4, Bytes, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {3, 3, Bytes, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {3, 2, Packed565, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {2, 2, Bytes, GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
        {1, 1, Bytes, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {1, 1, Bytes, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {4, 8, Halves, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
        {2, 4, Halves, GL_RG16F, GL_RG, GL_HALF_FLOAT},
        {1, 2, Halves, GL_R16F, GL_RED, GL_HALF_FLOAT},
        {4, 16, Floats, GL_RGBA32F, GL_RGBA, GL_FLOAT},
        {2, 8, Floats, GL_RG32F, GL_RG, GL_FLOAT},
        {1, 4, Floats, GL_R32F, GL_RED, GL_FLOAT},
        {3, 4, PackedFloats, GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
        {0, 0, Bytes, GL_NONE, GL_NONE, GL_NONE},
    };
    return Formats[static_cast<int>(format)];
}

Color DecodePixel(TextureFormat format, const char* pixel) {
    const FormatInfo& info = FormatInfo::Of(format);
    if (format == TextureFormat::Alpha8) return {1, 1, 1, Load<uint8_t>(pixel) / 255.f};
    if (info.Encoding == FormatInfo::PackedFloats)
        return ToColor({glm::unpackF2x11_1x10(Load<uint32_t>(pixel)), 1});
    if (info.Encoding == FormatInfo::Packed565) {
        const uint16_t bits = Load<uint16_t>(pixel);
        return {(bits >> 11) / 31.f, (bits >> 5 & 63) / 63.f, (bits & 31) / 31.f, 1};
    }
    // Channels that the format lacks keep these values: an R8 byte of 255 gives (1, 0, 0, 1).
    Vector4 value(0, 0, 0, 1);
    for (int i = 0; i < info.Channels; ++i) {
        value[i] = info.Encoding == FormatInfo::Bytes    ? Load<uint8_t>(pixel, i) / 255.f
                   : info.Encoding == FormatInfo::Halves ? glm::unpackHalf1x16(Load<uint16_t>(pixel, i))
                                                         : Load<float>(pixel, i);
    }
    return ToColor(value);
}

void EncodePixel(TextureFormat format, Color color, char* pixel) {
    const FormatInfo& info = FormatInfo::Of(format);
    // Alpha goes into all four places, so the loop below finds it in channel 0.
    const Vector4 value = format == TextureFormat::Alpha8 ? Vector4(color.a) : ToVector(color);
    // These small floats have no sign bit, and 64000 lies below the largest finite value of both
    // widths.
    if (info.Encoding == FormatInfo::PackedFloats)
        return Store(glm::packF2x11_1x10(glm::clamp(Vector3(value), 0.f, 64000.f)), pixel);
    // A grey of 0.5 becomes 16, 32 and 16, which pack to 0x8410.
    if (info.Encoding == FormatInfo::Packed565)
        return Store<uint16_t>(
            Quantize(color.r, 31) << 11 | Quantize(color.g, 63) << 5 | Quantize(color.b, 31), pixel);
    for (int i = 0; i < info.Channels; ++i) {
        if (info.Encoding == FormatInfo::Bytes)
            Store<uint8_t>(Quantize(value[i], 255), pixel, i);
        else if (info.Encoding == FormatInfo::Halves)
            Store(glm::packHalf1x16(value[i]), pixel, i);
        else
            Store(value[i], pixel, i);
    }
}

}  // namespace qel
