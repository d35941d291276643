#pragma once

#include "engine/gfx/camera.h"

/// Scripts call these as methods of a camera. Points go in and come out as plain numbers.
namespace qel::CameraExt {

using Point = std::tuple<float, float, float>;

/// The origin, then the direction.
std::tuple<float, float, float, float, float, float> ScreenPointToRay(const Camera& camera, float x, float y,
                                                                      float z);
Point ScreenToWorldPoint(const Camera& camera, float x, float y, float z);
Point WorldToScreenPoint(const Camera& camera, float x, float y, float z);
Point WorldToViewportPoint(const Camera& camera, float x, float y, float z);

}  // namespace qel::CameraExt

/// These add the camera's pipeline data when it has none, and store the numbers as they come.
namespace qel::CameraExtensions {

void EnablePostProcessing(Camera& camera, bool enable);
void SetAntialiasing(Camera& camera, int mode, int quality);

}  // namespace qel::CameraExtensions

namespace qel::QelUtils {

SceneObject& CreateCamera(std::string name, std::string tag);

}
