/*
 * Builds ready-made tweeners for transforms and cameras by pairing a getter and a setter that
 * carry the value in a Vector4 and handing them to the tween runner with an end value and a
 * duration. The helpers for turning, paths, jumps and shakes then set further fields on the
 * tweener they get back. Nothing is read from the target at this point: the start value is taken
 * when the tween first moves, so a tween made now starts from wherever its target is by then.
 * Those extra fields must therefore be set before that first move, which works them into the end
 * value.
 */
#include "engine/tween/tween_shortcuts.h"

#include "engine/gfx/camera.h"
#include "engine/world/transform.h"

#include <cmath>

namespace qel::TweenShortcuts {
namespace {

// The cast checks nothing, so it relies on the tweener being made for a Transform and on
// Tweener::SetTarget refusing objects of another class.
Transform& AsTransform(Object& object) {
    return static_cast<Transform&>(object);
}
Camera& AsCamera(Object& object) {
    return static_cast<Camera&>(object);
}

// Three-part values leave w at 0 in both start and end, so it adds nothing to the distance that a
// speed-based tween measures.
Vector4 GetPosition(Object& o) {
    return Vector4(AsTransform(o).Position(), 0);
}
void SetPosition(Object& o, Vector4 v) {
    AsTransform(o).SetPosition(Vector3(v));
}
Vector4 GetLocalPosition(Object& o) {
    return Vector4(AsTransform(o).LocalPosition(), 0);
}
void SetLocalPosition(Object& o, Vector4 v) {
    AsTransform(o).SetLocalPosition(Vector3(v));
}

std::shared_ptr<Tweener> Turn(Transform& transform, Vector3 degrees, float duration, RotateMode mode,
                              bool local) {
    // The unary plus turns each lambda into a plain function pointer; without it the two arms
    // would have different types and the conditional would not compile.
    Tweener::Getter get = local ? +[](Object& o) { return Vector4(AsTransform(o).LocalEulerAngles(), 0); }
                                : +[](Object& o) { return Vector4(AsTransform(o).EulerAngles(), 0); };
    Tweener::Setter set = local
                              ? +[](Object& o, Vector4 v) { AsTransform(o).SetLocalEulerAngles(Vector3(v)); }
                              : +[](Object& o, Vector4 v) { AsTransform(o).SetEulerAngles(Vector3(v)); };
    auto tween = Tweens::NewTweener(transform, get, set, Vector4(degrees, 0), duration);
    // FastBeyond360 sets neither flag, so its angles are blended as given: 0 to 720 makes two full
    // turns, where Fast would make none.
    tween->shortestAngles = mode == RotateMode::Fast;
    tween->relative = mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd;
    return tween;
}

Quaternion Facing(Vector3 way, PathMode mode) {
    switch (mode) {
    case PathMode::Full3D: return LookRotation(way);
    // The up axis is at 90 degrees already, hence the swapped arguments: a way of (1, 0) gives
    // atan2(-1, 0), which is -90 degrees and tips up over to the right.
    case PathMode::TopDown2D: return FromEulerAngles({0, 0, glm::degrees(std::atan2(-way.x, way.y))});
    case PathMode::Sidescroller2D: return FromEulerAngles({0, 0, glm::degrees(std::atan2(way.y, way.x))});
    case PathMode::Ignore: break;
    }
    return Quaternion(1, 0, 0, 0);
}

std::shared_ptr<Tweener> FollowPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                    TweenPathType type, PathMode mode, bool local) {
    // Must come before the tweener is made, as back() on an empty vector is undefined.
    if (waypoints.empty()) throw std::invalid_argument("A path needs at least one waypoint");
    // The last waypoint is a provisional end value; Tweener::Begin replaces it with the last point
    // of the laid-out path, which also accounts for a relative path.
    auto tween =
        Tweens::NewTweener(transform, local ? GetLocalPosition : GetPosition,
                           local ? SetLocalPosition : SetPosition, Vector4(waypoints.back(), 0), duration);
    tween->Form = Tweener::Shape::Path;
    // A recycled tweener still has its emptied path, whose buffers serve again.
    if (!tween->path) tween->path = std::make_unique<TweenPath>();
    TweenPath& path = *tween->path;
    path.Waypoints = std::move(waypoints);
    path.Type = type;
    path.Mode = mode;
    path.Turn =
        local ? +[](Object& o, Vector3 way, PathMode m) { AsTransform(o).SetLocalRotation(Facing(way, m)); }
              : +[](Object& o, Vector3 way, PathMode m) { AsTransform(o).SetRotation(Facing(way, m)); };
    return tween;
}

}  // namespace

std::shared_ptr<Tweener> Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
                              TweenPathType type, PathMode mode) {
    return FollowPath(transform, std::move(waypoints), duration, type, mode, false);
}

std::shared_ptr<Tweener> LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                   TweenPathType type, PathMode mode) {
    return FollowPath(transform, std::move(waypoints), duration, type, mode, true);
}

std::shared_ptr<Tweener> Move(Transform& transform, Vector3 to, float duration) {
    return Tweens::NewTweener(transform, GetPosition, SetPosition, Vector4(to, 0), duration);
}

std::shared_ptr<Tweener> LocalMove(Transform& transform, Vector3 to, float duration) {
    return Tweens::NewTweener(transform, GetLocalPosition, SetLocalPosition, Vector4(to, 0), duration);
}

std::shared_ptr<Tweener> Rotate(Transform& transform, Vector3 degrees, float duration, RotateMode mode) {
    return Turn(transform, degrees, duration, mode, false);
}

std::shared_ptr<Tweener> LocalRotate(Transform& transform, Vector3 degrees, float duration, RotateMode mode) {
    return Turn(transform, degrees, duration, mode, true);
}

std::shared_ptr<Tweener> Scale(Transform& transform, Vector3 to, float duration) {
    return Tweens::NewTweener(
        transform, [](Object& o) { return Vector4(AsTransform(o).LocalScale(), 0); },
        [](Object& o, Vector4 v) { AsTransform(o).SetLocalScale(Vector3(v)); }, Vector4(to, 0), duration);
}

std::shared_ptr<Tweener> Jump(Transform& transform, Vector3 to, float jumpPower, int32_t numJumps,
                              float duration) {
    auto tween = Move(transform, to, duration);
    tween->Form = Tweener::Shape::Jump;
    tween->jumpPower = jumpPower;
    tween->numJumps = numJumps;
    return tween;
}

std::shared_ptr<Tweener> ShakePosition(Transform& transform, float duration, Vector3 strength,
                                       int32_t vibrato) {
    // The zero target is a filler: for a shake, Tweener::Begin sets the end value to the start
    // value.
    auto tween = Move(transform, Vector3(0), duration);
    tween->Form = Tweener::Shape::Shake;
    tween->shakeStrength = strength;
    tween->vibrato = vibrato;
    return tween;
}

std::shared_ptr<Tweener> OrthoSize(Camera& camera, float to, float duration) {
    return Tweens::NewTweener(
        camera, [](Object& o) { return Vector4(AsCamera(o).OrthographicSize, 0, 0, 0); },
        [](Object& o, Vector4 v) { AsCamera(o).OrthographicSize = v.x; }, Vector4(to, 0, 0, 0), duration);
}

std::shared_ptr<Tweener> FieldOfView(Camera& camera, float to, float duration) {
    return Tweens::NewTweener(
        camera, [](Object& o) { return Vector4(AsCamera(o).FieldOfView, 0, 0, 0); },
        [](Object& o, Vector4 v) { AsCamera(o).FieldOfView = v.x; }, Vector4(to, 0, 0, 0), duration);
}

}  // namespace qel::TweenShortcuts
