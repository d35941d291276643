/*
 * Pushes component settings into shader state: keywords globally or per material, animation values
 * through a renderer's block, and a matrix into materials each frame. Most of the work happens in
 * OnEnable, so it is repeated when a component is enabled again. The hair component also changes
 * the renderer's material list, and inspects that list first so that running twice adds nothing.
 */
#include "framework/render/material_parameters.h"

#include "engine/base/failure.h"
#include "engine/base/text.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/world/time.h"

#include <algorithm>

namespace qel {
namespace {

const ShaderId UvOffsetId = "_UVOffset", AlphaScaleId = "_AlphaScale", StartTimeId = "_StartTime",
               TotalFrameId = "_TotalFrame", FrameRateId = "_FrameRate", WidthId = "_Width",
               ObjectToWorldId = "previewFrame_Object2World";

// Empty entries are skipped, so a blank line in a keyword list has no effect.
void Switch(KeywordSet& set, const std::vector<std::string>& keywords, bool on) {
    for (const std::string& keyword : keywords) {
        if (!keyword.empty()) set.Set(keyword, on);
    }
}

// A missing material or one without a shader counts as not hair. The name is matched by part, so a
// folder prefix or a suffix around the text does not matter.
bool IsHair(const Material* material) {
    const Shader* shader = material ? material->GetShader() : nullptr;
    return shader && Text::Contains(shader->Name(), "HairShader_TransparentPass_Blend");
}

// Compares shaders and not materials, because the renderer holds copies whose addresses differ
// from those of the component's own materials.
bool ShareShader(const Material* a, const Material* b) {
    return a && b && a->GetShader() == b->GetShader();
}

}  // namespace

void EnableGlobalKeyword::OnEnable() {
    Switch(Shader::GlobalKeywords(), Keywords, true);
}

void EnableGlobalKeyword::OnDisable() {
    Switch(Shader::GlobalKeywords(), Keywords, false);
}

void EnableKeyword::OnEnable() {
    if (!Renderer) return;
    // These materials are shared, so other renderers that use the same ones see the keywords too.
    for (Material* material : Renderer->SharedMaterials) {
        if (material) Switch(material->Keywords, Keywords, true);
    }
}

void GPUEffect::SetData(float alpha, Vector4 sheet, float frames, float width, float rate) {
    alphaScale = alpha;
    uvOffset = sheet;
    totalFrame = frames;
    texWidth = width;
    frameRate = rate;
}

void GPUEffect::OnEnable() {
    if (!renderer) renderer = GetSceneObject().GetComponent<MeshRenderer>();
    if (!renderer) throw Failure("the GPUEffect of '{}' has no MeshRenderer", Name());
    mpb.SetVector(UvOffsetId, uvOffset);
    mpb.SetFloat(AlphaScaleId, alphaScale);
    mpb.SetFloat(StartTimeId, static_cast<float>(Time::Now()));
    mpb.SetFloat(TotalFrameId, totalFrame);
    mpb.SetFloat(FrameRateId, frameRate);
    mpb.SetFloat(WidthId, texWidth);
    // Assigned only once all six values are in the block. The keyword below goes to the material
    // instead, and without a material only the values are set.
    renderer->Block = mpb;
    if (Material* material = renderer->SharedMaterial()) material->Keywords.Set("USEGPUANIM", true);
}

void ShaderPropertiesUpdator::Start() {
    // The list is taken once. Without a renderer it stays empty, and Update then does nothing.
    if (auto* renderer = GetSceneObject().GetComponent<Renderer>()) mats_cp = renderer->OwnMaterials();
}

void ShaderPropertiesUpdator::Update() {
    for (Material* material : mats_cp) {
        if (material) material->Values.SetMatrix(ObjectToWorldId, GetTransform().LocalToWorldMatrix());
    }
}

// Runs from both OnEnable and Start, so it must be harmless to repeat.
void HairMaterialMirror::Mirror() {
    auto* renderer = GetSceneObject().GetComponent<SkinnedMeshRenderer>();
    if (!renderer) return;
    const auto& materials = renderer->SharedMaterials;
    const auto found = std::ranges::find_if(materials, IsHair);
    // Leaves before the three materials are checked, so an object without hair does not throw for
    // lacking them.
    if (found == materials.end()) return;

    Material* const passes[] = {AllBlendPassMat, BackBlendPassMat, FrontBlendPassMat};
    if (std::ranges::count(passes, nullptr) > 0)
        throw Failure("the HairMaterialMirror of '{}' lacks one of its three materials", Name());
    // The list itself tells whether they were added, so that holds for copies of the object too.
    if (std::search(found + 1, materials.end(), passes, std::end(passes), ShareShader) != materials.end())
        return;
    // Refers to the material itself and not to its place in the list, because adding materials
    // below can move the list's elements and leave `found` dangling.
    const Material& hair = **found;
    // The order of adding must stay that of `passes`, since the search above looks for the three
    // shaders as one unbroken run after the hair: hair, all, back, front is recognised, while
    // hair, back, all, front is not.
    for (Material* pass : passes) renderer->AddOwnMaterial(*pass).CopyPropertiesFrom(hair);
}

}  // namespace qel
