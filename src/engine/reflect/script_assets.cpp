/*
 * Remembers the assets that scripts make, without owning them, so that DestroyAll can end those
 * still alive.
 */
#include "engine/reflect/script_assets.h"

#include <utility>

namespace qel::ScriptAssets {
namespace {

std::vector<Ref<Object>> assets;

}  // namespace

void Add(Object& asset) {
    if (assets.size() == assets.capacity()) std::erase(assets, nullptr);
    assets.emplace_back(&asset);
}

void Remove(Object& asset) {
    std::erase(assets, &asset);
}

void DestroyAll() {
    // The list is emptied first, so that an OnEnd that calls Add or Remove cannot disturb this
    // loop.
    for (const Ref<Object>& asset : std::exchange(assets, {})) DestroyNow(asset);
}

}  // namespace qel::ScriptAssets
