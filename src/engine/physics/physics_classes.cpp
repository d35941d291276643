/*
 * Registers the physics types and queries with the Classes registry under the names that scripts
 * use. DeclarePhysicsClasses runs four steps: bodies, 3D colliders, 3D queries and flat colliders.
 * In each step, chained calls bind a name to a C++ getter, setter or function through a template
 * argument, so a renamed or removed member stops the build here. Argument names are given in the
 * order of the C++ parameters, and a few Arg constants are shared so that the same parameter has
 * the same name and default throughout.
 */
#include "engine/physics/physics_classes.h"

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"

namespace qel {
namespace {

// Shared by the body, collider and query declarations: a distance left out means no limit, and a
// mask left out means all layers. hit has no default value.
const Arg distance("maxDistance", Physics::Infinity), mask("layerMask", Physics::AllLayers), hit("hit");

void DeclareBodies(Classes& classes) {
    using C = RigidBodyConstraints;
    // Declared with Flags rather than Enum, since constraints can be combined. The values come
    // from the C++ enum, but the names are listed by hand, so a new constraint has to be added
    // here to be visible.
    classes.Flags<RigidBodyConstraints>("RigidBodyConstraints", {{"None", C::None},
                                                                 {"FreezePositionX", C::FreezePositionX},
                                                                 {"FreezePositionY", C::FreezePositionY},
                                                                 {"FreezePositionZ", C::FreezePositionZ},
                                                                 {"FreezeRotationX", C::FreezeRotationX},
                                                                 {"FreezeRotationY", C::FreezeRotationY},
                                                                 {"FreezeRotationZ", C::FreezeRotationZ},
                                                                 {"FreezePosition", C::FreezePosition},
                                                                 {"FreezeRotation", C::FreezeRotation},
                                                                 {"FreezeAll", C::FreezeAll}});
    // These exclude one another, so they are a plain Enum. The list is kept by hand like the one
    // above.
    classes.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                          {"Acceleration", ForceMode::Acceleration},
                                          {"Impulse", ForceMode::Impulse},
                                          {"VelocityChange", ForceMode::VelocityChange}});
    // One Arg serves the force methods below, so that they agree on Force as the default.
    const Arg mode("mode", ForceMode::Force);
    // Position and Rotation are bound with a getter alone; MovePosition and MoveRotation are the
    // calls offered for moving the body. In AddExplosionForce, upwardsModifier comes before mode
    // because the C++ parameters do, and both have defaults.
    classes.Add<RigidBody, Component>("RigidBody")
        .Property<&RigidBody::Velocity, &RigidBody::SetVelocity>("Velocity")
        .Property<&RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity>("AngularVelocity")
        .Field<&RigidBody::Mass, &RigidBody::SetMass>("Mass")
        .Field<&RigidBody::Drag, &RigidBody::SetDrag>("Drag")
        .Field<&RigidBody::AngularDrag, &RigidBody::SetAngularDrag>("AngularDrag")
        .Field<&RigidBody::UseGravity, &RigidBody::SetUseGravity>("UseGravity")
        .Field<&RigidBody::IsKinematic, &RigidBody::SetIsKinematic>("IsKinematic")
        .Field<&RigidBody::Constraints, &RigidBody::SetConstraints>("Constraints")
        .Property<&RigidBody::Position>("Position")
        .Property<&RigidBody::Rotation>("Rotation")
        .Method<&RigidBody::AddForce>("AddForce", "force", mode)
        .Method<&RigidBody::AddRelativeForce>("AddRelativeForce", "force", mode)
        .Method<&RigidBody::AddTorque>("AddTorque", "torque", mode)
        .Method<&RigidBody::AddForceAtPosition>("AddForceAtPosition", "force", "position", mode)
        .Method<&RigidBody::AddExplosionForce>("AddExplosionForce", "force", "position", "radius",
                                               Arg("upwardsModifier", 0), mode)
        .Method<&RigidBody::MovePosition>("MovePosition", "position")
        .Method<&RigidBody::MoveRotation>("MoveRotation", "rotation")
        .Method<&RigidBody::Sleep>("Sleep")
        .Method<&RigidBody::WakeUp>("WakeUp")
        .Method<&RigidBody::IsSleeping>("IsSleeping")
        .Method<&RigidBody::SweepTest>("SweepTest", "direction", distance, hit)
        .Method<&RigidBody::SweepTestAll>("SweepTestAll", "direction", distance);
}

void DeclareColliders(Classes& classes) {
    // The material's numbers are public data members and are bound directly, without setters, so
    // no range check runs when one is written. New goes through ScriptAssets::Create and returns a
    // reference to the material that it made.
    classes.Add<PhysicsMaterial, Object>("PhysicsMaterial")
        .Function<[]() -> PhysicsMaterial& { return ScriptAssets::Create<PhysicsMaterial>(); }>("New")
        .Field<&PhysicsMaterial::DynamicFriction>("DynamicFriction")
        .Field<&PhysicsMaterial::StaticFriction>("StaticFriction")
        .Field<&PhysicsMaterial::Bounciness>("Bounciness");
    // Collider has a pure virtual MakeShape and a protected constructor, so it cannot be created
    // itself and is declared without a factory. It is still declared, and before the shapes,
    // because they name it as their base and share its members. WorldBounds is called Bounds here.
    // MakeShape, FillHit and the entry accessors are left out, as they serve the physics world.
    classes.Add<Collider, Component>("Collider")
        .WithoutFactory()
        .Field<&Collider::IsTrigger, &Collider::SetIsTrigger>("IsTrigger")
        .Field<&Collider::Material, &Collider::SetMaterial>("Material")
        .Property<&Collider::WorldBounds>("Bounds")
        .Property<&Collider::AttachedRigidBody>("AttachedRigidBody")
        .Method<&Collider::ClosestPoint>("ClosestPoint", "position")
        .Method<&Collider::Raycast>("Raycast", "ray", distance, hit);
    // Binding the setters instead of the bare values matters: SetSize clamps the sizes, and both
    // setters call Reshape, without which an enabled collider would keep its old shape in the
    // world.
    classes.Add<BoxCollider, Collider>("BoxCollider")
        .Field<&BoxCollider::Center, &BoxCollider::SetCenter>("Center")
        .Field<&BoxCollider::Size, &BoxCollider::SetSize>("Size");
    classes.Add<SphereCollider, Collider>("SphereCollider")
        .Field<&SphereCollider::Center, &SphereCollider::SetCenter>("Center")
        .Field<&SphereCollider::Radius, &SphereCollider::SetRadius>("Radius");
    // SetDirection throws a Failure for a value other than 0, 1 or 2, so a bad axis from a script
    // is refused before it is stored. Radius and Height are clamped instead.
    classes.Add<CapsuleCollider, Collider>("CapsuleCollider")
        .Field<&CapsuleCollider::Center, &CapsuleCollider::SetCenter>("Center")
        .Field<&CapsuleCollider::Radius, &CapsuleCollider::SetRadius>("Radius")
        .Field<&CapsuleCollider::Height, &CapsuleCollider::SetHeight>("Height")
        .Field<&CapsuleCollider::Direction, &CapsuleCollider::SetDirection>("Direction");
    using W = WheelCollider;
    // The base is Component, not Collider, so a wheel has no IsTrigger, Material or ClosestPoint,
    // and AttachedRigidBody has to be declared again. IsGrounded and Rpm have a getter alone.
    classes.Add<W, Component>("WheelCollider")
        .Field<&W::Radius, &W::SetRadius>("Radius")
        .Field<&W::SuspensionDistance, &W::SetSuspensionDistance>("SuspensionDistance")
        .Field<&W::SuspensionStiffness, &W::SetSuspensionStiffness>("SuspensionStiffness")
        .Field<&W::SuspensionDamping, &W::SetSuspensionDamping>("SuspensionDamping")
        .Field<&W::FrictionSlip, &W::SetFrictionSlip>("FrictionSlip")
        .Field<&W::SteerAngle, &W::SetSteerAngle>("SteerAngle")
        .Field<&W::MotorTorque, &W::SetMotorTorque>("MotorTorque")
        .Field<&W::BrakeTorque, &W::SetBrakeTorque>("BrakeTorque")
        .Property<&W::IsGrounded>("IsGrounded")
        .Property<&W::Rpm>("Rpm")
        .Property<&W::AttachedRigidBody>("AttachedRigidBody")
        .Method<&W::GetWorldPose>("GetWorldPose", "position", "rotation");
    // SharedMesh may be set to null: MakeShape then returns no shape. Changing Convex rebuilds the
    // shape through Reshape, switching between the triangles and their hull.
    classes.Add<MeshCollider, Collider>("MeshCollider")
        .Field<&MeshCollider::SharedMesh, &MeshCollider::SetSharedMesh>("SharedMesh")
        .Field<&MeshCollider::Convex, &MeshCollider::SetConvex>("Convex");
}

void DeclareQueries(Classes& classes) {
    // A plain value without a base class, unlike the components above. The names keep the lower
    // case of the C++ members. A triangleIndex of -1 means that no triangle was recorded.
    classes.Add<RayHit>("RayHit")
        .Field<&RayHit::point>("point")
        .Field<&RayHit::normal>("normal")
        .Field<&RayHit::distance>("distance")
        .Field<&RayHit::triangleIndex>("triangleIndex")
        .Field<&RayHit::textureCoord>("textureCoord")
        .Field<&RayHit::collider>("collider");
    // Names without defaults, so these arguments must be given. They are made once because many of
    // the queries below repeat them.
    const Arg origin("origin"), direction("direction"), radius("radius"), orientation("orientation");
    // Physics is a namespace of free functions, so it is declared as a static class without
    // instances. Default arguments do not survive in a function pointer, which is why the true of
    // IgnoreLayerCollision is repeated here and must be kept equal to the one in the header. Mind
    // the order in the box casts: direction comes before orientation, as in C++. Open and Close
    // are not declared, since they belong to the frame loop.
    classes.Static("Physics")
        .Property<&Physics::Gravity, &Physics::SetGravity>("Gravity")
        .Property<&Physics::AutoSimulation, &Physics::SetAutoSimulation>("AutoSimulation")
        .Property<&Physics::DefaultContactOffset, &Physics::SetDefaultContactOffset>("DefaultContactOffset")
        .Property<&Physics::DefaultSolverIterations, &Physics::SetDefaultSolverIterations>(
            "DefaultSolverIterations")
        .Function<&Physics::Simulate>("Simulate", "step")
        .Function<&Physics::SyncTransforms>("SyncTransforms")
        .Function<&Physics::IgnoreLayerCollision>("IgnoreLayerCollision", "layer1", "layer2",
                                                  Arg("ignore", true))
        .Function<&Physics::GetIgnoreLayerCollision>("GetIgnoreLayerCollision", "layer1", "layer2")
        .Function<&Physics::Raycast>("Raycast", origin, direction, distance, mask, hit)
        .Function<&Physics::RaycastAll>("RaycastAll", origin, direction, distance, mask)
        .Function<&Physics::Linecast>("Linecast", "start", "end", mask, hit)
        .Function<&Physics::SphereCast>("SphereCast", origin, radius, direction, distance, mask, hit)
        .Function<&Physics::SphereCastAll>("SphereCastAll", origin, radius, direction, distance, mask)
        .Function<&Physics::CapsuleCast>("CapsuleCast", "point1", "point2", radius, direction, distance, mask,
                                         hit)
        .Function<&Physics::CapsuleCastAll>("CapsuleCastAll", "point1", "point2", radius, direction, distance,
                                            mask)
        .Function<&Physics::BoxCast>("BoxCast", "center", "halfExtents", direction, orientation, distance,
                                     mask, hit)
        .Function<&Physics::BoxCastAll>("BoxCastAll", "center", "halfExtents", direction, orientation,
                                        distance, mask)
        .Function<&Physics::OverlapSphere>("OverlapSphere", "position", radius, mask)
        .Function<&Physics::OverlapBox>("OverlapBox", "center", "halfExtents", orientation, mask)
        .Function<&Physics::OverlapCapsule>("OverlapCapsule", "point1", "point2", radius, mask)
        .Function<&Physics::CheckSphere>("CheckSphere", "position", radius, mask)
        .Function<&Physics::CheckBox>("CheckBox", "center", "halfExtents", orientation, mask)
        .Function<&Physics::CheckCapsule>("CheckCapsule", "point1", "point2", radius, mask);
}

void DeclareFlatColliders(Classes& classes) {
    // The constructor is protected, so this base has no factory either. Offset is declared once
    // here for the box and the circle.
    classes.Add<Collider2D, Component>("Collider2D")
        .WithoutFactory()
        .Field<&Collider2D::Offset, &Collider2D::SetOffset>("Offset");
    // SetSize and SetRadius throw a Failure for sizes that are not positive and finite, where the
    // 3D setters clamp them.
    classes.Add<BoxCollider2D, Collider2D>("BoxCollider2D")
        .Field<&BoxCollider2D::Size, &BoxCollider2D::SetSize>("Size");
    classes.Add<CircleCollider2D, Collider2D>("CircleCollider2D")
        .Field<&CircleCollider2D::Radius, &CircleCollider2D::SetRadius>("Radius");
    // The shared mask default, AllLayers, equals the -1 that the 2D functions declare for
    // themselves. Close is left out, because it would drop the bodies of enabled colliders.
    classes.Static("Physics2D")
        .Function<&Physics2D::OverlapCircle>("OverlapCircle", "point", "radius", mask)
        .Function<&Physics2D::OverlapCircleAll>("OverlapCircleAll", "point", "radius", mask);
}

}  // namespace

// Collider is declared before RayHit, whose collider field refers to it, and RayHit before the
// queries that fill it.
void DeclarePhysicsClasses(Classes& classes) {
    DeclareBodies(classes);
    DeclareColliders(classes);
    DeclareQueries(classes);
    DeclareFlatColliders(classes);
}

}  // namespace qel
