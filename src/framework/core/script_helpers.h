#pragma once

#include "engine/world/scene_object.h"

#include <tuple>

/// Small services for scripts: objects, their paths, time, interpolation and translation.
namespace qel::QelUtils {

inline constexpr int32_t MaxInt = INT32_MAX;

/// Keeps the child's world placement, but gives it the local scale 1.
void SetTransformParent(Transform& child, Transform* parent);

/// A direct child by its exact name.
SceneObject* FindChild(SceneObject& object, std::string_view name);

/// Depth first; at every level the look-up of the name or path comes before any descent.
Transform* FindDeepChild(SceneObject& object, std::string_view name);

/// "button/panel/window": upward through at most ten ancestors, and short of a window layer.
std::string GetFullPath(SceneObject* object);

/// "window/panel/button": downward from at most ten ancestors up, and from below the named root.
std::string GetChildPath(SceneObject* object, std::string_view rootName);

/// The new value and the new velocity after this frame.
std::tuple<float, float> SmoothDamp1(float current, float target, float velocity, float smoothTime);
Vector3 SmoothDamp3(Vector3 current, Vector3 target, Vector3 velocity, float smoothTime);

/// Maps `d` from d1..d2 to a1..a2; with `limit`, never beyond.
float LinearInterpokation(float d1, float d2, float a1, float a2, float d, bool limit);

/// Where a line meets the ground, or zero when it runs level.
Vector3 Tracing(Vector3 direction, Vector3 point);

/// Unix time: in seconds, rounded, and in whole milliseconds.
int64_t TimeStamp();
std::string GetNowTicks();

/// Each character outside ASCII becomes "?".
std::string Str2Byte(std::string_view text);

/// Asks the scripts' global function "__".
std::string DoTranslate(const std::vector<std::string>& texts);

/// Gives the memory that is free back to the system.
void CollectGarbage();

void QuitGame();

}  // namespace qel::QelUtils
