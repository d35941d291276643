/*
 * Gives loaded blend settings to a camera brain through a blocking attach call.
 */
#include "framework/resources/attach/camera_calls.h"

namespace qel::ResCache {

void LoadCameraBlend(Target<VirtualCameraBrain> brain, const std::string& path) {
    // Without this check Attach would run the whole load before Settle skipped the step.
    if (brain.IsGone()) return;
    Attach<CameraBlendSettings>(brain, path,
                                [](VirtualCameraBrain& target, CameraBlendSettings& settings, Binding&) {
                                    target.CustomBlends = &settings;
                                    return &settings;
                                });
}

}  // namespace qel::ResCache
