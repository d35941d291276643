/*
 * Plans what a UI camera draws in a frame. Setup reads the hooks on the camera's object and
 * decides whether the UI can go straight to the output or needs an intermediate texture, which
 * blur, a render hook, the transparent copy and SMAA each call for. ChooseTarget then fixes the
 * target, TakeCombineMaterial and EnqueueScenePicture bring in the picture of earlier cameras, and
 * the remaining passes are queued, ending with a blit when an intermediate was used. The
 * intermediates are kept between frames by size, and the helpers share state through
 * TempResultHandle and m_CopyColorPass, so the order of calls in Setup matters.
 */
#include "framework/render/pipeline/ui_renderer.h"

#include "engine/world/time.h"

#include <fmt/core.h>

namespace qel {
namespace {

const ShaderId TransparentColorId = "_CameraTransparentTexture", SMAAResultId = "_SMAAResultTexture";

// Both are borrowed from the camera's object and looked up anew in each Setup; null means there is
// no such hook.
struct Gatherers {
    IAfterRenderStub *render = nullptr, *blur = nullptr;
};

// When two hooks have the same type, the later component wins. A type other than RENDER_RESULT
// counts as blur.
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

// The passes take the two materials, so the header must keep declaring the materials before the
// passes: members are built in the order of declaration.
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
    // IsActive is asked after this call, so a change the call makes to it already counts in this
    // frame.
    if (gatherers.blur) gatherers.blur->OnUIRenderer();
    const bool blurActive = gatherers.blur && gatherers.blur->IsActive();
    const bool smaa = m_SMAAPass && m_SMAAPass->Method.Setup(frame);
    const bool needIntermediate = blurActive || renderActive || frame.requiresUITransparentTexture || smaa;

    // This comes first because the steps below read the handle and the frame description that it
    // sets. The combine material must also be settled before the scene picture, which picks its
    // pass by it.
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
        // The handle cannot be null here, since `smaa` alone makes an intermediate necessary.
        if (Fit(SMAAResultTexture, TempResultHandle->Description().Flat()))
            SMAAResultTexture->SetName("SMAA Result");
        Shader::Globals().SetTexture(SMAAResultId, m_SMAAPass->Destination = SMAAResultTexture.Get());
        Enqueue(*m_SMAAPass);
    } else {
        SMAAResultTexture = {};
    }
    if (blurActive) EnqueueGatherer(*gatherers.blur);
    if (renderActive) EnqueueGatherer(*gatherers.render);
    if (needIntermediate) {
        // Null when SMAA did not run, because the branch above emptied the texture.
        m_FinalBlitPass.Source = SMAAResultTexture.Get();
        Enqueue(m_FinalBlitPass);
    }
}

void UIRenderer::ChooseTarget(CameraFrame& frame, bool needIntermediate) {
    ReleaseUnusedTempResults();
    const int width = frame.Output.Area.width, height = frame.Output.Area.height;
    const std::string key = fmt::format("{}x{}", width, height);
    // Cleared before the erase below, which may free the very texture it points to.
    TempResultHandle = nullptr;
    if (!needIntermediate) {
        TempResults.erase(key);
    } else {
        TempResult& result = TempResults[key];
        if (!result.Texture) {
            result.Texture = TemporaryTexture({width, height, TextureFormat::RGBA32, 24});
            result.Texture->SetName("TempResult_" + key);
        }
        result.LastFrame = _frame;
        TempResultHandle = result.Texture.Get();
    }
    frame.ColorTarget = needIntermediate ? DrawTarget(TempResultHandle) : frame.Output;
    // The area may be smaller than the texture behind it, so the size is taken from the area and
    // the rest from the texture.
    frame.Description = frame.ColorTarget.Texture->Description();
    frame.Description.Width = width;
    frame.Description.Height = height;
    frame.RenderScale = 1;
    // The depth of the cameras before is not in this target.
    if (needIntermediate || frame.StackColor) frame.ClearsDepth = true;
}

void UIRenderer::ReleaseUnusedTempResults() {
    // Once a frame: a size that no camera drew at in the frame before, as after a change of screen size.
    if (Time::FrameCount() == _frame) return;
    // With a last run in frame 10 and this one in 11, `previous` is 10: a texture last used in 9
    // goes, one used in 10 stays. After a pause until frame 15 it would still be 10, so pauses
    // alone release nothing.
    const int32_t previous = std::exchange(_frame, Time::FrameCount());
    std::erase_if(TempResults, [&](const auto& entry) { return entry.second.LastFrame < previous; });
}

void UIRenderer::TakeCombineMaterial(const SceneObject& cameraObject) {
    // A material that was unloaded is asked for again.
    if (BlitMatReady && m_CombineMaterial) return;
    // Reached only while no live material is held. Once one is found, it serves until it is
    // unloaded, and the hook is not asked in between.
    auto* hook = cameraObject.GetComponent<IBeforeOpaquePassStub>();
    m_CombineMaterial = hook ? hook->GetProperMaterial() : nullptr;
    BlitMatReady = m_CombineMaterial != nullptr;
    if (BlitMatReady)
        m_CopyColorPass.emplace("UI Combine", PassEvent::BeforeOpaques, m_SamplingMaterial,
                                m_CombineMaterial);
    else
        m_CopyColorPass.reset();
}

// With a combine pass, the picture must be moved if the output was drawn to or is not cleared.
// Without one, it matters only when the UI goes to an intermediate and the camera keeps the old
// colour: then _keepScenePass carries the picture over.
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

// The material may be null, when no combine material was found. The texture is not, since an
// active gatherer makes an intermediate necessary.
void UIRenderer::EnqueueGatherer(IAfterRenderStub& gatherer) {
    gatherer.SetMat4CombineOverlay(m_CombineMaterial, TempResultHandle);
    if (RenderPass* pass = gatherer.GetPassToEnqueue()) Enqueue(*pass);
}

}  // namespace qel
