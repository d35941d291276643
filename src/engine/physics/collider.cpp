/*
 * Implements the 3D colliders and their side of the talk with PhysicsWorld. Setters store a value
 * and go through Reshape, which tells the world about the change while the collider is active and
 * enabled. The world's record of a collider is _entry, and MakeShape supplies a Bullet shape
 * already scaled by the transform. Queries that read _entry call PhysicsWorld::Prepare first and
 * cope with a null entry. Mesh colliders also keep the triangle arrays that their shape points
 * into, and FillHit reads them back to turn a triangle number into a texture coordinate.
 */
#include "engine/physics/collider.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <fmt/format.h>

namespace qel {
namespace {

/// Sizes are kept finite and above nothing, so that a shape never degenerates.
float Extent(float value) {
    return ClampOr(value, 0.0001f, 1e6f, 0.0001f);
}

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

// Setting the same value again returns early, so the world is not told of a change that did not
// happen.
void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    Reshape();
}

void Collider::SetMaterial(PhysicsMaterial* material) {
    _material = material;
    Reshape();
}

// A disabled collider just keeps its new values. Nothing is lost, because OnEnable announces it to
// the world later.
void Collider::Reshape() {
    if (IsActiveAndEnabled()) PhysicsWorld::ColliderChanged(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::ColliderChanged(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::ColliderLeft(*this);
}

// Leaving is repeated here, so ColliderLeft has to accept a collider that OnDisable has already
// taken out.
void Collider::OnDestroy() {
    PhysicsWorld::ColliderLeft(*this);
}

// The body recorded in the world entry wins. Without one, the search climbs from the collider's
// own object to the root and takes the nearest active and enabled body, passing over disabled
// ones.
RigidBody* Collider::AttachedRigidBody() const {
    if (_entry && _entry->Body) return _entry->Body;
    for (Transform* at = &GetTransform(); at; at = at->Parent()) {
        if (auto* body = at->GetSceneObject().GetComponent<RigidBody>(); body && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    // This comes before the test of _entry, so that the entry read is the one Prepare leaves
    // behind.
    PhysicsWorld::Prepare();
    if (!_entry) return {};
    btVector3 lowest, highest;
    _entry->Shape->getAabb(PhysicsWorld::ShapeTransform(*this), lowest, highest);
    const Vector3 low = FromBullet(lowest), high = FromBullet(highest);
    // Bounds takes a centre and half sizes: corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3)
    // and extents (1, 2, 3).
    return {(low + high) / 2.f, (high - low) / 2.f};
}

// Boxes, spheres and capsules are solved from the transform and their own sizes, without the world
// entry, so this also works while they are disabled. Other colliders fall back to WorldBounds.
Vector3 Collider::ClosestPoint(Vector3 position) const {
    const Transform& transform = GetTransform();
    const Vector3 scale = glm::abs(transform.LossyScale());
    const Quaternion rotation = transform.Rotation();
    const Vector3 center = transform.TransformPoint(ShapeCenter());
    // In the shape's own frame, at its real size.
    const Vector3 local = glm::inverse(rotation) * (position - center);
    Vector3 nearest = local;
    if (const auto* box = dynamic_cast<const BoxCollider*>(this)) {
        const Vector3 half = box->Size() * scale / 2.f;
        // With half sizes of 1, local (3, 0.5, -2) becomes (1, 0.5, -1); a point inside is left
        // unchanged.
        nearest = glm::clamp(local, -half, half);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(this)) {
        const float radius = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
        // The comparison also keeps a zero vector away from normalize, which would give NaN at the
        // sphere's centre.
        if (glm::length(local) > radius) nearest = glm::normalize(local) * radius;
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(this)) {
        const int axis = capsule->Direction();
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = capsule->Radius() * across;
        // Half the length of the straight middle: height 2 and radius 0.5 at scale 1 give 0.5. A
        // capsule shorter than its two ends gets 0 and acts as a sphere.
        const float half = std::max(capsule->Height() * scale[axis] / 2.f - radius, 0.f);
        Vector3 spine(0);
        // Finds the nearest point on the middle line, then steps outwards by the radius. With that
        // capsule along y, (2, 0.2, 0) has the spine point (0, 0.2, 0) and ends at (0.5, 0.2, 0).
        spine[axis] = std::clamp(local[axis], -half, half);
        if (glm::length(local - spine) > radius) nearest = spine + glm::normalize(local - spine) * radius;
    } else {
        const Bounds bounds = WorldBounds();
        return glm::clamp(position, bounds.center - bounds.extents, bounds.center + bounds.extents);
    }
    // The scale is already in the lengths, so just the rotation and the centre are put back.
    return center + rotation * nearest;
}

bool Collider::Raycast(Ray ray, float maxDistance, RayHit& hit) const {
    PhysicsWorld::Prepare();
    hit = {};
    // The negated comparison turns away NaN as well as 0 and below. A zero direction could not be
    // normalized. In both cases hit already holds its defaults.
    if (!_entry || glm::length(ray.direction) == 0 || !(maxDistance > 0)) return false;
    // Bullet needs a finite end point, so an infinite distance is cut to 1e6.
    const float reach = std::min(maxDistance, 1e6f);
    const Vector3 direction = glm::normalize(ray.direction);
    const btVector3 from = ToBullet(ray.origin), to = ToBullet(ray.origin + direction * reach);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    // A temporary object on the stack borrows the entry's shape, so the ray meets this collider
    // alone, whatever its layer.
    btCollisionObject alone;
    alone.setCollisionShape(_entry->Shape.get());
    const btTransform place = PhysicsWorld::ShapeTransform(*this);
    alone.setWorldTransform(place);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &alone, _entry->Shape.get(),
                                    place, result);
    if (!result.hasHit()) return false;
    hit.point = FromBullet(result.m_hitPointWorld);
    hit.normal = FromBullet(result.m_hitNormalWorld);
    // The fraction runs along the shortened ray: 0.25 of a reach of 40 is a distance of 10.
    hit.distance = result.m_closestHitFraction * reach;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void BoxCollider::SetSize(Vector3 size) {
    _size = {Extent(size.x), Extent(size.y), Extent(size.z)};
    Reshape();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale, bool) const {
    const Vector3 half = _size * scale / 2.f;
    // btBoxShape takes half sizes. They are clamped again after scaling, since a scale of 0 would
    // flatten a valid size.
    return std::make_unique<btBoxShape>(btVector3(Extent(half.x), Extent(half.y), Extent(half.z)));
}

void SphereCollider::SetRadius(float radius) {
    _radius = Extent(radius);
    Reshape();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale, bool) const {
    return std::make_unique<btSphereShape>(Extent(_radius * std::max({scale.x, scale.y, scale.z})));
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = Extent(radius);
    Reshape();
}

void CapsuleCollider::SetHeight(float height) {
    _height = Extent(height);
    Reshape();
}

void CapsuleCollider::SetDirection(int32_t axis) {
    // Checked before storing, because MakeShape and ClosestPoint index the scale vector with this
    // value.
    if (axis < 0 || axis > 2) throw Failure("the direction is an axis: 0, 1 or 2, got {}", axis);
    _direction = axis;
    Reshape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale, bool) const {
    const float across = std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
    const float radius = Extent(_radius * across);
    // Bullet wants the length between the centres of the round ends, while _height includes the
    // ends: 2 - 2 * 0.5 leaves 1.
    const float straight = std::max(_height * scale[_direction] - 2 * radius, 0.f);
    if (_direction == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
    if (_direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
    return std::make_unique<btCapsuleShape>(radius, straight);
}

/// The scaled copy of a mesh's triangles that a concave shape points into, with the arrays for hits.
struct MeshCollider::Triangles {
    std::vector<Vector3> Vertices;  // scaled
    // FillHit brings the hit point back into unscaled mesh space, so it needs the corners unscaled
    // too.
    std::vector<Vector3> Rest;      // as in the mesh
    std::vector<Vector2> Uv;
    std::vector<int32_t> Indices;
    // Holds raw pointers into Vertices and Indices, so those must not grow or be freed while a
    // shape uses it.
    btTriangleIndexVertexArray Array;
};

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale, bool mustBeConvex) const {
    const Mesh* mesh = _mesh;
    if (!mesh || mesh->Data().Vertices.empty()) return nullptr;
    const MeshData& data = mesh->Data();
    if (_convex || mustBeConvex) {
        if (!_convex)
            Log::Warning(
                fmt::format("The mesh collider '{}' moves with a body, so it collides as its hull", Name()));
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which recalcLocalAabb then does once for the
        // whole hull.
        for (const Vector3& vertex : data.Vertices) hull->addPoint(ToBullet(vertex * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto triangles = std::make_shared<Triangles>();
    triangles->Rest = data.Vertices;
    for (const Vector3& vertex : data.Vertices) triangles->Vertices.push_back(vertex * scale);
    if (data.Has(data.Uv)) triangles->Uv = data.Uv;
    for (const auto& indices : data.SubMeshes) {
        // Submeshes are joined into one list, so triangle numbers run on across them. One or two
        // leftover indices at the end are ignored: 7 indices make 2 triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (indices[i] >= data.Vertices.size() || indices[i + 1] >= data.Vertices.size() ||
                indices[i + 2] >= data.Vertices.size()) {
                continue;  // a mesh with bad indices keeps its good triangles
            }
            for (int k = 0; k < 3; ++k) triangles->Indices.push_back(static_cast<int32_t>(indices[i + k]));
        }
    }
    if (triangles->Indices.empty()) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles->Indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles->Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int32_t);
    part.m_numVertices = static_cast<int>(triangles->Vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(triangles->Vertices.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_vertexType = PHY_FLOAT;
    triangles->Array.addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(&triangles->Array, true);
    // The move hands over the pointer and leaves the struct where it is, so the address of Array
    // held by the shape stays valid.
    _triangles = std::move(triangles);
    return shape;
}

// The part number goes unused because MakeShape puts the submeshes into a single part.
void MeshCollider::FillHit(RayHit& hit, int32_t, int32_t triangle) const {
    const Triangles* triangles = _triangles.get();
    if (!triangles || triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= triangles->Indices.size())
        return;
    hit.triangleIndex = triangle;
    if (triangles->Uv.empty()) return;
    const int32_t* corner = &triangles->Indices[static_cast<size_t>(triangle) * 3];
    const Vector3 p = GetTransform().InverseTransformPoint(hit.point);
    const Vector3 a = triangles->Rest[corner[0]], b = triangles->Rest[corner[1]],
                  c = triangles->Rest[corner[2]];
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d00 = glm::dot(ab, ab), d01 = glm::dot(ab, ac), d11 = glm::dot(ac, ac);
    const float d20 = glm::dot(ap, ab), d21 = glm::dot(ap, ac);
    const float denominator = d00 * d11 - d01 * d01;
    // A triangle without area has no barycentric weights; the hit then keeps its triangle number
    // and its previous texture coordinate.
    if (denominator == 0) return;
    // Weights of corners b and c; a gets the rest. For corners (0, 0, 0), (1, 0, 0), (0, 1, 0) and
    // the point (0.25, 0.5, 0), v is 0.25, w is 0.5 and a weighs 0.25.
    const float v = (d11 * d20 - d01 * d21) / denominator, w = (d00 * d21 - d01 * d20) / denominator;
    hit.textureCoord =
        triangles->Uv[corner[0]] * (1 - v - w) + triangles->Uv[corner[1]] * v + triangles->Uv[corner[2]] * w;
}

}  // namespace qel
