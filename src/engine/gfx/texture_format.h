#pragma once

#include "engine/base/math.h"

namespace qel {

/// For textures and render textures alike. Channels lie in memory in the order of the name.
enum class TextureFormat {
    RGBA32,
    RGB24,
    RGB565,
    RG16,
    R8,
    Alpha8,  ///< Sampled as white with that alpha. Not for render textures.
    RGBAHalf,
    RGHalf,
    RHalf,
    RGBAFloat,
    RGFloat,
    RFloat,
    RG11B10Float,
    Depth,  ///< A render texture that has only its depth buffer, and is sampled as that.
};

struct FormatInfo {
    enum Kind { Bytes, Halves, Floats, Packed565, PackedFloats };

    int Channels;
    int BytesPerPixel;
    Kind Encoding;
    unsigned GlStorage, GlLayout, GlType;

    static const FormatInfo& Of(TextureFormat format);
    bool IsFloat() const { return Encoding != Bytes && Encoding != Packed565; }
};

Color DecodePixel(TextureFormat format, const char* pixel);
void EncodePixel(TextureFormat format, Color color, char* pixel);

}  // namespace qel
