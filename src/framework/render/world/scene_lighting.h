#pragma once

#include "engine/gfx/baked_lighting.h"
#include "engine/gfx/light.h"
#include "engine/gfx/settings.h"
#include "framework/render/material_parameters.h"

namespace qel {

/// The lighting of a scene object, kept apart from it: render settings, lightmaps with their shadow masks,
/// light probes and the records that tie its renderers to the lightmaps.
class SceneData final : public Object {
public:
    Ref<Material> Skybox;
    bool Fog = false;
    Color FogColor{0, 0, 0, 0};
    qel::AmbientMode AmbientMode = AmbientMode::Flat;
    Color AmbientLight{0, 0, 0, 0}, AmbientEquatorColor{0, 0, 0, 0}, AmbientGroundColor{0, 0, 0, 0};
    float AmbientIntensity = 1;
    ReflectionMode DefaultReflectionMode = ReflectionMode::Skybox;
    Ref<Cubemap> CustomReflection;
    float ReflectionIntensity = 1;
    float FogDensity = 0;
    qel::FogMode FogMode = FogMode::Linear;
    float FogStartDistance = 0, FogEndDistance = 0;
    bool UseLoadScene = false;  ///< It came with a loaded scene: only the render settings apply.
    std::vector<Ref<Texture>> LightmapColors;
    std::vector<Ref<Texture>> ShadowMasks;  ///< May be shorter than the colours.
    Ref<qel::LightProbes> LightProbes;
    std::vector<RendererRef> RendererRefs;

    void Release();
};

/// Applies a scene data to the scene and to the mesh renderers of its object.
class LightmapBehaviour final : public Component {
public:
    std::vector<RendererRef> RendererRefs;
    std::vector<Ref<MeshRenderer>> MeshRenderers;
    int32_t SceneLightmapNum = 0;
    bool SetShadowMask = false;  ///< Some lightmap had a shadow mask; never set back.

    /// Missing data does nothing.
    void SetupLightmap(SceneData* data);
    void ResetLightmap();
    void ChangeLightmap();
    int32_t GetSceneLightmapNum() const { return SceneLightmapNum; }
    void SetupRendererCustomShadowmask(Renderer& renderer);

private:
    void Bind(MeshRenderer& renderer, const RendererRef& record);

    std::map<int32_t, ShaderValues> _index2Mpb;
};

/// Marks the main light as a spot light for the shaders.
class TrickySpotLight final : public Component {
public:
    float range = 10;
    float spotAngle = 30;  ///< The whole cone, in degrees.
    Ref<Texture> spotCookie;

    Matrix4x4 GetLightMatrix() const;
};

/// Chooses the scene's main directional light every frame and tells the shaders where it shines from.
class ColorCorrectionUpdator final : public Component {
public:
    Ref<Light> MainLight;
    std::vector<Ref<Light>> DirLightArray;

    void Refresh();

private:
    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Update() override;
    void Publish();
};

/// The parameters of a rim light, which it tells the shaders whenever one of them changes.
class SilhouetteLight final : public Component {
public:
    Color color{0, 0, 0, 0};
    float Intensity = 1;
    bool Side = false;  ///< From the left when false, from the right when true.
    Vector3 LightRotation{0};
    float BandWidth = 1;
    float CustomSpecularLerpValue = 1;
    Vector3 direction{0};

    static int32_t SilhouetteLightPpid(), SilhouetteLightIntensityPpid(), SilhouetteLightDirPpid(),
        SilhouetteLightDirAnglePpid(), UseSilhouetteLightDirFreeAnglePpid(), SilhouetteLightBandPpid(),
        SilhouetteLightSpecularPpid();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PublishDirection();

    Color _lastColor{0, 0, 0, 1};
    float _lastIntensity = 1;
    Vector3 _lastRotation{0};
    float _lastBandWidth = 1;
    bool _lastSide = false;
    float _lastSpecular = 1;
};

/// One area light. Nothing fills the shaders' arrays from it.
class RectLight final : public Component {
public:
    float AreaLightIntensity = 0;
    Color AreaLightColor{0, 0, 0, 0};
    float PSSInfluenceVolumne = 4;
};

/// Reserves the area-light arrays of the shaders when it starts.
class RectLightUploader final : public Component {
public:
    Ref<Texture> LtcMat, LtcMag;

private:
    void Start() override;
};

/// Gives a reflection probe its baked cubemap when it starts.
class ReflectionProbeProxy final : public Component {
public:
    Ref<ReflectionProbe> probe;
    Ref<Texture> cube;

private:
    void Start() override;
};

struct PointLightWeightAndIndex {
    float weight = 0;
    int32_t index = 0;
};

namespace SceneUtils {

void SetGlobalShadowColor(float r, float g, float b, float a);
void SetLightProbeEnable(SceneObject* go, bool enable);
/// These two have no effect.
inline void SetGlobalShadowDirAndShader(Vector3 /*dir*/, bool /*isEnable*/) {}
inline void SetGlobalShadowCameraEnable(bool /*isEnable*/) {}

}  // namespace SceneUtils

namespace QelUtils {

/// Logs the red coefficients 0 to 7 of the probe light at a point.
void OutPutLightProbos(Vector3 position, const std::string& extreInfo);
void AddLightBeamToObj(SceneObject* obj);
void SetLightBeamData(SceneObject* obj, Color lightColor, float spotAngle, float fallOffEnd);

}  // namespace QelUtils

}  // namespace qel
