#pragma once

#include "engine/cameras/camera_blend.h"
#include "engine/cameras/virtual_camera.h"
#include "engine/script/messages.h"

#include <map>
#include <optional>

namespace qel {

enum class BrainUpdateMethod { LateUpdate, ManualUpdate };

/// Drives the Camera on its object from the live virtual camera, blending when the live one changes. It
/// updates after the frame's updates, or only when ManualUpdate is called.
///
/// Its events: a cut when the live camera changes without a blend (also when the first one goes live), the
/// activation of a new live camera (the new one, then the outgoing one, which may be null), and the end of
/// each of its updates. Scripts listen to each through its delegate; scene content wires methods of
/// components to each through its list of calls, which take no arguments.
class VirtualCameraBrain final : public Component {
public:
    BlendDefinition DefaultBlend;
    Ref<CameraBlendSettings> CustomBlends;
    BrainUpdateMethod UpdateMethod = BrainUpdateMethod::LateUpdate;

    Delegate<VirtualCameraBrain*> CameraCutEvent;
    Delegate<VirtualCamera*, VirtualCamera*> CameraActivatedEvent;
    Delegate<VirtualCameraBrain*> CameraUpdatedEvent;
    std::vector<WiredCall> CameraCutCalls, CameraActivatedCalls, CameraUpdatedCalls;

    /// The camera on its object, or null.
    Camera* OutputCamera() const;
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blend.has_value(); }

    /// The blend that the brain would use from one camera to the other.
    BlendDefinition BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

    /// Shows `camB` mixed over `camA` by `weightB` (0 to 1), whatever the priorities, until released. An
    /// `overrideId` below 0 asks for a new id; the latest override set wins. Gives the id.
    int32_t SetCameraOverride(int32_t overrideId, VirtualCamera* camA, VirtualCamera* camB, float weightB);
    void ReleaseCameraOverride(int32_t overrideId);

    /// One update now, with the frame's time.
    void ManualUpdate();

private:
    struct Blend {
        Ref<VirtualCamera> From;
        CameraState FromState;  ///< Kept for when `From` goes away.
        BlendDefinition Definition;
        float Elapsed = 0;
    };
    struct Override {
        Ref<VirtualCamera> A, B;
        float Weight = 1;
        int64_t Order = 0;
    };

    void LateUpdate() override;
    void Step(float deltaTime);
    void Apply(const CameraState& state);

    Ref<VirtualCamera> _live;
    std::optional<Blend> _blend;
    CameraState _output;
    bool _hasOutput = false, _shiftSet = false;
    std::map<int32_t, Override> _overrides;
    int32_t _nextOverride = 1;
    int64_t _overrideOrder = 0;
};

}  // namespace qel
