#include "framework/render/effects/blur_capture.h"

#include "engine/base/log.h"
#include "engine/gfx/graphics_device.h"
#include "engine/host/screen.h"
#include "engine/pipeline/antialiasing.h"
#include "engine/pipeline/camera_frame.h"
#include "engine/world/time.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

const ShaderId DownSampleValueId = "_DownSampleValue", SourceTexId = "_SourceTex",
               BlurMaskId = "_BlurMaskTex", SourceTextureId = "_SourceTexture", AreaId = "_AreaTex",
               SearchId = "_SearchTex", BlendId = "_BlendTex", ContrastId = "_ContrastThreshold",
               RelativeId = "_RelativeThreshold", SubpixelId = "_SubpixelBlending",
               LuminanceGreen = "LUMINANCE_GREEN";

constexpr int VerticalPass = 1, HorizontalPass = 2, MaskPass = 3, CapturePass = 4;
constexpr int EdgePasses = 0, WeightPasses = 3, BlendPass = 6, LuminancePass = 0, FxaaPass = 1;

constexpr std::string_view SmaaShader = "Hidden/UIPostProcessing/SubpixelMorphologicalAntialiasing",
                           FxaaShader = "Hidden/PostProcess/FastApproximateAntiAliasing";

}  // namespace

BlitPass::BlitPass() : RenderPass("Custom Blit Pass", PassEvent::AfterTransparents) {
    CurShader = ShaderCache::LoadShader(ShaderName);
}

BlitPass::~BlitPass() {
    if (_ownsResult) DestroyNow(resultRT);
}

Material* BlitPass::CurMaterial() {
    if (!_material && CurShader) _material.emplace(CurShader.Get());
    return _material ? static_cast<Material*>(*_material) : nullptr;
}

RenderTexture& BlitPass::Result() {
    if (!resultRT) {
        _ownsResult = !renderTexture;
        if (renderTexture) {
            resultRT = renderTexture;
        } else {
            const bool full = GraphicsDevice::Get().CanRenderTo(TextureFormat::RGBA32);
            resultRT = &Create<RenderTexture>(
                TargetDescription{std::max(Screen::Width() / 2, 1), std::max(Screen::Height() / 2, 1),
                                  full ? TextureFormat::RGBA32 : TextureFormat::RGB565, 24});
            resultRT->Flags = HideFlags::Hidden;
        }
        resultRT->SetName("ScreenShot");
    }
    return *resultRT;
}

void BlitPass::Configure(CameraFrame& frame) {
    _description = frame.ColorTarget.Texture->Description();
    _description.Width = frame.ColorTarget.Area.width;
    _description.Height = frame.ColorTarget.Area.height;
}

void BlitPass::Execute(CameraFrame& frame) {
    if (!dynamic_cast<const ForwardRendererData*>(frame.Asset->GetRenderData(-1)))
        return Log::Error("renderer: the pipeline's default renderer is not the forward renderer");
    Material* material = CurMaterial();
    const int shift = std::clamp(DownSampleNum, 0, 12);
    const float s = 1.f / float(1 << shift);
    if (material) material->Values.SetFloat(DownSampleValueId, BlurSpreadSize * s);
    const TargetDescription reduced{std::max(_description.Width >> shift, 1),
                                    std::max(_description.Height >> shift, 1), _description.Format};
    const TemporaryTexture renderBuffer(reduced), tempBuffer(reduced);

    Shader::Globals().SetTexture(SourceTexId, m_srcColor);
    if (Mat4CombineTex)
        Graphics::Blit(&Texture2D::White(), renderBuffer, Mat4CombineTex, 0);
    else
        Graphics::Blit(m_srcColor, renderBuffer);
    for (int i = 0; material && i < BlurIterations; ++i) {
        material->Values.SetFloat(DownSampleValueId, float(i) + BlurSpreadSize * s);
        Graphics::Blit(renderBuffer, tempBuffer, material, VerticalPass);
        Graphics::Blit(tempBuffer, renderBuffer, material, HorizontalPass);
    }
    if (material && needMask) {
        material->Values.SetTexture(BlurMaskId, BlurMask);
        material->Values.SetTexture(SourceTextureId, m_srcColor);
        Graphics::Blit(renderBuffer, tempBuffer, material, MaskPass);
        Graphics::Blit(tempBuffer, renderBuffer);
    }
    Shader::Globals().SetTexture(SourceTexId, renderBuffer);
    Graphics::Blit(renderBuffer, &Result(), material, material ? CapturePass : 0);
    Shader::Globals().SetTexture(SourceTexId, nullptr);
    if (OnBlurFinish) OnBlurFinish();
}

BlitPass& CaptureGatherer::Pass() {
    if (!bPass) {
        bPass = std::make_unique<BlitPass>();
        bPass->DownSampleNum = DownSampleNum;
        bPass->BlurSpreadSize = BlurSpreadSize;
        bPass->BlurIterations = BlurIterations;
        bPass->renderTexture = renderTexture;
        bPass->OnBlurFinish = [this] { Finish(); };
    }
    bPass->needMask = needMask;
    bPass->BlurMask = BlurMask;
    return *bPass;
}

void CaptureGatherer::SetMat4CombineOverlay(Material* src, Texture* srcColor) {
    Pass().Mat4CombineTex = src;
    Pass().m_srcColor = srcColor;
}

void CaptureGatherer::SwitchCameras(bool enabled) {
    for (Camera* camera : Cameras) {
        if (camera) camera->SetEnabled(enabled);
    }
}

bool BlurResultGather::IsActive() {
    return startBlur &&
           std::ranges::all_of(Cameras, [](Camera* camera) { return !camera || camera->IsEnabled(); });
}

void BlurResultGather::OnUIRenderer() {
    uiRenderFrameCount = Time::FrameCount();
}

void BlurResultGather::AddCamera(Camera& camera) {
    if (std::find(Cameras.begin(), Cameras.end(), &camera) == Cameras.end()) Cameras.emplace_back(&camera);
}

bool RenderResultGather::AddCamera(Camera& camera) {
    if (std::find(Cameras.begin(), Cameras.end(), &camera) != Cameras.end()) return false;
    Cameras.emplace_back(&camera);
    if (!IsActiveAndEnabled())
        camera.SetEnabled(true);
    else if (!startBlur)
        camera.SetEnabled(false);
    return true;
}

bool RenderResultGather::RemoveCamera(Camera& camera) {
    const auto found = std::find(Cameras.begin(), Cameras.end(), &camera);
    if (found == Cameras.end()) return false;
    Cameras.erase(found);
    return true;
}

void RenderResultGather::Finish() {
    startBlur = false;
    SwitchCameras(false);
}

void SubpixelMorphologicalAntialiasing::FilterImage(RenderTexture& source, RenderTexture& destination) {
    Shader* shader = ShaderCache::LoadShader(SmaaShader);
    if (!shader || shader->HasFailed()) return Graphics::Blit(&source, &destination);
    if (!_material || _shader != shader) _material.emplace(_shader = shader);
    Material& material = **_material;
    const int level = std::clamp(static_cast<int>(quality), 0, 2);
    material.Values.SetTexture(AreaId, area ? area.Get() : &Smaa::AreaTexture());
    material.Values.SetTexture(SearchId, search ? search.Get() : &Smaa::SearchTexture());
    const TargetDescription same = source.Description().Flat();
    TemporaryTexture edges(same);
    const TemporaryTexture weights(same);
    Graphics::Blit(&source, edges, &material, EdgePasses + level);
    // The weights pass draws only the pixels on an edge.
    Graphics::SetTarget(weights);
    Graphics::Clear(Color{0, 0, 0, 0}, false);
    Graphics::Blit(edges, weights, &material, WeightPasses + level);
    edges = {};
    material.Values.SetTexture(BlendId, weights);
    Graphics::Blit(&source, &destination, &material, BlendPass);
}

void FastApproximateAntiAliasing::FilterImage(RenderTexture& source, RenderTexture& destination) {
    Filter(source, destination, false);
}

void FastApproximateAntiAliasing::FilterImageOver(RenderTexture& source, RenderTexture& destination) {
    Filter(source, destination, true);
}

void FastApproximateAntiAliasing::Filter(RenderTexture& source, RenderTexture& destination,
                                         bool holdsPicture) {
    if (!fxaaMaterial) {
        Shader* shader = ShaderCache::LoadShader(FxaaShader);
        if (!shader) return holdsPicture ? void() : Graphics::Blit(&source, &destination);
        fxaaMaterial.emplace(shader);
    }
    Material& material = **fxaaMaterial;
    material.Values.SetFloat(ContrastId, contrastThreshold);
    material.Values.SetFloat(RelativeId, relativeThreshold);
    material.Values.SetFloat(SubpixelId, subpixelBlending);
    material.Keywords.Set(LuminanceGreen, luminanceSource == LuminanceSource::Green);
    // The pass draws only the pixels near an edge and leaves the rest as they are, so the destination must
    // show the picture first. A software rasteriser draws the pass over a copy for far less than it would
    // write every pixel.
    RenderTexture* picture = &source;
    TemporaryTexture withLuminance;
    if (luminanceSource == LuminanceSource::Calculate) {
        withLuminance = TemporaryTexture(source.Description().Flat());
        Graphics::Blit(&source, withLuminance, &material, LuminancePass);
        picture = withLuminance;
        // The pixels left as they are show the luminance in alpha too, as the pixels drawn do.
        holdsPicture = false;
    }
    if (!holdsPicture) Graphics::CopyPicture(*picture, destination);
    Graphics::Blit(picture, &destination, &material, FxaaPass);
}

}  // namespace qel
