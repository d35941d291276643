/*
 * Extends the forward renderer with screen-space shadows, a terrain texture, hair, a copy of the
 * transparent colour and a pass supplied by a component on the camera. Setup chooses the passes
 * for each frame from the frame's flags, and NeedsIntermediate has to agree with it about when a
 * colour texture is required. The factory at the end picks between this renderer, the UI renderer
 * and whatever other renderer data create.
 */
#include "framework/render/pipeline/scene_renderer.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "framework/render/pipeline/camera_hooks.h"
#include "framework/render/pipeline/ui_renderer.h"

namespace qel {
namespace {

constexpr int UIRendererIndex = 1;

const ShaderId ShadowTextureId = "_ScreenSpaceShadowmapTexture", TerrainInfoId = "_GlobalTerrainInfo",
               TransparentTextureId = "_CameraTransparentTexture";

}  // namespace

void ScreenSpaceShadowResolvePass::Execute(CameraFrame& frame) {
    // Returning here also leaves the keyword below unset by this pass, so it does not announce a
    // texture that was never drawn.
    if (!_material) {
        return Log::Error(fmt::format("Missing {0}. {1} render pass will not execute. Check for missing "
                                      "reference in the renderer resources.",
                                      "screen-space shadow material", "ScreenSpaceShadowResolvePass"));
    }
    Graphics::SetTarget(&frame.Temporary(
        ShadowTextureId, {frame.ColorTarget.Area.width, frame.ColorTarget.Area.height, TextureFormat::R8}));
    Graphics::Clear(Color{1, 1, 1, 1}, false);
    Graphics::DrawFullscreen(nullptr, _material);
    // Set only after the draw, when the texture holds this frame's result.
    Shader::GlobalKeywords().Set(ShadowKeywords::ScreenSpace, true);
}

ExternalRTRenderObjectsPass::ExternalRTRenderObjectsPass()
    : RenderObjectsPass("TerrainInfoPass", PassEvent::BeforeOpaques - 1, OpaqueFilter(0)) {
    Filter.PassTags = {"TerrainWeight"};
}

void ExternalRTRenderObjectsPass::Configure(CameraFrame& frame) {
    Filter.LayerMask = frame.Asset->LayerMask("Ground");
    // Made once and kept until released: a 1920x1080 camera gives 960x540, and a later change of
    // the camera's size does not remake it.
    if (!_texture) {
        const TargetDescription half = frame.Description.Flat(2);
        _texture = &Create<RenderTexture>(TargetDescription{half.Width, half.Height});
        _texture->SetName(TerrainInfoId.Name());
        _texture->Filter = FilterMode::Point;
    }
    Shader::Globals().SetTexture(TerrainInfoId, _texture);
}

void ExternalRTRenderObjectsPass::Execute(CameraFrame& frame) {
    // The target is bound before the base class draws, so the filtered objects land in this
    // texture.
    Graphics::SetTarget(_texture);
    Graphics::Clear(Color{}, false);
    RenderObjectsPass::Execute(frame);
}

SceneRenderer::SceneRenderer(ForwardRendererData& data)
    : ForwardRenderer(data), _depthPrepass(data.OpaqueLayerMask),
      _shadowResolve(data.ScreenSpaceShadowShader),
      _copyTransparent("Copy Transparent Color", PassEvent::AfterTransparents, _sampling, _blit) {
    if (data.supportTerrainInfo) _terrainInfo.emplace();
}

// A hook on the camera is enough, even if it later gives no pass, because Setup dereferences the
// colour texture to ask it.
bool SceneRenderer::NeedsIntermediate(const CameraFrame& frame) const {
    return ForwardRenderer::NeedsIntermediate(frame) || frame.requiresTransparentTexture ||
           frame.requiresScreenSpaceShadowResolve ||
           frame.Camera->GetSceneObject().GetComponent<IAfterTransparentPassStub>();
}

void SceneRenderer::Setup(CameraFrame& frame) {
    ForwardRenderer::Setup(frame);
    _hair.Enqueue(*this, frame);
    // Both passes go together, and only when there are main-light shadows to resolve.
    if (_hasMainShadows && frame.requiresScreenSpaceShadowResolve) {
        Enqueue(_depthPrepass);
        Enqueue(_shadowResolve);
    }
    // A frame that does not ask for the terrain texture frees it; the next one that does makes it
    // anew.
    if (_terrainInfo)
        frame.requresTerrainInfoTexture ? Enqueue(*_terrainInfo) : _terrainInfo->ReleaseTexture();
    if (frame.requiresTransparentTexture) {
        _copyTransparent.Setup(TransparentTextureId, frame.Asset->transparentDownsampling);
        Enqueue(_copyTransparent);
    }
    if (auto* hook = frame.Camera->GetSceneObject().GetComponent<IAfterTransparentPassStub>()) {
        if (RenderPass* pass = hook->GetPassToEnqueue(*frame.ColorTarget.Texture, *frame.ColorTarget.Texture))
            Enqueue(*pass);
    }
}

// The cast yields null for data of another kind. Such data create their own renderer, except at
// the UI's index, where they throw.
std::unique_ptr<PipelineRenderer> CreateRenderer(RendererData& data, int index) {
    auto* forward = dynamic_cast<ForwardRendererData*>(&data);
    if (index != UIRendererIndex)
        return forward ? std::make_unique<SceneRenderer>(*forward) : data.CreateRenderer();
    if (!forward) throw Failure("the UI's renderer data '{}' is not forward renderer data", data.Name());
    return std::make_unique<UIRenderer>(*forward);
}

// Without a hook the answer is false, so the depth is kept.
bool AllowsDepthClear(Camera& camera) {
    auto* hook = camera.GetSceneObject().GetComponent<IBeforeTransparent>();
    return hook && hook->ClearDepth();
}

}  // namespace qel
