/*
 * Works out where a virtual camera stands and looks, and which enabled camera ranks first. State
 * starts from the object's transform, then applies following, looking and the pipeline stages in
 * that order, each building on the one before. It also moves the damped position on, so a second
 * call in the same frame damps twice. Enabling adds a camera to a shared list, disabling takes it
 * out, and Best searches that list.
 */
#include "engine/cameras/virtual_camera.h"

#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

std::vector<Ref<VirtualCamera>> enabled;
int64_t nextOrder = 0;

}  // namespace

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    // The nearer side is copied first for what cannot be mixed: IsPhysicalCamera comes from `a` at
    // t = 0.49 and from `b` at 0.5.
    LensSettings lens = t < 0.5f ? a : b;
    lens.FieldOfView = glm::mix(a.FieldOfView, b.FieldOfView, t);
    lens.OrthographicSize = glm::mix(a.OrthographicSize, b.OrthographicSize, t);
    lens.NearClipPlane = glm::mix(a.NearClipPlane, b.NearClipPlane, t);
    lens.FarClipPlane = glm::mix(a.FarClipPlane, b.FarClipPlane, t);
    lens.Dutch = glm::mix(a.Dutch, b.Dutch, t);
    lens.LensShift = glm::mix(a.LensShift, b.LensShift, t);
    lens.SensorSize = glm::mix(a.SensorSize, b.SensorSize, t);
    return lens;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    return {glm::mix(a.Position, b.Position, t), glm::slerp(a.Rotation, b.Rotation, t),
            LensSettings::Lerp(a.Lens, b.Lens, t)};
}

CameraState VirtualCamera::State(float deltaTime) {
    Transform& transform = GetTransform();
    CameraState state{transform.Position(), transform.Rotation(), Lens};
    if (Transform* follow = Follow.Get()) {
        const Vector3 goal = follow->Position() + FollowOffset;
        // A first state, no damping or no time passed puts the camera on the goal at once.
        // Otherwise the gap to a resting goal shrinks to exp(-4.6), about 0.01 of itself, in
        // FollowDamping seconds.
        if (!_hasDamped || !(FollowDamping > 0) || !(deltaTime > 0)) {
            _damped = goal;
        } else {
            // Closes the same share of the gap in every frame of equal length, whatever the frame rate.
            _damped += (goal - _damped) * (1 - std::exp(-deltaTime * 4.6f / FollowDamping));
        }
        _hasDamped = true;
        state.Position = _damped;
    }
    if (Transform* target = LookAt.Get()) {
        const Vector3 along = target->Position() - state.Position;
        // With the target at the camera's own position there is no direction, so the transform's
        // rotation stays.
        if (glm::length(along) > 1e-5f) state.Rotation = LookRotation(along);
    }
    for (CameraPipelineStage* stage : PipelineComponents()) {
        if (stage->IsActiveAndEnabled()) stage->Apply(*this, state, deltaTime);
    }
    _state = state;
    _hasState = true;
    return state;
}

void VirtualCamera::ForceCameraPosition(Vector3 position, Quaternion rotation) {
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
    // Rewrites the offset, or following would pull the camera back. Position (0, 2, -5) with the
    // target at (0, 1, 0) gives (0, 1, -5), whose goal is the forced position again.
    if (Follow.Get()) FollowOffset = position - Follow.Get()->Position();
    _damped = position;
    _hasDamped = true;
    _state.Position = position;
    _state.Rotation = rotation;
}

void VirtualCamera::OnTargetObjectWarped(Transform* target, Vector3 delta) {
    // Moving the damped position with the target keeps the gap: goal 10 and damped 9 become 110
    // and 109 after a warp by 100, so the jump is not damped.
    if (target && target == Follow.Get()) _damped += delta;
    if (target && (target == Follow.Get() || target == LookAt.Get())) _state.Position += delta;
}

std::vector<CameraPipelineStage*> VirtualCamera::PipelineComponents() const {
    std::vector<CameraPipelineStage*> stages;
    for (Component* component : GetSceneObject().Components()) {
        if (auto* stage = dynamic_cast<CameraPipelineStage*>(component)) stages.push_back(stage);
    }
    return stages;
}

void VirtualCamera::Prioritize() {
    // Counts up over all cameras, so the latest call wins among equal priorities.
    _order = ++nextOrder;
}

VirtualCamera* VirtualCamera::Best() {
    std::erase_if(enabled, [](const Ref<VirtualCamera>& c) { return !c.Get(); });
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : enabled) {
        VirtualCamera* c = ref.Get();
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->_order > best->_order)) {
            best = c;
        }
    }
    return best;
}

void VirtualCamera::OnEnable() {
    Prioritize();
    // Makes the next State start at the goal, not glide in from where the camera stood when it was
    // disabled.
    _hasDamped = false;
    enabled.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase_if(enabled, [this](const Ref<VirtualCamera>& c) { return !c.Get() || c.Get() == this; });
}

}  // namespace qel
