#include "engine/base/image.h"

#include "engine/base/failure.h"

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

Image Image::Decode(std::string_view bytes) {
    if (bytes.size() > INT_MAX) throw Failure("the picture does not decode: it is 2 GiB or larger");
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
