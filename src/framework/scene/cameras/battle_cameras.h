#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class Camera;

/// What the two battle cameras share: a pitch that follows the height between two limits, a yaw for each
/// side, a centre that moves faster the farther it lags, and a height that grows while units stick out past
/// the margin and shrinks while there is room. Angles are in degrees; the position is the object's local one
/// and the rotation its world one. Lua calls CreateCamera, then InitCamera, then UpdateCamera every frame.
class BattleCameraBase : public Component {
public:
    int32_t AngleXMin, AngleXMax, HeightMin, HeightMax;
    int32_t CameraAngleY1 = 77, CameraAngleY2 = 283;
    float Margin;
    std::vector<std::string> layers{"Scene", "Ground", "Player", "PlayerNoShadow"};
    float MoveSpeedMin = 2, MoveSpeedMax = 10;
    float MoveMagnitudeMin = 0.2f, MoveMagnitudeMax = 1;
    float HeightMoveSpeed = 22;
    float FieldOfView = 60;
    float FarClipPlane = 300;

    Camera* GetCamera() const { return mCamera.Get(); }
    Vector3 GetPosition() const;

protected:
    BattleCameraBase(int32_t angleXMin, int32_t angleXMax, int32_t heightMin, int32_t heightMax, float margin)
        : AngleXMin(angleXMin), AngleXMax(angleXMax), HeightMin(heightMin), HeightMax(heightMax),
          Margin(margin) {}

    /// Sets up the camera as both want it; `occlusionCulling` is left as it is when true.
    void SetUpCamera(Camera& camera, bool occlusionCulling);
    Camera& RequireCamera() const;

    /// Looks at `center` from `height` above it, pitched and turned by the angles.
    void Place(Vector3 center, float height, float pitch, float yaw);

    /// Moves the centre toward `target`, places the camera at the current angles, and then changes height and
    /// pitch by how far the units' viewport box (`minimum`, `maximum`) sticks out past the margin.
    void FollowAndFrame(Vector3 target, float deltaTime, const std::function<void(Vector2&, Vector2&)>& box);

    Ref<Camera> mCamera;
    float mAngleY = 0;
    float mCameraHeight = 0;
    Vector3 mCenterPosition{0, 0, 0};
};

/// Frames units that Lua registers one by one, each with its half-width and half-height, around their
/// centre on screen. Its object must have a parent.
class BattleCamera final : public BattleCameraBase {
public:
    struct Data {
        Ref<Transform> transform;
        float radius = 0, height = 0;
    };

    BattleCamera() : BattleCameraBase(36, 43, 12, 18, 1.5f) {}

    void CreateCamera();
    void InitCamera(Vector3 centerPosition, bool isWeSide);
    void ClearDatas() { mDatas.clear(); }
    void AddData(Transform* transform, float radius, float height);
    void UpdateCamera();

private:
    Vector3 mOffset{0, 0, 0};
    std::vector<Data> mDatas;
};

/// Frames the units that Lua passes on every call around their centre on the ground, corrects its start for
/// the field of view, and can shake for 0.2 s. Destroying it empties the baked soldier animations.
class WarCamera final : public BattleCameraBase {
public:
    Vector3 InitOffset{0, 0, 0};  ///< For scripts; the camera never reads it.

    WarCamera() : BattleCameraBase(43, 47, 40, 45, 1) {}

    void CreateCamera();
    void InitCamera(const std::vector<Transform*>& units, bool isWeSide);
    void UpdateCamera(const std::vector<Transform*>& units);
    void Shake(bool value);

private:
    void OnDestroy() override;

    bool mShaking = false;
    float mShakingTimer = 0;
};

/// Two-dimensional gradient noise, about 0 to 1, smooth in both directions.
float PerlinNoise(float x, float y);

}  // namespace qel
