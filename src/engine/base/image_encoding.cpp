#include "engine/base/failure.h"
#include "engine/base/image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace qel {
namespace {

void Append(void* bytes, void* piece, int size) {
    static_cast<std::string*>(bytes)->append(static_cast<const char*>(piece), size);
}

[[noreturn]] void ThrowNotEncoded(const Image& image) {
    throw Failure("a picture of {} x {} pixels cannot be encoded", image.Width, image.Height);
}

}  // namespace

std::string Image::EncodePng() const {
    std::vector<uint8_t> opaque;
    for (size_t i = 0; !HasAlpha && i < Pixels.size(); i += 4)
        opaque.insert(opaque.end(), &Pixels[i], &Pixels[i + 3]);
    std::string bytes;
    if (Pixels.empty() || !stbi_write_png_to_func(Append, &bytes, Width, Height, HasAlpha ? 4 : 3,
                                                  (HasAlpha ? Pixels : opaque).data(), 0)) {
        ThrowNotEncoded(*this);
    }
    return bytes;
}

std::string Image::EncodeJpg() const {
    std::string bytes;
    if (Pixels.empty() || !stbi_write_jpg_to_func(Append, &bytes, Width, Height, 4, Pixels.data(), 0))
        ThrowNotEncoded(*this);
    return bytes;
}

}  // namespace qel
