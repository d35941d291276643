#pragma once

#include "engine/gfx/camera.h"
#include "engine/gfx/geometry.h"
#include "engine/gfx/mesh.h"
#include "engine/physics/physics.h"
#include "engine/world/component.h"

#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace qel {

/// How a collider's surface rubs and bounces. Of two that touch, the mean is taken.
class PhysicsMaterial final : public Object {
public:
    float DynamicFriction = 0.6f, StaticFriction = 0.6f;
    float Bounciness = 0;  ///< From 0, dead, to 1, a perfect bounce.
};

/// A shape for physics, on its scene object's transform. Under a rigid body (on its own object or above) it
/// moves with that body; otherwise it stands still where its transform puts it. A trigger is passed through
/// and reports what enters it. Disabling it takes it out of the world.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    PhysicsMaterial* Material() const { return _material; }
    void SetMaterial(PhysicsMaterial* material);

    /// The box around it in the world; empty while it is out of the world.
    Bounds WorldBounds() const;

    /// The point of it that lies nearest `position`; `position` itself when that lies inside. For a mesh
    /// collider, the nearest point of its box.
    Vector3 ClosestPoint(Vector3 position) const;

    /// This collider alone, along the ray.
    bool Raycast(Ray ray, float maxDistance, RayHit& hit) const;

    RigidBody* AttachedRigidBody() const;

    /// For the physics world: the shape in the collider's own space, scaled by its transform, and convex when
    /// a moving body needs that. Null when it has no shape, such as a mesh collider without a mesh.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale, bool mustBeConvex) const = 0;
    /// The centre of the shape in the collider's own space.
    virtual Vector3 ShapeCenter() const { return Vector3(0); }
    /// The triangle and texture coordinate of a hit, for the colliders that have triangles.
    virtual void FillHit(RayHit&, int32_t /*part*/, int32_t /*triangle*/) const {}

    /// For the physics world: its standing in it, which it owns.
    struct Entry;
    Entry* WorldEntry() const { return _entry.get(); }
    std::unique_ptr<Entry>& OwnEntry() { return _entry; }

protected:
    Collider();

    /// A changed size or shape.
    void Reshape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _isTrigger = false;
    Ref<PhysicsMaterial> _material;
    std::unique_ptr<Entry> _entry;
};

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center, Reshape(); }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale, bool mustBeConvex) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center{0}, _size{1};
};

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center, Reshape(); }
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale, bool mustBeConvex) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center{0};
    float _radius = 0.5f;
};

/// A cylinder with round ends, along the axis `Direction` (0 x, 1 y, 2 z); `Height` includes the ends.
class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center, Reshape(); }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int32_t Direction() const { return _direction; }
    void SetDirection(int32_t axis);

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale, bool mustBeConvex) const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center{0};
    float _radius = 0.5f, _height = 2;
    int32_t _direction = 1;
};

/// A mesh's triangles, or their convex hull. Under a moving body a mesh collides as its hull.
class MeshCollider final : public Collider {
public:
    Mesh* SharedMesh() const { return _mesh; }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh, Reshape(); }
    bool Convex() const { return _convex; }
    void SetConvex(bool convex) { _convex = convex, Reshape(); }

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale, bool mustBeConvex) const override;
    void FillHit(RayHit& hit, int32_t part, int32_t triangle) const override;

private:
    struct Triangles;

    Ref<Mesh> _mesh;
    bool _convex = false;
    mutable std::shared_ptr<Triangles> _triangles;
};

}  // namespace qel
