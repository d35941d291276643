/*
 * Asks the OpenGL ES driver what it can do, once, and keeps the answers for the rest of the
 * process. The first Get runs the query, which also sets a pixel-store state and hands a report to
 * SystemInfo. HasExtension and TakeError ask the driver anew at each call.
 */
#include "engine/gfx/graphics_device.h"

#include "engine/gfx/device_report.h"
#include "engine/host/graphics_context.h"

#include <GLES3/gl31.h>

#include <GLES2/gl2ext.h>

namespace qel {
namespace {

const char* AsText(const GLubyte* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

GraphicsDevice Query() {
    GraphicsContext::Require();
    // Rows of uploaded pixels are tightly packed from here on. With GL's default of 4, a row of 3
    // one-byte pixels would be read as 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GraphicsDevice device{AsText(glGetString(GL_RENDERER)), AsText(glGetString(GL_VENDOR)),
                          AsText(glGetString(GL_VERSION))};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &device.MaxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &device.MaxSamples);
    // The limit may be queried only where the extension exists; elsewhere MaxAnisotropy stays 1.
    if (device.HasExtension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &device.MaxAnisotropy);
    device.RendersToFloats = device.HasExtension("GL_EXT_color_buffer_float");
    device.FiltersFloats = device.HasExtension("GL_OES_texture_float_linear");
    device.HasBlockCompression = device.HasExtension("GL_EXT_texture_compression_s3tc");
    SystemInfo::SetGraphics(ReportOf(device));
    return device;
}

}  // namespace

const GraphicsDevice& GraphicsDevice::Get() {
    // A throw from Query leaves this unset, so the next call tries again.
    static const GraphicsDevice device = Query();
    return device;
}

bool GraphicsDevice::CanRenderTo(TextureFormat format) const {
    return format != TextureFormat::Alpha8 && (RendersToFloats || !FormatInfo::Of(format).IsFloat());
}

bool GraphicsDevice::HasExtension(std::string_view name) const {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        // Compares whole names, so a longer name with the same beginning does not match.
        if (name == AsText(glGetStringi(GL_EXTENSIONS, i))) return true;
    }
    return false;
}

unsigned GraphicsDevice::TakeError() const {
    return glGetError();
}

}  // namespace qel
