/*
 * Decides which built entries can go by marking whole entries rather than single objects. An entry
 * is used when it has holders, when an object outside the built entries refers to one of its
 * parts, or when a used entry needs it or refers into it. What stays unmarked is returned, and
 * freeing it is left to the caller.
 */
#include "engine/assets/asset_sweep.h"

#include "engine/world/scene_object.h"

#include <algorithm>
#include <unordered_set>

namespace qel {
namespace {

/// The assets, and all that their hierarchies consist of.
std::vector<const Object*> PartsOf(const AssetEntry& entry) {
    std::vector<const Object*> parts;
    for (Object* asset : entry.Assets()) {
        if (auto* root = dynamic_cast<SceneObject*>(asset)) {
            for (const SceneObject* object : root->Relatives(SceneObject::Reach::Children, true)) {
                parts.push_back(object);
                parts.insert(parts.end(), object->Components().begin(), object->Components().end());
            }
        } else if (asset) {
            parts.push_back(asset);
        }
    }
    return parts;
}

}  // namespace

std::vector<AssetEntry::Pointer> FindUnused(std::vector<AssetEntry::Pointer> built) {
    if (std::ranges::all_of(built, [](const auto& entry) { return entry->Holders > 0; })) return {};

    // Children and components are keys as well, so a reference to one part of a hierarchy keeps
    // its whole entry.
    std::unordered_map<const Object*, const AssetEntry*> owners;
    for (const auto& entry : built) {
        for (const Object* part : PartsOf(*entry)) owners[part] = entry.get();
    }

    std::unordered_set<const AssetEntry*> used;
    std::vector<const AssetEntry*> toFollow;
    const auto use = [&](const AssetEntry* entry) {
        // An entry is queued only at its first marking, so entries that refer to each other cannot
        // keep the loop going.
        if (used.insert(entry).second) toFollow.push_back(entry);
    };
    const auto useWhatItHolds = [&](const Object* object) {
        for (const Object* held : StoredReferences(*object)) {
            if (const auto owner = owners.find(held); owner != owners.end()) use(owner->second);
        }
    };

    for (const auto& entry : built) {
        if (entry->Holders > 0) use(entry.get());
    }
    for (const Object* object : Objects::All()) {
        // The references of an asset count only once its own entry is used. Otherwise two unused
        // entries that refer to each other would both stay.
        if (!owners.contains(object)) useWhatItHolds(object);
    }
    while (!toFollow.empty()) {
        const AssetEntry& entry = *toFollow.back();
        toFollow.pop_back();
        for (const auto& need : entry.Needs()) use(need.get());
        std::ranges::for_each(PartsOf(entry), useWhatItHolds);
    }
    std::erase_if(built, [&](const auto& entry) { return used.contains(entry.get()); });
    return built;
}

}  // namespace qel
