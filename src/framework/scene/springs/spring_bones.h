#pragma once

#include "engine/gfx/curves.h"
#include "engine/world/transform.h"

namespace qel {

class SpringManager;

/// A sphere that spring-bone tips stay out of, about its transform's position.
class SpringCollider final : public Component {
public:
    float radius = 0.5f;
    Vector3 offset{0, 0, 0};  ///< For drawing in tools only.
};

/// Secondary motion for one bone: its tip is a point mass held at the bone's length, pulled toward the rest
/// direction, slowed by drag, pushed by a constant force and kept out of the colliders, and the bone turns
/// toward it. Its SpringManager steps it after the animation of each frame.
///
/// The forces are divided by the square of the frame time and integrated over the same square, so the pull
/// of a step does not depend on the frame time; animation tuned for it relies on that.
class SpringBone final : public Component {
public:
    Ref<Transform> child;  ///< Marks the tip.
    Vector3 boneAxis{-1, 0, 0};
    float radius = 0.05f;
    bool isUseEachBoneForceSettings = false;
    float stiffnessForce = 0.01f, dragForce = 0.4f;
    Vector3 springForce{0, -0.0001f, 0};
    std::vector<Ref<SpringCollider>> colliders;
    bool debug = true;
    float threshold = 0.01f;  ///< Stepped only while the manager's dynamicRatio is above it.
    bool awake = true;

    /// Takes the rest pose and the tip again.
    void Reset();
    void ResetPosition();

    /// One step with the frame's time. A zero step leaves the bone as it is.
    void UpdateSpring();
    void UpdateSpring(float dt);

    float SpringLength() const { return springLength; }
    Vector3 TipPosition() const { return currTipPos; }
    SpringManager* Manager() const { return managerRef; }

private:
    void Wake() override { WakeUp(); }
    void Start() override { StartUp(); }
    void WakeUp();
    void StartUp();

    float springLength = 0;
    Quaternion localRotation{1, 0, 0, 0};
    Ref<Transform> trs;
    Vector3 currTipPos{0, 0, 0}, prevTipPos{0, 0, 0};
    Ref<Transform> org;
    Ref<SpringManager> managerRef;
    bool preAwake = false;
    float reviseTime = 0;
    Quaternion dummy{1, 0, 0, 0}, preDummy{1, 0, 0, 0};
    Quaternion resetDummy{1, 0, 0, 0}, resetPreDummy{1, 0, 0, 0}, resetLocalRotation{1, 0, 0, 0};
    Vector3 resetChildPosition{0, 0, 0};
};

/// Runs a chain of spring bones after each frame's animation, blends the simulated pose with the animated one
/// by `dynamicRatio`, fades the simulation in and out over a second when `awake` changes, and hands the
/// bones their stiffness and drag along curves from the first bone to the last.
class SpringManager final : public Component {
public:
    float dynamicRatio = 1;
    float stiffnessForce = 0.01f;
    std::shared_ptr<AnimationCurve> stiffnessCurve;
    float dragForce = 0.4f;
    std::shared_ptr<AnimationCurve> dragCurve;
    bool awake = true;
    std::vector<Ref<SpringBone>> springBones;

    void Reset();
    void ResetPosition();

    /// Gives the bones their stiffness and drag from the curves; a missing curve leaves them alone.
    void UpdateParameters();

private:
    void Start() override { UpdateParameters(); }
    void LateUpdate() override;
};

}  // namespace qel
