#pragma once

#include "engine/pipeline/passes.h"

namespace qel {

class RenderObjectsPass : public DrawObjectsPass {
public:
    using DrawObjectsPass::DrawObjectsPass;

    /// Whether a camera lets a pass with `clearDepthFlag` clear its depth. Without this hook none does.
    static inline std::function<bool(Camera&)> AllowsDepthClear;

    void Configure(CameraFrame& frame) override;
    void Execute(CameraFrame& frame) override;

private:
    bool _clearsDepth = false;
};

/// Draws the objects of some layers at an event of choice. A change of its settings acts after Refresh.
class RenderObjectsFeature final : public RendererFeature {
public:
    int Event = PassEvent::AfterOpaques;
    bool Transparent = false;  ///< Which of the two queue ranges it draws.
    int32_t LayerMask = 0;
    std::vector<ShaderId> PassTags;  ///< The default ones when empty.
    Ref<Material> OverrideMaterial;
    int OverridePass = 0;
    StencilState Stencil;
    bool clearDepthFlag = false;

    void AddPasses(PipelineRenderer& renderer, CameraFrame&) override;

private:
    void CreatePasses() override;

    RenderObjectsPass _pass{"", 0, {}};
};

}  // namespace qel
