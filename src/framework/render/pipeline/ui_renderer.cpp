#include "framework/render/pipeline/ui_renderer.h"

#include <fmt/core.h>

namespace qel {
namespace {

const ShaderId TransparentColorId = "_CameraTransparentTexture", SMAAResultId = "_SMAAResultTexture";

struct Gatherers {
    IAfterRenderStub *render = nullptr, *blur = nullptr;
};

Gatherers FindGatherers(const SceneObject& object) {
    Gatherers found;
    for (Component* component : object.Components()) {
        auto* hook = dynamic_cast<IAfterRenderStub*>(component);
        if (hook) (hook->GetType() == GatherType::RENDER_RESULT ? found.render : found.blur) = hook;
    }
    return found;
}

/// Makes `texture` anew when its size is not the wanted one, and tells whether it did.
bool Fit(TemporaryTexture& texture, const TargetDescription& wanted) {
    if (texture && texture->Description() == wanted) return false;
    texture = TemporaryTexture(wanted);
    return true;
}

}  // namespace

UIRenderer::UIRenderer(ForwardRendererData& data)
    : PipelineRenderer(data), m_BlitMaterial(data.BlitShader), m_SamplingMaterial(data.SamplingShader),
      m_RenderOpaqueForwardPass("UI Render Opaques", PassEvent::BeforeOpaques,
                                OpaqueFilter(data.OpaqueLayerMask, data.DefaultStencil)),
      m_RenderTransparentForwardPass("UI Render Transparents", PassEvent::BeforeTransparents,
                                     TransparentFilter(data.TransparentLayerMask, data.DefaultStencil)),
      m_CopyTransparentColorPass("UI Copy Transparent Color", PassEvent::AfterTransparents,
                                 m_SamplingMaterial, m_BlitMaterial),
      m_FinalBlitPass(m_BlitMaterial),
      _keepScenePass("UI Keep Scene", PassEvent::BeforeOpaques, nullptr, m_BlitMaterial) {
    for (const ShaderId tag : {"HairFrontBlend", "PlanarShadow"})
        m_RenderTransparentForwardPass.Filter.PassTags.push_back(tag);
    if (data.PostProcessing) m_SMAAPass.emplace(data.PostProcessing->SmaaShader);
}

void UIRenderer::Setup(CameraFrame& frame) {
    const SceneObject& object = frame.Camera->GetSceneObject();
    const Gatherers gatherers = FindGatherers(object);
    const bool renderActive = gatherers.render && gatherers.render->IsActive();
    if (gatherers.blur) gatherers.blur->OnUIRenderer();
    const bool blurActive = gatherers.blur && gatherers.blur->IsActive();
    const bool smaa = m_SMAAPass && m_SMAAPass->Method.Setup(frame);
    const bool needIntermediate = blurActive || renderActive || frame.requiresUITransparentTexture || smaa;

    ChooseTarget(frame, needIntermediate);
    TakeCombineMaterial(object);
    EnqueueScenePicture(frame, needIntermediate);
    if (m_MainLightShadowCasterPass.Setup(frame)) Enqueue(m_MainLightShadowCasterPass);
    AddFeaturePasses(frame);
    Enqueue(m_RenderOpaqueForwardPass);
    Enqueue(m_RenderTransparentForwardPass);
    if (frame.requiresUITransparentTexture) {
        m_CopyTransparentColorPass.Setup(TransparentColorId, frame.Asset->UITransparentDownsampling);
        Enqueue(m_CopyTransparentColorPass);
    }
    if (smaa) {
        if (Fit(SMAAResultTexture, TempResults->Description().Flat()))
            SMAAResultTexture->SetName("SMAA Result");
        Shader::Globals().SetTexture(SMAAResultId, m_SMAAPass->Destination = SMAAResultTexture.Get());
        Enqueue(*m_SMAAPass);
    } else {
        SMAAResultTexture = {};
    }
    if (blurActive) EnqueueGatherer(*gatherers.blur);
    if (renderActive) EnqueueGatherer(*gatherers.render);
    if (needIntermediate) {
        m_FinalBlitPass.Source = SMAAResultTexture.Get();
        Enqueue(m_FinalBlitPass);
    }
}

void UIRenderer::ChooseTarget(CameraFrame& frame, bool needIntermediate) {
    const int width = frame.Output.Area.width, height = frame.Output.Area.height;
    if (!needIntermediate)
        TempResults = {};
    else if (Fit(TempResults, {width, height, TextureFormat::RGBA32, 24}))
        TempResults->SetName(fmt::format("TempResult_{}x{}", width, height));
    frame.ColorTarget = needIntermediate ? DrawTarget(TempResults) : frame.Output;
    frame.Description = frame.ColorTarget.Texture->Description();
    frame.Description.Width = width;
    frame.Description.Height = height;
    frame.RenderScale = 1;
    // The depth of the cameras before is not in this target.
    if (needIntermediate || frame.StackColor) frame.ClearsDepth = true;
}

void UIRenderer::TakeCombineMaterial(const SceneObject& cameraObject) {
    // A material that was unloaded is asked for again.
    if (BlitMatReady && m_CombineMaterial) return;
    auto* hook = cameraObject.GetComponent<IBeforeOpaquePassStub>();
    m_CombineMaterial = hook ? hook->GetProperMaterial() : nullptr;
    BlitMatReady = m_CombineMaterial != nullptr;
    if (BlitMatReady)
        m_CopyColorPass.emplace("UI Combine", PassEvent::BeforeOpaques, m_SamplingMaterial,
                                m_CombineMaterial);
    else
        m_CopyColorPass.reset();
}

void UIRenderer::EnqueueScenePicture(CameraFrame& frame, bool needIntermediate) {
    // Outside a stack the picture lies in the target itself, and has to be moved before it can be read.
    const bool isInOutput =
        m_CopyColorPass ? frame.OutputWasDrawn || !frame.ClearsColor : needIntermediate && !frame.ClearsColor;
    if (isInOutput) frame.RequireStackColor(frame.Description.Flat(), true);
    if (!m_CopyColorPass && !frame.StackColor) return;
    CopyColorPass& pass = m_CopyColorPass ? *m_CopyColorPass : _keepScenePass;
    pass.Setup(frame.StackColor.Get());
    Enqueue(pass);
}

void UIRenderer::EnqueueGatherer(IAfterRenderStub& gatherer) {
    gatherer.SetMat4CombineOverlay(m_CombineMaterial, TempResults);
    if (RenderPass* pass = gatherer.GetPassToEnqueue()) Enqueue(*pass);
}

}  // namespace qel
