/*
 * Declares the renderer classes, the mesh filter and their enums to a `Classes` registry, binding
 * text names to C++ members, getters and setters, or small lambdas. DeclareRendererClasses runs
 * three steps, with Renderer ahead of the classes that derive from it. Setters that look something
 * up by name throw a Failure when a name is unknown.
 */
#include "engine/base/failure.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/primitives.h"
#include "engine/gfx/settings.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/gfx/sprite_renderer.h"

namespace qel {
namespace {

// An index outside the list, such as 3 while only "Default" exists, gives an empty name instead of
// an error. SortingLayer is also declared as a plain number, so it can hold such a value.
std::string SortingLayerName(const Renderer& renderer) {
    const auto& names = RenderSettings::SortingLayers;
    return renderer.SortingLayer >= 0 && renderer.SortingLayer < std::ssize(names)
               ? names[renderer.SortingLayer]
               : "";
}

void SetSortingLayerName(Renderer& renderer, const std::string& name) {
    const auto& names = RenderSettings::SortingLayers;
    const auto found = std::ranges::find(names, name);
    // Thrown before the assignment, so an unknown name leaves the renderer on its old layer.
    if (found == names.end()) throw Failure("there is no sorting layer '{}'", name);
    // The layer is kept as a position, so a renderer does not follow its layer's name if the list
    // is reordered later. Of two equal names the first counts.
    renderer.SortingLayer = static_cast<int16_t>(found - names.begin());
}

/// Content names a primitive's mesh instead of a file.
void SetPrimitive(MeshFilter& filter, const std::string& name) {
    // The accepted names are those that DeclareMeshRenderers declares for PrimitiveType, so a
    // primitive added there is found here too.
    for (const auto& [known, value] : ClassOf<PrimitiveType>().Values) {
        if (known == name) return void(filter.SharedMesh = &PrimitiveMesh(static_cast<PrimitiveType>(value)));
    }
    // An empty name leaves SharedMesh as it is.
    if (!name.empty()) throw Failure("there is no primitive '{}'", name);
}

void DeclareRenderer(Classes& classes) {
    classes.Enum<ShadowCastingMode>("ShadowCastingMode", {{"Off", ShadowCastingMode::Off},
                                                          {"On", ShadowCastingMode::On},
                                                          {"TwoSided", ShadowCastingMode::TwoSided},
                                                          {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}});
    classes.Enum<ProbeUsage>("ProbeUsage",
                             {{"Off", ProbeUsage::Off}, {"BlendProbes", ProbeUsage::BlendProbes}});
    // Reading "Material" or "Materials" has a side effect: shared materials are first replaced by
    // the renderer's own clones. Writing them clones nothing and sets the same SharedMaterials
    // that the shared names reach, so the next read makes the clone. "Bounds" and both matrices go
    // through DrawMatrix, which a derived renderer may override, and the inverse is worked out
    // anew on each read.
    classes.Add<Renderer, Component>("Renderer")
        .Field<&Renderer::SharedMaterials>("SharedMaterials")
        .Property<&Renderer::SharedMaterial, &Renderer::SetSharedMaterial>("SharedMaterial")
        .Property<&Renderer::OwnMaterials, &Renderer::SharedMaterials>("Materials")
        .Property<&Renderer::OwnMaterial, &Renderer::SetSharedMaterial>("Material")
        .Field<&Renderer::ShadowCasting>("ShadowCasting")
        .Field<&Renderer::ReceiveShadows>("ReceiveShadows")
        .Field<&Renderer::SortingLayer>("SortingLayer")
        .Property<&SortingLayerName, &SetSortingLayerName>("SortingLayerName")
        .Field<&Renderer::SortingOrder>("SortingOrder")
        .Field<&Renderer::RenderingLayerMask>("RenderingLayerMask")
        .Field<&Renderer::LightmapIndex>("LightmapIndex")
        .Field<&Renderer::LightmapScaleOffset>("LightmapScaleOffset")
        .Field<&Renderer::LightProbeUsage>("LightProbeUsage")
        .Field<&Renderer::ReflectionProbeUsage>("ReflectionProbeUsage")
        .Property<&Renderer::IsVisible>("IsVisible")
        .Property<&Renderer::WorldBounds>("Bounds")
        .Property<&Renderer::DrawMatrix>("LocalToWorldMatrix")
        .Property<[](const Renderer& renderer) { return glm::inverse(renderer.DrawMatrix()); }>(
            "WorldToLocalMatrix")
        .Property<[](const Renderer& renderer) { return !renderer.Block.IsEmpty(); }>("HasPropertyBlock")
        .Method<[](const Renderer& renderer, PropertyBlock& block) { block.Values = renderer.Block; }>(
            "GetPropertyBlock", "block")
        .Method<[](Renderer& renderer, const PropertyBlock* block) {
            // The renderer gets the block's values as they are at this call. Without an argument
            // the block is null, which removes the renderer's overrides.
            if (block)
                renderer.Block = block->Values;
            else
                renderer.Block.Clear();
        }>("SetPropertyBlock", Arg("block", nullptr));
}

void DeclareMeshRenderers(Classes& classes) {
    using enum PrimitiveType;
    classes.Enum<PrimitiveType>("PrimitiveType", {{"Sphere", Sphere},
                                                  {"Capsule", Capsule},
                                                  {"Cylinder", Cylinder},
                                                  {"Cube", Cube},
                                                  {"Plane", Plane},
                                                  {"Quad", Quad}});
    classes.Extend<SceneObject>().Function<&CreatePrimitive>("CreatePrimitive", "type");
    // "Mesh" works as "Material" does: reading it calls OwnMesh, which may copy or create a mesh,
    // while writing only sets SharedMesh. "Primitive" can be set but reads as empty, so writing
    // back what was read changes nothing.
    classes.Add<MeshFilter, Component>("MeshFilter")
        .Field<&MeshFilter::SharedMesh>("SharedMesh")
        .Stored<[](const MeshFilter&) { return std::string(); }, &SetPrimitive>("Primitive")
        .Property<[](MeshFilter& filter) { return &filter.OwnMesh(); }, &MeshFilter::SharedMesh>("Mesh");
    // Adds no members of its own: its mesh comes from the MeshFilter on the same object.
    classes.Add<MeshRenderer, Renderer>("MeshRenderer");
    classes.Add<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Field<&SkinnedMeshRenderer::SharedMesh>("SharedMesh")
        .Field<&SkinnedMeshRenderer::Bones>("Bones")
        .Field<&SkinnedMeshRenderer::RootBone>("RootBone")
        .Stored<&SkinnedMeshRenderer::BlendShapeWeights>("BlendShapeWeights")
        .Method<&SkinnedMeshRenderer::GetBlendShapeWeight>("GetBlendShapeWeight", "index")
        .Method<&SkinnedMeshRenderer::SetBlendShapeWeight>("SetBlendShapeWeight", "index", "weight")
        .Method<&SkinnedMeshRenderer::Bake>("Bake", "mesh");
}

void DeclareSpriteRenderer(Classes& classes) {
    using enum MaskInteraction;
    classes.Enum<MaskInteraction>("MaskInteraction", {{"None", None},
                                                      {"VisibleInsideMask", VisibleInsideMask},
                                                      {"VisibleOutsideMask", VisibleOutsideMask},
                                                      {"Mask", Mask}});
    using enum SpriteDrawMode;
    classes.Enum<SpriteDrawMode>("SpriteDrawMode",
                                 {{"Simple", Simple}, {"Sliced", Sliced}, {"Tiled", Tiled}});
    // Some declared names differ from the C++ ones: "Sprite", "Color" and "MaskInteraction" reach
    // DrawnSprite, Tint and Masking.
    classes.Add<SpriteRenderer, Renderer>("SpriteRenderer")
        .Field<&SpriteRenderer::DrawnSprite>("Sprite")
        .Field<&SpriteRenderer::Tint>("Color")
        .Field<&SpriteRenderer::FlipX>("FlipX")
        .Field<&SpriteRenderer::FlipY>("FlipY")
        .Field<&SpriteRenderer::DrawMode>("DrawMode")
        .Field<&SpriteRenderer::Size>("Size")
        .Field<&SpriteRenderer::Masking>("MaskInteraction");
}

}  // namespace

void DeclareRendererClasses(Classes& classes) {
    DeclareRenderer(classes);
    DeclareMeshRenderers(classes);
    DeclareSpriteRenderer(classes);
}

}  // namespace qel
