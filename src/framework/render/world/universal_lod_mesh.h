#pragma once

#include "engine/animation/animator.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "framework/render/world/lod_placement.h"

#include <deque>

namespace qel {

class UniversalLodMeshManager;

/// Lists of detail levels, on a character or a scene object, that join the manager of their key when they
/// start. Each level is a mesh named by its file and its name in it.
class UniversalLodMeshItem final : public Component {
public:
    class LodMeshInfo final : public Shared {
    public:
        std::string lodMeshPath, lodMeshName;
        Ref<Mesh> lodMesh;
        int32_t triangleNum = 0;  ///< Below 1, taken from the loaded mesh and kept here.
        std::vector<Ref<Transform>> lodBones;
        bool isLoading = false;  ///< Never cleared, so a mesh that failed is not asked for again.
    };

    class LodList final : public LodListState {
    public:
        Ref<UniversalLodMeshItem> parent;
        Ref<UniversalLodMeshManager> manager;
        Ref<SkinnedMeshRenderer> targetSkinnedMeshRenderer;
        Ref<qel::Renderer> targetRenderer;
        Ref<MeshFilter> targetMeshFilter;
        std::vector<std::shared_ptr<LodMeshInfo>> lodMeshInfos;
        bool isDisposed = false;

        int LevelCount() const override { return static_cast<int>(lodMeshInfos.size()); }
        int TriangleCount(int level) override;

        /// Null for a level that the list lacks or that is missing from it, a hole that scripts and content may
        /// leave; such a level counts nothing and cannot be loaded.
        LodMeshInfo* Level(int level) const;

        /// Whether the target already shows a mesh.
        bool HasMesh() const;

        /// Switches the target to the level's mesh, which must be loaded.
        void Show(const LodMeshInfo& level);

        /// Applies the list when it changed. Always true; the result is for the load queue.
        bool RefreshMeshRenderer();

        /// Gets the level's mesh, and shows it when it is loaded already or is the current level.
        bool LoadMesh(int level);

        /// Queued loading is the manager's choice.
        bool IsManagerAsyncLoad() const { return true; }

    private:
        void RequestRefresh() override;
    };

    std::string key;
    Ref<Animator> animator;  ///< For scripts; the meshes are switched without rebinding it.
    std::vector<std::shared_ptr<LodList>> lodLists;
    bool useItemLod = false;  ///< All its lists follow the level that the first distance test gives.
    bool isDisposed = false;

    void RefreshLodMeshRenderers();

private:
    friend class UniversalLodMeshManager;
    void Start() override;
    void OnDestroy() override;

    Ref<UniversalLodMeshManager> _joined;
};

/// Holds, under a key, the camera, the triangle budget, the mesh cache and the load queue that any number of
/// items share.
class UniversalLodMeshManager final : public Component {
public:
    struct LoadInfo {
        std::shared_ptr<UniversalLodMeshItem::LodList> lodList;
        int32_t level = 0;
    };

    static std::map<std::string, Ref<UniversalLodMeshManager>>& key2Managers();
    static void SetKey2Managers(std::map<std::string, Ref<UniversalLodMeshManager>> registry) {
        key2Managers() = std::move(registry);
    }
    static UniversalLodMeshManager* GetManager(const std::string& key);

    std::string key;
    Ref<qel::Camera> camera;
    bool refreshLod = false;  ///< Once a pass changed a list, every later pass applies the changed ones.
    bool refreshDelaySign = false;
    bool useActive = false;
    bool useItemLod = false;
    int32_t maxTriangles = 30000;
    Ref<SceneObject> setLodMeshGo;
    bool isStart = false;
    int32_t loadCount = 0;
    bool asyncLoad = false;
    bool updateRefresh = false;  ///< A pass every frame.
    std::vector<int32_t> dfxRanges = LodPlacement::DefaultRanges;
    std::vector<Ref<UniversalLodMeshItem>> itemList;

    void RefreshLod();
    void Refresh();
    void RefreshDelay() { refreshDelaySign = true; }
    void RefreshLoadMesh();
    void AddLoadInfo(const std::shared_ptr<UniversalLodMeshItem::LodList>& list);
    Mesh* LoadMesh(const std::string& path, const std::string& name);
    void AddItem(UniversalLodMeshItem& item);
    void RemoveItem(UniversalLodMeshItem& item);
    void EditorSetSceneObjectMesh() { setLodMeshGo = nullptr; }

    std::vector<LoadInfo> GetAsyncLoadInfos() const { return {_loads.begin(), _loads.end()}; }
    void SetAsyncLoadInfos(std::vector<LoadInfo> loads) { _loads.assign(loads.begin(), loads.end()); }

    void Step();

private:
    void Wake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override { Step(); }
    void OnDestroy() override;

    void Place(UniversalLodMeshItem& item);

    std::map<std::string, Ref<Mesh>> _loadedMeshMap;
    std::deque<LoadInfo> _loads;
    LodPlacement _placement;
};

}  // namespace qel
