/*
 * Copies the finished screen into the window's own framebuffer and reads render textures back as
 * pictures. Below full brightness, a shader first draws the screen darker into a temporary
 * texture, which then takes the screen's place as the source. The swap comes last, once the
 * picture has been copied.
 */
#include "engine/gfx/presenting.h"

#include "engine/gfx/graphics.h"
#include "engine/gfx/settings.h"
#include "engine/host/window.h"

#include <GLES3/gl31.h>

namespace qel {
namespace {

constexpr std::string_view DimShader = R"(@shader Hidden/Qel/Dim
@include fullscreen
@pass Dim
@fragment
uniform float _Brightness;
void main() { outColor = vec4(texture(_MainTex, uv).rgb * _Brightness, 1.0); })";

/// A copy, because scripts and captures read the screen as it was drawn.
TemporaryTexture Dimmed(RenderTexture& screen, float brightness) {
    static Ref<Material> held;
    Material& material = Material::BuiltIn(held, DimShader);
    material.Values.SetFloat("_Brightness", brightness);
    const Graphics::TargetScope scope;
    TemporaryTexture dimmed(screen.Description().Flat());
    Graphics::Blit(&screen, dimmed, &material);
    return dimmed;
}

}  // namespace

void Present(Window& window) {
    // Held until the function ends, because `screen` below may refer to its texture.
    const TemporaryTexture dimmed =
        Screen::Brightness() < 1 ? Dimmed(Graphics::Screen(), Screen::Brightness()) : TemporaryTexture();
    RenderTexture& screen = dimmed ? *dimmed : Graphics::Screen();
    // The blit takes two corners rather than a size: x 10 with width 100 becomes 10 and 110.
    const glm::ivec4 area = [](Rect r) {
        return Vector4(r.x, r.y, r.x + r.width, r.y + r.height);
    }(window.PictureArea());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor or colour mask left by a draw would restrict the clear that blackens the borders.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), area.x, area.y, area.z, area.w,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    window.Swap(glm::clamp(QualitySettings::Current().VSyncCount, 0, 4));
}

Image ReadImage(RenderTexture& texture, PixelRect area, bool withAlpha) {
    return ToImage(texture.Read(area), area.width, area.height, withAlpha);
}

}  // namespace qel
