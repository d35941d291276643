#pragma once

#include "engine/reflect/script_assets.h"

/// Who ends the graphics assets that no bundle and no component owns: ScriptAssets, or the process.
namespace qel {

/// For the engine's own: hidden from searches, and kept until the process ends.
template <class T, class... Args>
T& CreatePermanent(Args&&... args) {
    T& object = Create<T>(std::forward<Args>(args)...);
    object.Flags = HideFlags::Hidden;
    object.Pin();
    return object;
}

}  // namespace qel
