/*
 * Registers the pipeline's types with a `Classes` registry, under the names that scripts and
 * content use. Each Declare function covers one area, and DeclarePipelineClasses at the end calls
 * them in turn. Plain members are bound by pointer; where a write needs a range check, a
 * conversion or a rebuild, a setter or a small adapter template stands between. Volume effects
 * have two ways in: content is read through StoredEffects and its ContentType, while scripts go
 * through Override and SetEffectActive, and both end in the `Effects` map of the profile.
 */
#include "engine/pipeline/pipeline_classes.h"

#include "engine/base/failure.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/lifetime.h"
#include "engine/pipeline/render_objects.h"
#include "engine/pipeline/temporal.h"

namespace qel {
namespace {

/// A profile's effects as content holds them: {"DepthOfField": {"mode": 1, "active": true}}. What is named
/// overrides.
struct StoredEffects {
    // Takes its type from the profile's member, so a change of that map carries over here. The
    // wrapper is a type of its own so that ContentType can be specialised for this JSON form
    // alone.
    decltype(VolumeProfile::Effects) Effects;
};

}  // namespace

// Stands between the two unnamed namespaces because a specialisation cannot be written inside them
// for a template of `qel`, and ahead of DeclareVolumes because it must be known before anything
// instantiates ContentType<StoredEffects>.
template <>
struct ContentType<StoredEffects> {
    // Brings the JSON forms of a parameter to the one Vector4 that a profile keeps. The tests ask
    // whether the value is a boolean or a number, not whether it is true or non-zero, so `false`
    // and 0 are taken here and do not fall through to the colour reader. Whatever is neither is
    // left to that reader.
    static Vector4 ReadValue(const Json& json, ContentReader& reader) {
        if (json.AsBool()) return Vector4(*json.AsBool());
        if (json.AsNumber()) return Vector4(static_cast<float>(*json.AsNumber()));
        Color color;
        ContentType<Color>::Read(json, color, reader);
        return ToVector(color);
    }

    // Fills a local profile first and moves its map over at the end, so `stored` stays as it was
    // when a wrong value throws halfway. Calling `Override` gives content values the same path as
    // a script's Set.
    static void Read(const Json& json, StoredEffects& stored, ContentReader& reader) {
        if (!json.IsObject()) detail::ThrowBadContent("an object", json);
        VolumeProfile profile;
        for (const auto& [effect, settings] : json.Members()) {
            if (!settings.IsObject()) detail::ThrowBadContent("an object", settings);
            // Makes the entry even when no parameter follows: {"DepthOfField": {}} gives an active
            // effect that overrides nothing. A missing "active" counts as true, so it takes an
            // explicit false to turn the effect off.
            profile.Effects[effect].IsActive = settings["active"].AsBool().value_or(true);
            for (const auto& [name, value] : settings.Members()) {
                // The flag lies among the parameters in the JSON; without this test it would be
                // looked up as a parameter named "active".
                if (name != "active")
                    profile.Override(VolumeParameter::Find(effect, name), ReadValue(value, reader));
            }
        }
        // Replaces what `stored` held; nothing is merged.
        stored.Effects = std::move(profile.Effects);
    }

    // What Read takes in is flags and vectors, with no reference to another object that a clone
    // would have to redirect.
    static void Remap(StoredEffects&, const CloneMap&) {}
};

namespace {

// Turns a pointer to member into a setter that `Field` can take: a function of the object and the
// new value. The value's type is deduced from the member, with const and reference stripped, so
// one template serves masks, flags and shader references alike.
template <auto Setting>
void SetAndRebuild(ForwardRendererData& data, std::remove_cvref_t<decltype(data.*Setting)> value) {
    data.SetAndRebuild(Setting, value);
}

// Reads go straight to the member, writes through the data's SetAndRebuild. With a plain `Field` a
// write would store the value and skip that call.
template <auto Setting>
void AddRebuilding(ClassBuilder<ForwardRendererData>& builder, const char* name) {
    builder.Field<Setting, &SetAndRebuild<Setting>>(name);
}

// The strings are what scripts and content refer to, so a C++ enumerator can be renamed freely
// while a changed string breaks whatever names it. A new enumerator needs its own entry here.
void DeclareStencil(Classes& classes) {
    using C = CompareFunction;
    classes.Enum<C>("CompareFunction", {{"Disabled", C::Disabled},
                                        {"Never", C::Never},
                                        {"Less", C::Less},
                                        {"Equal", C::Equal},
                                        {"LessEqual", C::LessEqual},
                                        {"Greater", C::Greater},
                                        {"NotEqual", C::NotEqual},
                                        {"GreaterEqual", C::GreaterEqual},
                                        {"Always", C::Always}});
    using S = StencilOperation;
    classes.Enum<S>("StencilOperation", {{"Keep", S::Keep},
                                         {"Zero", S::Zero},
                                         {"Replace", S::Replace},
                                         {"Increment", S::Increment},
                                         {"Decrement", S::Decrement},
                                         {"Invert", S::Invert},
                                         {"IncrementWrap", S::IncrementWrap},
                                         {"DecrementWrap", S::DecrementWrap}});
    classes.Add<StencilState>("StencilState")
        .Field<&StencilState::Enabled>("Enabled")
        .Field<&StencilState::Reference>("Reference")
        .Field<&StencilState::Compare>("Compare")
        .Field<&StencilState::Pass>("Pass")
        .Field<&StencilState::Fail>("Fail")
        .Field<&StencilState::DepthFail>("DepthFail");
}

void DeclareFeatures(Classes& classes) {
    // Scripts see what a component would enqueue, as a copy; they cannot run or keep the pass itself.
    classes.Add<RenderPassView>("RenderPass")
        .WithoutGlobal()
        .Field<&RenderPassView::Name>("Name")
        .Field<&RenderPassView::Event>("Event");
    // Refresh is what a PipelineRenderer calls on its features when it is constructed; a script
    // can repeat it here after changing a feature's fields. The name is written through SetName,
    // not into a field.
    classes.Add<RendererFeature, Object>("RendererFeature")
        .Stored<&RendererFeature::Name, &RendererFeature::SetName>("Name")
        .Field<&RendererFeature::IsActive>("IsActive")
        .Method<&RendererFeature::Refresh>("Refresh");
    // This class gets a `New`, while its base above is declared without one.
    classes.Add<RenderObjectsFeature, RendererFeature>("RenderObjectsFeature")
        .Function<&ScriptAssets::Create<RenderObjectsFeature>>("New")
        .Field<&RenderObjectsFeature::Event>("Event")
        .Field<&RenderObjectsFeature::Transparent>("Transparent")
        .Field<&RenderObjectsFeature::LayerMask>("LayerMask")
        .Field<&RenderObjectsFeature::PassTags>("PassTags")
        .Field<&RenderObjectsFeature::OverrideMaterial>("OverrideMaterial")
        .Field<&RenderObjectsFeature::OverridePass>("OverridePass")
        .Field<&RenderObjectsFeature::Stencil>("Stencil")
        .Field<&RenderObjectsFeature::clearDepthFlag>("clearDepthFlag");
}

void DeclareRendererData(Classes& classes) {
    // PostProcessPass reads these references in its constructor and adds an effect only where its
    // shader is set, so an empty one leaves that effect out. Distortion needs both of its shaders,
    // and BlitPS is used only together with TAAPass. A pass that is already built does not see a
    // later change.
    classes.Add<PostProcessData, Object>("PostProcessData")
        .Stored<&PostProcessData::ColorGradingShader>("ColorGradingShader")
        .Stored<&PostProcessData::DepthOfFieldShader>("DepthOfFieldShader")
        .Stored<&PostProcessData::FxaaShader>("FxaaShader")
        .Stored<&PostProcessData::SmaaShader>("SmaaShader")
        .Stored<&PostProcessData::distortionInformationPS>("distortionInformationPS")
        .Stored<&PostProcessData::distortionMergePS>("distortionMergePS")
        .Stored<&PostProcessData::radialBlurPS>("radialBlurPS")
        .Stored<&PostProcessData::BlitPS>("BlitPS")
        .Stored<&PostProcessData::TAAPass>("TAAPass");
    // The list is written through SetFeatures. A PipelineRenderer copies the list when it is
    // constructed, so editing the data's list does not by itself alter the copy in a renderer that
    // exists.
    classes.Add<RendererData, Object>("RendererData")
        .Field<&RendererData::Features, &RendererData::SetFeatures>("Features")
        .Method<&RendererData::GetFeatureByName>("GetFeatureByName", "name")
        .Method<&RendererData::AddFeature>("AddFeature", "feature")
        .Method<&RendererData::InsertFeature>("InsertFeature", "feature", "targetName", "afterTarget")
        .Method<&RendererData::RemoveFeature>("RemoveFeature", "feature")
        .Method<&RendererData::UpdateFeatureIndexMap>("UpdateFeatureIndexMap");

    using Data = ForwardRendererData;
    // Kept in a variable because AddRebuilding takes the builder by non-const reference, which
    // cannot bind to a temporary.
    auto forward = classes.Add<Data, RendererData>("ForwardRendererData");
    AddRebuilding<&Data::OpaqueLayerMask>(forward, "OpaqueLayerMask");
    AddRebuilding<&Data::TransparentLayerMask>(forward, "TransparentLayerMask");
    AddRebuilding<&Data::TransparentsReceiveShadows>(forward, "TransparentsReceiveShadows");
    AddRebuilding<&Data::supportTerrainInfo>(forward, "supportTerrainInfo");
    AddRebuilding<&Data::DefaultStencil>(forward, "DefaultStencil");
    AddRebuilding<&Data::PostProcessing>(forward, "PostProcessing");
    AddRebuilding<&Data::BlitShader>(forward, "BlitShader");
    AddRebuilding<&Data::SamplingShader>(forward, "SamplingShader");
    AddRebuilding<&Data::ScreenSpaceShadowShader>(forward, "ScreenSpaceShadowShader");
    // These two are written directly, without SetAndRebuild.
    forward.Field<&Data::WorksWithUI>("WorksWithUI").Field<&Data::TAA>("TAA");
}

// Declares the asset's enums before the asset, then QualitySettings as a second door to some of
// its settings. Those properties look up the active asset at each access, so they follow a change
// of pipeline, and they throw when the active pipeline is not a PipelineAsset. A ShadowDistance of
// -5 set there ends as 0, as it does on the asset itself.
void DeclareAsset(Classes& classes) {
    classes.Enum<Downsampling>("Downsampling", {{"None", Downsampling::None},
                                                {"Bilinear2x", Downsampling::Bilinear2x},
                                                {"Box4x", Downsampling::Box4x},
                                                {"Bilinear4x", Downsampling::Bilinear4x}});
    classes.Enum<ColorGradingMode>("ColorGradingMode",
                                   {{"LowDynamicRange", ColorGradingMode::LowDynamicRange},
                                    {"HighDynamicRange", ColorGradingMode::HighDynamicRange}});
    classes.Enum<HairShadowType>("HairShadowType", {{"Shadowmap", HairShadowType::Shadowmap},
                                                    {"ExpFalloff", HairShadowType::ExpFalloff},
                                                    {"DeepOpacity", HairShadowType::DeepOpacity}});
    using Asset = PipelineAsset;
    // Fields with a getter and a setter keep the asset's ranges: a RenderScale of 10 is stored as
    // 4, MaxAdditionalLights of 12 as 8, a ColorGradingLutSize of 8 as 16, while a CascadeCount of
    // 5 throws. Fields bound by pointer alone, such as MsaaSampleCount and the cascade splits,
    // take any value as it is. Splits are shares of the shadow distance: at 50, the default
    // Cascade4Split ends its cascades at 3.35, 10 and 23.35. Some names differ from their members,
    // as "ColorGradingMode" for GradingMode.
    classes.Add<Asset, RenderPipeline>("PipelineAsset")
        .Field<&Asset::RendererDataList>("RendererDataList")
        .Field<&Asset::DefaultRendererIndex>("DefaultRendererIndex")
        .Field<&Asset::LayerNames>("LayerNames")
        .Stored<&Asset::IncludedShaders>("IncludedShaders")
        .Field<&Asset::DepthTexture>("DepthTexture")
        .Field<&Asset::OpaqueTexture>("OpaqueTexture")
        .Field<&Asset::OpaqueDownsampling>("OpaqueDownsampling")
        .Field<&Asset::supportsCameraTransparentTexture>("supportsCameraTransparentTexture")
        .Field<&Asset::transparentDownsampling>("transparentDownsampling")
        .Field<&Asset::supportsUICameraTransparentTexture>("supportsUICameraTransparentTexture")
        .Field<&Asset::UITransparentDownsampling>("UITransparentDownsampling")
        .Field<&Asset::supportsTerrainInfo>("supportsTerrainInfo")
        .Field<&Asset::enableScreenSpaceShadow>("enableScreenSpaceShadow")
        .Stored<&Asset::m_hairShadowType>("HairShadowType")
        .Stored<&Asset::m_hairShadowResolution>("HairShadowResolution")
        .Stored<&Asset::m_hairSupportsSoftShadows>("HairSupportsSoftShadows")
        .Stored<&Asset::m_hairShadowBlurResolutionScale>("HairShadowBlurResolutionScale")
        .Stored<&Asset::m_hairShadowBlurSize>("HairShadowBlurSize")
        .Field<&Asset::HDR>("HDR")
        .Field<&Asset::MsaaSampleCount>("MsaaSampleCount")
        .Field<&Asset::RenderScale, &Asset::SetRenderScale>("RenderScale")
        .Field<&Asset::MainLightShadows>("MainLightShadows")
        .Field<&Asset::MainShadowResolution, &Asset::SetMainShadowResolution>("MainShadowResolution")
        .Field<&Asset::MaxAdditionalLights, &Asset::SetMaxAdditionalLights>("MaxAdditionalLights")
        .Field<&Asset::AdditionalLightShadows>("AdditionalLightShadows")
        .Field<&Asset::AdditionalShadowResolution, &Asset::SetAdditionalShadowResolution>(
            "AdditionalShadowResolution")
        .Field<&Asset::ShadowDistance, &Asset::SetShadowDistance>("ShadowDistance")
        .Field<&Asset::CascadeCount, &Asset::SetCascadeCount>("CascadeCount")
        .Field<&Asset::Cascade2Split>("Cascade2Split")
        .Field<&Asset::Cascade3Split>("Cascade3Split")
        .Field<&Asset::Cascade4Split>("Cascade4Split")
        .Field<&Asset::GradingMode>("ColorGradingMode")
        .Field<&Asset::GradingLutSize, &Asset::SetGradingLutSize>("ColorGradingLutSize")
        .Method<&Asset::LayerMask>("LayerMask", "name")
        .Method<&Asset::GetRenderData>("GetRenderData", "index")
        .Method<&Asset::AddRendererData>("AddRendererData", "data")
        .Method<&Asset::RecreateRenderer>("RecreateRenderer", "index");

    // A quality level has these through its pipeline asset.
    classes.Static("QualitySettings")
        .Property<[] { return Asset::RequireActive().ShadowDistance(); },
                  [](float distance) { Asset::RequireActive().SetShadowDistance(distance); }>(
            "ShadowDistance")
        .Property<[] { return Asset::RequireActive().CascadeCount(); },
                  [](int count) { Asset::RequireActive().SetCascadeCount(count); }>("ShadowCascades")
        .Property<[] { return Asset::RequireActive().MsaaSampleCount; },
                  [](int samples) { Asset::RequireActive().MsaaSampleCount = samples; }>("AntiAliasing");
}

// Combines the camera's one transparent texture option with the pipeline setting given as template
// argument. `->*` binds tighter than `&&`, so without an active PipelineAsset the setting counts
// as false and the null pointer is not followed.
template <bool PipelineAsset::*Setting>
bool ReadSharedOverride(const CameraPipelineData& data) {
    const PipelineAsset* asset = PipelineAsset::Active();
    return CameraPipelineData::Resolve(data.m_RequiresTransparentTextureOption, asset && asset->*Setting);
}

// Writes On or Off, never UsePipelineSettings; to hand the choice back to the pipeline, a script
// has to assign TransparentTextureOption.
void WriteSharedOverride(CameraPipelineData& data, bool on) {
    data.m_RequiresTransparentTextureOption = on ? CameraOverride::On : CameraOverride::Off;
}

// The three `requires` properties at the end are views of one option, each with another pipeline
// setting behind it. While the option is UsePipelineSettings and only supportsTerrainInfo is on,
// requiresTerrainInfoTexture reads true and the other two false. Writing true to one of them sets
// the option to On, and then all three read true.
void DeclareCameraData(Classes& classes) {
    classes.Enum<CameraOverride>("CameraOverride",
                                 {{"Off", CameraOverride::Off},
                                  {"On", CameraOverride::On},
                                  {"UsePipelineSettings", CameraOverride::UsePipelineSettings}});
    classes.Enum<AntialiasingMode>("AntialiasingMode",
                                   {{"None", AntialiasingMode::None},
                                    {"FastApproximate", AntialiasingMode::FastApproximate},
                                    {"SubpixelMorphological", AntialiasingMode::SubpixelMorphological}});
    classes.Enum<AntialiasingQuality>("AntialiasingQuality", {{"Low", AntialiasingQuality::Low},
                                                              {"Medium", AntialiasingQuality::Medium},
                                                              {"High", AntialiasingQuality::High}});
    using Data = CameraPipelineData;
    classes.Add<Data, Component>("CameraPipelineData")
        .Field<&Data::RendererIndex>("RendererIndex")
        .Field<&Data::IsOverlay>("IsOverlay")
        .Field<&Data::OverlayClearsDepth>("OverlayClearsDepth")
        .Field<&Data::Stack>("Stack")
        .Field<&Data::RenderShadows>("RenderShadows")
        .Field<&Data::PostProcessing>("PostProcessing")
        .Field<&Data::VolumeMask>("VolumeMask")
        .Field<&Data::Antialiasing>("Antialiasing")
        .Field<&Data::Quality>("AntialiasingQuality")
        .Field<&Data::DepthTextureOption>("DepthTextureOption")
        .Field<&Data::OpaqueTextureOption>("OpaqueTextureOption")
        .Field<&Data::m_RequiresTransparentTextureOption>("TransparentTextureOption")
        .Property<&ReadSharedOverride<&PipelineAsset::supportsCameraTransparentTexture>,
                  &WriteSharedOverride>("requiresTransparentTexture")
        .Property<&ReadSharedOverride<&PipelineAsset::supportsUICameraTransparentTexture>,
                  &WriteSharedOverride>("requiresUITransparentTexture")
        .Property<&ReadSharedOverride<&PipelineAsset::supportsTerrainInfo>, &WriteSharedOverride>(
            "requiresTerrainInfoTexture");
}

// Serves the three overloads of Set, for float, bool and Color, by bringing each to the Vector4
// that a profile holds. `if constexpr` compiles only the branch for the type at hand, so a colour
// goes through ToVector and never through the Vector4 constructor.
template <class Value>
void Override(VolumeProfile& profile, std::string_view effect, std::string_view name, Value value) {
    if constexpr (std::is_same_v<Value, Color>)
        profile.Override(VolumeParameter::Find(effect, name), ToVector(value));
    else
        profile.Override(VolumeParameter::Find(effect, name), Vector4(value));
}

// Looks the effect up with `find`, since `operator[]` would quietly add an empty effect for a
// misspelt name. Only the flag changes, so the effect's overrides are still there when it is
// turned on again.
void SetEffectActive(VolumeProfile& profile, std::string_view effect, bool active) {
    const auto found = profile.Effects.find(effect);
    if (found == profile.Effects.end())
        throw Failure("the profile '{}' has no effect {}", profile.Name(), effect);
    found->second.IsActive = active;
}

void DeclareVolumes(Classes& classes) {
    classes.Add<VolumeProfile, Object>("VolumeProfile")
        .Stored<[](const VolumeProfile& profile) { return StoredEffects{profile.Effects}; },
                [](VolumeProfile& profile, StoredEffects stored) {
                    // Takes the place of the whole map: an effect that the profile had and the
                    // content does not name is gone afterwards.
                    profile.Effects = std::move(stored.Effects);
                }>("Effects")
        .Method<&Override<float>>("Set", "effect", "name", "value")
        .Method<&Override<bool>>("Set", "effect", "name", "value")
        .Method<&Override<Color>>("Set", "effect", "name", "value")
        .Method<[](const VolumeProfile& profile, std::string_view effect, std::string_view name) {
            // Gives the first component alone, which is the whole value of a float or a bool; the
            // other components of a colour cannot be had this way.
            return profile.GetValue(VolumeParameter::Find(effect, name)).x;
        }>("Get", "effect", "name")
        .Method<&SetEffectActive>("SetActive", "effect", "active");
    // "SharedProfile" and "Profile" differ when read: the first gives the field, the second calls
    // OwnProfile, which takes the volume as mutable. Assigning either one writes the SharedProfile
    // field.
    classes.Add<Volume, Component>("Volume")
        .Field<&Volume::SharedProfile>("SharedProfile")
        .Property<[](Volume& volume) { return &volume.OwnProfile(); }, &Volume::SharedProfile>("Profile")
        .Field<&Volume::IsGlobal>("IsGlobal")
        .Field<&Volume::Size>("Size")
        .Field<&Volume::BlendDistance>("BlendDistance")
        .Field<&Volume::Weight>("Weight")
        .Field<&Volume::Priority>("Priority");
}

void DeclareTemporal(Classes& classes) {
    // The same class that PostProcessPass creates as an effect. Scripts get its two functions as a
    // static class, as the instance belongs to the pass and they have none to call.
    classes.Static("Distortion")
        .Function<&Distortion::AddRenderer>("AddRenderer", "renderer")
        .Function<&Distortion::DeleteRenderer>("DeleteRenderer", "renderer");
    // Bound without a setter, unlike the fields of the other components here.
    classes.Add<DistortionRender, Component>("DistortionRender")
        .Property<&DistortionRender::myRenderers>("myRenderers");
}

}  // namespace

// Enums and value types come before the classes with fields of those types, and bases before what
// derives from them: stencil state before the features, renderer data before the asset that lists
// it. A new Declare function has to be called from here to take effect.
void DeclarePipelineClasses(Classes& classes) {
    // Declares no class, but runs here so that one call sets up both the classes and the shader
    // includes of the lights.
    CameraLights::AddShaderIncludes();
    DeclareStencil(classes);
    DeclareFeatures(classes);
    DeclareRendererData(classes);
    DeclareAsset(classes);
    DeclareCameraData(classes);
    DeclareVolumes(classes);
    DeclareTemporal(classes);
}

}  // namespace qel
