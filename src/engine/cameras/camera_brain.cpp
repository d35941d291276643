/*
 * Chooses the camera state for each update and writes it to the Camera on the same object. Step
 * takes the newest usable override if there is one; otherwise it follows VirtualCamera::Best, cuts
 * or starts a blend when that changes, and mixes the two states while the blend lasts. Both ways
 * hand their state to Apply, which also keeps it in _output as the start for a later blend.
 * Listeners hear of an activation before the new state is applied, and of the update after it.
 */
#include "engine/cameras/camera_brain.h"

#include "engine/gfx/camera.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

namespace qel {

Camera* VirtualCameraBrain::OutputCamera() const {
    return GetSceneObject().GetComponent<Camera>();
}

BlendDefinition VirtualCameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
    // With no camera on one side there is nothing to mix, so the first camera to go live and the
    // loss of the last one are cuts.
    if (!from || !to) return {BlendStyle::Cut, 0};
    if (const CameraBlendSettings* settings = CustomBlends.Get()) {
        return settings->Find(from->Name(), to->Name(), DefaultBlend);
    }
    return DefaultBlend;
}

int32_t VirtualCameraBrain::SetCameraOverride(int32_t overrideId, VirtualCamera* camA, VirtualCamera* camB,
                                              float weightB) {
    const int32_t id = overrideId < 0 ? _nextOverride++ : overrideId;
    // Order grows on every call, so setting an existing id again makes it the newest. With
    // overrides 1 and 2 held, a new call for 1 puts it above 2.
    _overrides[id] = {camA, camB, ClampOr(weightB, 0, 1, 1), ++_overrideOrder};
    return id;
}

void VirtualCameraBrain::ReleaseCameraOverride(int32_t overrideId) {
    _overrides.erase(overrideId);
}

void VirtualCameraBrain::ManualUpdate() {
    Step(Time::DeltaTime());
}

void VirtualCameraBrain::LateUpdate() {
    if (UpdateMethod == BrainUpdateMethod::LateUpdate) Step(Time::DeltaTime());
}

void VirtualCameraBrain::Step(float deltaTime) {
    const Override* latest = nullptr;
    for (const auto& [id, o] : _overrides) {
        // An override whose cameras are both gone is passed over but stays in the map until
        // released.
        if ((o.A.Get() || o.B.Get()) && (!latest || o.Order > latest->Order)) latest = &o;
    }
    if (latest) {
        VirtualCamera* a = latest->A.Get();
        VirtualCamera* b = latest->B.Get();
        // A lone camera is shown whole, whatever the weight.
        const CameraState stateB = b ? b->State(deltaTime) : a->State(deltaTime);
        Apply(a && b ? CameraState::Lerp(a->State(deltaTime), stateB, latest->Weight) : stateB);
        CameraUpdatedEvent(this);
        CallWired(CameraUpdatedCalls);
        // _live and _blend are left as they were, so a running blend stands still during an
        // override and goes on after it if the best camera is still the same.
        return;
    }

    VirtualCamera* best = VirtualCamera::Best();
    VirtualCamera* outgoing = _live.Get();
    if (best != outgoing) {
        const BlendDefinition blend = BlendBetween(outgoing, best);
        // Without an earlier output there is no picture to blend from.
        const bool cut = blend.IsCut() || !_hasOutput;
        if (cut) {
            _blend.reset();
        } else {
            // The last output stands in for the outgoing camera if that one goes away before its
            // state is read below.
            _blend = Blend{outgoing, _output, blend, 0};
        }
        _live = best;
        if (best) {
            // Has to come before State is called below, so that the new camera's first state
            // starts from the shown pose.
            if (best->Transitions.InheritPosition && outgoing && _hasOutput) {
                best->ForceCameraPosition(_output.Position, _output.Rotation);
            }
            best->Transitions.OnCameraLive(best, outgoing);
        }
        CameraActivatedEvent(best, outgoing);
        CallWired(CameraActivatedCalls);
        if (cut && best) {
            CameraCutEvent(this);
            CallWired(CameraCutCalls);
        }
    }

    if (VirtualCamera* live = _live.Get()) {
        CameraState state = live->State(deltaTime);
        if (_blend) {
            _blend->Elapsed += deltaTime;
            if (_blend->Elapsed >= _blend->Definition.Time) {
                _blend.reset();
            } else {
                if (VirtualCamera* from = _blend->From.Get(); from && from != live) {
                    _blend->FromState = from->State(deltaTime);
                }
                state =
                    CameraState::Lerp(_blend->FromState, state, _blend->Definition.Amount(_blend->Elapsed));
            }
        }
        Apply(state);
    }
    CameraUpdatedEvent(this);
    CallWired(CameraUpdatedCalls);
}

void VirtualCameraBrain::Apply(const CameraState& state) {
    _output = state;
    _hasOutput = true;
    Transform& transform = GetTransform();
    transform.SetPosition(state.Position);
    // The roll is put on the object only; _output keeps the rotation without it, so a later blend
    // does not add it twice.
    transform.SetRotation(state.Rotation * AngleAxis(state.Lens.Dutch, {0, 0, 1}));
    Camera* camera = OutputCamera();
    if (!camera) return;
    const LensSettings& lens = state.Lens;
    camera->FieldOfView = lens.FieldOfView;
    camera->OrthographicSize = lens.OrthographicSize;
    camera->NearClip = lens.NearClipPlane;
    camera->FarClip = lens.FarClipPlane;
    const bool physical = lens.IsPhysicalCamera && lens.SensorSize.x > 0 && lens.SensorSize.y > 0;
    const bool shifted = lens.LensShift != Vector2(0, 0);
    // Removes only what an earlier Apply set, as _shiftSet records; overrides set elsewhere stay
    // while the lens is neither physical nor shifted.
    if (_shiftSet) {
        camera->ProjectionOverride.reset();
        camera->AspectOverride.reset();
        _shiftSet = false;
    }
    if (physical) camera->AspectOverride = lens.SensorSize.x / lens.SensorSize.y;
    if (shifted) {
        // Moving the lens by a fraction of the picture moves the frustum off axis by twice that in clip space.
        Matrix4x4 projection = camera->ProjectionMatrix();
        projection[2][0] += 2 * lens.LensShift.x;
        projection[2][1] += 2 * lens.LensShift.y;
        camera->ProjectionOverride = projection;
    }
    _shiftSet = physical || shifted;
}

}  // namespace qel
