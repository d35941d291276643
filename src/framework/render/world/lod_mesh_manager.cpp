/*
 * Picks a detail level for each list and swaps that level's mesh into the list's target. A pass
 * places the lists one by one from camera distance or a pin, lets the shared placement move the
 * candidates against the triangle budget, then applies the lists marked as changed. Applying shows
 * a mesh that is already loaded, or has its template loaded, either at once or through a queue
 * that the frame step drains. The raised refreshLod flag is what carries a pass from placing into
 * applying, and placing does nothing before Start has run.
 */
#include "framework/render/world/lod_mesh_manager.h"

#include "engine/base/log.h"
#include "framework/resources/attach/object_calls.h"

namespace qel {

// Each part is removed wherever it occurs, and searched for again until none is left:
// "Assets/HotRes/npc/a.fbx" becomes "npc/a". The result is both the path to load and the key of
// the loaded instances, so paths that differ only in these parts share one instance.
std::string StripLodPath(std::string path) {
    for (const std::string_view part : {"Assets/HotRes/", ".fbx", ".FBX", ".object"}) {
        for (size_t at; (at = path.find(part)) != std::string::npos;) path.erase(at, part.size());
    }
    return path;
}

// Scaling by the field of view makes a zoomed camera choose finer levels: a point 10 units away
// gives 600 at a field of view of 60, but 300 at 30.
float LodDistance(const qel::Camera& camera, Vector3 point) {
    return glm::distance(point, camera.GetTransform().Position()) * camera.FieldOfView;
}

void Reactivate(SceneObject& object) {
    object.SetActive(false);
    object.SetActive(true);
}

int IndexCount(const Mesh& mesh) {
    size_t count = 0;
    for (const auto& indices : mesh.Data().SubMeshes) count += indices.size();
    return static_cast<int>(count);
}

LodMeshManager::lodMeshInfo* LodMeshManager::LodList::Level(int level) const {
    return level >= 0 && level < LevelCount() ? lodMeshInfos[size_t(level)].get() : nullptr;
}

// An authored count wins over the loaded mesh. Only lodMeshRenderer is consulted after that, so a
// level that has just a mesh filter counts by its authored number alone. A result of 0 keeps the
// list out of the budget's total and candidates.
int LodMeshManager::LodList::TriangleCount(int level) {
    const lodMeshInfo* info = Level(level);
    if (!info) return 0;
    if (info->trangleNum >= 1) return info->trangleNum;
    if (info->lodMeshRenderer && info->lodMeshRenderer->SharedMesh)
        return IndexCount(*info->lodMeshRenderer->SharedMesh);
    return 0;
}

std::shared_ptr<LodMeshManager::LodList> LodMeshManager::getLodList(const std::string& name) const {
    for (const auto& list : LodLists) {
        if (list && list->name == name) return list;
    }
    return nullptr;
}

// Until Start has set isStart, RefreshLod returns at once, so an enabling before then only
// advances the load queue.
void LodMeshManager::OnEnable() {
    RefreshLod();
    RefreshLoadMesh();
}

void LodMeshManager::Start() {
    isStart = true;
    RefreshLod();
    RefreshLoadMesh();
}

void LodMeshManager::Step() {
    // Placement runs here only on request, and several requests before one step give a single
    // pass. The flag is cleared first, so a request made during the pass is kept for the next
    // step.
    if (refreshDelaySign) {
        refreshDelaySign = false;
        RefreshLod();
    }
    RefreshLoadMesh();
}

void LodMeshManager::Refresh() {
    RefreshLod();
    RefreshLoadMesh();
}

void LodMeshManager::RefreshLod() {
    // Showing a mesh turns the target's object off and on; when that object holds the manager too, its enabling
    // would start a pass inside this one, and a static list, which is applied on every pass, would do so forever.
    if (!isStart || _placing) return;
    _placing = true;
    _placement.Begin();
    for (const auto& list : LodLists) {
        if (list) Place(*list);
    }
    // Budget reports that it had candidates, not that a level moved. That costs little, because
    // Apply returns at once for a list that is not marked as changed.
    if (_placement.Budget(maxTriangles)) refreshLod = true;
    if (refreshLod) {
        // Lists may be dropped by a script while they are applied.
        const auto lists = LodLists;
        for (const auto& list : lists) {
            if (list) Log::Guard([&] { Apply(*list); });
        }
        refreshLod = false;
    }
    _placing = false;
}

// A list that returns early, for want of a renderer, visibility or a valid level, keeps its level
// and takes no share of the budget.
bool LodMeshManager::Place(LodList& list) {
    qel::Renderer* renderer = list.targetRenderer ? list.targetRenderer.Get() : list.targetMeshRenderer.Get();
    if (!renderer && list.targetMeshFilter)
        renderer = list.targetMeshFilter->GetSceneObject().GetComponent<qel::Renderer>();
    if (!renderer) return false;
    // Without useActive, a list with a target mesh filter passes whether or not its renderer is
    // visible; the others must be visible.
    const bool visible = useActive ? renderer->GetSceneObject().IsActiveInHierarchy()
                                   : list.targetMeshFilter || renderer->IsVisible();
    if (!visible) return false;

    const int last = list.LevelCount() - 1;
    if (list.fixLevel != -1) {
        // A pin to a level that the list does not have is bad content; the list is left as it is.
        if (list.fixLevel < 0 || list.fixLevel > last) return false;
        // Marked only when the level really moves, so a pin that stays put does not switch the
        // mesh again on each pass.
        if (list.currLevel != list.fixLevel) {
            list.currLevel = list.fixLevel;
            list.changed = true;
            refreshLod = true;
        }
        // Pinned triangles still use up budget, which leaves less for the lists that may move.
        _placement.AddPinned(list.TriangleCount(list.fixLevel));
        return true;
    }
    if (last < 0) return false;
    // currLevel is open to other code and the number of levels can shrink, so it is brought into
    // range before it is used as an index.
    list.currLevel = std::clamp(list.currLevel, 0, last);
    if (Camera) {
        const Transform* root = list.targetMeshRenderer ? list.targetMeshRenderer->RootBone.Get() : nullptr;
        const Vector3 point = root ? root->Position() : renderer->WorldBounds().center;
        const int level = LodPlacement::DistanceLevel(last, list.currLevel, LodDistance(*Camera, point),
                                                      LodPlacement::DefaultRanges);
        // When no distance test holds, the minimum level from an earlier pass stays in force.
        if (level >= 0) list.SetMinLevel(level);
    }
    // A skinned list is marked here until its level has loaded. A list whose levels have only mesh
    // filters has no lodMeshRenderer, so it is marked on every pass.
    const lodMeshInfo* current = list.Level(list.currLevel);
    if (!current || !current->lodMeshRenderer) {
        list.changed = true;
        refreshLod = true;
    }
    return _placement.Count(list);
}

// With asyncLoad and a target that has no mesh yet, the coarsest level is fetched at once as a
// placeholder and the wanted one is queued. With four levels and the list on level 1, level 3
// shows first and level 1 replaces it when its turn comes.
void LodMeshManager::Apply(LodList& list) {
    if (!list.changed) return;
    list.changed = false;
    const int last = list.LevelCount() - 1;
    if (last < 0) return;
    // A missing level is one that cannot be loaded: a target without a mesh still gets the coarsest level's in
    // its place, as for a level whose load fails, and nothing is requested for it. Like such a level, it is
    // applied once, not on every pass that finds the list still on it.
    lodMeshInfo* info = list.Level(list.currLevel);
    lodMeshInfo* coarsest = list.Level(last);
    if (!info && list.appliedHole == list.currLevel) return;
    list.appliedHole = info ? -1 : list.currLevel;
    if (list.targetMeshRenderer) {
        SkinnedMeshRenderer& target = *list.targetMeshRenderer;
        if (!info || (!info->isLoading && !info->lodMeshRenderer)) {
            // Set before the request, so later passes do not queue the same level again while it
            // waits.
            if (info) info->isLoading = true;
            if (!target.SharedMesh && asyncLoad) {
                if (!coarsest) return;
                auto* source = FindSource<SkinnedMeshRenderer>(StripLodPath(coarsest->lodMeshRendererPath),
                                                               target.GetSceneObject().Name());
                if (!source) return;
                coarsest->lodMeshRenderer = source;
                Show(list, *source, *coarsest);
            }
            if (!info) return;
            // The coarsest level is queued like the others when the placeholder did not bring it.
            if (list.currLevel < last || !asyncLoad || !info->lodMeshRenderer)
                return Request(list, list.currLevel);
        }
        // A level that is still waiting shows nothing here; LoadMesh shows it on arrival.
        if (info->lodMeshRenderer) Show(list, *info->lodMeshRenderer, *info);
    } else if (list.targetMeshFilter) {
        MeshFilter& target = *list.targetMeshFilter;
        if (!info || (!info->isLoading && !info->lodMeshFilter)) {
            if (info) info->isLoading = true;
            if (!target.SharedMesh && asyncLoad) {
                if (!coarsest) return;
                auto* source = FindSource<MeshFilter>(StripLodPath(coarsest->lodMeshFilterPath),
                                                      target.GetSceneObject().Name());
                if (!source) return;
                coarsest->lodMeshFilter = source;
                Show(list, *source);
            }
            if (!info) return;
            if (list.currLevel < last || !asyncLoad || !info->lodMeshFilter)
                return Request(list, list.currLevel);
        }
        if (info->lodMeshFilter) Show(list, *info->lodMeshFilter);
    }
}

void LodMeshManager::Request(LodList& list, int level) {
    if (!asyncLoad) {
        LoadMesh(list, level);
        return;
    }
    // The queue needs shared ownership, so the owning pointer is looked up from the reference. A
    // queued list then stays alive even if it is dropped from LodLists, and one already dropped is
    // not queued.
    for (const auto& shared : LodLists) {
        if (shared.get() == &list) return _loads.push_back({shared, level});
    }
}

bool LodMeshManager::LoadMesh(LodList& list, int level) {
    lodMeshInfo* found = list.Level(level);
    if (!found) return false;
    lodMeshInfo& info = *found;
    if (!info.lodMeshRenderer && !info.lodMeshRendererPath.empty()) {
        const std::string name =
            list.targetMeshRenderer ? list.targetMeshRenderer->GetSceneObject().Name() : "";
        auto* source = FindSource<SkinnedMeshRenderer>(StripLodPath(info.lodMeshRendererPath), name);
        if (!source) return false;
        info.lodMeshRenderer = source;
        // The list may have moved on while the load waited. The source is kept on its level either
        // way, but shown only if that level is still the current one.
        if (level == list.currLevel && list.targetMeshRenderer) Show(list, *source, info);
    }
    if (info.lodMeshFilter || info.lodMeshFilterPath.empty()) return true;
    const std::string name = list.targetMeshFilter ? list.targetMeshFilter->GetSceneObject().Name() : "";
    auto* source = FindSource<MeshFilter>(StripLodPath(info.lodMeshFilterPath), name);
    if (!source) return false;
    info.lodMeshFilter = source;
    if (level == list.currLevel && list.targetMeshFilter) Show(list, *source);
    return true;
}

void LodMeshManager::RefreshLoadMesh() {
    if (_loads.empty()) return;
    // From 0, the first call with a pending load only raises the counter to 1. The second loads
    // the front entry, resets the counter and raises it to 1 again, so from then on each call
    // loads one entry.
    if (loadCount == 1) {
        const LoadInfo load = std::move(_loads.front());
        // Taken off the queue before loading, because showing the mesh can re-enable this manager
        // and call this method again, which would otherwise load the same entry twice.
        _loads.pop_front();
        if (load.lodList) LoadMesh(*load.lodList, load.level);
        loadCount = 0;
    }
    ++loadCount;
}

// Instances stay inactive and serve only as sources of meshes. A failed load leaves the entry
// empty, so the next call for that path tries again.
SceneObject* LodMeshManager::Instance(const std::string& strippedPath) {
    Ref<SceneObject>& instance = _loadedGoMap[strippedPath];
    if (!instance) {
        instance = ResCache::AddSceneObject(&GetSceneObject(), strippedPath);
        if (instance) instance->SetActive(false);
    }
    return instance.Get();
}

// A lone source is accepted whatever its name. Among several, the one whose object is named like
// the target is chosen, and without such a match the result is null.
template <class Source>
Source* LodMeshManager::FindSource(const std::string& path, const std::string& name) {
    SceneObject* instance = Instance(path);
    if (!instance) return nullptr;
    const std::vector<Source*> sources = instance->GetComponents<Source>(SceneObject::Reach::Children, true);
    if (sources.size() == 1) return sources[0];
    for (Source* source : sources) {
        if (source->GetSceneObject().Name() == name) return source;
    }
    return nullptr;
}

void LodMeshManager::Show(LodList& list, SkinnedMeshRenderer& source, const lodMeshInfo& level) {
    SkinnedMeshRenderer& target = *list.targetMeshRenderer;
    // The mesh is set before the object restarts, so the restart already finds the new one. A
    // level without bones of its own leaves the target's bones as they are.
    target.SharedMesh = source.SharedMesh;
    Reactivate(target.GetSceneObject());
    if (list.animator) list.animator->Rebind();
    if (!level.lodBones.empty()) target.Bones = level.lodBones;
}

void LodMeshManager::Show(LodList& list, MeshFilter& source) {
    list.targetMeshFilter->SharedMesh = source.SharedMesh;
    Reactivate(list.targetMeshFilter->GetSceneObject());
}

}  // namespace qel
