#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/renderer.h"

#include <set>

namespace qel {

/// Gives water planes a live mirror image. Lua registers each plane with the camera that looks at it; when the
/// camera of the plane registered last is about to render, every plane of that camera gets the scene mirrored
/// about it, through one shared reflection camera, as "_WaterReflectTex". Planes whose heights truncate to the
/// same whole number share one texture.
class WaterReflectionConfigurator final : public Component {
public:
    class TargetPlane final : public Shared {
    public:
        Ref<qel::Camera> camera;
        Ref<SceneObject> plane;  ///< Its up vector is the normal, its position a point of the plane.
        Ref<RenderTexture> rt;
        Ref<Renderer> renderer;
        int32_t layer = 0;  ///< The layer that the reflection shows, 0 to 30.

        /// Binds the texture, or none, to the renderer's own materials.
        void SetMaterials(RenderTexture* texture);
    };

    float renderScale = 0.3f;
    float clipPlaneOffset = 0.07f;
    bool respondToRoughness = true;  ///< The textures get mipmaps, made anew after each render.
    bool useFixedMatrix = false;
    Matrix4x4 fixedMatrix{1};

    static int32_t WaterReflectTexPpid();

    void AddCameraPlane(qel::Camera& camera, SceneObject& plane, int32_t layer);
    void RemoveCameraPlane(SceneObject* plane);
    void UpdateReflectionLayer();
    RenderTexture* GetReflectionRT(int32_t y, qel::Camera& camera);

    const std::vector<std::shared_ptr<TargetPlane>>& TargetPlanes() const { return _targetPlanes; }
    qel::Camera* ReflectionCamera() const { return _reflectionCamera.Get(); }

private:
    void OnDisable() override { DestroyReflectionCamera(); }
    void OnDestroy() override { DestroyReflectionCamera(); }

    qel::Camera* MainCamera() const;
    void CreateReflectionCamera();
    void DestroyReflectionCamera();
    void Subscribe();
    void Unsubscribe();
    bool IsHeld(const RenderTexture* texture) const;
    void GiveBackUnlessHeld(RenderTexture* texture);
    void ReturnRT(RenderTexture* texture);
    void ClearRTPool();
    void CheckPlanes();
    void AssignTextures(qel::Camera& main);
    void PlaceReflectionCamera(qel::Camera& main, const TargetPlane& entry);
    void OnBeginRendering(qel::Camera* camera);

    std::vector<std::shared_ptr<TargetPlane>> _targetPlanes;
    std::map<int32_t, Ref<RenderTexture>> _y2RTs;
    std::vector<Ref<RenderTexture>> _reflectionRTPool;
    Ref<qel::Camera> _reflectionCamera;
    /// Set while the handler is subscribed, which outlasts a reflection camera that its scene took away.
    Delegate<qel::Camera*> _handler;
};

/// The key of the texture that a plane at this height shares: its y, truncated toward zero.
int32_t WaterHeightKey(const SceneObject& plane);

/// The projection whose near plane is `clipPlane`, given in view space.
Matrix4x4 ObliqueProjection(const Matrix4x4& projection, Vector4 clipPlane);

/// Mirrors points about the plane (normal, w).
Matrix4x4 ReflectionMatrix(Vector4 plane);

}  // namespace qel
