#include "engine/pipeline/camera_frame.h"

#include "engine/gfx/graphics_device.h"

namespace qel {
namespace {

const ShaderId CameraColorId = "_CameraColorTexture";

void Withdraw(ShaderId name, const RenderTexture* texture) {
    if (texture && Shader::Globals().GetTexture(name) == texture) Shader::Globals().SetTexture(name, nullptr);
}

}  // namespace

void CameraFrame::Begin(Camera& next) {
    camera = &next;
    data = next.GetSceneObject().GetComponent<CameraPipelineData>();
    const bool drawsOver = data && data->IsOverlay;
    clearsColor = !drawsOver && next.Clearing <= ClearFlags::SolidColor;
    clearsDepth = drawsOver ? data->OverlayClearsDepth : next.Clearing != ClearFlags::Nothing;
    view = next.WorldToCameraMatrix();
    projection = next.ProjectionMatrix();
    ReadTarget();
    ReadRequirements();

    const bool drawsShadows =
        (!data || data->RenderShadows) && QualitySettings::Current().Shadows != ShadowQuality::Off;
    shadowDistance = drawsShadows ? std::min(asset->ShadowDistance(), next.FarClip) : 0;
    hairData = {asset->m_hairShadowType, asset->m_hairShadowResolution, asset->m_hairSupportsSoftShadows,
                asset->m_hairShadowBlurResolutionScale, asset->m_hairShadowBlurSize};

    scene.Collect(next);
    lights.Gather(*this);
    volumes.Reset();
    if (postProcessing) volumes.Blend(next.GetTransform().Position(), data->VolumeMask);
    requiresScreenSpaceShadowResolve =
        asset->enableScreenSpaceShadow && asset->MainLightShadows && shadowDistance > 0;
}

void CameraFrame::ReadTarget() {
    const GraphicsDevice& device = GraphicsDevice::Get();
    const Camera& base = stack[0] ? *stack[0] : *camera;
    const TargetDescription& own = output.texture->Description();
    const bool wantsHdr =
        base.AllowHDR && asset->HDR && device.RendersToFloats && !FormatInfo::Of(own.format).IsFloat();
    const auto scaled = [&](int pixels) {
        return std::clamp(int(pixels * renderScale), 1, device.MaxTextureSize);
    };
    renderScale = base.TargetTexture ? 1 : asset->RenderScale();
    description = {
        scaled(output.area.width), scaled(output.area.height),
        wantsHdr ? TextureFormat::RGBAHalf : own.format, 24,
        std::clamp(std::max(base.AllowMSAA ? asset->MsaaSampleCount : 1, own.samples), 1, device.MaxSamples)};
}

void CameraFrame::ReadRequirements() {
    const auto wants = [&](CameraOverride CameraPipelineData::*option, bool setting) {
        return data ? CameraPipelineData::Resolve(data->*option, setting) : setting;
    };
    constexpr auto SharedOption = &CameraPipelineData::m_RequiresTransparentTextureOption;
    requiresDepthTexture = !isOverlay && wants(&CameraPipelineData::DepthTextureOption, asset->DepthTexture);
    requiresOpaqueTexture =
        !isOverlay && wants(&CameraPipelineData::OpaqueTextureOption, asset->OpaqueTexture);
    requiresTransparentTexture = !isOverlay && wants(SharedOption, asset->supportsCameraTransparentTexture);
    requiresUITransparentTexture =
        !isOverlay && wants(SharedOption, asset->supportsUICameraTransparentTexture);
    requresTerrainInfoTexture = data && wants(SharedOption, asset->supportsTerrainInfo);
    requiresCustomDepthTexture = false;

    const auto* forward = dynamic_cast<const ForwardRendererData*>(asset->GetRenderData(-1));
    TAAOn = data && forward && forward->TAA;
    postProcessing = data && data->PostProcessing;
    antialiasing = data ? data->Antialiasing : AntialiasingMode::None;
    antialiasingQuality = data ? data->Quality : AntialiasingQuality::High;
}

RenderTexture& CameraFrame::RequireStackColor(const TargetDescription& wanted, bool keepPicture) {
    if (!stackColor) {
        stackColor = TemporaryTexture(wanted);
        Graphics::SetTarget(stackColor);
        if (keepPicture) {
            Graphics::Clear({}, true);
            Graphics::CopyArea(*output.texture, output.area);
        }
    }
    Shader::Globals().SetTexture(CameraColorId, stackColor);
    return *stackColor;
}

RenderTexture& CameraFrame::Temporary(ShaderId name, const TargetDescription& wanted) {
    std::erase_if(_temporaries, [&](const auto& entry) { return entry.first == name; });
    RenderTexture& texture = *_temporaries.emplace_back(name, wanted).second;
    Shader::Globals().SetTexture(name, &texture);
    return texture;
}

void CameraFrame::EndStack() {
    for (const auto& [name, texture] : _temporaries) Withdraw(name, texture);
    _temporaries.clear();
    Shader::Globals().SetTexture(CameraColorId, nullptr);
    stackColor = {};
}

}  // namespace qel
