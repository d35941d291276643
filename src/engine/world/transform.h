#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"

namespace qel {

class Scene;

enum class Space { World, Self };

/// The children of a transform, or the roots of a scene. Adding and removing take constant time, and so does
/// going through by index. Do not walk it while callbacks can run.
class TransformList {
public:
    int32_t Count() const { return _count; }
    Transform* First() const { return _first; }

    /// Throws for an index outside the list.
    Transform& At(int32_t index) const;
    int32_t IndexOf(const Transform& member) const;

    /// Appends when `before` is null.
    void Insert(Transform& member, Transform* before);
    void Remove(Transform& member);

private:
    Transform* _first = nullptr;
    Transform* _last = nullptr;
    int32_t _count = 0;
    mutable Transform* _recent = nullptr;
    mutable int32_t _recentIndex = 0;
};

/// A scene object's place in space and in the hierarchy.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _position; }
    Quaternion LocalRotation() const { return _rotation; }
    Vector3 LocalScale() const { return _scale; }
    Vector3 LocalEulerAngles() const { return ToEulerAngles(_rotation); }
    void SetLocalPosition(Vector3 position) { _position = position, Invalidate(); }
    void SetLocalRotation(Quaternion rotation) { _rotation = rotation, Invalidate(); }
    void SetLocalScale(Vector3 scale) { _scale = scale, Invalidate(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(FromEulerAngles(degrees)); }

    Vector3 Position() const { return LocalToWorldMatrix()[3]; }
    /// Asks the memory for what Position reads, for a loop over many transforms that lie apart.
    void PrefetchPosition() const {
        __builtin_prefetch(&_stale);
        __builtin_prefetch(&_world[3]);
    }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return ToEulerAngles(Rotation()); }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(FromEulerAngles(degrees)); }

    /// The world scale, as near as a skewed hierarchy allows.
    Vector3 LossyScale() const;

    const Matrix4x4& LocalToWorldMatrix() const;

    /// An axis that is scaled to nothing maps to 0.
    Matrix4x4 WorldToLocalMatrix() const;

    Vector3 Right() const { return TransformDirection({1, 0, 0}); }
    Vector3 Up() const { return TransformDirection({0, 1, 0}); }
    Vector3 Forward() const { return TransformDirection({0, 0, 1}); }

    /// A direction is rotated, a vector also scaled, a point also moved.
    Vector3 TransformDirection(Vector3 direction) const { return glm::normalize(Rotation()) * direction; }
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix() * Vector4(vector, 0); }
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix() * Vector4(point, 1); }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return direction * glm::normalize(Rotation());
    }
    Vector3 InverseTransformVector(Vector3 vector) const { return WorldToLocalMatrix() * Vector4(vector, 0); }
    Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocalMatrix() * Vector4(point, 1); }

    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 point, Vector3 up = {0, 1, 0});

    /// Changes whenever the world placement may have. For caches; HasChanged is the same for one script.
    uint32_t WorldVersion() const;
    bool HasChanged() const { return WorldVersion() != _seenVersion; }
    void SetHasChanged(bool changed) { _seenVersion = WorldVersion() - changed; }

    Transform* Parent() const { return _parent; }
    Transform& Root();

    /// Throws for a cycle, a pinned object, and one that is being destroyed.
    void SetParent(Transform* parent, bool keepWorld = true);

    int32_t ChildCount() const { return _children.Count(); }
    Transform& GetChild(int32_t index) const { return _children.At(index); }
    Transform* FirstChild() const { return _children.First(); }
    Transform* NextSibling() const { return _next; }
    int32_t SiblingIndex() const;

    /// An index outside the list means its end.
    void SetSiblingIndex(int32_t index);

    /// Also true for itself and for deeper descendants.
    bool IsChildOf(const Transform& ancestor) const;

    /// A direct child by name, or a descendant by names joined with "/". The empty path is the transform
    /// itself.
    Transform* Find(std::string_view path);

    /// Visits the transform and its descendants, parents first. Returning false skips what lies below.
    /// `visit` must not change the hierarchy.
    template <class Visit>
    void Walk(Visit visit) {
        for (Transform* node = this; node;) {
            if (visit(*node) && node->FirstChild()) {
                node = node->FirstChild();
                continue;
            }
            while (node != this && !node->_next) node = node->_parent;
            node = node == this ? nullptr : node->_next;
        }
    }

private:
    friend class Scene;
    friend class SceneObject;
    friend class TransformList;
    Transform() = default;

    void Invalidate() {
        if (!_stale) InvalidateTree();
    }
    void InvalidateTree();
    void UpdateWorld() const;
    TransformList* Siblings() const;

    /// Moves it under `parent`, or else among the roots of `scene`, or else nowhere. Runs no callback.
    void Relink(Transform* parent, Scene* scene);

    Vector3 _position, _scale{1};
    Quaternion _rotation;
    mutable bool _stale = true;  ///< When set, it is set on all descendants too.
    mutable uint32_t _version = 0;
    uint32_t _seenVersion = 0;
    mutable Quaternion _worldRotation;
    mutable Matrix4x4 _world;

    Transform* _parent = nullptr;
    Transform* _previous = nullptr;
    Transform* _next = nullptr;
    Scene* _scene = nullptr;  ///< Of a root only.
    TransformList _children;
};

}  // namespace qel
