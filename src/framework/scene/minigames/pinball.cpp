/*
 * Each handler passes the other side's scene object and its own `idx`, cast to float, to its
 * delegate, and does nothing while the delegate is empty.
 */
#include "framework/scene/minigames/pinball.h"

#include "engine/physics/collider.h"
#include "engine/world/scene_object.h"

namespace qel {

void PinballGameCollision::OnCollisionEnter(const Collision& collision) {
    if (onBallCollision && collision.collider) {
        onBallCollision(&collision.collider->GetSceneObject(), static_cast<float>(idx));
    }
}

void PinballGameTrigger::OnTriggerEnter(Collider& other) {
    if (onBallEnter) onBallEnter(&other.GetSceneObject(), static_cast<float>(idx));
}

}  // namespace qel
