/*
 * Copies a feature's settings into its one draw pass when passes are created, and enqueues that
 * pass for each camera. Whether depth is cleared is settled per camera in Configure and acted on
 * in Execute.
 */
#include "engine/pipeline/render_objects.h"

#include "engine/pipeline/pipeline_renderer.h"

namespace qel {

void RenderObjectsPass::Configure(CameraFrame& frame) {
    // The hook is tested before the call because calling an empty std::function throws.
    _clearsDepth = clearDepthFlag && AllowsDepthClear && AllowsDepthClear(*frame.Camera);
}

void RenderObjectsPass::Execute(CameraFrame& frame) {
    Graphics::Clear({}, _clearsDepth);
    DrawObjectsPass::Execute(frame);
}

void RenderObjectsFeature::CreatePasses() {
    _pass = {Name(), Event,
             Transparent ? TransparentFilter(LayerMask, Stencil) : OpaqueFilter(LayerMask, Stencil)};
    if (!PassTags.empty()) _pass.Filter.PassTags = PassTags;
    _pass.Filter.OverrideMaterial = OverrideMaterial;
    _pass.Filter.OverridePass = OverridePass;
    _pass.clearDepthFlag = clearDepthFlag;
}

void RenderObjectsFeature::AddPasses(PipelineRenderer& renderer, CameraFrame&) {
    renderer.Enqueue(_pass);
}

}  // namespace qel
