/*
 * Implements the small passes that draw filtered objects, provide the depth texture, copy colours
 * and bring the picture to the output. They find their target in the frame's ColorTarget and pass
 * results on through named temporary textures and global shader values. Shadow keywords are
 * changed only for the length of one draw, while the final blit redirects ColorTarget for whatever
 * comes after it.
 */
#include "engine/pipeline/passes.h"

#include "engine/gfx/debug_lines.h"
#include "engine/pipeline/shadows.h"

namespace qel {
namespace {

const ShaderId SourceId = "_SourceTex", DepthTextureId = "_CameraDepthTexture";

/// Switches a global keyword off for as long as it lives.
class WithoutKeyword {
public:
    // The old state is read before the switch. With `applies` false the destructor writes back
    // what it found.
    WithoutKeyword(ShaderId keyword, bool applies)
        : _keyword(keyword), _wasOn(Shader::GlobalKeywords().Has(keyword)) {
        if (applies) Shader::GlobalKeywords().Set(keyword, false);
    }
    ~WithoutKeyword() { Shader::GlobalKeywords().Set(_keyword, _wasOn); }

private:
    ShaderId _keyword;
    bool _wasOn;
};

// The prepass and the copy share this name and size, so shaders read either result in the same
// way.
RenderTexture& DepthTexture(CameraFrame& frame) {
    return frame.Temporary(DepthTextureId, {frame.ColorTarget.Area.width, frame.ColorTarget.Area.height,
                                            TextureFormat::Depth, 24});
}

void Copy(Texture& source, const Material* material) {
    Shader::Globals().SetTexture(SourceId, &source);
    Graphics::DrawFullscreen(&source, material);
}

}  // namespace

std::vector<ShaderId> DefaultPassTags() {
    return {"Unlit", "Forward", "ForwardOnly", "LegacyForward"};
}

DrawFilter OpaqueFilter(int32_t layerMask, const StencilState& stencil) {
    return {0, RenderQueue::LastOpaque, layerMask, DefaultPassTags(), stencil};
}

// Starts one past the last opaque queue, so no queue falls into both filters.
DrawFilter TransparentFilter(int32_t layerMask, const StencilState& stencil) {
    return {RenderQueue::LastOpaque + 1, INT_MAX, layerMask, DefaultPassTags(), stencil};
}

void DrawObjectsPass::Execute(CameraFrame& frame) {
    // Shadows in screen space are those of the opaque surface at each pixel.
    const WithoutKeyword screenSpace(ShadowKeywords::ScreenSpace, Filter.LastQueue > RenderQueue::LastOpaque);
    // These need names: unnamed temporaries would restore the keywords before the draw below.
    const WithoutKeyword main(ShadowKeywords::Main, !ReceivesShadows),
        additional(ShadowKeywords::Additional, !ReceivesShadows);
    frame.Scene.Draw(Filter);
}

DepthPrepass::DepthPrepass(int32_t layerMask)
    : RenderPass("Depth Prepass", PassEvent::BeforePrepasses), _filter(OpaqueFilter(layerMask)) {
    _filter.PassTags = {"ShadowCaster"};
}

void DepthPrepass::Execute(CameraFrame& frame) {
    Graphics::SetTarget(&DepthTexture(frame));
    Graphics::Clear({}, true);
    // The same shader passes also draw shadow maps, so the bias is set anew before they draw the
    // camera's depth.
    SetShadowBias({0, 1, 0, 0}, {});
    frame.Scene.Draw(_filter);
}

void CopyDepthPass::Execute(CameraFrame& frame) {
    Graphics::CopyDepth(*frame.ColorTarget.Texture, DepthTexture(frame));
}

void CopyColorPass::Setup(ShaderId destination, Downsampling downsampling) {
    _destination = destination;
    _downsampling = downsampling;
}

// Clearing the destination is what makes Execute take its other path.
void CopyColorPass::Setup(Texture* source) {
    _destination = {};
    _source = source;
}

void CopyColorPass::Execute(CameraFrame& frame) {
    // Draws over the target that is already bound, and does nothing without a source.
    if (!_destination) {
        if (_source) Copy(*_source, _copy);
        return;
    }
    using enum Downsampling;
    // A target 1920 wide is copied at 960 for Bilinear2x and at 480 for either of the 4x modes.
    // These two differ in the material: only Box4x uses _sampling.
    const int divisor = _downsampling == Bilinear2x                             ? 2
                        : _downsampling == Box4x || _downsampling == Bilinear4x ? 4
                                                                                : 1;
    Graphics::SetTarget(
        &frame.Temporary(_destination, frame.ColorTarget.Texture->Description().Flat(divisor)));
    Copy(*frame.ColorTarget.Texture, _downsampling == Box4x ? _sampling : _copy);
}

void FinalBlitPass::Execute(CameraFrame& frame) {
    frame.Output.Bind();
    Copy(Source ? *Source : *frame.ColorTarget.Texture, _blit);
    // Comes last, since the copy above may read the old colour target. Later passes then draw into
    // the output.
    frame.ColorTarget = frame.Output;
}

void DebugLinesPass::Execute(CameraFrame&) {
    DebugLines::Draw();
}

}  // namespace qel
