/*
 * Makes the graphics side of the engine known to scripts: which classes, static tables, enums and
 * functions exist, and under which names. DeclareGfxClasses runs the groups in turn. Most bindings
 * here point straight at engine functions or fields, but command buffers need more: a function
 * that acts at once is wrapped so that calling it from a script stores its arguments, and the
 * action runs later. In between, an object among the arguments may be destroyed, which is why
 * arguments are stored in a form that can tell.
 */
#include "engine/gfx/gfx_classes.h"

#include "engine/gfx/debug_lines.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/light.h"
#include "engine/gfx/model_asset.h"
#include "engine/gfx/scene_view.h"
#include "engine/gfx/settings.h"
#include "engine/gfx/texture_asset.h"
#include "engine/host/system_info.h"

namespace qel {
namespace {

/// Remembers a command's argument. One that was an object and has been destroyed spoils the command.
template <class T>
struct Kept {
    // Plain values such as numbers, colours and matrices are copied in, so they can't be lost, and
    // later changes by the script don't reach the command.
    T Value;
    bool IsLost() const { return false; }
    const T& Get() const { return Value; }
};

// For objects that may be null. A null given on purpose, such as the screen as a target, has to be
// told apart from an object that has gone since, and a null reference alone can't do that.
template <class T>
struct Kept<T*> {
    Kept(T* object) : Value(object), WasSet(object != nullptr) {}
    Ref<T> Value;
    // Set once, when the command is recorded. Given null: false, so the command still runs with
    // null. Given a texture that is then destroyed: true with an empty reference, so the command
    // is skipped.
    bool WasSet;
    bool IsLost() const { return WasSet && !Value; }
    T* Get() const { return Value; }
};

// For objects that must be there. The pointer is never null at recording, so an empty reference
// always means the object was lost.
template <class T>
struct Kept<T&> : Kept<T*> {
    Kept(T& object) : Kept<T*>(&object) {}
    // Dereferences without a check, so IsLost has to be asked first, as the recorded command does.
    T& Get() const { return *this->Value; }
};

/// Makes a method of the command buffer out of a function that acts at once.
template <auto Action>
struct Command;

// Takes the parameter types from the function's own signature, so Record has the same parameters
// after the command buffer, and one template serves them all. The function must return void and
// must not be ambiguous.
template <class... Args, void (*Action)(Args...)>
struct Command<Action> {
    static void Record(CommandBuffer& commands, Args... args) {
        // Each argument is wrapped by its declared type, which picks the matching form of Kept. A
        // single lost argument skips the whole action without an error; the other commands are not
        // affected.
        commands.Add([... kept = Kept<Args>{args}] {
            if (!(kept.IsLost() || ...)) Action(kept.Get()...);
        });
    }
};

// Gives Command one plain signature to deduce from: void, with exactly the arguments a script
// passes. Blit and SetViewProjection below do the same.
void SetTarget(RenderTexture* target) {
    Graphics::SetTarget(target);
}

void Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
    Graphics::Blit(source, destination, material, pass);
}

/// The first may always be asked for: an empty mesh just draws nothing.
void RequireDrawable(const Mesh* mesh, int subMesh) {
    // Without a mesh there is nothing to check against, so any index passes. With one, index 0
    // passes even if the mesh has no parts yet.
    if (mesh && subMesh != 0) RequireSubMesh(*mesh, subMesh);
}

// The index is checked when the command runs, not when it is recorded, because the mesh may be
// given other parts in between. A wrong index therefore throws from Execute.
void DrawMeshNow(Mesh& mesh, Matrix4x4 matrix, Material& material, int subMesh, int pass) {
    RequireDrawable(&mesh, subMesh);
    Graphics::DrawMesh(mesh, matrix, material, subMesh, pass);
}

// The renderer's mesh is looked up when the command runs, so a mesh assigned after recording is
// the one that is checked.
void DrawRenderer(Renderer& renderer, Material& material, int subMesh, int pass) {
    RequireDrawable(renderer.Shape(), subMesh);
    renderer.DrawNow(material, subMesh, pass);
}

void SetViewProjection(Matrix4x4 view, Matrix4x4 projection) {
    Graphics::SetViewProjection(view, projection);
}

// Turns a setter of ShaderValues into a free function that Command can wrap. Value is spelled out
// because it also decides how the argument is stored: Texture* gets the check for destroyed
// objects, a float is just copied.
template <auto Setter, class Value>
void SetGlobal(ShaderId id, Value value) {
    (Shader::Globals().*Setter)(id, value);
}

void SetKeyword(ShaderId keyword, bool on) {
    Shader::GlobalKeywords().Set(keyword, on);
}

void DeclareDrawing(Classes& classes) {
    // Shared by several bindings below, so a changed default reaches all of them. The pass has two
    // defaults: 0 for Blit, -1 for the draw commands.
    const Arg material("material", nullptr), subMesh("subMesh", 0), allPasses("pass", -1);
    classes.Add<CommandBuffer>("CommandBuffer")
        .Constructor()
        .Property<&CommandBuffer::Name, &CommandBuffer::Name>("Name")
        .Property<&CommandBuffer::Count>("Count")
        .Method<&CommandBuffer::Clear>("Clear")
        .Method<&CommandBuffer::Execute>("Execute")
        .Method<&Command<&SetTarget>::Record>("SetTarget", Arg("target", nullptr))
        .Method<&Command<&Graphics::Clear>::Record>("ClearTarget", "color", Arg("depth", true))
        .Method<&Command<&SetViewProjection>::Record>("SetViewProjection", "view", "projection")
        .Method<&Command<&Blit>::Record>("Blit", "source", "destination", material, Arg("pass", 0))
        .Method<&Command<&DrawMeshNow>::Record>("DrawMesh", "mesh", "matrix", "material", subMesh, allPasses)
        .Method<&Command<&DrawRenderer>::Record>("DrawRenderer", "renderer", "material", subMesh, allPasses)
        .Method<&Command<&SetGlobal<&ShaderValues::SetFloat, float>>::Record>("SetGlobalFloat", "name",
                                                                              "value")
        .Method<&Command<&SetGlobal<&ShaderValues::SetVector, Vector4>>::Record>("SetGlobalVector", "name",
                                                                                 "value")
        .Method<&Command<&SetGlobal<&ShaderValues::SetColor, Color>>::Record>("SetGlobalColor", "name",
                                                                              "value")
        .Method<&Command<&SetGlobal<&ShaderValues::SetMatrix, Matrix4x4>>::Record>("SetGlobalMatrix", "name",
                                                                                   "value")
        .Method<&Command<&SetGlobal<&ShaderValues::SetTexture, Texture*>>::Record>("SetGlobalTexture", "name",
                                                                                   "texture")
        .Method<&Command<&SetKeyword>::Record>("SetKeyword", "keyword", "on");
    // These act when called, without a command buffer. Blit is the very function that the recorded
    // command runs later. QueueMesh checks the index at once, so here a wrong one throws to the
    // calling script.
    classes.Static("Graphics")
        .Function<&Blit>("Blit", "source", "destination", material, Arg("pass", 0))
        .Function<[](Mesh& mesh, Matrix4x4 matrix, Material& material, int layer, int subMesh,
                     const PropertyBlock* block) {
            RequireDrawable(&mesh, subMesh);
            QueueMesh(mesh, matrix, material, layer, subMesh, block ? &block->Values : nullptr);
        }>("QueueMesh", "mesh", "matrix", "material", Arg("layer", 0), subMesh, Arg("block", nullptr))
        .Property<[] { return Graphics::Counters.Draws; }>("DrawCount");
    // A colour left out becomes white. DrawRay does not normalize its direction, whose length is
    // the length of the line: from (1, 0, 0) along (0, 2, 0) it ends at (1, 2, 0).
    classes.Static("Debug")
        .Function<[](Vector3 from, Vector3 to, std::optional<Color> color, float seconds, bool depthTest) {
            DebugLines::Add(from, to, color.value_or(Color{1, 1, 1}), seconds, depthTest);
        }>("DrawLine", "from", "to", "color", Arg("seconds", 0), Arg("depthTest", true))
        .Function<[](Vector3 origin, Vector3 direction, std::optional<Color> color, float seconds,
                     bool depthTest) {
            DebugLines::Add(origin, origin + direction, color.value_or(Color{1, 1, 1}), seconds, depthTest);
        }>("DrawRay", "origin", "direction", "color", Arg("seconds", 0), Arg("depthTest", true));
}

// Binds one member of the quality level in force. The level is looked up on each access, so after
// a change of level the same property reads and writes the new level's member.
template <auto Member>
struct OfLevel {
    // Returning auto gives a copy without reference or const, and Set takes its parameter type
    // from it.
    static auto Get() { return QualitySettings::Current().*Member; }
    static void Set(decltype(Get()) value) { QualitySettings::Current().*Member = value; }
    static void Declare(Classes& classes, const char* name) {
        // Declare runs once for each member, and relies on Static adding to the class of that name
        // when it is asked for again.
        classes.Static("QualitySettings").Property<&Get, &Set>(name);
    }
};

// Stops at the ends and does not wrap: with 3 levels, a step up from 2 asks for 3 and stays at 2.
// There must be at least one level, as std::clamp needs an upper bound that is not below the
// lower.
template <int Step>
void StepLevel() {
    QualitySettings::SetLevel(
        std::clamp(QualitySettings::Level() + Step, 0, int(QualitySettings::Levels().size()) - 1));
}

// In level order, so a name's place in the list is the number to give to SetLevel.
std::vector<std::string> LevelNames() {
    std::vector<std::string> names;
    for (const QualityLevel& level : QualitySettings::Levels()) names.push_back(level.Name);
    return names;
}

void DeclareQualitySettings(Classes& classes) {
    classes.Enum<ShadowQuality>(
        "ShadowQuality",
        {{"Off", ShadowQuality::Off}, {"HardOnly", ShadowQuality::HardOnly}, {"All", ShadowQuality::All}});
    classes.Enum<ShadowmaskMode>(
        "ShadowmaskMode",
        {{"Always", ShadowmaskMode::Always}, {"BeyondShadowDistance", ShadowmaskMode::BeyondShadowDistance}});
    classes.Enum<AnisotropicFiltering>("AnisotropicFiltering",
                                       {{"Off", AnisotropicFiltering::Off},
                                        {"PerTexture", AnisotropicFiltering::PerTexture},
                                        {"Forced", AnisotropicFiltering::Forced}});
    classes.Add<RenderPipeline, Object>("RenderPipeline")
        .Property<&RenderPipeline::Active>("Active")
        .Field<&RenderPipeline::Default>("Default");
    classes.Static("QualitySettings")
        .Property<&QualitySettings::Level, &QualitySettings::SetLevel>("Level")
        .Property<&LevelNames>("Names")
        .Function<&StepLevel<1>>("IncreaseLevel")
        .Function<&StepLevel<-1>>("DecreaseLevel")
        .Function<[](int level) { return QualitySettings::At(level).Pipeline; }>("GetPipelineAt", "level");
    OfLevel<&QualityLevel::Shadows>::Declare(classes, "Shadows");
    OfLevel<&QualityLevel::TextureLimit>::Declare(classes, "TextureLimit");
    // Scripts see this member, and Shadowmask below, under the name of its enum.
    OfLevel<&QualityLevel::Anisotropy>::Declare(classes, "AnisotropicFiltering");
    OfLevel<&QualityLevel::Pipeline>::Declare(classes, "Pipeline");
    OfLevel<&QualityLevel::VSyncCount>::Declare(classes, "VSyncCount");
    OfLevel<&QualityLevel::LodBias>::Declare(classes, "LodBias");
    OfLevel<&QualityLevel::Shadowmask>::Declare(classes, "ShadowmaskMode");
    OfLevel<&QualityLevel::ParticleRaycastBudget>::Declare(classes, "ParticleRaycastBudget");
}

void DeclareRenderSettings(Classes& classes) {
    classes.Enum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                      {"Exponential", FogMode::Exponential},
                                      {"ExponentialSquared", FogMode::ExponentialSquared}});
    classes.Enum<AmbientMode>("AmbientMode", {{"Skybox", AmbientMode::Skybox},
                                              {"Trilight", AmbientMode::Trilight},
                                              {"Flat", AmbientMode::Flat},
                                              {"Custom", AmbientMode::Custom}});
    classes.Enum<ReflectionMode>("ReflectionMode",
                                 {{"Skybox", ReflectionMode::Skybox}, {"Custom", ReflectionMode::Custom}});
    // Bound as plain fields, so a script's write goes straight into the setting and no setter
    // runs. Three of them, FogFalloff, Ambient and Reflections, appear to scripts under the names
    // of their enums.
    classes.Static("RenderSettings")
        .Field<&RenderSettings::Fog>("Fog")
        .Field<&RenderSettings::FogFalloff>("FogMode")
        .Field<&RenderSettings::FogColor>("FogColor")
        .Field<&RenderSettings::FogDensity>("FogDensity")
        .Field<&RenderSettings::FogStartDistance>("FogStartDistance")
        .Field<&RenderSettings::FogEndDistance>("FogEndDistance")
        .Field<&RenderSettings::Ambient>("AmbientMode")
        .Field<&RenderSettings::AmbientSkyColor>("AmbientSkyColor")
        .Field<&RenderSettings::AmbientEquatorColor>("AmbientEquatorColor")
        .Field<&RenderSettings::AmbientGroundColor>("AmbientGroundColor")
        .Field<&RenderSettings::AmbientIntensity>("AmbientIntensity")
        .Field<&RenderSettings::Reflections>("ReflectionMode")
        .Field<&RenderSettings::CustomReflection>("CustomReflection")
        .Field<&RenderSettings::ReflectionIntensity>("ReflectionIntensity")
        .Field<&RenderSettings::Skybox>("Skybox")
        .Field<&RenderSettings::Sun>("Sun")
        .Field<&RenderSettings::HaloStrength>("HaloStrength")
        .Field<&RenderSettings::FlareStrength>("FlareStrength")
        .Field<&RenderSettings::SortingLayers>("SortingLayers");
}

void DeclareFormatQueries(Classes& classes) {
    // Depth is the one format refused for plain textures, whatever the device. Whether a format
    // can be rendered to does depend on the device, so that question is passed on to it.
    classes.Static("SystemInfo")
        .Function<[](TextureFormat format) { return format != TextureFormat::Depth; }>(
            "SupportsTextureFormat", "format")
        .Function<[](TextureFormat format) { return GraphicsDevice::Get().CanRenderTo(format); }>(
            "SupportsRenderTextureFormat", "format")
        .Function<&SystemInfo::SupportsCompressedFormat>("SupportsCompressedFormat", "name");
}

}  // namespace

// The class groups come before the asset types, whose importers refer to those classes, as the
// float texture import does with Texture2D.
void DeclareGfxClasses(Classes& classes) {
    DeclareTextureClasses(classes);
    DeclareMaterialClasses(classes);
    DeclareMeshClasses(classes);
    DeclareRendererClasses(classes);
    DeclareViewClasses(classes);
    DeclareBakedLightingClasses(classes);
    DeclareDrawing(classes);
    DeclareQualitySettings(classes);
    DeclareRenderSettings(classes);
    DeclareFormatQueries(classes);
    DeclareTextureAssets(classes);
    DeclareFloatTextureAssets(classes);
    DeclareModelAssets(classes);
}

}  // namespace qel
