#include "engine/reflect/classes.h"
#include "framework/render/render_classes.h"
#include "framework/render/world/lod_environment_switcher.h"

namespace qel {
namespace {

void DeclareLodEnvironmentSwitcher(Classes& classes) {
    using S = LodEnvironmentSwitcher;
    classes.Enum<LodType>(
        "LodType",
        {{"TOP", LodType::TOP}, {"HIGH", LodType::HIGH}, {"MID", LodType::MID}, {"LOW", LodType::LOW}});
    classes.Add<S, Component>("LodEnvironmentSwitcher")
        .Stored<&S::mLodType>("mLodType")
        .Stored<&S::lastType>("lastType")
        .Stored<&S::mPointLightNum>("mPointLightNum")
        .Stored<&S::mRendererScale>("mRendererScale")
        .Stored<&S::mOpenTAA>("mOpenTAA")
        .Stored<&S::sOpenTAA>("sOpenTAA")
        .Stored<&S::mHasPostProcessing>("mHasPostProcessing")
        .Stored<&S::sHasPostProcessing>("sHasPostProcessing")
        .Stored<&S::mHasFog>("mHasFog")
        .Stored<&S::sHasFog>("sHasFog")
        .Stored<&S::mHasEnvCube>("mHasEnvCube")
        .Stored<&S::sHasEnvCube>("sHasEnvCube")
        .Stored<&S::mShaderLod>("mShaderLod")
        .Stored<&S::mCustomEnvColor>("mCustomEnvColor")
        .Stored<&S::mInnerGammaCorrectionOn>("mInnerGammaCorrectionOn")
        .Stored<&S::mIsGammaCorrectionContentOn>("mIsGammaCorrectionContentOn")
        .Stored<&S::sIsGammaCorrectionContentOn>("sIsGammaCorrectionContentOn")
        .Field<&S::UseLodEnvironmentLighting>("UseLodEnvironmentLighting")
        .Field<&S::TopSkyColor>("TopSkyColor")
        .Field<&S::TopEquatorColor>("TopEquatorColor")
        .Field<&S::TopGroundColor>("TopGroundColor")
        .Field<&S::HighSkyColor>("HighSkyColor")
        .Field<&S::HighEquatorColor>("HighEquatorColor")
        .Field<&S::HighGroundColor>("HighGroundColor")
        .Field<&S::MidSkyColor>("MidSkyColor")
        .Field<&S::MidEquatorColor>("MidEquatorColor")
        .Field<&S::MidGroundColor>("MidGroundColor")
        .Field<&S::LowSkyColor>("LowSkyColor")
        .Field<&S::LowEquatorColor>("LowEquatorColor")
        .Field<&S::LowGroundColor>("LowGroundColor")
        .Field<&S::TopObj>("TopObj")
        .Field<&S::HighObj>("HighObj")
        .Field<&S::MidObj>("MidObj")
        .Field<&S::LowObj>("LowObj")
        .Field<&S::GlobalCubeRotate>("GlobalCubeRotate")
        .Property<&S::GetLtype, &S::SetLtype>("ltype")
        .Property<&S::GetPointLightNum, &S::SetPointLightNum>("pointLightNum")
        .Property<&S::GetRendererScale, &S::SetRendererScale>("rendererScale")
        .Property<&S::GetOpenTAA, &S::SetOpenTAA>("openTAA")
        .Property<&S::GetIsGammaCorrectionContentOn, &S::SetIsGammaCorrectionContentOn>(
            "isGammaCorrectionContentOn")
        .Property<&S::GetIsInnerGammaCorrectionOn, &S::SetIsInnerGammaCorrectionOn>(
            "isInnerGammaCorrectionOn")
        .Property<&S::GetHasPostProcessing, &S::SetHasPostProcessing>("hasPostProcessing")
        .Property<&S::GetHasFog, &S::SetHasFog>("hasFog")
        .Property<&S::GetHasEnvCube, &S::SetHasEnvCube>("hasEnvCube")
        .Property<&S::GetCustomEnvColor, &S::SetCustomEnvColor>("customEnvColor")
        .Property<&S::GetShaderLod, &S::SetShaderLod>("shaderLod")
        .Method<&S::SetObj2SceneLight>("SetObj2SceneLight")
        .Method<&S::SetSceneLight2Obj>("SetSceneLight2Obj");
}

}  // namespace

void DeclareWorldRenderClasses(Classes& classes) {
    DeclareLodEnvironmentSwitcher(classes);
}

}  // namespace qel
