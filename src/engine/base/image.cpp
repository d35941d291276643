#include "engine/base/image.h"

#include "engine/base/bytes.h"

#include <climits>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#include <turbojpeg.h>

namespace qel {
namespace {

// The same bound for both decoders.
constexpr int MaxSide = STBI_MAX_DIMENSIONS;

/// JPGs go to libjpeg-turbo, which is hardened against damaged files; a warning about damage fails the picture
/// instead of leaving it half decoded.
Image DecodeJpg(std::string_view bytes) {
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) throw Failure("the picture does not decode: {}", tjGetErrorStr2(nullptr));
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    const auto failed = [&] {
        return Failure("the picture does not decode: {}", tjGetErrorStr2(decoder.get()));
    };
    Image image;
    int subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &image.Width, &image.Height, &subsampling,
                            &colorspace) != 0)
        throw failed();
    if (image.Width < 1 || image.Height < 1 || image.Width > MaxSide || image.Height > MaxSide)
        throw Failure("the picture does not decode: it is {} by {} pixels, beyond {} a side", image.Width,
                      image.Height, MaxSide);
    image.Pixels.resize(size_t{4} * image.Width * image.Height);
    if (tjDecompress2(decoder.get(), data, size, image.Pixels.data(), image.Width, 0, image.Height, TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        throw failed();
    return image;
}

}  // namespace

Image Image::Decode(std::string_view bytes) {
    if (bytes.size() > INT_MAX) throw Failure("the picture does not decode: it is 2 GiB or larger");
    if (bytes.starts_with("\xFF\xD8")) return DecodeJpg(bytes);
    if (!bytes.starts_with("\x89PNG"))
        throw Failure("the picture does not decode: it is neither a PNG nor a JPG");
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
