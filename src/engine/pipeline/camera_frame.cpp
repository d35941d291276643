/*
 * Works out, camera by camera, what a stack's renderer has to know, and owns the textures that the
 * stack shares. Begin expects Asset, Output, IsOverlay and a non-empty Stack to be set already,
 * and overwrites what the previous camera left. RequireStackColor and Temporary publish textures
 * as shader globals while drawing goes on, and EndStack takes them back.
 */
#include "engine/pipeline/camera_frame.h"

#include "engine/gfx/graphics_device.h"

namespace qel {
namespace {

const ShaderId CameraColorId = "_CameraColorTexture";

// Clears the global only while it still holds this very texture, so a name that has since been
// given another texture keeps it.
void Withdraw(ShaderId name, const RenderTexture* texture) {
    if (texture && Shader::Globals().GetTexture(name) == texture) Shader::Globals().SetTexture(name, nullptr);
}

}  // namespace

void CameraFrame::Begin(qel::Camera& next) {
    Camera = &next;
    Data = next.GetSceneObject().GetComponent<CameraPipelineData>();
    const bool drawsOver = Data && Data->IsOverlay;
    // Relies on the order of ClearFlags: the values up to SolidColor clear the colour. A camera
    // that draws over others ignores its own Clearing, here and for depth.
    ClearsColor = !drawsOver && next.Clearing <= ClearFlags::SolidColor;
    ClearsDepth = drawsOver ? Data->OverlayClearsDepth : next.Clearing != ClearFlags::Nothing;
    View = next.WorldToCameraMatrix();
    Projection = next.ProjectionMatrix();
    ReadTarget();
    ReadRequirements();

    const bool drawsShadows =
        (!Data || Data->RenderShadows) && QualitySettings::Current().Shadows != ShadowQuality::Off;
    // An asset distance of 150 with a far clip of 100 gives 100.
    ShadowDistance = drawsShadows ? std::min(Asset->ShadowDistance(), next.FarClip) : 0;
    Hair = {Asset->m_hairShadowType, Asset->m_hairShadowResolution, Asset->m_hairSupportsSoftShadows,
            Asset->m_hairShadowBlurResolutionScale, Asset->m_hairShadowBlurSize};

    Scene.Collect(next);
    // Gather is handed the whole frame, so it comes after the fields above are filled; earlier, it
    // would find the previous camera's values in them.
    Lights.Gather(*this);
    Volumes.Reset();
    // PostProcessing is true only when Data exists, which is why Data needs no check here.
    if (PostProcessing) Volumes.Blend(next.GetTransform().Position(), Data->VolumeMask);
    requiresScreenSpaceShadowResolve =
        Asset->enableScreenSpaceShadow && Asset->MainLightShadows && ShadowDistance > 0;
}

void CameraFrame::ReadTarget() {
    const GraphicsDevice& device = GraphicsDevice::Get();
    // The base camera decides HDR, MSAA and scale for the whole stack; the current camera stands
    // in if the first reference is empty.
    const qel::Camera& base = Stack[0] ? *Stack[0] : *Camera;
    const TargetDescription& own = Output.Texture->Description();
    const bool wantsHdr =
        base.AllowHDR && Asset->HDR && device.RendersToFloats && !FormatInfo::Of(own.Format).IsFloat();
    // Captures RenderScale by reference, so the scale must be assigned before Description is
    // built. At 0.5, 1920 pixels become 960, and a single pixel stays 1 instead of dropping to 0.
    const auto scaled = [&](int pixels) {
        return std::clamp(int(pixels * RenderScale), 1, device.MaxTextureSize);
    };
    RenderScale = base.TargetTexture ? 1 : Asset->RenderScale();
    Description = {
        scaled(Output.Area.width), scaled(Output.Area.height),
        wantsHdr ? TextureFormat::RGBAHalf : own.Format, 24,
        std::clamp(std::max(base.AllowMSAA ? Asset->MsaaSampleCount : 1, own.Samples), 1, device.MaxSamples)};
}

void CameraFrame::ReadRequirements() {
    const auto wants = [&](CameraOverride CameraPipelineData::*option, bool setting) {
        return Data ? CameraPipelineData::Resolve(Data->*option, setting) : setting;
    };
    constexpr auto SharedOption = &CameraPipelineData::m_RequiresTransparentTextureOption;
    RequiresDepthTexture = !IsOverlay && wants(&CameraPipelineData::DepthTextureOption, Asset->DepthTexture);
    RequiresOpaqueTexture =
        !IsOverlay && wants(&CameraPipelineData::OpaqueTextureOption, Asset->OpaqueTexture);
    requiresTransparentTexture = !IsOverlay && wants(SharedOption, Asset->supportsCameraTransparentTexture);
    requiresUITransparentTexture =
        !IsOverlay && wants(SharedOption, Asset->supportsUICameraTransparentTexture);
    // Unlike the requests above, this one ignores IsOverlay but needs Data.
    requresTerrainInfoTexture = Data && wants(SharedOption, Asset->supportsTerrainInfo);
    // The frame is reused along the stack, so a request made during the previous camera must not
    // carry over.
    requiresCustomDepthTexture = false;

    const auto* forward = dynamic_cast<const ForwardRendererData*>(Asset->GetRenderData(-1));
    TAAOn = Data && forward && forward->TAA;
    PostProcessing = Data && Data->PostProcessing;
    Antialiasing = Data ? Data->Antialiasing : AntialiasingMode::None;
    AntialiasingQuality = Data ? Data->Quality : AntialiasingQuality::High;
}

// `wanted` and `keepPicture` count only for the call that creates the texture; later calls return
// the same one until EndStack.
RenderTexture& CameraFrame::RequireStackColor(const TargetDescription& wanted, bool keepPicture) {
    if (!StackColor) {
        StackColor = TemporaryTexture(wanted);
        Graphics::SetTarget(StackColor);
        if (keepPicture) {
            Graphics::Clear({}, true);
            Graphics::CopyArea(*Output.Texture, Output.Area);
        }
    }
    Shader::Globals().SetTexture(CameraColorId, StackColor);
    return *StackColor;
}

RenderTexture& CameraFrame::Temporary(ShaderId name, const TargetDescription& wanted) {
    // Drops the old texture of this name before a new one is taken, so references from an earlier
    // call with the same name must not be used any more.
    std::erase_if(_temporaries, [&](const auto& entry) { return entry.first == name; });
    RenderTexture& texture = *_temporaries.emplace_back(name, wanted).second;
    Shader::Globals().SetTexture(name, &texture);
    return texture;
}

void CameraFrame::EndStack() {
    // Withdrawing comes before the clear, because it compares against textures that must still be
    // held.
    for (const auto& [name, texture] : _temporaries) Withdraw(name, texture);
    _temporaries.clear();
    Shader::Globals().SetTexture(CameraColorId, nullptr);
    StackColor = {};
}

}  // namespace qel
