/*
 * Places and steers two battle cameras that keep a group of units in view. Each starts high and
 * steep, then averages its units' screen positions every update and turns the mean back into a
 * target point. The shared base moves its centre toward that target and asks the camera class,
 * through a callback, for the units' viewport box, which then drives height and pitch. The centre,
 * height and yaw persist between calls, so CreateCamera and the init step must come before the
 * first update. A seeded gradient noise supplies the war camera's shake.
 */
#include "framework/scene/cameras/battle_cameras.h"

#include "engine/base/failure.h"
#include "engine/gfx/camera.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"
#include "framework/core/script_helpers.h"
#include "framework/scene/animation/sheet_anim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace qel {
namespace {

// Turned by a camera rotation, this points from the spot looked at back to the camera.
constexpr Vector3 Back{0, 0, -1};

float Sin(float degrees) {
    return std::sin(glm::radians(degrees));
}
float Cos(float degrees) {
    return std::cos(glm::radians(degrees));
}
float Tan(float degrees) {
    return std::tan(glm::radians(degrees));
}

Quaternion Euler(float pitch, float yaw) {
    return FromEulerAngles({pitch, yaw, 0});
}

/// `d` over tan(yaw). A yaw along z (0 or 180) has no tangent to divide by, and gets no correction.
float OverTan(float d, float yaw) {
    return std::fmod(yaw, 180.0f) == 0 ? 0 : d / Tan(yaw);
}

/// The mapping of the helpers, but an empty range of `d` gives `a2` instead of dividing by zero.
float Interpolate(float d1, float d2, float a1, float a2, float d) {
    if (d1 == d2) return a2;
    return QelUtils::LinearInterpokation(d1, d2, a1, a2, d, true);
}

}  // namespace

float PerlinNoise(float x, float y) {
    // A fixed shuffle of 0..255, doubled so that corner look-ups need no wrapping.
    static const std::array<uint8_t, 512> permutation = [] {
        std::array<uint8_t, 256> p;
        std::iota(p.begin(), p.end(), 0);
        uint32_t state = 0x2545F491u;
        // A Fisher-Yates shuffle driven by a fixed seed, so every run builds the same table and
        // the same noise. The shift drops the low bits of the state, which vary least in such a
        // generator.
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            std::swap(p[i], p[(state >> 8) % (i + 1)]);
        }
        std::array<uint8_t, 512> doubled;
        for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    // Rises from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join
    // without a visible crease; 0.5 stays 0.5.
    const auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const auto gradient = [](int hash, float dx, float dy) {
        switch (hash & 7) {
        case 0: return dx + dy;
        case 1: return -dx + dy;
        case 2: return dx - dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
        }
    };
    // The lattice sits off the whole numbers, where gradient noise is always one half.
    x += 0.318f, y += 0.726f;
    const float fx = std::floor(x), fy = std::floor(y);
    // Floor comes before the cast because a cast alone would round negatives toward zero. The mask
    // then wraps them properly: -0.3 floors to -1 and gives cell 255. The pattern repeats every
    // 256 units.
    const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255),
              yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), v = fade(dy);
    // Both terms are at most 255, so the largest look-up below is 255 + 255 + 1 = 511, the last
    // entry of the doubled table.
    const int a = permutation[xi] + yi, b = permutation[xi + 1] + yi;
    const float bottom = glm::mix(gradient(permutation[a], dx, dy), gradient(permutation[b], dx - 1, dy), u);
    const float top =
        glm::mix(gradient(permutation[a + 1], dx, dy - 1), gradient(permutation[b + 1], dx - 1, dy - 1), u);
    return std::clamp(glm::mix(bottom, top, v) * 0.5f + 0.5f, 0.0f, 1.0f);
}

Vector3 BattleCameraBase::GetPosition() const {
    return GetTransform().LocalPosition();
}

// Turns a missing camera into a Failure that names the object, so the update methods can use the
// reference without a check.
Camera& BattleCameraBase::RequireCamera() const {
    Camera* camera = mCamera.Get();
    if (!camera) throw Failure("the camera '{}' has no camera yet: call CreateCamera first", Name());
    return *camera;
}

void BattleCameraBase::SetUpCamera(Camera& camera, bool /*occlusionCulling*/) {
    // The renderer does no occlusion culling, so there is nothing to switch off for it.
    camera.Clearing = ClearFlags::Depth;
    // Without an active pipeline the mask stays 0 and selects no layer. The layer names and lens
    // fields are read only here, so changing them later does not reach the camera until it is set
    // up again.
    int32_t mask = 0;
    if (const PipelineAsset* pipeline = PipelineAsset::Active()) {
        for (const std::string& name : layers) mask |= pipeline->LayerMask(name);
    }
    camera.CullingMask = mask;
    camera.Orthographic = false;
    camera.FieldOfView = FieldOfView;
    camera.NearClip = 1;
    camera.FarClip = FarClipPlane;
    camera.AllowHDR = false;
    camera.AllowMSAA = false;
    camera.Depth = -1;
    mCamera = &camera;
}

// Dividing by the sine makes the camera's rise above the centre equal `height`: at height 18 and
// pitch 43 it sits about 26.4 units back along its view line. The pitch must not be 0.
void BattleCameraBase::Place(Vector3 center, float height, float pitch, float yaw) {
    const Quaternion rotation = Euler(pitch, yaw);
    GetTransform().SetRotation(rotation);
    GetTransform().SetLocalPosition(center + rotation * Back * (height / Sin(pitch)));
}

void BattleCameraBase::FollowAndFrame(Vector3 target, float deltaTime,
                                      const std::function<void(Vector2&, Vector2&)>& box) {
    const Vector3 lag = target - mCenterPosition;
    const float distance = glm::length(lag);
    const float speed = Interpolate(MoveMagnitudeMin, MoveMagnitudeMax, MoveSpeedMin, MoveSpeedMax, distance);
    const float step = speed * deltaTime;
    // At or within one step it lands on the target; a centre already there has no direction to move in.
    if (distance <= step || distance == 0) {
        mCenterPosition = target;
    } else {
        mCenterPosition += lag / distance * step;
    }
    Transform& transform = GetTransform();
    const Quaternion rotation = transform.Rotation();
    const float pitch = ToEulerAngles(rotation).x;
    // The camera moves with last frame's pitch and height first, because `box` projects the units
    // through it and must see the new position.
    transform.SetLocalPosition(mCenterPosition + rotation * Back * (mCameraHeight / Sin(pitch)));

    Vector2 minimum(0.5f), maximum(0.5f);
    box(minimum, maximum);
    // The box starts at the view centre, 0.5, so `box` may only widen it. Reach is the farthest
    // side's distance from the centre, scaled by the margin; 0.5 is the edge of the view. With
    // margin 1.5 and a maximum x of 0.9, reach is 0.6 and the error 0.2, which at 22 and 0.02 s
    // raises the camera by 0.088.
    const float reach = std::max({std::abs(0.5f - minimum.x), std::abs(0.5f - maximum.x),
                                  std::abs(0.5f - maximum.y), std::abs(0.5f - minimum.y)}) *
                        Margin;
    const float error = 2 * reach - 1;
    // This dead band stops the height from hunting around its goal. The centre has already moved
    // by now, so following goes on regardless.
    if (std::abs(error) <= 0.01f) return;
    if (mCameraHeight >= static_cast<float>(HeightMin)) {
        mCameraHeight += error * (deltaTime * HeightMoveSpeed);
        // Unlike std::clamp, this order stays defined if a script sets HeightMin above HeightMax;
        // HeightMax then wins.
        mCameraHeight =
            std::min(std::max(mCameraHeight, static_cast<float>(HeightMin)), static_cast<float>(HeightMax));
    }
    const float newPitch = Interpolate(HeightMin, HeightMax, AngleXMin, AngleXMax, mCameraHeight);
    Place(mCenterPosition, mCameraHeight, newPitch, mAngleY);
}

void BattleCamera::CreateCamera() {
    SetUpCamera(GetSceneObject().AddComponent<Camera>(), false);
}

// Greatest height and steepest pitch belong together in FollowAndFrame's mapping, so the first
// update starts from a matching pair. The default yaws mirror each other: 283 is the same turn as
// -77.
void BattleCamera::InitCamera(Vector3 centerPosition, bool isWeSide) {
    mCameraHeight = static_cast<float>(HeightMax);
    mAngleY = static_cast<float>(isWeSide ? CameraAngleY1 : CameraAngleY2);
    mCenterPosition = centerPosition;
    Place(centerPosition, mCameraHeight, static_cast<float>(AngleXMax), mAngleY);
}

// Entries stay until ClearDatas, and a unit added twice counts twice in the centre.
void BattleCamera::AddData(Transform* transform, float radius, float height) {
    mDatas.push_back({transform, radius, height});
}

void BattleCamera::UpdateCamera() {
    if (mDatas.empty()) return;
    Camera& camera = RequireCamera();
    // Every unit is checked before anything moves, so a destroyed one is reported and never read.
    for (size_t i = 0; i < mDatas.size(); ++i) {
        if (!mDatas[i].transform.Get()) {
            throw Failure(
                "unit {} of the battle camera '{}' was destroyed; call ClearDatas and add the living ones",
                i + 1, Name());
        }
    }
    Transform* parent = GetTransform().Parent();
    if (!parent) throw Failure("the battle camera '{}' needs a parent object", Name());

    Vector3 screen(0);
    for (const Data& data : mDatas) screen += camera.WorldToScreenPoint(data.transform.Get()->Position());
    screen /= static_cast<float>(mDatas.size());
    // The mean is taken on screen, depth included, so the group is centred as it is seen. It is
    // then converted to the parent's space, because the centre is a local position.
    const Vector3 target = parent->InverseTransformPoint(camera.ScreenToWorldPoint(screen));

    // The callback runs after the camera has moved, so these projections cannot be computed ahead
    // of the call.
    FollowAndFrame(target, Time::SmoothDeltaTime(), [&](Vector2& minimum, Vector2& maximum) {
        for (const Data& data : mDatas) {
            const Vector3 p = data.transform.Get()->Position();
            mOffset = {data.radius, 0, 0};
            maximum.x = std::max(maximum.x, camera.WorldToViewportPoint(p + mOffset).x);
            minimum.x = std::min(minimum.x, camera.WorldToViewportPoint(p - mOffset).x);
            mOffset = {0, data.height, 0};
            maximum.y = std::max(maximum.y, camera.WorldToViewportPoint(p + mOffset).y);
            minimum.y = std::min(minimum.y, camera.WorldToViewportPoint(p - mOffset).y);
        }
    });
}

// Reuses a camera already on the object, whereas BattleCamera adds a new one on each call.
void WarCamera::CreateCamera() {
    Camera* camera = GetSceneObject().GetComponent<Camera>();
    SetUpCamera(camera ? *camera : GetSceneObject().AddComponent<Camera>(), true);
}

void WarCamera::InitCamera(const std::vector<Transform*>& units, bool isWeSide) {
    const float height = mCameraHeight = static_cast<float>(HeightMax);
    const float yaw = mAngleY = static_cast<float>(isWeSide ? CameraAngleY1 : CameraAngleY2);
    const float pitch = static_cast<float>(AngleXMax);
    const Quaternion rotation = Euler(pitch, yaw);
    GetTransform().SetRotation(rotation);
    // With no units only the height, yaw and rotation are set; position and centre keep their
    // values.
    if (units.empty()) return;

    Vector3 sum(0);
    float maxX = -99999, minX = 99999;
    for (size_t i = 0; i < units.size(); ++i) {
        if (!units[i]) throw Failure("unit {} of the war camera '{}' is missing", i + 1, Name());
        const Vector3 p = units[i]->LocalPosition();
        sum += p;
        maxX = std::max(maxX, p.x);
        minX = std::min(minX, p.x);
    }
    mCenterPosition = sum / static_cast<float>(units.size());
    const Vector3 placed = mCenterPosition + rotation * Back * (height / Sin(pitch));

    // Where the lower and upper edges of the view meet the ground, to centre the units between them.
    const float f = FieldOfView * 0.5f;
    // Angles of the two view edges from straight down, and the ground distances they reach. With
    // field of view 60, pitch 47 and height 45, a is 13 and b is 73, so ta is about 10.4 and tb
    // about 147.2. The pitch must exceed half the field of view, or the upper edge never meets the
    // ground.
    const float a = 90 - (f + pitch), b = 90 - pitch + f;
    const float ta = Tan(a) * height, tb = Tan(b) * height;
    // Compares the lengths of the two edge rays; the example's 46.2 and 153.9 give about 0.54. It
    // grows with the perspective difference between the near and far edges.
    const float q = (height / Cos(b) - height / Cos(a)) / (height / Cos(a) + height / Cos(b));
    float targetX, dy;
    if (isWeSide) {
        // Here c is the camera x that centres the ground span on the units, and d moves it toward
        // them by q times the gap between the near edge and the nearest unit. Units from -10 to 10
        // give c of about -78.8, d of about 31.4 and a target of about -47.3.
        const float c = (maxX + minX - ta - tb) * 0.5f;
        const float d = std::abs(minX - (ta + c)) * q;
        targetX = c + d;
        dy = OverTan(d, yaw);
    } else {
        const float c = (maxX + minX + ta + tb) * 0.5f;
        const float d = std::abs(c - ta - maxX) * q;
        targetX = c - d;
        dy = -OverTan(d, yaw);
    }
    const Vector3 shift{targetX - placed.x, dy, 0};
    // Centre and camera take the same shift, since FollowAndFrame rebuilds the position from the
    // centre.
    mCenterPosition += shift;
    GetTransform().SetLocalPosition(placed + shift);
}

void WarCamera::UpdateCamera(const std::vector<Transform*>& units) {
    Camera& camera = RequireCamera();
    for (size_t i = 0; i < units.size(); ++i) {
        if (!units[i]) throw Failure("unit {} of the war camera '{}' is missing", i + 1, Name());
    }
    if (!units.empty()) {
        Vector3 screen(0);
        for (Transform* unit : units) screen += camera.WorldToScreenPoint(unit->Position());
        screen /= static_cast<float>(units.size());
        const Ray ray = camera.ScreenPointToRay(screen);
        const Vector3 target = QelUtils::Tracing(ray.direction, ray.origin);
        FollowAndFrame(target, Time::SmoothDeltaTime(), [&](Vector2& minimum, Vector2& maximum) {
            for (Transform* unit : units) {
                const Vector3 p = camera.WorldToViewportPoint(unit->Position());
                minimum = glm::min(minimum, Vector2(p));
                maximum = glm::max(maximum, Vector2(p));
            }
        });
    }
    if (!mShaking) return;
    // The frame that uses up the timer gets no offset: at 0.06 s a frame, three frames shake and
    // the fourth ends it.
    mShakingTimer -= Time::DeltaTime();
    if (mShakingTimer <= 0) {
        mShaking = false;
        return;
    }
    // Shaking comes after following, which would otherwise overwrite the offset. Noise from 0 to 1
    // becomes a move of 1 to -1 along the camera's own up axis; 0.75 gives -0.5. The factor 100
    // carries successive frames into different noise cells.
    const float n = PerlinNoise(static_cast<float>(Time::Now() * 100), 0);
    Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + transform.Rotation() * Vector3(0, 1 - 2 * n, 0));
}

// Calling it again with true restarts the 0.2 s rather than adding to it; false stops the shake
// from the next update.
void WarCamera::Shake(bool value) {
    mShaking = value;
    if (value) mShakingTimer = 0.2f;
}

// The registry is shared, so destroying one war camera clears the baked clips for every user of
// it.
void WarCamera::OnDestroy() {
    SheetAnimInfo::Instance().DestroyAllMeshes();
}

}  // namespace qel
