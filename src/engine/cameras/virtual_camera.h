#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/world/component.h"

#include <vector>

namespace qel {

class Camera;
class VirtualCamera;

/// What a virtual camera asks of the real one. Lens shift moves the picture in fractions of its size; with a
/// physical camera the picture has the sensor's shape whatever the screen's.
struct LensSettings {
    float FieldOfView = 60;  ///< Vertical, in degrees.
    float OrthographicSize = 5;
    float NearClipPlane = 0.3f, FarClipPlane = 1000;
    float Dutch = 0;  ///< Roll about the view direction, in degrees.
    Vector2 LensShift{0, 0};
    bool IsPhysicalCamera = false;
    Vector2 SensorSize{36, 24};

    /// Numbers mix; the switches are those of `b` from half way on.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

/// Where the output camera stands, how it is turned and its lens.
struct CameraState {
    Vector3 Position{0, 0, 0};
    Quaternion Rotation{1, 0, 0, 0};
    LensSettings Lens;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// What happens when a camera goes live: it may start where the outgoing one stood, and it tells listeners
/// (the live camera, then the outgoing one, which may be null).
struct CameraTransitions {
    bool InheritPosition = false;
    Delegate<VirtualCamera*, VirtualCamera*> OnCameraLive;
};

/// A step of a virtual camera's pipeline: a component beside it that changes its state once it has been
/// placed and aimed, in the order of the object's components.
class CameraPipelineStage : public Component {
public:
    virtual void Apply(VirtualCamera& camera, CameraState& state, float deltaTime) = 0;
};

/// A shot that the brain may show. It stands at its transform, or at `FollowOffset` from its follow target,
/// reaching it over about `FollowDamping` seconds; it looks along its transform, or at its look-at target. Of
/// those that are active and enabled, the one of the highest priority is live; of equal ones, the one that
/// was enabled last.
class VirtualCamera final : public Component {
public:
    int32_t Priority = 10;
    Ref<Transform> Follow, LookAt;
    Vector3 FollowOffset{0, 0, 0};
    float FollowDamping = 0;
    LensSettings Lens;
    CameraTransitions Transitions;

    /// The state it gives the brain, worked out anew.
    CameraState State(float deltaTime);

    /// Moves it there at once, without damping.
    void ForceCameraPosition(Vector3 position, Quaternion rotation);

    /// Its follow or look-at target jumped by `delta`: it jumps along instead of travelling after it.
    void OnTargetObjectWarped(Transform* target, Vector3 delta);

    /// The stages on its object, in order.
    std::vector<CameraPipelineStage*> PipelineComponents() const;

    /// Brought forward, as if it had just been enabled.
    void Prioritize();

    /// The live one, or null.
    static VirtualCamera* Best();

private:
    void OnEnable() override;
    void OnDisable() override;

    Vector3 _damped{0, 0, 0};
    bool _hasDamped = false, _hasState = false;
    CameraState _state;
    int64_t _order = 0;
};

}  // namespace qel
