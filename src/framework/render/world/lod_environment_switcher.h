#pragma once

#include "engine/base/math.h"
#include "engine/world/scene_object.h"

namespace qel {

enum class LodType : int32_t { TOP = 0, HIGH = 1, MID = 2, LOW = 3 };

/// Holds its scene's environment quality tier and writes the renderer's state for it every frame, so that
/// other code that changes the same settings is overridden while it is active. Going down to MID or LOW turns
/// the costly features off; what was chosen at TOP and HIGH comes back on the way up.
class LodEnvironmentSwitcher final : public Component {
public:
    LodType mLodType = LodType::TOP;
    LodType lastType = LodType::TOP;
    int32_t mPointLightNum = 3;
    float mRendererScale = 1;
    bool mOpenTAA = false, sOpenTAA = false;
    bool mHasPostProcessing = true, sHasPostProcessing = false;
    bool mHasFog = true, sHasFog = false;
    bool mHasEnvCube = true, sHasEnvCube = false;
    int32_t mShaderLod = 350;
    Color mCustomEnvColor{0, 0, 0, 0};
    bool mInnerGammaCorrectionOn = true;
    bool mIsGammaCorrectionContentOn = true, sIsGammaCorrectionContentOn = false;

    bool UseLodEnvironmentLighting = false;
    Color TopSkyColor{0, 0, 0, 0}, TopEquatorColor{0, 0, 0, 0}, TopGroundColor{0, 0, 0, 0};
    Color HighSkyColor{0, 0, 0, 0}, HighEquatorColor{0, 0, 0, 0}, HighGroundColor{0, 0, 0, 0};
    Color MidSkyColor{0, 0, 0, 0}, MidEquatorColor{0, 0, 0, 0}, MidGroundColor{0, 0, 0, 0};
    Color LowSkyColor{0, 0, 0, 0}, LowEquatorColor{0, 0, 0, 0}, LowGroundColor{0, 0, 0, 0};

    /// Edit the tier colours: a marker's position is the sky colour, its Euler angles the equator colour and
    /// its scale the ground colour.
    Ref<SceneObject> TopObj, HighObj, MidObj, LowObj;
    float GlobalCubeRotate = 0;

    LodType GetLtype() const { return mLodType; }
    void SetLtype(LodType type);

    int32_t GetPointLightNum() const { return mPointLightNum; }
    void SetPointLightNum(int32_t count);
    float GetRendererScale() const { return mRendererScale; }
    void SetRendererScale(float scale);
    bool GetOpenTAA() const { return mOpenTAA; }
    void SetOpenTAA(bool on);
    bool GetIsGammaCorrectionContentOn() const { return mIsGammaCorrectionContentOn; }
    void SetIsGammaCorrectionContentOn(bool on);
    bool GetIsInnerGammaCorrectionOn() const { return mInnerGammaCorrectionOn; }
    void SetIsInnerGammaCorrectionOn(bool on) { mInnerGammaCorrectionOn = on; }
    bool GetHasPostProcessing() const { return mHasPostProcessing; }
    void SetHasPostProcessing(bool on);
    bool GetHasFog() const { return mHasFog; }
    void SetHasFog(bool on);
    bool GetHasEnvCube() const { return mHasEnvCube; }
    void SetHasEnvCube(bool on);
    Color GetCustomEnvColor() const { return mCustomEnvColor; }
    void SetCustomEnvColor(Color color);
    int32_t GetShaderLod() const { return mShaderLod; }
    void SetShaderLod(int32_t lod);

    /// Markers to colours (alpha 1), and colours to markers.
    void SetObj2SceneLight();
    void SetSceneLight2Obj();

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override { LightWalk(); }

    void SwitchTier(LodType leaving);
    void PostProcessingWalk(bool on);
    void LightWalk();
    std::vector<SceneObject*> SceneRoots() const;
};

}  // namespace qel
