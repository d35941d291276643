/*
 * Renders a list of cameras into a temporary target, reads a rectangle back, encodes it, saves it
 * and reports the digest and bytes. Capture produces the image and Deliver does the rest, so the
 * two public calls differ just in pixel format and encoder. The temporary target lives no longer
 * than Capture, and Deliver works on a plain image.
 */
#include "framework/resources/capture_utils.h"

#include "engine/base/failure.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/host/screen.h"
#include "framework/core/file_utils.h"
#include "framework/core/resource_versions.h"

namespace qel::CaptureUtils {
namespace {

/// The target of one capture. Whatever happens, the cameras end up rendering to the screen.
class Studio {
public:
    Studio(const Cameras& cameras, int32_t depthBits)
        : _cameras(cameras), _target(&Create<RenderTexture>(TargetDescription{
                                 Screen::Width(), Screen::Height(), TextureFormat::RGBA32, depthBits})) {}

    // Runs on exceptions too. The cameras let go of the target before it is destroyed, so none is
    // left pointing at it.
    ~Studio() {
        for (Camera* camera : _cameras) {
            if (camera) camera->TargetTexture = nullptr;
        }
        DestroyNow(_target);
    }

    RenderTexture& Render() const {
        for (Camera* camera : _cameras) {
            if (!camera) continue;
            camera->TargetTexture = _target;
            camera->Render();
        }
        // Tested after the loop because rendering a camera can run code that destroys the target.
        if (!_target) throw Failure("the target of the capture was destroyed");
        return *_target;
    }

private:
    const Cameras& _cameras;
    Ref<RenderTexture> _target;
};

std::optional<Image> Capture(Rect rect, const Cameras& cameras, int32_t depthBits, TextureFormat format) {
    if (std::max(rect.width, rect.height) > Texture::MaxSize)
        throw Failure("{} x {} pixels are too many to capture", rect.width, rect.height);
    const Studio studio(cameras, depthBits);
    RenderTexture& target = studio.Render();
    Graphics::SetTarget(nullptr);
    // Written as a negation so that NaN sizes also end here. The cameras have rendered by now even
    // when there is no picture.
    if (!(rect.width >= 1 && rect.height >= 1)) return std::nullopt;
    // The casts cut off fractions: a width of 10.7 gives 10 columns.
    Texture2D picture(static_cast<int>(rect.width), static_cast<int>(rect.height), format);
    picture.ReadPixels(target, rect);
    return picture.ToImage();
}

void Deliver(const std::optional<Image>& image, std::string (Image::*encode)() const, const std::string& name,
             const Callback& callback) {
    if (!image) return callback("", std::nullopt);
    // Held in an optional because the callback takes one; the digest covers exactly the bytes
    // written.
    const std::optional<std::string> bytes = (*image.*encode)();
    FileUtils::WriteFileBytes(name, *bytes);
    callback(QelUtils::CalcMD5(*bytes), bytes);
}

}  // namespace

void CaptureJPG(Rect rect, const Cameras& cameras, int32_t depthBits, const std::string& name,
                Callback callback) {
    Deliver(Capture(rect, cameras, depthBits, TextureFormat::RGB24), &Image::EncodeJpg, name, callback);
}

void CapturePNG(Rect rect, const Cameras& cameras, int32_t depthBits, const std::string& name,
                Callback callback) {
    Deliver(Capture(rect, cameras, depthBits, TextureFormat::RGBA32), &Image::EncodePng, name, callback);
}

}  // namespace qel::CaptureUtils
