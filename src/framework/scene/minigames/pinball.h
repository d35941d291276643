#pragma once

#include "engine/base/delegate.h"
#include "engine/physics/rigid_body.h"

namespace qel {

class SceneObject;

/// Tells Lua, with its index, what hit this part of the pinball table.
class PinballGameCollision final : public Component, public PhysicsListener {
public:
    using FloatDelegate = Delegate<SceneObject*, float>;

    int32_t idx = 0;
    FloatDelegate onBallCollision;

private:
    void OnCollisionEnter(const Collision& collision) override;
};

/// Tells Lua, with its index, what entered this trigger of the pinball table.
class PinballGameTrigger final : public Component, public PhysicsListener {
public:
    using FloatDelegate = Delegate<SceneObject*, float>;

    int32_t idx = 0;
    FloatDelegate onBallEnter;

private:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace qel
