#include "engine/world/transform.h"

#include "engine/base/failure.h"
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"

#include <ranges>

namespace qel {
namespace {

Vector3 Reciprocal(Vector3 v) {
    return {v.x == 0 ? 0 : 1 / v.x, v.y == 0 ? 0 : 1 / v.y, v.z == 0 ? 0 : 1 / v.z};
}

Quaternion Opposite(Quaternion rotation) {
    return glm::conjugate(glm::normalize(rotation));
}

/// The stretch of `axes` along the directions of `rotation`.
Vector3 ScaleOf(const glm::mat3& axes, Quaternion rotation) {
    const glm::mat3 stretch = glm::mat3_cast(Opposite(rotation)) * axes;
    return {stretch[0].x, stretch[1].y, stretch[2].z};
}

}  // namespace

Transform& TransformList::At(int32_t index) const {
    if (index < 0 || index >= _count) throw Failure("there is no child {} among {}", index, _count);
    if (!_recent || index < std::abs(index - _recentIndex)) _recent = _first, _recentIndex = 0;
    if (_count - 1 - index < std::abs(index - _recentIndex)) _recent = _last, _recentIndex = _count - 1;
    for (; _recentIndex < index; ++_recentIndex) _recent = _recent->_next;
    for (; _recentIndex > index; --_recentIndex) _recent = _recent->_previous;
    return *_recent;
}

int32_t TransformList::IndexOf(const Transform& member) const {
    int32_t index = 0;
    const Transform* node = &member;
    for (; node != _recent && node != _first; node = node->_previous) ++index;
    _recentIndex = index + (node == _recent ? _recentIndex : 0);
    _recent = const_cast<Transform*>(&member);
    return _recentIndex;
}

void TransformList::Insert(Transform& member, Transform* before) {
    member._next = before;
    member._previous = std::exchange(before ? before->_previous : _last, &member);
    (member._previous ? member._previous->_next : _first) = &member;
    ++_count;
    if (before) _recent = nullptr;
}

void TransformList::Remove(Transform& member) {
    (member._previous ? member._previous->_next : _first) = member._next;
    (member._next ? member._next->_previous : _last) = member._previous;
    _recent = _recent == &member ? member._next : nullptr;
    member._previous = member._next = nullptr;
    --_count;
}

Quaternion Transform::Rotation() const {
    if (_stale) UpdateWorld();
    return _worldRotation;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent ? Opposite(_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    return _parent ? ScaleOf(LocalToWorldMatrix(), Rotation()) : _scale;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_stale) UpdateWorld();
    return _world;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    Matrix4x4 inverse;
    for (const Transform* node = this; node; node = node->_parent) {
        const Vector3 shrink = Reciprocal(node->_scale);
        glm::mat3 axes = glm::mat3_cast(Opposite(node->_rotation));
        for (int i = 0; i < 3; ++i) axes[i] *= shrink;
        Matrix4x4 step(axes);
        step[3] = Vector4(axes * -node->_position, 1);
        inverse *= step;
    }
    return inverse;
}

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 degrees, Space space) {
    const Quaternion turn = FromEulerAngles(degrees);
    if (space == Space::Self) return SetLocalRotation(glm::normalize(_rotation * turn));
    SetRotation(glm::normalize(turn * Rotation()));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = AngleAxis(degrees, axis);
    SetPosition(point + turn * (Position() - point));
    SetRotation(glm::normalize(turn * Rotation()));
}

void Transform::LookAt(Vector3 point, Vector3 up) {
    if (point != Position()) SetRotation(LookRotation(point - Position(), up));
}

uint32_t Transform::WorldVersion() const {
    if (_stale) UpdateWorld();
    return _version;
}

Transform& Transform::Root() {
    Transform* root = this;
    while (root->_parent) root = root->_parent;
    return *root;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    GetSceneObject().RequireMovable();
    if (parent && parent->IsEnding()) throw Failure("'{}' is being destroyed", parent->Name());
    if (parent == this || (parent && FirstChild() && parent->IsChildOf(*this))) {
        throw Failure("'{}' cannot be put under itself", Name());
    }
    if (keepWorld) {
        const Matrix4x4 local =
            parent ? parent->WorldToLocalMatrix() * LocalToWorldMatrix() : LocalToWorldMatrix();
        _rotation = parent ? Opposite(parent->Rotation()) * Rotation() : Rotation();
        _position = local[3];
        _scale = ScaleOf(local, _rotation);
    }
    Relink(parent, parent ? nullptr : Root()._scene);
    SceneObject::RefreshActivity({&GetSceneObject()});
}

int32_t Transform::SiblingIndex() const {
    return Siblings() ? Siblings()->IndexOf(*this) : 0;
}

void Transform::SetSiblingIndex(int32_t index) {
    TransformList* siblings = Siblings();
    if (!siblings) return;
    siblings->Remove(*this);
    siblings->Insert(*this, index >= 0 && index < siblings->Count() ? &siblings->At(index) : nullptr);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    const Transform* node = this;
    while (node && node != &ancestor) node = node->_parent;
    return node != nullptr;
}

Transform* Transform::Find(std::string_view path) {
    if (path.empty()) return this;
    const std::string_view name = path.substr(0, path.find('/'));
    path.remove_prefix(std::min(name.size() + 1, path.size()));
    for (Transform* child = FirstChild(); child; child = child->_next) {
        if (child->Name() != name) continue;
        if (Transform* found = child->Find(path)) return found;
    }
    return nullptr;
}

void Transform::InvalidateTree() {
    Walk([](Transform& node) { return !std::exchange(node._stale, true); });
}

void Transform::UpdateWorld() const {
    // A loop, not recursion: scripts decide how deep a hierarchy is.
    static std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* node = this; node && node->_stale; node = node->_parent) chain.push_back(node);
    for (const Transform* node : chain | std::views::reverse) {
        const Matrix4x4 local = ComposeMatrix(node->_position, glm::normalize(node->_rotation), node->_scale);
        node->_world = node->_parent ? node->_parent->_world * local : local;
        node->_worldRotation =
            node->_parent ? node->_parent->_worldRotation * node->_rotation : node->_rotation;
        node->_stale = false;
        ++node->_version;
    }
}

TransformList* Transform::Siblings() const {
    return _parent ? &_parent->_children : _scene ? &_scene->_roots : nullptr;
}

void Transform::Relink(Transform* parent, Scene* scene) {
    if (TransformList* siblings = Siblings()) siblings->Remove(*this);
    _parent = parent;
    _scene = scene;
    if (TransformList* siblings = Siblings()) siblings->Insert(*this, nullptr);
    Invalidate();
}

}  // namespace qel
