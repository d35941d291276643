#pragma once

#include "engine/gfx/camera.h"

/// Pictures of what cameras see, saved below the data directory.
///
/// The cameras draw in order into one target of the screen's size, and render to the screen afterwards, even
/// those that had a texture. Empty slots are skipped. `rect` is in pixels from the bottom left, and what lies
/// outside the target is blank. The callback runs inside the call.
namespace qel::CaptureUtils {

using Cameras = std::vector<Ref<Camera>>;

/// The file's MD5 and bytes. A rectangle without area gives an empty text, no bytes and no file. A file that
/// cannot be written is logged, and the callback gets both all the same.
using Callback = Delegate<const std::string&, const std::optional<std::string>&>;

void CaptureJPG(Rect rect, const Cameras& cameras, int32_t depthBits, const std::string& name,
                Callback callback);
void CapturePNG(Rect rect, const Cameras& cameras, int32_t depthBits, const std::string& name,
                Callback callback);

}  // namespace qel::CaptureUtils
