#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"

#include <memory>
#include <vector>

namespace qel {

/// A flat shape in the plane z = 0, on its scene object's place and its turn about z, for the 2D overlap
/// queries. Disabling it takes it out of them.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    /// For the 2D world: its standing in it.
    struct Entry;
    Entry* WorldEntry() const { return _entry.get(); }
    std::unique_ptr<Entry>& OwnEntry() { return _entry; }

protected:
    Collider2D();
    void Reshape();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Vector2 _offset{0};
    std::unique_ptr<Entry> _entry;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);

private:
    Vector2 _size{1};
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

/// The queries of the flat colliders. Main thread only.
namespace Physics2D {

/// The first collider that the circle overlaps, in the layers of the mask; null when none.
Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask = -1);
std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int32_t layerMask = -1);

void Close();

}  // namespace Physics2D

}  // namespace qel
