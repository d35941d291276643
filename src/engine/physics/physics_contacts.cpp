/*
 * Turns the contact manifolds of a finished Bullet step into enter, stay and exit calls on the
 * listening components. Report gathers the collider pairs that touch now, compares them with the
 * pairs kept from the step before, writes down all events, stores the new pairs and then calls the
 * listeners. That stored map is the one piece of state that lasts between steps, so Report belongs
 * after each simulation step, and Clear empties the map. A pair is keyed by its two addresses, the
 * lower first, so it is found again whichever way round Bullet holds the two objects.
 */
#include "engine/physics/physics_contacts.h"

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/world/scene_object.h"

#include <map>

namespace qel::PhysicsContacts {
namespace {

// Two colliders that touched in the last step. The pointers are checked through the references.
struct Touch {
    Ref<Collider> A, B;
    bool Trigger = false;
};
// The keys may outlive their colliders, so they serve for comparison and are not dereferenced. The
// references in the value tell whether each collider still lives.
std::map<std::pair<Collider*, Collider*>, Touch> touching;

/// The components that hear a collider's contacts: those on its object, and on its body's.
std::vector<Ref<Component>> ListenersOf(Collider& collider) {
    // References, not bare pointers, because a listener early in the list may destroy one that
    // comes later.
    std::vector<Ref<Component>> listeners;
    const auto gather = [&](SceneObject& object) {
        for (Component* component : object.GetComponents<Component>()) {
            if (dynamic_cast<PhysicsListener*>(component) && component->IsActiveAndEnabled())
                listeners.emplace_back(component);
        }
    };
    gather(collider.GetSceneObject());
    // When the body sits on the collider's own object, gathering there again would call each
    // listener twice.
    if (RigidBody* body = collider.AttachedRigidBody();
        body && &body->GetSceneObject() != &collider.GetSceneObject())
        gather(body->GetSceneObject());
    return listeners;
}

enum class Phase { Enter, Stay, Exit };

struct Event {
    Phase When;
    Touch Pair;
    Collision ToA, ToB;  // what each side is told
};

Vector3 VelocityOf(const Collider& collider) {
    RigidBody* body = collider.AttachedRigidBody();
    return body ? body->Velocity() : Vector3(0);
}

void Describe(Event& report, const btPersistentManifold* manifold, bool aIsBody0) {
    Collider& a = *report.Pair.A.Get();
    Collider& b = *report.Pair.B.Get();
    report.ToA.collider = &b;
    report.ToA.rigidBody = b.AttachedRigidBody();
    report.ToB.collider = &a;
    report.ToB.rigidBody = a.AttachedRigidBody();
    // Each side is told its own velocity less the other's: with A at 3 and B at 1 along x, A is
    // told 2 and B is told -2.
    report.ToA.relativeVelocity = VelocityOf(a) - VelocityOf(b);
    report.ToB.relativeVelocity = -report.ToA.relativeVelocity;
    // A pair that has parted has no manifold, so an exit carries velocities but no contact points.
    if (!manifold) return;
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold->getContactPoint(i);
        // Bullet's normal points from body 1 toward body 0.
        const Vector3 towardA = FromBullet(point.m_normalWorldOnB) * (aIsBody0 ? 1.f : -1.f);
        const Vector3 at =
            (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) / 2.f;
        report.ToA.contacts.push_back({at, towardA, point.getDistance()});
        report.ToB.contacts.push_back({at, -towardA, point.getDistance()});
        report.ToA.impulse += towardA * point.getAppliedImpulse();
    }
    report.ToB.impulse = -report.ToA.impulse;
}

}  // namespace

void Report(btDispatcher& dispatcher) {
    std::map<std::pair<Collider*, Collider*>, std::pair<Touch, const btPersistentManifold*>> now;
    std::map<std::pair<Collider*, Collider*>, bool> body0IsA;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Bullet also keeps points whose surfaces are merely near. The distance is negative
            // when they overlap, so -0.01 and 0.003 count as touch here and 0.01 does not.
            if (point.getDistance() > 0.005f) continue;
            Collider* a = PhysicsWorld::ColliderOf(manifold->getBody0(), point.m_index0);
            Collider* b = PhysicsWorld::ColliderOf(manifold->getBody1(), point.m_index1);
            // Two colliders that no body moves are never in touch, as far as anyone is told.
            if (!a || !b || a == b || (!a->AttachedRigidBody() && !b->AttachedRigidBody())) continue;
            const bool swap = b < a;
            const std::pair key = swap ? std::pair(b, a) : std::pair(a, b);
            // One manifold is enough for a pair: the first with a near point describes it, and
            // later ones are passed over.
            if (now.contains(key)) continue;
            Touch touch{key.first, key.second, a->IsTrigger() || b->IsTrigger()};
            now.emplace(key, std::pair(touch, manifold));
            // After a swap, A is the collider of Bullet's body 1. Describe needs to know this to
            // turn the normal toward A.
            body0IsA[key] = !swap;
        }
    }
    std::vector<Event> reports;
    // A pair goes on only while both of the colliders that began it live: a new collider at a freed address
    // enters afresh.
    const auto wasTouching = [&](const std::pair<Collider*, Collider*>& key) {
        const auto found = touching.find(key);
        return found != touching.end() && found->second.A.Get() == key.first &&
               found->second.B.Get() == key.second;
    };
    for (auto& [key, value] : now) {
        Event report{wasTouching(key) ? Phase::Stay : Phase::Enter, value.first, {}, {}};
        Describe(report, value.second, body0IsA[key]);
        reports.push_back(std::move(report));
    }
    for (auto& [key, touch] : touching) {
        // When either collider has been destroyed, the pair ends without an exit, for the survivor
        // too.
        if (now.contains(key) || !touch.A.Get() || !touch.B.Get()) continue;
        Event report{Phase::Exit, touch, {}, {}};
        Describe(report, nullptr, true);
        reports.push_back(std::move(report));
    }
    // The new pairs are stored before the first listener runs. A listener that steps the world
    // again is then compared with this step, and does not disturb a map that is being walked.
    touching.clear();
    for (auto& [key, value] : now) touching.emplace(key, value.first);

    // Listeners may destroy anything, so each is looked up again before it is called.
    for (Event& report : reports) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? report.Pair.A.Get() : report.Pair.B.Get();
            Collider* other = side == 0 ? report.Pair.B.Get() : report.Pair.A.Get();
            if (!self || !other) continue;
            const Collision& told = side == 0 ? report.ToA : report.ToB;
            for (const Ref<Component>& held : ListenersOf(*self)) {
                Component* component = held.Get();
                other = side == 0 ? report.Pair.B.Get() : report.Pair.A.Get();
                if (!component || !other) continue;
                auto& listener = *dynamic_cast<PhysicsListener*>(component);
                Log::Guard([&] {
                    if (report.Pair.Trigger) {
                        if (report.When == Phase::Enter) listener.OnTriggerEnter(*other);
                        if (report.When == Phase::Stay) listener.OnTriggerStay(*other);
                        if (report.When == Phase::Exit) listener.OnTriggerExit(*other);
                    } else {
                        if (report.When == Phase::Enter) listener.OnCollisionEnter(told);
                        if (report.When == Phase::Stay) listener.OnCollisionStay(told);
                        if (report.When == Phase::Exit) listener.OnCollisionExit(told);
                    }
                });
            }
        }
    }
}

void Clear() {
    touching.clear();
}

}  // namespace qel::PhysicsContacts
