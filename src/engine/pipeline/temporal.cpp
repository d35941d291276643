#include "engine/pipeline/temporal.h"

#include "engine/world/scene_object.h"
#include "engine/world/time.h"

namespace qel {
namespace {

constexpr std::string_view TaaEffect = "TAA", DistortionEffect = "Distortion",
                           RadialBlurEffect = "RadialBlur";
constexpr int ResolvePass = 0, MovedPass = 2, InformationPasses = -1, BlurPass = 0, MergePass = 1;

const ShaderId JitteredKeyword = "JITTERED_PROJ", UnscaledKeyword = "_SOURCE_UNSCALED",
               JitteredId = "qel_MatrixVjitteredP", InverseJitteredId = "qel_MatrixInvVjitteredP",
               PreviousJitteredId = "qel_MatrixPrevVjitteredP", PostParametersId = "_TaaPostParameters",
               FrameInfoId = "_TaaFrameInfo", HistoryId = "_ColorHistory",
               MipBiasId = "_GlobalTextureMipmapBias", SourceId = "_SourceTex", ScaleBiasId = "_ScaleBias",
               ScaleBiasRtId = "_ScaleBiasRt", MotionVectorId = "_MotionVectorRT",
               DrawObjectPassDataId = "_DrawObjectPassData", DistortionOnId = "_Distortion_ON",
               DistortionPowerId = "_DistortionPower", DistortionNormalMapId = "_DistortionNormalMap",
               DistortionInformationId = "_DistortionInformationTexture", BlurTexId = "_BlurTex",
               IntensityId = "_Intensity", CenterId = "_Center", SampleDistanceId = "_SampleDistance",
               PreviousObjectToWorldId = "_PrevObjectToWorld", MotionVectorObjectsId = "_MotionVectorObjects";

/// The radical inverse of `index` in `base`, from 0 to 1.
float Halton(int index, int base) {
    float result = 0, fraction = 1;
    for (; index > 0; index /= base) {
        fraction /= float(base);
        result += fraction * float(index % base);
    }
    return result;
}

std::vector<Ref<Renderer>>& Registered() {
    static std::vector<Ref<Renderer>> renderers;
    return renderers;
}

}  // namespace

void TemporalJitter::Advance() {
    if (++taaFrameIndex > 7) taaFrameIndex = 0;
}

Vector2 TemporalJitter::Offset() {
    const int n = (taaFrameIndex & 1023) + 1;
    return {Halton(n, 2) - 0.5f, Halton(n, 3) - 0.5f};
}

Matrix4x4 TemporalJitter::GetJitteredProjectionMatrix(const Matrix4x4& origProj, float actualWidth,
                                                      float actualHeight) {
    // Moving the frustum's sides by a share of a pixel is moving the picture by it in clip space, which holds
    // for orthographic projections too.
    const Vector2 offset = Offset();
    const Matrix4x4 shift =
        glm::translate(Matrix4x4(1), Vector3(2 * offset.x / actualWidth, 2 * offset.y / actualHeight, 0));
    return shift * origProj;
}

void TemporalJitter::SetJitteredProjectionMatrix(const Matrix4x4& viewMatrix, const Matrix4x4& lastViewMatrix,
                                                 const Matrix4x4& jitteredProjectionMatrix,
                                                 const Matrix4x4& prevJitteredProjectionMatrix) {
    ShaderValues& globals = Shader::Globals();
    globals.SetMatrix(JitteredId, jitteredProjectionMatrix * viewMatrix);
    globals.SetMatrix(InverseJitteredId, glm::inverse(viewMatrix) * glm::inverse(jitteredProjectionMatrix));
    globals.SetMatrix(PreviousJitteredId, prevJitteredProjectionMatrix * lastViewMatrix);
}

const VolumeParameter TemporalAntialiasing::SharpenStrength{TaaEffect, "SharpenStrength", 0.6f, 0, 2};
const VolumeParameter TemporalAntialiasing::HistorySharpening{TaaEffect, "HistorySharpening", 0.35f, 0, 1};
const VolumeParameter TemporalAntialiasing::AntiFlicker{TaaEffect, "AntiFlicker", 0.5f, 0, 1};
const VolumeParameter TemporalAntialiasing::BaseBlendFactor{TaaEffect, "BaseBlendFactor", 0.875f, 0.6f,
                                                            0.95f};
const VolumeParameter TemporalAntialiasing::BlurrinessReduce{TaaEffect, "BlurrinessReduce", 0, 0, 1};

bool TemporalAntialiasing::Setup(CameraFrame& frame) {
    // A preview camera takes no part in the temporal step, and a camera without pipeline data, such as the
    // water's reflection camera, has it off whatever the switch says: neither tells that the switch went off,
    // so neither seeds the history of the cameras that share the renderer again.
    if (frame.Camera->Type == CameraType::Preview) return false;
    if (!frame.TAAOn) {
        if (frame.Data) taa_firstframe = true;
        return false;
    }
    if (!_material) return false;
    // Each pixel is followed back to the frame before by its depth.
    frame.RequiresDepthTexture = true;
    // Until this camera's motion-vector pass draws, none of its objects has moved by itself.
    Shader::Globals().SetFloat(MotionVectorObjectsId, 0);
    return true;
}

void TemporalAntialiasing::Seed(RenderTexture& source) {
    const TargetDescription wanted{source.Width(), source.Height(), TextureFormat::RG11B10Float};
    if (!history || history->Description() != wanted) {
        DestroyNow(history);
        history = &Create<RenderTexture>(wanted);
        history->Flags = HideFlags::Hidden;
        history->SetName("_ColorHistory");
        history->AutoGenerateMips = false;
    }
    Shader::Globals().SetTexture(SourceId, &source);
    Graphics::Blit(&source, history, _blit);
}

void TemporalAntialiasing::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    // A history that is new, or of another size, starts as this frame's picture, not as black.
    const bool seeds = std::exchange(taa_firstframe, false) || !history ||
                       history->Width() != source.Width() || history->Height() != source.Height();
    if (seeds) {
        Seed(source);
        destination.Bind();
        Graphics::DrawFullscreen(&source, _blit);
        return Shader::Globals().SetTexture(SourceId, nullptr);
    }
    const VolumeStack& volumes = frame.Volumes;
    const float sharpen = volumes[SharpenStrength], historySharpening = volumes[HistorySharpening],
                antiFlicker = volumes[AntiFlicker], blend = volumes[BaseBlendFactor];
    const float mipBias = glm::mix(0.f, -1.f, volumes[BlurrinessReduce]);
    ShaderValues& globals = Shader::Globals();
    globals.SetVector(PostParametersId,
                      {historySharpening, glm::mix(0.f, 3.5f, antiFlicker), 1 - blend,
                       0.7f - glm::mix(0.f, 0.3f, glm::smoothstep(0.5f, 1.f, antiFlicker))});
    globals.SetVector(FrameInfoId, {sharpen, 0, 0, 0});
    globals.SetTexture(HistoryId, history);
    globals.SetVector(MipBiasId, {mipBias, 0, 0, 0});
    globals.SetTexture(SourceId, &source);
    globals.SetVector(ScaleBiasId, {1, 1, 0, 0});
    Resolve(frame, source, destination);
    // The history keeps the resolved picture through the blit material, as the seed does. Only a part of a
    // texture, such as a camera's part of the window, which that material cannot pick out, is copied plainly.
    if (destination.Area == destination.Texture->Area()) {
        globals.SetTexture(SourceId, destination.Texture);
        Graphics::Blit(destination.Texture, history, _blit);
    } else {
        Graphics::SetTarget(history);
        Graphics::CopyArea(*destination.Texture, destination.Area);
    }
    globals.SetTexture(SourceId, nullptr);
}

bool TemporalAntialiasing::ResolveReadsDepth() const {
    // A pass that neither tests nor writes depth nor stencil draws the same without the camera's depth.
    for (const int pass : {ResolvePass, MovedPass}) {
        const RenderState& state = _material->PassAt(pass).State;
        const auto is = [&](RenderState::Slot slot, float value) {
            return !state.Properties[slot] && state.Numbers[slot] == value;
        };
        const auto always = [&](RenderState::Slot slot) {
            return is(slot, float(CompareFunction::Always)) || is(slot, float(CompareFunction::Disabled));
        };
        if (!always(RenderState::DepthTest) || !is(RenderState::DepthWrite, 0) ||
            !is(RenderState::StencilCompare, float(CompareFunction::Disabled)))
            return true;
    }
    return false;
}

void TemporalAntialiasing::Resolve(CameraFrame& frame, const RenderTexture& source,
                                   const DrawTarget& destination) {
    // The camera's depth lies behind the colour target, and is bound with the destination wherever the device
    // lets the two share a framebuffer: same size and samples, and no window's own. Else the resolve goes
    // through a texture that can, unless its passes would draw the same without it.
    RenderTexture* depth = frame.ColorTarget.Texture;
    const TargetDescription& described = depth->Description();
    const bool hasDepth = described.DepthBits > 0 && ResolveReadsDepth() &&
                          described.Width == destination.Area.width &&
                          described.Height == destination.Area.height;
    const auto draw = [&](const PixelRect& drawn) {
        // Where each pixel drawn is a texel of the source, the passes may read it texel by texel.
        _material->Keywords.Set(UnscaledKeyword,
                                drawn.width == source.Width() && drawn.height == source.Height());
        Graphics::DrawProceduralQuads(4, 1, *_material, ResolvePass);
        Graphics::DrawProceduralQuads(4, 1, *_material, MovedPass);
    };
    if (!hasDepth) {
        destination.Bind();
        return draw(destination.Area);
    }
    if (described.Samples > 1) {
        // A depth of several samples shares no framebuffer with a colour of one: one sample of it is copied
        // beside a colour of its own.
        TargetDescription single = described.Flat();
        single.DepthBits = described.DepthBits;
        const TemporaryTexture resolved(single);
        Graphics::CopyDepth(*depth, *resolved);
        Graphics::SetTarget(resolved);
        draw(resolved->Area());
        destination.Bind();
        return Graphics::DrawFullscreen(resolved);
    }
    const TargetDescription& target = destination.Texture->Description();
    if (destination.Texture != &Graphics::Screen() && target.Samples == 1 &&
        target.Width == described.Width && target.Height == described.Height) {
        Graphics::SetTarget(destination.Texture, destination.Area, depth);
        return draw(destination.Area);
    }
    const TemporaryTexture resolved(described.Flat());
    Graphics::SetTarget(resolved, {}, depth);
    draw(resolved->Area());
    destination.Bind();
    Graphics::DrawFullscreen(resolved);
}

const VolumeParameter Distortion::on{DistortionEffect, "on", 0, 0, 1, VolumeParameter::Stepped};

void Distortion::AddRenderer(Renderer& renderer) {
    std::erase(Registered(), nullptr);
    if (std::find(Registered().begin(), Registered().end(), &renderer) == Registered().end())
        Registered().emplace_back(&renderer);
}

void Distortion::DeleteRenderer(Renderer& renderer) {
    std::erase(Registered(), &renderer);
}

const std::vector<Ref<Renderer>>& Distortion::Renderers() {
    std::erase(Registered(), nullptr);
    return Registered();
}

bool Distortion::Setup(CameraFrame& frame) {
    return frame.Volumes[on] > 0.5f && !Renderers().empty() && _information && _merge;
}

void Distortion::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    // Drawn against the camera's depth, so that what stands in front of a distorting object hides it.
    RenderTexture& camera = *frame.ColorTarget.Texture;
    const bool sharesDepth = camera.Description().DepthBits > 0 && camera.Width() == source.Width() &&
                             camera.Height() == source.Height();
    const TemporaryTexture information(
        {source.Width(), source.Height(), source.Format(), sharesDepth ? 0 : camera.Description().DepthBits});
    information->SetName("distortionInformationTexture");
    Graphics::SetTarget(information, {}, sharesDepth ? &camera : nullptr);
    Graphics::Clear(Color{0, 0, 0, 0}, !sharesDepth);
    Graphics::SetViewProjection(frame.View, frame.Projection);
    for (Renderer* renderer : Renderers()) {
        const Material* material = renderer->SharedMaterial();
        if (!material) continue;
        const ShaderValues::Value* switched = material->Find(DistortionOnId);
        if (!switched || switched->Vector.x == 0) continue;
        if (const ShaderValues::Value* power = material->Find(DistortionPowerId))
            Shader::Globals().SetFloat(DistortionPowerId, power->Vector.x);
        if (const ShaderValues::Value* normals = material->Find(DistortionNormalMapId))
            Shader::Globals().SetTexture(DistortionNormalMapId, normals->AsTexture());
        renderer->DrawNow(*_information, 0, InformationPasses);
    }
    Shader::Globals().SetTexture(DistortionInformationId, information);
    destination.Bind();
    Graphics::DrawFullscreen(&source, _merge);
    Shader::Globals().SetTexture(DistortionInformationId, nullptr);
}

const VolumeParameter RadialBlur::downSample{RadialBlurEffect,        "downSample", 1, 1, 3,
                                             VolumeParameter::Stepped};
const VolumeParameter RadialBlur::intensity{RadialBlurEffect, "intensity", 0, 0};
const VolumeParameter RadialBlur::center{RadialBlurEffect, "center", Vector4(0)};
const VolumeParameter RadialBlur::sampleDistance{RadialBlurEffect, "sampleDistance", 1, 0, 100};

bool RadialBlur::Setup(CameraFrame& frame) {
    return frame.Volumes[intensity] > 0 && _material;
}

void RadialBlur::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    const TemporaryTexture blurred(source.Description().Flat());
    blurred->SetName("blurRT");
    const Vector4 point = frame.Volumes.Vector(center);
    ShaderValues& globals = Shader::Globals();
    globals.SetVector(CenterId, {point.x, point.y, 0, 0});
    globals.SetFloat(SampleDistanceId, frame.Volumes[sampleDistance]);
    Graphics::Blit(&source, blurred, _material, BlurPass);
    globals.SetTexture(BlurTexId, blurred);
    globals.SetFloat(IntensityId, frame.Volumes[intensity]);
    destination.Bind();
    Graphics::DrawFullscreen(&source, _material, MergePass);
    globals.SetTexture(BlurTexId, nullptr);
}

MotionVectorPass::MotionVectorPass(const StencilState& stencil)
    : RenderPass("MotionVector", PassEvent::BeforeOpaques), _filter(OpaqueFilter(0, stencil)) {
    _filter.PassTags = {"MotionVector"};
}

void MotionVectorPass::Configure(CameraFrame& frame) {
    _filter.LayerMask = frame.Asset->LayerMask("3DUI");
    _target = &frame.Temporary(MotionVectorId,
                               {frame.ColorTarget.Area.width, frame.ColorTarget.Area.height,
                                TextureFormat::RGFloat, frame.ColorTarget.Texture->Description().DepthBits});
}

void MotionVectorPass::Execute(CameraFrame& frame) {
    Graphics::SetTarget(_target);
    Graphics::Clear(Color{0, 0, 0, 0}, true);
    Shader::Globals().SetVector(DrawObjectPassDataId, {0, 0, 0, 1});
    // Render textures here are not drawn upside down.
    Shader::Globals().SetVector(ScaleBiasRtId, {1, 0, 1, 1});
    // Each object's pass reads where the object stood the frame before, so that its own movement counts too.
    if (Time::FrameCount() != _frame) {
        _frame = Time::FrameCount();
        _previous = std::move(_current);
        _current.clear();
    }
    const auto find = [](Placed& placed, const Renderer* renderer) {
        return std::ranges::find_if(placed, [&](const auto& entry) { return entry.first == renderer; });
    };
    for (const SceneView::Item& item : frame.Scene.Items()) {
        if (!item.Renderer || !(_filter.LayerMask >> item.Layer & 1) ||
            find(_current, item.Renderer) != _current.end())
            continue;
        const Matrix4x4& now = item.Renderer->GetTransform().LocalToWorldMatrix();
        const auto before = find(_previous, item.Renderer);
        item.Renderer->Block.SetMatrix(PreviousObjectToWorldId,
                                       before != _previous.end() ? before->second : now);
        _current.emplace_back(item.Renderer, now);
    }
    // The resolve's pass by motion vector can tell from this whether there is any to follow.
    const int64_t before = Graphics::Counters.Draws;
    frame.Scene.Draw(_filter);
    Shader::Globals().SetFloat(MotionVectorObjectsId, float(Graphics::Counters.Draws - before));
}

void DistortionRender::OnEnable() {
    myRenderers.clear();
    for (Renderer* renderer : GetSceneObject().GetComponents<Renderer>(SceneObject::Reach::Children, true)) {
        myRenderers.emplace_back(renderer);
        renderer->SetEnabled(false);
        Distortion::AddRenderer(*renderer);
    }
}

void DistortionRender::OnDisable() {
    for (Renderer* renderer : myRenderers) {
        if (!renderer) continue;
        renderer->SetEnabled(true);
        Distortion::DeleteRenderer(*renderer);
    }
}

}  // namespace qel
