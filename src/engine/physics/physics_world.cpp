/*
 * Keeps a Bullet world in line with the scene's colliders, bodies and wheels. Changed components
 * are queued, and Prepare works the queues off: colliders get their shapes first, then the bodies
 * are assembled from them. Step prepares, hands moved transforms in, drives the wheels, simulates,
 * writes the places back and reports contacts. The sets and settings below are shared by all of
 * these functions. The sets hold bare pointers, so a component has to leave through its Left
 * function before it is destroyed.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_contacts.h"

#include "engine/base/failure.h"
#include "engine/world/frame_loop.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "engine/world/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

namespace qel {
namespace {

// The order of the members matters. The world keeps pointers to the other four, so it is declared
// last, built last and destroyed first.
struct Parts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

std::unique_ptr<Parts> parts;
std::set<Collider*> colliders;  // enabled, in the world
std::set<RigidBody*> bodies;
// The two changed sets are work waiting for Prepare. Being sets, they hold a component once
// however often it changes.
std::set<Collider*> changedColliders;
std::set<RigidBody*> changedBodies;
std::set<WheelCollider*> wheels;
bool autoSimulation = true;
// The upper limit for a shape's margin. It is read when a shape is built, so a new value does not
// reach shapes that already stand.
float contactOffset = 0.01f;
int32_t solverIterations = 6;
uint32_t ignored[32] = {};  // bit j of ignored[i]: layers i and j do not meet

RigidBody* BodyAbove(const Collider& collider) {
    // The search starts at the collider's own object and goes up, so the nearest enabled body wins
    // and a disabled one is passed over.
    for (Transform* at = &collider.GetTransform(); at; at = at->Parent()) {
        if (auto* body = at->GetSceneObject().GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

Vector3 ScaleOf(const Collider& collider) {
    // The sign of a mirrored scale is dropped: (-2, 1, 1) gives (2, 1, 1), because shapes need
    // positive sizes.
    return glm::abs(collider.GetTransform().LossyScale());
}

btTransform PlaceOf(const Transform& transform) {
    // A btTransform here has no room for scale, which is why the scale goes into the shape when it
    // is built.
    return ToBullet(transform.Position(), transform.Rotation());
}

bool SamePlace(const Matrix4x4& a, const Matrix4x4& b) {
    // Exact equality is meant: one side is a stored copy of the other, so even the smallest move
    // shows.
    return a == b;
}

// What a world object's user pointer holds.
enum Holder { HoldsCollider = 1, HoldsBody = 2 };

void Detach(Collider& collider) {
    Collider::Entry* entry = collider.WorldEntry();
    if (!entry) return;
    if (entry->Alone) parts->world.removeCollisionObject(entry->Alone.get());
    // The body's compound still points at the shape that is freed below. The body is queued so
    // that Prepare builds a new compound before the world is stepped or queried again.
    if (entry->Body) PhysicsWorld::BodyChanged(*entry->Body);
    collider.OwnEntry().reset();
}

/// A collider that stands alone: a still shape, or a trigger, which follows its transform in every step.
void PlaceAlone(Collider& collider, Collider::Entry& entry) {
    entry.Alone = std::make_unique<btCollisionObject>();
    entry.Alone->setCollisionShape(entry.Shape.get());
    // Bullet keeps this address, so the entry must not move. Attach hands over the owning pointer,
    // which leaves the entry itself where it is.
    entry.Alone->setUserPointer(&entry);
    // Tells ColliderOf which type to cast the user pointer to.
    entry.Alone->setUserIndex(HoldsCollider);
    entry.Alone->setWorldTransform(PhysicsWorld::ShapeTransform(collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Contacts with a trigger are still found and reported, but the solver pushes nothing away
    // from it.
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    entry.Alone->setCollisionFlags(flags);
    if (const PhysicsMaterial* material = collider.Material()) {
        entry.Alone->setFriction(material->DynamicFriction);
        entry.Alone->setRestitution(material->Bounciness);
    }
    const int32_t layer = collider.GetSceneObject().Layer();
    parts->world.addCollisionObject(entry.Alone.get(), PhysicsWorld::LayerGroup(layer),
                                    PhysicsWorld::LayerMask(layer));
    // The matrix that Follow compares with later, to see whether the object has moved.
    entry.Placed = collider.GetTransform().LocalToWorldMatrix();
}

/// Builds a collider's entry anew: its shape, and where it stands.
void Attach(Collider& collider) {
    // The old entry goes first, whatever changed. A collider that changes its body thus leaves the
    // old one before it joins the new.
    Detach(collider);
    // A trigger is kept out of every compound. It gets an object of its own, even below a body,
    // and follows its transform.
    RigidBody* body = collider.IsTrigger() ? nullptr : BodyAbove(collider);
    auto entry = std::make_unique<Collider::Entry>();
    entry->Owner = &collider;
    entry->Scale = ScaleOf(collider);
    entry->Shape = collider.MakeShape(entry->Scale, body && !body->IsKinematic());
    // A collider without a shape stays in the set but has no entry, so each loop over the
    // colliders has to check for null.
    if (!entry->Shape) return;
    // The margin can shrink but not grow: an offset of 0.01 against Bullet's usual 0.04 gives
    // 0.01, and an offset of 0.1 leaves 0.04.
    entry->Shape->setMargin(std::min(contactOffset, entry->Shape->getMargin()));
    entry->Body = body;
    if (!body) PlaceAlone(collider, *entry);
    collider.OwnEntry() = std::move(entry);
    if (body) PhysicsWorld::BodyChanged(*body);
}

btTransform BodyPlace(const RigidBody& body) {
    return PlaceOf(body.GetTransform());
}

/// The ground below a car's wheels, which is never the car itself.
class WheelRays final : public btVehicleRaycaster {
public:
    explicit WheelRays(const btRigidBody& car) : _car(car) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct NotTheCar final : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* Car;
            NotTheCar(const btVector3& a, const btVector3& b, const btCollisionObject* car)
                : ClosestRayResultCallback(a, b), Car(car) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Besides the car itself, triggers are left out, or a wheel would ride on them as
                // on ground.
                return object != Car &&
                       !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
        } callback(from, to, &_car);
        // The wheels use the car's own mask, so layers that the car passes through do not carry
        // it. Before the car has a broadphase handle, every layer counts.
        callback.m_collisionFilterMask =
            _car.getBroadphaseHandle() ? _car.getBroadphaseHandle()->m_collisionFilterMask : -1;
        parts->world.rayTest(from, to, callback);
        // Null tells the vehicle that this wheel is in the air.
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        // A collider that stands alone is no btRigidBody, so upcast gives null, which would read
        // as no ground at all. The fixed body takes its place.
        return const_cast<btRigidBody*>(btRigidBody::upcast(callback.m_collisionObject)) ?: &fixedGround();
    }

private:
    // A wheel on still ground pushes against a body of infinite mass.
    static btRigidBody& fixedGround() {
        static btRigidBody ground(0, nullptr, nullptr);
        return ground;
    }
    const btRigidBody& _car;
};

RigidBody* BodyAboveWheel(const WheelCollider& wheel) {
    for (Transform* at = &wheel.GetTransform(); at; at = at->Parent()) {
        if (auto* body = at->GetSceneObject().GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

/// Hangs the body's wheels on it, as a car.
void Mount(RigidBody& body, RigidBody::Entry& entry) {
    // The world holds a bare pointer to the vehicle, so the vehicle is taken out before it is
    // freed. The vehicle in turn uses the raycaster, which therefore goes after it.
    if (entry.Vehicle) parts->world.removeAction(entry.Vehicle.get());
    entry.Vehicle.reset();
    entry.Raycaster.reset();
    for (WheelCollider* wheel : entry.Wheels) wheel->Index = -1, wheel->Body = nullptr;
    entry.Wheels.clear();
    for (WheelCollider* wheel : wheels) {
        if (BodyAboveWheel(*wheel) == &body) entry.Wheels.push_back(wheel);
    }
    // A kinematic body still lists its wheels, but has no vehicle, and their Index stays -1. The
    // readers of Index check for that.
    if (entry.Wheels.empty() || body.IsKinematic()) return;
    entry.Raycaster = std::make_unique<WheelRays>(*entry.Body);
    btRaycastVehicle::btVehicleTuning tuning;
    entry.Vehicle = std::make_unique<btRaycastVehicle>(tuning, entry.Body.get(), entry.Raycaster.get());
    // The numbers are axes: x is to the right, y up and z forward.
    entry.Vehicle->setCoordinateSystem(0, 1, 2);
    // A car at rest would fall asleep and then not answer its motor or steering.
    entry.Body->setActivationState(DISABLE_DEACTIVATION);
    const btTransform inverse = BodyPlace(body).inverse();
    for (WheelCollider* wheel : entry.Wheels) {
        // The wheel's place in the body's own space: with an unturned body at (10, 0, 0), a wheel
        // at (11, 0, 2) is mounted at (1, 0, 2).
        const btVector3 at = inverse * ToBullet(wheel->GetTransform().Position());
        tuning.m_suspensionStiffness = wheel->SuspensionStiffness();
        tuning.m_suspensionDamping = wheel->SuspensionDamping();
        tuning.m_suspensionCompression = wheel->SuspensionDamping() * 1.9f;
        tuning.m_frictionSlip = wheel->FrictionSlip();
        // Bullet wants this one in centimetres, so 0.3 becomes 30.
        tuning.m_maxSuspensionTravelCm = wheel->SuspensionDistance() * 100;
        tuning.m_maxSuspensionForce = 1e6f;
        // The wheel points down and its axle lies along -x, both in the body's space. addWheel
        // copies the tuning, so one tuning object can be filled again for each wheel.
        btWheelInfo& info =
            entry.Vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), wheel->SuspensionDistance(),
                                    wheel->Radius(), tuning, false);
        // Below 1, this shortens the lever by which side forces on the tyres roll the car over.
        info.m_rollInfluence = 0.1f;
        // The wheel's place in the vehicle, by which DriveWheels and VehicleOf find it. It holds
        // until the next Mount.
        wheel->Index = entry.Vehicle->getNumWheels() - 1;
        wheel->Body = &body;
    }
    parts->world.addAction(entry.Vehicle.get());
}

/// A body's shape is the compound of the colliders that move with it.
void Assemble(RigidBody& body) {
    RigidBody::Entry& entry = *body.WorldEntry();
    // The body leaves the world before its shape, mass or layer change. Adding it again below
    // gives it a fresh broadphase proxy with the new bounds, group and mask.
    if (entry.Body) parts->world.removeRigidBody(entry.Body.get());
    entry.Children.clear();
    entry.Compound = std::make_unique<btCompoundShape>();
    const btTransform place = BodyPlace(body), inverse = place.inverse();
    for (Collider* collider : colliders) {
        Collider::Entry* part = collider->WorldEntry();
        if (!part || part->Body != &body) continue;
        // A collider's number is the same in Children and in the compound. ColliderOf turns
        // Bullet's child index back into a collider by it, so the two lists must grow together.
        part->Child = static_cast<int32_t>(entry.Children.size());
        entry.Children.push_back(collider);
        // The child's place is relative to the body, so the compound stays valid while the body
        // moves.
        entry.Compound->addChildShape(inverse * PhysicsWorld::ShapeTransform(*collider), part->Shape.get());
    }
    // Bullet takes a mass of 0 as a body that no force can move.
    const float mass = body.IsKinematic() ? 0.f : body.Mass();
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to compute from. The inertia then stays zero, which Bullet
    // treats as a body that cannot be turned.
    if (mass > 0 && entry.Compound->getNumChildShapes() > 0)
        entry.Compound->calculateLocalInertia(mass, inertia);
    if (!entry.Body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.Compound.get(), inertia);
        entry.Body = std::make_unique<btRigidBody>(info);
        entry.Body->setUserPointer(&entry);
        entry.Body->setUserIndex(HoldsBody);
        entry.Body->setWorldTransform(place);
        entry.Placed = body.GetTransform().LocalToWorldMatrix();
    } else {
        // An existing Bullet body is kept, and with it its place and velocities. Only its shape
        // and mass are replaced.
        entry.Body->setCollisionShape(entry.Compound.get());
        entry.Body->setMassProps(mass, inertia);
    }
    // The mass properties set the inertia in the body's own space. The world-space tensor has to
    // be derived from it again.
    entry.Body->updateInertiaTensor();
    // Read after the mass was set, because setMassProps itself sets or clears the static flag.
    int flags = entry.Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        entry.Body->setActivationState(DISABLE_DEACTIVATION);
    } else if (entry.Body->getActivationState() == DISABLE_DEACTIVATION) {
        // The forced form is needed, since setActivationState does not leave DISABLE_DEACTIVATION.
        // Without it a body that was once kinematic or a car would not sleep again.
        entry.Body->forceActivationState(ACTIVE_TAG);
    }
    entry.Body->setCollisionFlags(flags);
    if (!entry.Children.empty()) {
        // A Bullet body has one friction and one restitution, so the first child's material speaks
        // for the whole compound. Without a material there, the present values stay.
        if (const PhysicsMaterial* material = entry.Children.front()->Material()) {
            entry.Body->setFriction(material->DynamicFriction);
            entry.Body->setRestitution(material->Bounciness);
        }
    }
    const int32_t layer = body.GetSceneObject().Layer();
    parts->world.addRigidBody(entry.Body.get(), PhysicsWorld::LayerGroup(layer),
                              PhysicsWorld::LayerMask(layer));
    // addRigidBody gives the world's gravity to every body. A transform that moved meanwhile is handed over
    // in the next step, as a jump.
    PhysicsWorld::ApplySettings(body, *entry.Body);
    // Comes last, because the vehicle is built on the finished Bullet body and may switch off its
    // sleeping again.
    Mount(body, entry);
}

/// Puts a collider that stands alone where its transform now is, when that moved.
void Follow(Collider& collider, Collider::Entry& entry) {
    const Matrix4x4& now = collider.GetTransform().LocalToWorldMatrix();
    // Most colliders that stand alone do not move, and for them the work ends here.
    if (SamePlace(now, entry.Placed)) return;
    entry.Alone->setWorldTransform(PhysicsWorld::ShapeTransform(collider));
    // Rays and overlaps search the broadphase first. Its box has to move with the object, or a
    // query before the next step would look in the old place.
    parts->world.updateSingleAabb(entry.Alone.get());
    entry.Placed = now;
}

/// Hands moved transforms to the world: still colliders and triggers are put where their transforms are, and
/// a body that a script moved jumps there.
void SyncIn(float step) {
    for (Collider* collider : colliders) {
        Collider::Entry* entry = collider->WorldEntry();
        if (!entry) continue;
        // The scale is built into the shape, so a new scale needs a new shape. Step calls Prepare
        // again after this function to build it.
        if (ScaleOf(*collider) != entry->Scale) {
            changedColliders.insert(collider);
            continue;
        }
        if (entry->Alone) Follow(*collider, *entry);
    }
    for (RigidBody* body : bodies) {
        // Needs Prepare to have run, which gives every body in the set an entry and a Bullet body.
        RigidBody::Entry& entry = *body->WorldEntry();
        btRigidBody& bullet = *entry.Body;
        const Matrix4x4& now = body->GetTransform().LocalToWorldMatrix();
        if (body->IsKinematic()) {
            const btTransform from = bullet.getWorldTransform();
            // The places are laid over one another: Bullet's own, then the transform if a script
            // moved it, then the target position and rotation.
            btTransform to = SamePlace(now, entry.Placed) ? from : BodyPlace(*body);
            if (entry.TargetPosition) to.setOrigin(ToBullet(*entry.TargetPosition));
            if (entry.TargetRotation) to.setRotation(ToBullet(glm::normalize(*entry.TargetRotation)));
            btVector3 linear, angular;
            // A kinematic body gets the velocity that its move amounts to, so that it pushes and
            // carries what it touches: 0.02 along x in a step of 0.02 is a speed of 1. Without a
            // move it comes out as zero. The step must not be 0.
            btTransformUtil::calculateVelocity(from, to, step, linear, angular);
            bullet.setLinearVelocity(linear);
            bullet.setAngularVelocity(angular);
            bullet.setWorldTransform(to);
        } else if (!SamePlace(now, entry.Placed) || entry.TargetPosition || entry.TargetRotation) {
            btTransform to = SamePlace(now, entry.Placed) ? bullet.getWorldTransform() : BodyPlace(*body);
            if (entry.TargetPosition) to.setOrigin(ToBullet(*entry.TargetPosition));
            if (entry.TargetRotation) to.setRotation(ToBullet(glm::normalize(*entry.TargetRotation)));
            // A jump, not a motion: the velocities stay as they were and no speed is made up from
            // the distance.
            bullet.setWorldTransform(to);
            // A sleeping body would otherwise hang where it was put, without falling.
            bullet.activate(true);
        }
        // A target counts for one step and has to be set again for the next.
        entry.TargetPosition.reset();
        entry.TargetRotation.reset();
    }
}

/// The moving bodies give their places to their transforms.
void SyncOut() {
    for (RigidBody* body : bodies) {
        RigidBody::Entry& entry = *body->WorldEntry();
        if (body->IsKinematic()) {
            const btTransform& place = entry.Body->getWorldTransform();
            body->GetTransform().SetPosition(FromBullet(place.getOrigin()));
            body->GetTransform().SetRotation(FromBullet(place.getRotation()));
        } else if (entry.Body->isActive()) {
            const btTransform& place = entry.Body->getWorldTransform();
            body->GetTransform().SetPosition(FromBullet(place.getOrigin()));
            body->GetTransform().SetRotation(FromBullet(place.getRotation()));
        }
        // Taken after the transform is written. Otherwise SyncIn would take the simulation's own
        // move for a script's and make the body jump.
        entry.Placed = body->GetTransform().LocalToWorldMatrix();
    }
    // The triggers and still colliders below a moved body follow it.
    for (Collider* collider : colliders) {
        Collider::Entry* entry = collider->WorldEntry();
        if (entry && entry->Alone) Follow(*collider, *entry);
    }
}

/// Hands each wheel's steering, motor and brake to its car.
void DriveWheels(float step) {
    for (RigidBody* body : bodies) {
        RigidBody::Entry& entry = *body->WorldEntry();
        // Kept for StepOf, also when the body has no wheels.
        entry.LastStep = step;
        if (!entry.Vehicle) continue;
        for (WheelCollider* wheel : entry.Wheels) {
            if (wheel->Index < 0) continue;
            entry.Vehicle->setSteeringValue(glm::radians(wheel->SteerAngle()), wheel->Index);
            // Torque over radius is the force at the rim: 100 at a radius of 0.5 gives 200.
            entry.Vehicle->applyEngineForce(wheel->MotorTorque() / wheel->Radius(), wheel->Index);
            // The car takes its brake as the most impulse that a step's rolling friction may have.
            entry.Vehicle->setBrake(wheel->BrakeTorque() / wheel->Radius() * step, wheel->Index);
        }
    }
}

void Step(float step) {
    // New components must have their entries before SyncIn reads them.
    PhysicsWorld::Prepare();
    SyncIn(step);
    PhysicsWorld::Prepare();  // scales that changed
    DriveWheels(step);
    parts->world.getSolverInfo().m_numIterations = solverIterations;
    // With 0 substeps Bullet advances by exactly this step, and neither saves up time nor
    // interpolates.
    parts->world.stepSimulation(step, 0);
    // The transforms are written before contacts are reported, so listeners see the places after
    // the step. Report comes last because listeners may destroy what the earlier calls walk
    // through.
    SyncOut();
    PhysicsContacts::Report(parts->dispatcher);
}

// Kept as a named delegate so that Close can take off the same one that Open added.
const Delegate<> fixedStep = [] {
    // A new body is in changedBodies and not yet in bodies, so both are asked. An empty scene
    // costs no step.
    if (autoSimulation && !(colliders.empty() && bodies.empty() && changedBodies.empty()))
        Step(Time::FixedDeltaTime());
};

}  // namespace

namespace PhysicsWorld {

btDiscreteDynamicsWorld& World() {
    // The world is made at first need. Functions that add something call World() first, while the
    // Left functions return when there is none, so leaving does not create one.
    if (!parts) {
        parts = std::make_unique<Parts>();
        parts->world.setGravity(btVector3(0, -9.81f, 0));
    }
    return parts->world;
}

void ColliderChanged(Collider& collider) {
    World();
    // Nothing is built here. However many properties change before the next Prepare, the shape is
    // made once.
    colliders.insert(&collider);
    changedColliders.insert(&collider);
}

void ColliderLeft(Collider& collider) {
    if (!parts) return;
    // Leaving takes effect at once and is not queued, because the pointer may be dead by the next
    // Prepare.
    colliders.erase(&collider);
    changedColliders.erase(&collider);
    Detach(collider);
}

void BodyChanged(RigidBody& body) {
    World();
    // A disabled body that the world does not know is ignored. One that it knows is queued even
    // when disabled.
    if (body.IsActiveAndEnabled() || bodies.contains(&body)) changedBodies.insert(&body);
}

void BodyLeft(RigidBody& body) {
    if (!parts) return;
    bodies.erase(&body);
    changedBodies.erase(&body);
    if (RigidBody::Entry* entry = body.WorldEntry()) {
        // The vehicle acts on the Bullet body, so it leaves the world first, then the body, and
        // the entry that owns both is freed last.
        if (entry->Vehicle) parts->world.removeAction(entry->Vehicle.get());
        for (WheelCollider* wheel : entry->Wheels) wheel->Index = -1, wheel->Body = nullptr;
        if (entry->Body) parts->world.removeRigidBody(entry->Body.get());
        body.OwnEntry().reset();
    }
    // Its colliders stand alone now, or join the body above.
    for (Collider* collider : colliders) {
        if (collider->WorldEntry() && collider->WorldEntry()->Body == &body)
            changedColliders.insert(collider);
    }
}

void Prepare() {
    World();
    while (!changedBodies.empty() || !changedColliders.empty()) {
        // The queue is emptied before it is walked, as Attach and Detach add to it while the work
        // goes on.
        const auto changed = std::exchange(changedBodies, {});
        for (RigidBody* body : changed) {
            if (!body->IsActiveAndEnabled()) continue;
            const bool isNew = !body->WorldEntry();
            if (isNew) {
                // The entry is made once and stays at its address, which Bullet holds as the
                // body's user pointer.
                body->OwnEntry() = std::make_unique<RigidBody::Entry>();
                body->OwnEntry()->Owner = body;
                bodies.insert(body);
                // The colliders below it join it, unless a nearer body holds them.
                for (Collider* collider : colliders) changedColliders.insert(collider);
            }
        }
        const auto reshaped = std::exchange(changedColliders, {});
        for (Collider* collider : reshaped) {
            if (colliders.contains(collider)) Attach(*collider);
        }
        // Each body that changed, or whose colliders did, is put together once.
        std::set<RigidBody*> assemble = std::exchange(changedBodies, {});
        // Bodies that were queued and bodies that Attach queued just now are merged. A body that
        // changed together with five of its colliders is assembled once, not six times.
        assemble.insert(changed.begin(), changed.end());
        for (RigidBody* body : assemble) {
            // A queued body that is disabled and was never in the world has no entry and is passed
            // over.
            if (body->WorldEntry()) Assemble(*body);
        }
    }
}

void WheelChanged(WheelCollider& wheel) {
    World();
    wheels.insert(&wheel);
    if (RigidBody* body = BodyAboveWheel(wheel)) BodyChanged(*body);
    // A wheel that moved below another body concerns two cars: the new one has to mount it and the
    // old one to drop it.
    if (wheel.Body && wheel.Body != BodyAboveWheel(wheel)) BodyChanged(*wheel.Body);
}

void WheelLeft(WheelCollider& wheel) {
    if (!parts) return;
    wheels.erase(&wheel);
    if (wheel.Body) BodyChanged(*wheel.Body);
    // Until the body is put together again, the car turns this wheel no more.
    if (wheel.Body && wheel.Body->WorldEntry()) {
        // Mount writes to every wheel on the body's old list, and by then this one may be
        // destroyed.
        auto& list = wheel.Body->WorldEntry()->Wheels;
        list.erase(std::remove(list.begin(), list.end(), &wheel), list.end());
    }
}

btRaycastVehicle* VehicleOf(const WheelCollider& wheel) {
    if (!wheel.Body || !wheel.Body->WorldEntry() || wheel.Index < 0) return nullptr;
    btRaycastVehicle* vehicle = wheel.Body->WorldEntry()->Vehicle.get();
    // The index is checked against the vehicle too, since the vehicle may have been rebuilt with
    // fewer wheels.
    return vehicle && wheel.Index < vehicle->getNumWheels() ? vehicle : nullptr;
}

const btWheelInfo* WheelOf(const WheelCollider& wheel) {
    btRaycastVehicle* vehicle = VehicleOf(wheel);
    // The pointer leads into the vehicle, so it holds until the car is mounted again or leaves.
    return vehicle ? &vehicle->getWheelInfo(wheel.Index) : nullptr;
}

float StepOf(const WheelCollider& wheel) {
    // A wheel that hangs on no body in the world gets 0.02.
    return wheel.Body && wheel.Body->WorldEntry() ? wheel.Body->WorldEntry()->LastStep : 0.02f;
}

btTransform ShapeTransform(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    // The offset goes through the whole transform, scale included: an offset of (0, 1, 0) on an
    // unturned object at (5, 0, 0) with scale 2 ends at (5, 2, 0).
    const Vector3 center = transform.TransformPoint(collider.ShapeCenter());
    return ToBullet(center, transform.Rotation());
}

Collider* ColliderOf(const btCollisionObject* object, int32_t child) {
    if (!object || !object->getUserPointer()) return nullptr;
    if (object->getUserIndex() == HoldsBody) {
        const auto* entry = static_cast<const RigidBody::Entry*>(object->getUserPointer());
        if (child < 0 || child >= static_cast<int32_t>(entry->Children.size())) {
            // Without a usable child number the answer is clear only when the body has a single
            // collider. With more, null is returned rather than a guess.
            return entry->Children.size() == 1 ? entry->Children[0] : nullptr;
        }
        return entry->Children[child];
    }
    if (object->getUserIndex() != HoldsCollider) return nullptr;
    return static_cast<const Collider::Entry*>(object->getUserPointer())->Owner;
}

void ApplySettings(const RigidBody& body, btRigidBody& bullet) {
    // Drag as the share of the speed lost each second.
    const auto damping = [](float drag) { return static_cast<btScalar>(1 - std::exp(-std::max(drag, 0.f))); };
    // Bullet keeps (1 - damping) of the speed per second, so a drag of 1 gives about 0.63 and
    // leaves e^-1 of it. The result stays below 1 for ordinary drags, and a negative drag counts
    // as 0.
    bullet.setDamping(damping(body.Drag()), damping(body.AngularDrag()));
    const auto free = [&](RigidBodyConstraints flag) {
        // A factor of 0 stops all motion on that axis, and 1 leaves it free.
        return (static_cast<int>(body.Constraints()) & static_cast<int>(flag)) != 0 ? 0.f : 1.f;
    };
    using C = RigidBodyConstraints;
    bullet.setLinearFactor(
        btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    bullet.setAngularFactor(
        btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    bullet.setGravity(body.UseGravity() ? World().getGravity() : btVector3(0, 0, 0));
}

bool IsBody(const btCollisionObject* object) {
    return object && object->getUserIndex() == HoldsBody;
}

int32_t LayerGroup(int32_t layer) {
    // One bit for each layer: layer 3 gives 8. The number wraps at 32, so 35 also gives 8. The
    // shift is unsigned because layer 31 uses the sign bit.
    return static_cast<int32_t>(1u << (layer & 31));
}

int32_t LayerMask(int32_t layer) {
    // The mask is the ignored bits turned over: if layer 2 ignores layer 5, every bit but bit 5 is
    // set.
    return static_cast<int32_t>(~ignored[layer & 31]);
}

}  // namespace PhysicsWorld

namespace Physics {

Vector3 Gravity() {
    return FromBullet(PhysicsWorld::World().getGravity());
}

void SetGravity(Vector3 gravity) {
    PhysicsWorld::World().setGravity(ToBullet(gravity));
    for (RigidBody* body : bodies) {
        // Setting the world's gravity writes it into its bodies as well, so those that do without
        // gravity are set back to zero.
        if (!body->UseGravity()) body->WorldEntry()->Body->setGravity(btVector3(0, 0, 0));
    }
}

bool AutoSimulation() {
    return autoSimulation;
}

void SetAutoSimulation(bool on) {
    autoSimulation = on;
}

float DefaultContactOffset() {
    return contactOffset;
}

void SetDefaultContactOffset(float offset) {
    // Holds for shapes built from now on. Those already in the world keep their margin until they
    // are built again.
    contactOffset = std::clamp(offset, 0.0001f, 1.f);
}

int32_t DefaultSolverIterations() {
    return solverIterations;
}

void SetDefaultSolverIterations(int32_t iterations) {
    solverIterations = std::clamp(iterations, 1, 255);
}

void Simulate(float step) {
    // Written as a negation so that NaN is refused too.
    if (!(step > 0 && step <= 1))
        throw Failure("the step must be more than 0 and at most 1 second, got {}", step);
    PhysicsWorld::World();
    Step(step);
}

void SyncTransforms() {
    PhysicsWorld::Prepare();
    // Places are handed over without a step, for queries that must see a move at once. Bodies get
    // no velocity from it, and as Placed is renewed, the next step does not count the move again.
    for (Collider* collider : colliders) {
        Collider::Entry* entry = collider->WorldEntry();
        if (entry && entry->Alone) Follow(*collider, *entry);
    }
    for (RigidBody* body : bodies) {
        RigidBody::Entry& entry = *body->WorldEntry();
        const Matrix4x4& now = body->GetTransform().LocalToWorldMatrix();
        if (SamePlace(now, entry.Placed)) continue;
        entry.Body->setWorldTransform(BodyPlace(*body));
        parts->world.updateSingleAabb(entry.Body.get());
        entry.Placed = now;
    }
}

void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw Failure("layers run from 0 to 31, got {} and {}", layer1, layer2);
    }
    const auto set = [&](int32_t a, int32_t b) {
        // Set in both directions, as each layer's mask is built from its own row: ignoring 1 and 3
        // puts 8 into ignored[1] and 2 into ignored[3].
        ignored[a] = ignore ? ignored[a] | (1u << b) : ignored[a] & ~(1u << b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
    if (!parts) return;
    // Objects in the world carry a copy of their mask from when they were added, so a change of
    // the table has to be written to each of them.
    btCollisionObjectArray& objects = parts->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        if (!proxy) continue;
        // The group has one bit set, and its position is the layer: 8 gives 3.
        const int32_t layer = std::countr_zero(static_cast<uint32_t>(proxy->m_collisionFilterGroup));
        proxy->m_collisionFilterMask = PhysicsWorld::LayerMask(layer);
        // Pairs that are now ignored go at once.
        parts->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &parts->dispatcher);
    }
}

bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        throw Failure("layers run from 0 to 31, got {} and {}", layer1, layer2);
    }
    return ignored[layer1] & (1u << layer2);
}

void Open() {
    FrameLoop::Physics += fixedStep;
}

void Close() {
    Physics2D::Close();
    // The step is taken off first, so that no frame simulates a world that is half gone.
    FrameLoop::Physics -= fixedStep;
    PhysicsContacts::Clear();
    // Walks a copy, because ColliderLeft erases from the set itself. The bodies below need the
    // same.
    for (Collider* collider : std::set(colliders)) PhysicsWorld::ColliderLeft(*collider);
    for (RigidBody* body : std::set(bodies)) PhysicsWorld::BodyLeft(*body);
    wheels.clear();
    colliders.clear();
    bodies.clear();
    // Detaching colliders has queued their bodies again, so the queues are emptied after
    // everything has left.
    changedColliders.clear();
    changedBodies.clear();
    // Goes last, since the calls above still take their objects out of this world. The settings
    // and the table of ignored layers stay for the next Open.
    parts.reset();
}

}  // namespace Physics

}  // namespace qel
