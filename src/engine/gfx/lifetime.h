#pragma once

#include "engine/reflect/object.h"

/// Who ends the graphics assets that no bundle and no component owns.
namespace qel {

/// For the engine's own: hidden from searches, and kept until the process ends.
template <class T, class... Args>
T& CreatePermanent(Args&&... args) {
    T& object = Create<T>(std::forward<Args>(args)...);
    object.Flags = HideFlags::Hidden;
    object.Pin();
    return object;
}

/// What a script makes lasts until it destroys it, or until the scripts are started anew.
namespace ScriptAssets {

void Add(Object& asset);
void Remove(Object& asset);
void DestroyAll();

template <class T, class... Args>
T& Create(Args&&... args) {
    T& asset = qel::Create<T>(std::forward<Args>(args)...);
    Add(asset);
    return asset;
}

}  // namespace ScriptAssets
}  // namespace qel
