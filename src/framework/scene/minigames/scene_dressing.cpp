/*
 * Places, aims and spins scene objects through their transforms, with one component for each job
 * and no state shared between them.
 */
#include "framework/scene/minigames/scene_dressing.h"

#include "engine/base/failure.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

#include <random>

namespace qel {

void RandomPosition::RestPosition() {
    static std::mt19937 numbers{std::random_device()()};
    // The distribution needs a lower bound no higher than its upper one, so a `range` of -3 is
    // used as 3 and gives x and z between -3 and 3.
    const float reach = std::abs(range);
    std::uniform_real_distribution<float> along(-reach, reach);
    const float x = along(numbers);
    const float z = along(numbers);
    GetTransform().SetLocalPosition({x, 0, z});
}

void LookAtConstraint::LateUpdate() {
    if (!isActive || sources.empty()) return;
    Vector3 sum(0);
    for (const Ref<Transform>& source : sources) {
        if (!source.Get()) throw Failure("a source of the look-at constraint on '{}' is missing", Name());
        sum += source.Get()->Position();
    }
    // The empty case has returned already, so the divisor is at least 1; sources at x 2 and 4 give
    // 3.
    GetTransform().LookAt(sum / static_cast<float>(sources.size()));
}

void Rotation::Update() {
    const float a = Time::DeltaTime() * speedRot;
    switch (axis) {
    case RotationAxis::All: GetTransform().Rotate({a, a, a}); break;
    case RotationAxis::Y: GetTransform().Rotate({0, a, 0}); break;
    case RotationAxis::X: GetTransform().Rotate({a, 0, 0}); break;
    case RotationAxis::Z: GetTransform().Rotate({0, 0, a}); break;
    }
}

}  // namespace qel
