#pragma once

#include "engine/cameras/camera_brain.h"
#include "framework/resources/attach/attach.h"

/// The attach call of the virtual-camera brain.
namespace qel::ResCache {

/// The blend settings at `path` become the brain's custom blends; the brain holds the reference. A brain that
/// is nil or destroyed loads nothing.
void LoadCameraBlend(Target<VirtualCameraBrain> brain, const std::string& path);

}  // namespace qel::ResCache
