/*
 * Simulates chains of bones that trail behind the animation. A bone takes its rest pose when it
 * wakes and its length when it starts; after that the manager's LateUpdate copies its awake flag
 * into each eligible bone and steps it. A step moves the tip from its last two positions, holds it
 * at the bone's length, pushes it out of colliders and turns the bone toward it. The tip positions
 * and the last written rotation carry over from step to step, so a step builds on the one before.
 */
#include "framework/scene/springs/spring_bones.h"

#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

namespace qel {
namespace {

// Because t is clamped, a fade timer that has run past 1 gives exactly the end rotation, and never
// overshoots it.
Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    // The shorter way round, as a rotation blend should go.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::lerp(a, b, std::clamp(t, 0.f, 1.f)));
}

Vector3 Normalized(Vector3 v) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : Vector3(0, 0, 0);
}

// A direction without length gives the identity rotation (w comes first), so a tip lying on the
// bone's origin leaves the bone unturned.
Quaternion FromTo(Vector3 from, Vector3 to) {
    from = Normalized(from);
    to = Normalized(to);
    if (glm::length(from) == 0 || glm::length(to) == 0) return {1, 0, 0, 0};
    return glm::rotation(from, to);
}

/// Holding the length can pull a pushed-out tip back into the collider. Then the tip goes to the nearest
/// point that is both at the bone's length and on the collider's surface, where there is one.
Vector3 OnBothSpheres(Vector3 tip, Vector3 origin, float length, Vector3 centre, float reach) {
    // The two spheres meet in a circle around the line between their centres. With length 3, reach
    // 4 and d 5, along is (25 + 9 - 16) / 10 = 1.8 and across is sqrt(9 - 3.24) = 2.4: that point
    // is 3 from the origin and 4 from the collider's centre.
    const Vector3 between = centre - origin;
    const float d = glm::length(between);
    if (d < 1e-6f || d > length + reach || d + length < reach) return tip;
    const Vector3 axis = between / d;
    const float along = (d * d + length * length - reach * reach) / (2 * d);
    const float across = std::sqrt(std::max(length * length - along * along, 0.f));
    Vector3 side = (tip - origin) - axis * glm::dot(tip - origin, axis);
    // A tip on the axis has no side to prefer, so any perpendicular will do. The second choice of
    // vector avoids a cross product with a nearly parallel one, which would have almost no length
    // to normalize.
    if (glm::length(side) < 1e-6f)
        side = glm::cross(axis, std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
    return origin + axis * along + glm::normalize(side) * across;
}

}  // namespace

void SpringBone::WakeUp() {
    trs = &GetTransform();
    dummy = preDummy = trs->Rotation();
    localRotation = trs->LocalRotation();
    resetDummy = dummy;
    resetPreDummy = preDummy;
    resetLocalRotation = localRotation;
    managerRef = nullptr;
    // The search starts at the bone's own object and goes upward, so the nearest manager wins.
    for (Transform* t = trs; t; t = t->Parent()) {
        if (auto* manager = t->GetSceneObject().GetComponent<SpringManager>()) {
            managerRef = manager;
            break;
        }
    }
}

void SpringBone::StartUp() {
    if (!child) return;
    resetChildPosition = child->Position();
    springLength = glm::distance(GetTransform().Position(), resetChildPosition);
    currTipPos = prevTipPos = resetChildPosition;
}

void SpringBone::Reset() {
    WakeUp();
    StartUp();
}

void SpringBone::ResetPosition() {
    Transform& t = GetTransform();
    t.SetLocalRotation(resetLocalRotation);
    if (child) child->SetPosition(resetChildPosition);
    dummy = resetDummy;
    preDummy = resetPreDummy;
    springLength = glm::distance(t.Position(), resetChildPosition);
    // With both flags false, the next step under an awake manager counts as a change and fades the
    // simulation in from the start.
    awake = preAwake = false;
    currTipPos = prevTipPos = resetChildPosition;
}

void SpringBone::UpdateSpring() {
    UpdateSpring(Time::DeltaTime());
}

void SpringBone::UpdateSpring(float dt) {
    // With no time passing, the forces below would be divided by zero.
    if (!(dt > 0) || !trs) return;
    Transform& bone = *trs;
    const float q = dt * dt;
    // The animated rotation has to be read before the next lines overwrite it, as the fades below
    // need it.
    dummy = bone.Rotation();
    org = trs;
    if (awake) bone.SetLocalRotation(localRotation);

    // Drag works against the last movement: with dragForce 0.4, a tip that moved 1 unit in the
    // last step carries on by 0.6.
    const Vector3 force = (bone.Rotation() * (boneAxis * stiffnessForce)) / q +
                          (prevTipPos - currTipPos) * dragForce / q + springForce / q;
    const Vector3 oldTip = currTipPos;
    currTipPos = (currTipPos - prevTipPos) + currTipPos + force * q;

    const Vector3 origin = bone.Position();
    const auto holdLength = [&] { currTipPos = origin + Normalized(currTipPos - origin) * springLength; };
    holdLength();
    for (const Ref<SpringCollider>& ref : colliders) {
        const SpringCollider* collider = ref;
        if (!collider) continue;
        const Vector3 centre = collider->GetTransform().Position();
        const float reach = radius + collider->radius;
        if (glm::distance(currTipPos, centre) > reach) continue;
        // Pushing the tip out changes its distance from the origin, and restoring the length may
        // bring it back inside, hence the second test. Colliders are handled in list order, each
        // starting from the result of the one before.
        currTipPos = centre + Normalized(currTipPos - centre) * reach;
        holdLength();
        if (glm::distance(currTipPos, centre) < reach)
            currTipPos = OnBothSpheres(currTipPos, origin, springLength, centre, reach);
    }
    prevTipPos = oldTip;

    const float ratio = managerRef ? managerRef->dynamicRatio : 1;
    const Vector3 aim = bone.TransformDirection(boneAxis);
    const Quaternion secondary = FromTo(aim, currTipPos - origin) * bone.Rotation();
    const Quaternion simulated = Lerp(org->Rotation(), secondary, ratio);

    // A change of awake restarts the fade at 0, so the first step after it still shows the
    // starting pose. At 0.02 seconds a step, the fade takes about 50 steps.
    const bool changed = awake != preAwake;
    if (changed) reviseTime = 0;
    const bool blending = changed || reviseTime < 1;
    if (awake) {
        bone.SetRotation(blending ? Lerp(dummy, simulated, reviseTime) : simulated);
    } else {
        bone.SetRotation(blending ? Lerp(preDummy, dummy, reviseTime) : dummy);
    }
    if (blending) reviseTime += dt;
    preAwake = awake;
    preDummy = bone.Rotation();
}

void SpringManager::Reset() {
    for (const Ref<SpringBone>& bone : springBones)
        if (SpringBone* b = bone) b->Reset();
}

void SpringManager::ResetPosition() {
    for (const Ref<SpringBone>& bone : springBones)
        if (SpringBone* b = bone) b->ResetPosition();
}

void SpringManager::UpdateParameters() {
    const auto distribute = [&](const std::shared_ptr<AnimationCurve>& curve, float base,
                                float SpringBone::*field) {
        // The early return also keeps front() and back() below from being called on an empty key
        // list.
        if (!curve || curve->Length() == 0) return;
        const float start = curve->Keys().front().time, end = curve->Keys().back().time;
        const size_t count = springBones.size();
        // Position along the curve goes by index: three bones get the start, middle and end. Null
        // bones and bones with their own settings are skipped but still take up a place.
        for (size_t i = 0; i < count; ++i) {
            SpringBone* bone = springBones[i];
            if (!bone || bone->isUseEachBoneForceSettings) continue;
            // A chain of one bone has no length to spread the curve over: it takes the curve's start.
            const float along = count > 1 ? float(i) / float(count - 1) : 0;
            bone->*field = base * curve->Evaluate(start + (end - start) * along);
        }
    };
    distribute(stiffnessCurve, stiffnessForce, &SpringBone::stiffnessForce);
    distribute(dragCurve, dragForce, &SpringBone::dragForce);
}

void SpringManager::LateUpdate() {
    if (dynamicRatio == 0) return;
    // A step runs no script, so the chain cannot change under it; a destroyed bone turns null.
    for (size_t i = 0; i < springBones.size(); ++i) {
        SpringBone* bone = springBones[i];
        // The comparison is strict, so a bone whose threshold equals dynamicRatio is not stepped.
        if (!bone || !(bone->threshold < dynamicRatio)) continue;
        bone->awake = awake;
        bone->UpdateSpring();
    }
}

}  // namespace qel
