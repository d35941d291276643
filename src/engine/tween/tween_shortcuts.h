#pragma once

#include "engine/tween/tweens.h"

namespace qel {

/// The ready-made tweens of transforms and cameras.
namespace TweenShortcuts {

std::shared_ptr<Tweener> Move(Transform& transform, Vector3 to, float duration);
std::shared_ptr<Tweener> LocalMove(Transform& transform, Vector3 to, float duration);
std::shared_ptr<Tweener> Rotate(Transform& transform, Vector3 degrees, float duration,
                                RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> LocalRotate(Transform& transform, Vector3 degrees, float duration,
                                     RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> Scale(Transform& transform, Vector3 to, float duration);
/// Arcs to `to` in `numJumps` hops of `jumpPower` height.
std::shared_ptr<Tweener> Jump(Transform& transform, Vector3 to, float jumpPower, int32_t numJumps,
                              float duration);
/// Shakes about the position it has and comes back to it.
std::shared_ptr<Tweener> ShakePosition(Transform& transform, float duration, Vector3 strength,
                                       int32_t vibrato = 10);
/// Through `waypoints`, from where it is, in the world or in its parent's space.
std::shared_ptr<Tweener> Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
                              TweenPathType type = TweenPathType::Linear, PathMode mode = PathMode::Ignore);
std::shared_ptr<Tweener> LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                                   TweenPathType type = TweenPathType::Linear,
                                   PathMode mode = PathMode::Ignore);
std::shared_ptr<Tweener> OrthoSize(Camera& camera, float to, float duration);
std::shared_ptr<Tweener> FieldOfView(Camera& camera, float to, float duration);

}  // namespace TweenShortcuts

}  // namespace qel
