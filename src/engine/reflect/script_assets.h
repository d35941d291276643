#pragma once

#include "engine/reflect/object.h"

/// An asset that a script makes lasts until it destroys it, or until the scripts are started anew.
namespace qel::ScriptAssets {

void Add(Object& asset);
void Remove(Object& asset);
void DestroyAll();

template <class T, class... Args>
T& Create(Args&&... args) {
    T& asset = qel::Create<T>(std::forward<Args>(args)...);
    Add(asset);
    return asset;
}

}  // namespace qel::ScriptAssets
