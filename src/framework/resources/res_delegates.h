#pragma once

#include "framework/resources/download/download_calls.h"
#include "framework/resources/loaders/abstract_loader.h"

/// The loader that a callback gets is the one that holds the caller's reference. After a failure there is
/// none, and the caller holds nothing.
namespace qel::ResManager {

using LoadDelegate = Delegate<bool, Object*, AbstractLoader*>;
using LoadAllDelegate = Delegate<bool, const std::optional<std::vector<Object*>>&, AbstractLoader*>;
using LoadSceneDelegate = Delegate<bool, AbstractLoader*>;

/// The progress from 0 to 1, and the bytes received.
using DownloadGroupProgressDelegate = Delegate<float, float>;
using LowMemoryDelegate = Delegate<>;

}  // namespace qel::ResManager
