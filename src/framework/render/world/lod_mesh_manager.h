#pragma once

#include "engine/animation/animator.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "framework/render/world/lod_placement.h"

#include <deque>

namespace qel {

/// Switches the meshes of skinned renderers or mesh filters between detail levels by the distance to its
/// camera, under a triangle budget. Each level names the object template that holds its mesh; a template is
/// loaded under the manager when a level first needs it, at once or one a frame.
class LodMeshManager final : public Component {
public:
    /// One level of one list.
    class lodMeshInfo final : public Shared {
    public:
        std::string lodMeshRendererPath, lodMeshFilterPath;
        Ref<SkinnedMeshRenderer> lodMeshRenderer;
        Ref<MeshFilter> lodMeshFilter;
        int32_t trangleNum = 0;  ///< Below 1, the loaded renderer's mesh gives the count.
        std::vector<Ref<Transform>> lodBones;
        bool isLoading = false;  ///< Never cleared, so a level that failed is not asked for again.
    };

    /// One switched target and its levels.
    class LodList final : public LodListState {
    public:
        std::string name;
        Ref<SkinnedMeshRenderer> targetMeshRenderer;
        Ref<qel::Renderer> targetRenderer;
        Ref<MeshFilter> targetMeshFilter;
        std::vector<std::shared_ptr<lodMeshInfo>> lodMeshInfos;
        Ref<Animator> animator;  ///< Rebound whenever the skinned target changes mesh.

        int LevelCount() const override { return static_cast<int>(lodMeshInfos.size()); }
        int TriangleCount(int level) override;

        /// Null for a level that the list lacks or that is missing from it, a hole that scripts and content may
        /// leave; such a level counts nothing and cannot be loaded.
        lodMeshInfo* Level(int level) const;

    private:
        void RequestRefresh() override { refreshLod = true; }
    };

    struct LoadInfo {
        std::shared_ptr<LodList> lodList;
        int32_t level = 0;
    };

    Ref<qel::Camera> Camera;
    static inline bool refreshLod = false;  ///< Shared by every manager: a pass changed a list.
    bool refreshDelaySign = false;
    bool useActive = false;
    int32_t maxTriangles = 30000;
    std::vector<std::shared_ptr<LodList>> LodLists;
    Ref<SceneObject> setLodMeshGo;
    bool isStart = false;
    int32_t loadCount = 0;
    bool asyncLoad = false;

    void RefreshLod();
    void Refresh();
    void RefreshDelay() { refreshDelaySign = true; }
    std::shared_ptr<LodList> getLodList(const std::string& name) const;
    void setSceneObjectMesh() { setLodMeshGo = nullptr; }

    /// The pending loads, first in first out.
    std::vector<LoadInfo> GetAsyncLoadInfos() const { return {_loads.begin(), _loads.end()}; }
    void SetAsyncLoadInfos(std::vector<LoadInfo> loads) { _loads.assign(loads.begin(), loads.end()); }

    /// One load from the queue, paced to one a frame.
    void RefreshLoadMesh();

    /// Once a frame.
    void Step();

private:
    void OnEnable() override;
    void Start() override;
    void Update() override { Step(); }

    bool Place(LodList& list);
    void Apply(LodList& list);
    void Request(LodList& list, int level);
    bool LoadMesh(LodList& list, int level);
    SceneObject* Instance(const std::string& strippedPath);
    template <class Source>
    Source* FindSource(const std::string& path, const std::string& name);
    void Show(LodList& list, SkinnedMeshRenderer& source, const lodMeshInfo& level);
    void Show(LodList& list, MeshFilter& source);

    std::map<std::string, Ref<SceneObject>> _loadedGoMap;
    std::deque<LoadInfo> _loads;
    LodPlacement _placement;
    bool _placing = false;  ///< A pass is running.
};

/// Takes "Assets/HotRes/", ".fbx", ".FBX" and the object-template extension out of a level's path.
std::string StripLodPath(std::string path);

/// The distance that the bands are measured in: metres times the camera's vertical field of view.
float LodDistance(const qel::Camera& camera, Vector3 point);

/// Deactivates and reactivates the object, so that what its renderer draws starts anew.
void Reactivate(SceneObject& object);

/// The indices of all of a mesh's sub-meshes, which the budget takes for its triangle count.
int IndexCount(const Mesh& mesh);

}  // namespace qel
