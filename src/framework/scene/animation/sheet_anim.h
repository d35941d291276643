#pragma once

#include "engine/gfx/renderer.h"
#include "framework/resources/loaders/abstract_loader.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

namespace qel {

class AnimationClip;
class SkinnedMeshRenderer;

enum class ESheetMeshAnim : uint8_t { MOVING = 0, IDLE = 1, ATTACK = 2, DIE = 3, VICTORY = 4, ALL = 5 };
enum class ESheetMeshTexKind : uint8_t { WAR_GRAY = 0, WAR_RED = 1, WAR_BLUE = 2, MAX = 3 };
enum class ESAWrapMode : uint8_t { LOOP = 0, ONCE = 1, DEFAULT = 2 };

/// The clip name of a kind: its member name in lower case; empty for ALL.
std::string SheetClipName(ESheetMeshAnim kind);

/// One baked clip: a static mesh for each step of 1/40 s.
struct AnimInfo {
    std::vector<Ref<Mesh>> animMesh;
    int32_t keyframeCount = 0;
    float animLength = 0;  ///< (frames − 1) × 0.025 s.
};

/// The registry of baked soldier models: their clips as mesh sequences, the tinted soldier materials and the
/// blob-shadow material. It owns all of these until DestroyAllMeshes, which keeps only what live players still
/// show. Main thread only.
class SheetAnimInfo final {
public:
    static constexpr float SAMPLE_RATE = 0.025f;
    static constexpr int32_t SAMPLE_FRAME = 40;

    static SheetAnimInfo& Instance();

    void CreateMesh(uint16_t soldierID);
    void CreateMesh(const std::string& modelPath, const std::string& materialPath);
    AnimInfo* GetAnimInfo(uint16_t heroID, uint16_t animIdx);
    AnimInfo* GetAnimInfo(const std::string& modelPath, const std::string& animName);
    bool ContainMesh(uint16_t soldierID) const { return meshList.contains(soldierID); }
    bool ContainMesh(const std::string& modelPath) const { return meshList2.contains(modelPath); }
    /// Throws for a model number that was never baked.
    uint16_t GetMeshInfo(uint16_t heroID) const;

    /// The copy at [kind, model − 1]; null when it is empty or out of the grid.
    static Material* GetMaterial(ESheetMeshTexKind kind, int32_t model);
    /// Throws when the model path has no copy.
    static Material* GetMaterial(const std::string& modelPath);
    static Material* GetBlobMaterial();

    void DestroyAllMeshes();

    /// Samples `clip` into frames, as a player will show them, and keeps them under `key`. Gives frame 0's
    /// vertex count, or 0.
    template <class Key>
    int32_t SampleStaticMeshToList(SceneObject& model, SkinnedMeshRenderer& renderer, AnimationClip& clip,
                                   std::unordered_map<Key, AnimInfo>& list, const Key& key);

    std::unordered_map<uint32_t, AnimInfo> animList;
    std::unordered_map<uint16_t, uint16_t> meshList;
    std::array<std::array<Ref<Material>, 4>, 4> sharedMaterials;
    Ref<Material> blobMaterial;
    std::array<AbstractLoader::Pointer, 4> sharedMaterialLoaders;
    AbstractLoader::Pointer blobMaterialLoader;
    std::unordered_map<std::string, AnimInfo> animList2;
    std::unordered_map<std::string, uint16_t> meshList2;
    std::unordered_map<std::string, Ref<Material>> sharedMaterials2;
    std::unordered_map<std::string, AbstractLoader::Pointer> sharedMaterialLoaders2;

private:
    SheetAnimInfo();
    void LoadBlobMaterial();
    /// The baked frames and material copies that live players hold.
    static std::pair<std::set<const Mesh*>, std::set<const Material*>> UsedByLivePlayers();
    std::vector<Ref<Mesh>> _bakedMeshes;  ///< For DestroyAllMeshes.
    std::vector<Ref<Material>> _copies;
};

/// Shows a baked clip by swapping its mesh filter's mesh, 40 steps a second.
class SheetAnimMesh final : public Component {
public:
    using AnimNotify = std::function<void(ESheetMeshAnim)>;
    using AnimNotifyStr = std::function<void(const std::string&)>;

    static constexpr float TIMESTEP = 0.025f;
    static constexpr float INVERSE_TIMESTEP = 40;

    float speed = 1;
    int32_t keyframeCount = 0;
    int32_t stepIndex = 0;  ///< 1-based.
    float animLength = 0;
    float animTimer = 0;
    float fixedAnimTimer = 0;
    std::vector<Ref<Mesh>> curAnimMesh;
    Ref<MeshFilter> meshShower;
    ESheetMeshAnim curAnim = ESheetMeshAnim::MOVING;
    std::string curAnimName = "idle";
    uint16_t modelID = 0;
    std::string modelPath;
    Ref<Material> uniqueMaterial;
    ESAWrapMode playMode = ESAWrapMode::LOOP;
    AnimNotify animNotify;
    AnimNotifyStr animNotifyStr;
    bool isPlaying = true;
    bool pause = false;
    bool blobProjector = true;

    void Init(uint8_t kind, uint8_t tier, uint8_t texNo, Material* mat = nullptr);
    void Init(const std::string& modelPath, const std::string& materialPath);
    bool PlayAnim(ESheetMeshAnim eAnim, ESAWrapMode mode, bool bRandomStartPoint, bool bForceReset);
    bool PlayAnim(const std::string& animName, ESAWrapMode mode, bool bRandomStartPoint, bool bForceReset);
    void SampleAnimation(ESheetMeshAnim eAnim, float sampleTime);

    /// Moves on by `seconds` of frame time, as each frame does.
    void Step(float seconds);

private:
    void Update() override { Step(FrameTime()); }
    void OnDestroy() override;
    static float FrameTime();

    void Show(int32_t frame);
    void AddRenderer();
    void CreatBlobProjector();
    void Begin(AnimInfo& info, bool random);
    void Finish();
    void Advance(bool loopOnly);
    bool IsPathBased() const { return !modelPath.empty(); }
};

}  // namespace qel
