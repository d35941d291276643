/*
 * Switches a scene between four quality tiers. SetLtype records the new tier and SwitchTier saves
 * the choices of the one being left, then sets the new tier's values through the setters. A setter
 * stores its value in a field and passes it on to the pipeline, the shaders or the scene. Update
 * runs the setters again from those fields, so a value set before a pipeline or an object was
 * there still arrives. It also picks the lights by the level in their names and, if asked to, the
 * tier's ambient colours.
 */
#include "framework/render/world/lod_environment_switcher.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/light.h"
#include "engine/gfx/settings.h"
#include "engine/gfx/shader.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/pipeline/volume.h"
#include "engine/world/scene.h"
#include "framework/render/camera_ext.h"
#include "framework/render/graphics_manager.h"

#include <cctype>

namespace qel {
namespace {

const ShaderId MaxAdditionalLights("_MaxAdditionalLightsCount"), NoPointLight("_NO_POINT_LIGHT");
const ShaderId GammaCorrection("GAMMA_CORRECTION_CONTEXT_ON"), ReflectionsOff("_ENVIRONMENTREFLECTIONS_OFF");
const ShaderId CustomGlossyColor("_CustomGlossyEnvironmentColor"), CubeRotate("_GlobalCubeRotate");

/// The pipeline settings exist only while a pipeline asset is active; without one there is nothing to keep.
bool HasPipeline() {
    return PipelineAsset::Active() != nullptr;
}

// Pointers to members, so that one loop can serve all tiers of whichever switcher it runs on.
struct TierColors {
    Color LodEnvironmentSwitcher::*Sky, LodEnvironmentSwitcher::*Equator, LodEnvironmentSwitcher::*Ground;
    Ref<SceneObject> LodEnvironmentSwitcher::*Marker;
};

// Update picks an entry by the numeric value of the LodType, so the order here must follow that
// enum.
constexpr TierColors Tiers[] = {
    {&LodEnvironmentSwitcher::TopSkyColor, &LodEnvironmentSwitcher::TopEquatorColor,
     &LodEnvironmentSwitcher::TopGroundColor, &LodEnvironmentSwitcher::TopObj},
    {&LodEnvironmentSwitcher::HighSkyColor, &LodEnvironmentSwitcher::HighEquatorColor,
     &LodEnvironmentSwitcher::HighGroundColor, &LodEnvironmentSwitcher::HighObj},
    {&LodEnvironmentSwitcher::MidSkyColor, &LodEnvironmentSwitcher::MidEquatorColor,
     &LodEnvironmentSwitcher::MidGroundColor, &LodEnvironmentSwitcher::MidObj},
    {&LodEnvironmentSwitcher::LowSkyColor, &LodEnvironmentSwitcher::LowEquatorColor,
     &LodEnvironmentSwitcher::LowGroundColor, &LodEnvironmentSwitcher::LowObj},
};

Color FromVector(Vector3 v, float alpha) {
    return {v.x, v.y, v.z, alpha};
}

Vector3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

/// The level that a light's name gives it, after "lod", and whether it is exact ("lod2e"). Names where "lod"
/// is missing, stands first, or is not followed by a digit have none.
struct LightLevel {
    int Level = -1;
    bool Exact = false;
};

// "fire_lod2e" gives level 2, exact; "lamp_lod1" gives level 1. Only the first "lod" counts, in
// lower case, and one digit is read, so "a_lod12" is level 1.
LightLevel LevelOf(const std::string& name) {
    const size_t at = name.find("lod");
    if (at == std::string::npos || at == 0 || at + 3 >= name.size()) return {};
    const char digit = name[at + 3];
    if (!std::isdigit(static_cast<unsigned char>(digit))) return {};
    return {digit - '0', at + 4 < name.size() && name[at + 4] == 'e'};
}

// Upper and lower case are alike here, unlike in LevelOf. The casts keep toupper defined for
// characters outside ASCII.
bool IsMainLight(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("MAIN LIGHT") != std::string::npos;
}

}  // namespace

// Setting the current tier again does nothing. mLodType must hold the new tier before SwitchTier
// runs, which reads it from there and gets only the old one as its argument.
void LodEnvironmentSwitcher::SetLtype(LodType type) {
    if (type == mLodType) return;
    lastType = mLodType;
    mLodType = type;
    SwitchTier(lastType);
}

// The count is stored even without a pipeline, and Update hands it over once there is one. A count
// of 0 or less also turns on the keyword for no point lights.
void LodEnvironmentSwitcher::SetPointLightNum(int32_t count) {
    mPointLightNum = count;
    if (HasPipeline()) GraphicsManager::SetMaxAdditionalLightsCount(count);
    Shader::Globals().SetFloat(MaxAdditionalLights, float(count));
    Shader::GlobalKeywords().Set(NoPointLight, count <= 0);
}

void LodEnvironmentSwitcher::SetRendererScale(float scale) {
    mRendererScale = scale;
    if (HasPipeline()) GraphicsManager::SetRenderScale(scale);
}

void LodEnvironmentSwitcher::SetOpenTAA(bool on) {
    mOpenTAA = on;
    if (HasPipeline()) GraphicsManager::SetTAAEnable(on);
}

void LodEnvironmentSwitcher::SetIsGammaCorrectionContentOn(bool on) {
    mIsGammaCorrectionContentOn = on;
    Shader::GlobalKeywords().Set(GammaCorrection, on);
}

void LodEnvironmentSwitcher::SetHasPostProcessing(bool on) {
    mHasPostProcessing = on;
    PostProcessingWalk(on);
}

void LodEnvironmentSwitcher::SetHasFog(bool on) {
    mHasFog = on;
    RenderSettings::Fog = on;
}

void LodEnvironmentSwitcher::SetHasEnvCube(bool on) {
    mHasEnvCube = on;
    // The keyword switches reflections off, hence the negation.
    Shader::GlobalKeywords().Set(ReflectionsOff, !on);
}

void LodEnvironmentSwitcher::SetCustomEnvColor(Color color) {
    mCustomEnvColor = color;
    Shader::Globals().SetColor(CustomGlossyColor, color);
}

void LodEnvironmentSwitcher::SetShaderLod(int32_t lod) {
    mShaderLod = lod;
    Shader::GlobalMaxDetail = lod;
}

// Reads the colours from the marker objects: local position is sky, angles are equator, scale is
// ground. A position of (0.2, 0.4, 0.6) becomes that red, green and blue with alpha 1. Tiers
// without a marker keep their colours.
void LodEnvironmentSwitcher::SetObj2SceneLight() {
    for (const TierColors& tier : Tiers) {
        SceneObject* marker = (this->*tier.Marker).Get();
        if (!marker) continue;
        const Transform& transform = marker->GetTransform();
        this->*tier.Sky = FromVector(transform.LocalPosition(), 1);
        this->*tier.Equator = FromVector(transform.LocalEulerAngles(), 1);
        this->*tier.Ground = FromVector(transform.LocalScale(), 1);
    }
}

// The reverse of SetObj2SceneLight. Alpha has no place in a transform and is dropped.
void LodEnvironmentSwitcher::SetSceneLight2Obj() {
    for (const TierColors& tier : Tiers) {
        SceneObject* marker = (this->*tier.Marker).Get();
        if (!marker) continue;
        Transform& transform = marker->GetTransform();
        transform.SetLocalPosition(Rgb(this->*tier.Sky));
        transform.SetLocalEulerAngles(Rgb(this->*tier.Equator));
        transform.SetLocalScale(Rgb(this->*tier.Ground));
    }
}

void LodEnvironmentSwitcher::Start() {
    // The first switch leaves TOP, so the constructed values become the saved TOP choices.
    SwitchTier(LodType::TOP);
}

void LodEnvironmentSwitcher::SwitchTier(LodType leaving) {
    // Saving has to come before the setters below, which overwrite these fields. Tiers other than
    // TOP and HIGH force the choices off, so there is nothing of theirs to save. With fog on in
    // TOP, a switch to MID turns it off but leaves sHasFog true, and a later switch to HIGH brings
    // it back.
    switch (leaving) {
    case LodType::HIGH:
        sHasFog = mHasFog;
        sHasEnvCube = mHasEnvCube;
        break;
    case LodType::TOP:
        sIsGammaCorrectionContentOn = mIsGammaCorrectionContentOn;
        sHasFog = mHasFog;
        sHasPostProcessing = mHasPostProcessing;
        sOpenTAA = mOpenTAA;
        break;
    default: break;
    }
    if (mLodType == LodType::TOP) {
        SetPointLightNum(3);
        SetRendererScale(1);
        SetHasPostProcessing(sHasPostProcessing);
        SetShaderLod(350);
        SetHasEnvCube(true);
        SetIsGammaCorrectionContentOn(sIsGammaCorrectionContentOn);
        SetOpenTAA(sOpenTAA);
        SetHasFog(sHasFog);
        return;
    }
    SetIsGammaCorrectionContentOn(false);
    SetHasPostProcessing(false);
    const bool high = mLodType == LodType::HIGH;
    SetPointLightNum(high ? 3 : 0);
    SetRendererScale(high ? 1 : 0.7f);
    SetOpenTAA(false);
    SetHasFog(high && sHasFog);
    SetHasEnvCube(high && sHasEnvCube);
    SetShaderLod(high ? 350 : mLodType == LodType::MID ? 300 : 250);
}

void LodEnvironmentSwitcher::Update() {
    SetPointLightNum(mPointLightNum);
    SetRendererScale(mRendererScale);
    SetOpenTAA(mOpenTAA);
    SetIsGammaCorrectionContentOn(mIsGammaCorrectionContentOn);
    SetHasPostProcessing(mHasPostProcessing);
    SetHasFog(mHasFog);
    SetHasEnvCube(mHasEnvCube);
    SetCustomEnvColor(mCustomEnvColor);
    SetShaderLod(mShaderLod);
    Shader::Globals().SetColor(CustomGlossyColor, mCustomEnvColor);
    Shader::Globals().SetFloat(CubeRotate, GlobalCubeRotate);
    LightWalk();
    if (UseLodEnvironmentLighting) {
        // The mask keeps the index within the four entries.
        const TierColors& tier = Tiers[static_cast<int>(mLodType) & 3];
        RenderSettings::AmbientSkyColor = this->*tier.Sky;
        RenderSettings::AmbientEquatorColor = this->*tier.Equator;
        RenderSettings::AmbientGroundColor = this->*tier.Ground;
    }
}

std::vector<SceneObject*> LodEnvironmentSwitcher::SceneRoots() const {
    const Scene* scene = GetSceneObject().GetScene();
    // No roots while the object is in no scene or its scene is still loading, so the walks then do
    // nothing.
    if (!scene || !scene->IsLoaded()) return {};
    return scene->RootObjects();
}

void LodEnvironmentSwitcher::PostProcessingWalk(bool on) {
    for (SceneObject* root : SceneRoots()) {
        for (Volume* volume : root->GetComponents<Volume>(SceneObject::Reach::Children, true))
            volume->SetEnabled(on);
        for (Camera* camera : root->GetComponents<Camera>(SceneObject::Reach::Children, true)) {
            // Cameras that are switched off keep their setting; Update's next walk reaches them
            // once they are on.
            if (camera->IsEnabled()) CameraExtensions::EnablePostProcessing(*camera, on);
        }
    }
}

// Turns lights on or off by level. Ordinary lights are judged one by one, while main lights
// compete, so that of those considered at most one stays on: the highest level not above the tier.
void LodEnvironmentSwitcher::LightWalk() {
    const int tier = static_cast<int>(mLodType);
    SceneObject* best = nullptr;
    int bestLevel = -1;
    for (SceneObject* root : SceneRoots()) {
        for (Light* light : root->GetComponents<Light>(SceneObject::Reach::Children, true)) {
            SceneObject& object = light->GetSceneObject();
            const LightLevel level = LevelOf(object.Name());
            // Lights without a level in their name are left as they are.
            if (level.Level < 0) continue;
            if (!IsMainLight(object.Name())) {
                // At tier 2, "lod2e", "lod2" and "lod3" are on, while "lod1" and "lod3e" are off.
                object.SetActive(level.Exact ? level.Level == tier : level.Level >= tier);
                continue;
            }
            const Transform* parent = object.GetTransform().Parent();
            // A main light under an inactive parent would not shine, so it must not win over one
            // that does.
            if (parent && !parent->GetSceneObject().IsActiveInHierarchy()) continue;
            // At tier 2 with main lights of levels 0, 1 and 3 in that order, 0 is turned on, 1
            // replaces it, and 3 is turned off as too high. On equal levels the first one found
            // stays.
            if (level.Level > tier || level.Level <= bestLevel) {
                object.SetActive(false);
                continue;
            }
            if (best) best->SetActive(false);
            object.SetActive(true);
            best = &object;
            bestLevel = level.Level;
        }
    }
}

}  // namespace qel
