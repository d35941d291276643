/*
 * Answers circle overlap queries for flat colliders with a Box2D world of static bodies that is
 * never stepped. Enabling or changing a collider just marks it in a set; the bodies are built in
 * Prepare, at the start of the next query. The world, the enabled set and the changed set are
 * shared by the whole file without a lock, so everything here must run on one thread. Close
 * empties all three.
 */
#include "engine/physics/collider_2d.h"

#include "engine/base/failure.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace qel {

/// A still body of the 2D world with the collider's one fixture.
struct Collider2D::Entry {
    b2Body* Body = nullptr;
    // The matrix the body was built from; Prepare compares it with the current one to notice a
    // moved transform.
    Matrix4x4 Placed{0};
};

namespace {

std::unique_ptr<b2World> world;
std::set<Collider2D*> enabled;
std::set<Collider2D*> changed;

b2World& World() {
    if (!world) world = std::make_unique<b2World>(b2Vec2(0, 0));
    return *world;
}

void Remove(Collider2D& collider) {
    // Without a world the body has already been freed with it, so just the entry is dropped. A
    // collider without an entry passes through unharmed.
    if (Collider2D::Entry* entry = collider.WorldEntry(); entry && world) world->DestroyBody(entry->Body);
    collider.OwnEntry().reset();
}

/// Makes the collider's body anew, at its transform's place and size.
void Build(Collider2D& collider) {
    Remove(collider);
    const Transform& transform = collider.GetTransform();
    const Vector3 at = transform.Position(), scale = glm::abs(transform.LossyScale());
    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position.Set(at.x, at.y);
    definition.angle = glm::radians(transform.EulerAngles().z);
    // The way back from a fixture to its collider in ReportFixture. It stays valid because
    // OnDisable destroys the body.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    b2Body* body = World().CreateBody(&definition);
    const Vector2 offset = collider.Offset() * Vector2(scale);
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        b2PolygonShape shape;
        // SetAsBox takes half sizes, and the floor keeps a scale of 0 from making a polygon
        // without area.
        const Vector2 half = glm::max(box->Size() * Vector2(scale) / 2.f, Vector2(0.0005f));
        shape.SetAsBox(half.x, half.y, b2Vec2(offset.x, offset.y), 0);
        body->CreateFixture(&shape, 0);
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        b2CircleShape shape;
        // A circle cannot stretch, so the larger scale counts: radius 0.5 at scale (2, 3) becomes
        // 1.5.
        shape.m_radius = std::max(circle->Radius() * std::max(scale.x, scale.y), 0.0005f);
        shape.m_p.Set(offset.x, offset.y);
        body->CreateFixture(&shape, 0);
    }
    auto entry = std::make_unique<Collider2D::Entry>();
    entry->Body = body;
    entry->Placed = transform.LocalToWorldMatrix();
    collider.OwnEntry() = std::move(entry);
}

/// Brings every body to its transform before a query.
void Prepare() {
    for (Collider2D* collider : enabled) {
        const Collider2D::Entry* entry = collider->WorldEntry();
        if (!entry || entry->Placed != collider->GetTransform().LocalToWorldMatrix())
            changed.insert(collider);
    }
    // The set is emptied before building, so the loop runs over its own copy.
    for (Collider2D* collider : std::exchange(changed, {})) {
        if (enabled.contains(collider)) Build(*collider);
    }
}

float CheckRadius(float radius) {
    // The negated comparison catches NaN; infinity would pass it and needs the second test.
    if (!(radius > 0) || !std::isfinite(radius))
        throw Failure("the radius must be more than 0, got {}", radius);
    return radius;
}

std::vector<Collider2D*> Overlapping(Vector2 point, float radius, int32_t layerMask, bool firstOnly) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) throw Failure("the point must be finite");
    CheckRadius(radius);
    Prepare();
    // There is no world until a first collider has been built, and then nothing can overlap.
    if (!world) return {};
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform at;
    at.Set(b2Vec2(point.x, point.y), 0);

    struct Query final : b2QueryCallback {
        const b2CircleShape* Probe;
        const b2Transform* At;
        int32_t Mask;
        bool FirstOnly;
        std::vector<Collider2D*> Found;
        bool ReportFixture(b2Fixture* fixture) override {
            auto* collider = reinterpret_cast<Collider2D*>(fixture->GetBody()->GetUserData().pointer);
            // Layer 3 gives the bit 8, which a mask of 9 contains. The & 31 keeps the shift within
            // 32 bits.
            const uint32_t layer = 1u << (collider->GetSceneObject().Layer() & 31);
            if (!(layer & static_cast<uint32_t>(Mask))) return true;
            // Box2D reports fixtures by their bounding boxes, so the exact shapes are tested here.
            // Returning true carries on the search.
            if (!b2TestOverlap(Probe, 0, fixture->GetShape(), 0, *At, fixture->GetBody()->GetTransform()))
                return true;
            if (std::find(Found.begin(), Found.end(), collider) == Found.end()) Found.push_back(collider);
            // Stopping at the first match yields whichever collider Box2D reports first, not the
            // nearest.
            return !FirstOnly;
        }
    } query;
    query.Probe = &probe;
    query.At = &at;
    query.Mask = layerMask;
    query.FirstOnly = firstOnly;
    b2AABB box;
    box.lowerBound.Set(point.x - radius, point.y - radius);
    box.upperBound.Set(point.x + radius, point.y + radius);
    world->QueryAABB(&query, box);
    return query.Found;
}

}  // namespace

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() = default;

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) throw Failure("the offset must be finite");
    _offset = offset;
    Reshape();
}

void Collider2D::Reshape() {
    // A disabled collider needs no mark, as OnEnable sets one.
    if (enabled.contains(this)) changed.insert(this);
}

void Collider2D::OnEnable() {
    enabled.insert(this);
    changed.insert(this);
}

void Collider2D::OnDisable() {
    // Both sets hold raw pointers, so the collider must leave them before it goes away.
    enabled.erase(this);
    changed.erase(this);
    Remove(*this);
}

void Collider2D::OnDestroy() {
    OnDisable();
}

void BoxCollider2D::SetSize(Vector2 size) {
    // The sum is finite only when both sides are, so one test covers the two.
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x + size.y))
        throw Failure("the size must be more than 0 each way, got ({}, {})", size.x, size.y);
    _size = size;
    Reshape();
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = CheckRadius(radius);
    Reshape();
}

namespace Physics2D {

Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
    const auto found = Overlapping(point, radius, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int32_t layerMask) {
    return Overlapping(point, radius, layerMask, false);
}

void Close() {
    // Entries are dropped without destroying their bodies one by one, because world.reset() frees
    // those together.
    for (Collider2D* collider : std::set(enabled)) collider->OwnEntry().reset();
    enabled.clear();
    changed.clear();
    world.reset();
}

}  // namespace Physics2D

}  // namespace qel
