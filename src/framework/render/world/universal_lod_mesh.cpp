/*
 * Switches renderers between meshes of different detail by camera distance and a triangle budget,
 * and loads those meshes on demand. An item joins the manager registered under its key; the
 * manager's RefreshLod then places each item, counts the visible lists, applies the budget and
 * lets changed lists show their level. A level without a mesh is loaded at once or, with
 * asyncLoad, queued for RefreshLoadMesh. The flags changed, on a list, and refreshLod, on the
 * manager, carry the need for work from one stage to the next.
 */
#include "framework/render/world/universal_lod_mesh.h"

#include "engine/gfx/geometry.h"
#include "framework/render/world/lod_mesh_manager.h"
#include "framework/resources/attach/graphics_calls.h"

namespace qel {

using LodList = UniversalLodMeshItem::LodList;

// Null means either a level out of range or a hole in the list, so callers must test it.
UniversalLodMeshItem::LodMeshInfo* LodList::Level(int level) const {
    return level >= 0 && level < LevelCount() ? lodMeshInfos[size_t(level)].get() : nullptr;
}

// A stored count goes first; otherwise it is taken from the mesh and remembered. A level not yet
// loaded gives 0, which is not stored, so it is counted once its mesh arrives.
int LodList::TriangleCount(int level) {
    LodMeshInfo* info = Level(level);
    if (!info) return 0;
    if (info->triangleNum > 0) return info->triangleNum;
    if (!info->lodMesh) return 0;
    return info->triangleNum = IndexCount(*info->lodMesh);
}

void LodList::RequestRefresh() {
    if (manager) manager->refreshLod = true;
}

bool LodList::HasMesh() const {
    if (targetMeshFilter && targetMeshFilter->SharedMesh) return true;
    return targetSkinnedMeshRenderer && targetSkinnedMeshRenderer->SharedMesh;
}

void LodList::Show(const LodMeshInfo& level) {
    if (targetSkinnedMeshRenderer) {
        targetSkinnedMeshRenderer->SharedMesh = level.lodMesh;
        Reactivate(targetSkinnedMeshRenderer->GetSceneObject());
        // A level without bones of its own leaves the renderer's present ones in place.
        if (!level.lodBones.empty()) targetSkinnedMeshRenderer->Bones = level.lodBones;
    } else if (targetMeshFilter && targetRenderer) {
        targetMeshFilter->SharedMesh = level.lodMesh;
        Reactivate(targetMeshFilter->GetSceneObject());
    }
}

// Returns whether the list was marked as changed, not whether a mesh was shown: a queued or failed
// load gives true as well.
bool LodList::RefreshMeshRenderer() {
    if (!changed) return false;
    changed = false;
    const int last = LevelCount() - 1;
    if (last < 0) return true;
    const bool queued = manager && manager->asyncLoad;
    const bool empty = targetSkinnedMeshRenderer ? !targetSkinnedMeshRenderer->SharedMesh
                                                 : targetMeshFilter && !targetMeshFilter->SharedMesh;
    // A missing level is one whose load failed: only the coarsest level's mesh is fetched for it, and only the
    // first time that it is applied.
    const int level = std::clamp(currLevel, 0, last);
    LodMeshInfo* current = Level(level);
    if (!current) {
        if (appliedHole != level && queued && empty) LoadMesh(last);
        appliedHole = level;
        return true;
    }
    appliedHole = -1;
    LodMeshInfo& info = *current;
    if (info.lodMesh) {
        Show(info);
        return true;
    }
    // The level was requested before; this keeps it from being queued twice.
    if (info.isLoading) return true;
    info.isLoading = true;
    if (queued && empty) LoadMesh(last);
    // The queue shares ownership of the list, which must therefore already be held by a shared
    // pointer.
    const auto self = std::static_pointer_cast<LodList>(shared_from_this());
    // The coarsest level is queued too when the placeholder did not bring it.
    if (currLevel == last && queued) {
        if (!info.lodMesh) manager->AddLoadInfo(self);
    } else if (queued) {
        manager->AddLoadInfo(self);
    } else {
        LoadMesh(currLevel);
    }
    return true;
}

// True only when a mesh was shown. One loaded earlier is shown whatever the current level is; a
// fresh one only if its level is still current, and otherwise it is kept for later.
bool LodList::LoadMesh(int level) {
    LodMeshInfo* found = Level(level);
    if (!found) return false;
    LodMeshInfo& info = *found;
    if (info.lodMesh) {
        Show(info);
        return true;
    }
    if (info.lodMeshPath.empty() || info.lodMeshName.empty() || !manager) return false;
    Mesh* mesh = manager->LoadMesh(info.lodMeshPath, info.lodMeshName);
    if (!mesh) return false;
    info.lodMesh = mesh;
    if (level != currLevel) return false;
    Show(info);
    return true;
}

void UniversalLodMeshItem::RefreshLodMeshRenderers() {
    // A copy, so that changes to lodLists during the refresh cannot break the loop.
    const auto lists = lodLists;
    for (const auto& list : lists) {
        if (list) list->RefreshMeshRenderer();
    }
}

// The manager must have registered in its Wake by now, or the item does not join here.
void UniversalLodMeshItem::Start() {
    if (UniversalLodMeshManager* manager = UniversalLodMeshManager::GetManager(key)) manager->AddItem(*this);
}

void UniversalLodMeshItem::OnDestroy() {
    // It leaves the manager that it joined, whichever now holds its key.
    if (_joined) _joined->RemoveItem(*this);
    isDisposed = true;
    // Loads still queued for these lists are skipped by this mark.
    for (const auto& list : lodLists) {
        if (list) list->isDisposed = true;
    }
}

std::map<std::string, Ref<UniversalLodMeshManager>>& UniversalLodMeshManager::key2Managers() {
    static std::map<std::string, Ref<UniversalLodMeshManager>> registry;
    return registry;
}

UniversalLodMeshManager* UniversalLodMeshManager::GetManager(const std::string& key) {
    const auto found = key2Managers().find(key);
    return found == key2Managers().end() ? nullptr : found->second.Get();
}

void UniversalLodMeshManager::Wake() {
    if (key.empty()) return;
    Ref<UniversalLodMeshManager>& registered = key2Managers()[key];
    // The first manager keeps the key while it is enabled; a later one takes over only from one
    // that is gone or disabled.
    if (!registered || !registered->IsEnabled()) registered = this;
}

void UniversalLodMeshManager::OnDestroy() {
    const auto found = key2Managers().find(key);
    // An entry that another live manager has taken over must stay.
    if (found != key2Managers().end() && (found->second.Get() == this || !found->second))
        key2Managers().erase(found);
}

void UniversalLodMeshManager::AddItem(UniversalLodMeshItem& item) {
    for (const auto& joined : itemList) {
        if (joined.Get() == &item) return;
    }
    itemList.push_back(&item);
    if (useItemLod) item.useItemLod = true;
    item._joined = this;
    for (const auto& list : item.lodLists) {
        if (!list) continue;
        list->manager = this;
        list->parent = &item;
    }
}

void UniversalLodMeshManager::RemoveItem(UniversalLodMeshItem& item) {
    std::erase_if(itemList, [&](const Ref<UniversalLodMeshItem>& joined) { return joined.Get() == &item; });
    if (item._joined.Get() == this) item._joined = nullptr;
}

void UniversalLodMeshManager::OnEnable() {
    RefreshLod();
    RefreshLoadMesh();
}

void UniversalLodMeshManager::Start() {
    // Set first, because RefreshLod places nothing before it; an earlier OnEnable therefore has no
    // effect on the levels.
    isStart = true;
    RefreshLod();
    RefreshLoadMesh();
}

void UniversalLodMeshManager::Step() {
    if (updateRefresh) {
        RefreshLod();
    } else if (refreshDelaySign) {
        refreshDelaySign = false;
        RefreshLod();
    }
    RefreshLoadMesh();
}

void UniversalLodMeshManager::Refresh() {
    RefreshLod();
    RefreshLoadMesh();
}

void UniversalLodMeshManager::RefreshLod() {
    std::erase_if(itemList, [](const Ref<UniversalLodMeshItem>& item) { return !item; });
    if (!isStart || itemList.empty()) return;
    _placement.Begin();
    for (const auto& item : itemList) Place(*item);
    // The budget needs the counts of all items, so it follows the whole placing loop.
    if (_placement.Budget(maxTriangles)) refreshLod = true;
    if (!refreshLod) return;
    const auto items = itemList;
    for (const auto& item : items) {
        if (item) item->RefreshLodMeshRenderers();
    }
}

// Chooses a level for each visible list; hidden ones keep theirs and are not counted. With
// useItemLod, the first level found by distance is passed on to the item's later lists: if it is
// 2, a list with levels 0 to 3 takes 2 as well.
void UniversalLodMeshManager::Place(UniversalLodMeshItem& item) {
    std::optional<Frustum> frustum;
    int itemLevel = -1;
    for (const auto& shared : item.lodLists) {
        if (!shared || !shared->targetRenderer) continue;
        LodList& list = *shared;
        qel::Renderer& renderer = *list.targetRenderer;
        bool visible;
        if (useActive) {
            visible = renderer.GetSceneObject().IsActiveInHierarchy();
        } else if (list.HasMesh()) {
            visible = renderer.IsVisible();
        } else {
            // A list with no mesh yet is tested by its bounds, so that it can be loaded before
            // there is anything to draw. The frustum is built at most once per item.
            if (camera && !frustum)
                frustum.emplace(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
            visible = frustum && frustum->Intersects(renderer.WorldBounds());
        }
        if (!visible) continue;
        const int last = list.LevelCount() - 1;
        if (last < 0) continue;
        list.currLevel = std::clamp(list.currLevel, 0, last);
        if (itemLevel >= 0 && item.useItemLod) {
            // A level that this list lacks is bad content; the list keeps its own.
            if (itemLevel <= last) list.SetMinLevel(itemLevel);
        } else if (camera) {
            const Transform* root =
                list.targetSkinnedMeshRenderer ? list.targetSkinnedMeshRenderer->RootBone.Get() : nullptr;
            const Vector3 point = root ? root->Position() : renderer.WorldBounds().center;
            const int level =
                LodPlacement::DistanceLevel(last, list.currLevel, LodDistance(*camera, point), dfxRanges);
            if (level >= 0) {
                list.SetMinLevel(level);
                itemLevel = level;
            }
        }
        if (const auto* current = list.Level(list.currLevel); !current || !current->lodMesh) {
            list.changed = true;
            refreshLod = true;
        }
        _placement.Count(list);
    }
}

void UniversalLodMeshManager::AddLoadInfo(const std::shared_ptr<LodList>& list) {
    if (list) _loads.push_back({list, list->currLevel});
}

// One load stores each mesh found at the path under "path|name", so other levels from the same
// path need no second load. An entry whose mesh is gone is loaded again; an unknown name gives
// null.
Mesh* UniversalLodMeshManager::LoadMesh(const std::string& path, const std::string& name) {
    const std::string key = path + "|" + name;
    auto found = _loadedMeshMap.find(key);
    if (found == _loadedMeshMap.end() || !found->second) {
        if (const auto meshes = ResCache::LoadMeshes(&GetSceneObject(), path)) {
            for (Object* object : *meshes) {
                if (auto* mesh = dynamic_cast<Mesh*>(object))
                    _loadedMeshMap[path + "|" + mesh->Name()] = mesh;
            }
        }
        found = _loadedMeshMap.find(key);
    }
    return found == _loadedMeshMap.end() ? nullptr : found->second.Get();
}

// Shows at most one queued mesh per call. Failed loads and meshes whose level is no longer current
// do not count, so the loop goes on to the next. After a loading round loadCount is back at 1, and
// the next call loads again.
void UniversalLodMeshManager::RefreshLoadMesh() {
    if (_loads.empty()) return;
    if (loadCount == 1) {
        while (!_loads.empty()) {
            const LoadInfo load = std::move(_loads.front());
            _loads.pop_front();
            if (!load.lodList || load.lodList->isDisposed) continue;
            if (load.lodList->LoadMesh(load.level)) break;
        }
        loadCount = 0;
    }
    ++loadCount;
}

}  // namespace qel
