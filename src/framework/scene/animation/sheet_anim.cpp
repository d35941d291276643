/*
 * Bakes the clips of skinned models into one static mesh per sampled frame, and plays them by
 * swapping the mesh that a MeshFilter shows. SheetAnimInfo is the shared registry of baked frames,
 * material copies and their loaders, with one set of tables keyed by soldier number and another by
 * model path. SheetAnimMesh::Init has the registry bake a model it does not yet contain, then
 * PlayAnim copies the clip's frame list into the player and Step moves through it.
 * DestroyAllMeshes empties the registry but spares what live players still show.
 */
#include "framework/scene/animation/sheet_anim.h"

#include "engine/animation/animation.h"
#include "engine/assets/bundle.h"
#include "engine/base/failure.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/world/time.h"
#include "framework/render/world/projector_shadows.h"
#include "framework/resources/attach/attach.h"
#include "framework/resources/attach/object_calls.h"
#include "framework/resources/attach/release_on_destroy.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace qel {
namespace {

// The number is padded to three digits and used twice: soldier 7 loads
// Soldiers/soldier_007/soldier_007.
constexpr char SoldierPath[] = "Soldiers/soldier_{0:03}/soldier_{0:03}";
constexpr char SoldierMaterialPath[] = "Soldiers/soldier_mat/soldier_mat_{}";
constexpr char BlobPath[] = "Materials/Common/BlobShadowAtlas";

// Picks a one-based step in the first half of the clip, so that a crowd does not move in unison.
// With 10 frames, end is 5 and the result is 1 to 4. Clips under 4 frames start at 1, which also
// keeps the distribution's range from being empty.
int32_t RandomStart(int32_t frames) {
    static std::mt19937 generator(std::random_device{}());
    const auto end = int32_t(float(frames) * 0.5f);
    if (frames < 4 || end <= 1) return 1;
    return std::uniform_int_distribution<int32_t>(1, end - 1)(generator);
}

// The model takes the low 16 bits and the clip kind the high ones, so model 12 with kind 2 gives
// 12 + 131072 = 131084. The numeric GetAnimInfo builds the same key by hand, so the two must
// change together.
uint32_t KeyOf(uint16_t model, ESheetMeshAnim kind) {
    return uint32_t(model) | (uint32_t(kind) << 16);
}

/// Loads an instance of a model, which holds its own reference, and gives its parts for baking.
struct ModelInstance {
    Ref<SceneObject> Object;
    SkinnedMeshRenderer* Renderer = nullptr;
    Animation* Player = nullptr;

    // Object is tested as soon as the load call returns, and the callback captures by reference,
    // so this relies on the callback running inside that call. Object stays null on failure, which
    // callers must check before they use the parts.
    explicit ModelInstance(const std::string& path) {
        ResCache::LoadInstanceSceneObject(path, [&](bool success, qel::Object* made, AbstractLoader*) {
            if (success) Object = dynamic_cast<SceneObject*>(made);
        });
        if (!Object) return;
        const auto renderers = Object->GetComponents<SkinnedMeshRenderer>(SceneObject::Reach::Children, true);
        Renderer = renderers.empty() ? nullptr : renderers.front();
        Player = Object->GetComponent<Animation>();
    }
    // The instance is needed only while its clips are sampled. The baked meshes are separate
    // objects and outlive it.
    ~ModelInstance() { DestroyNow(Object); }
};

/// Gives every sub-mesh of a clip's first frame the material.
void SetMaterialOfEachPart(MeshRenderer& renderer, const AnimInfo& info, Material* material) {
    const Mesh* first = info.animMesh.empty() ? nullptr : info.animMesh.front().Get();
    const int parts = std::max(first ? first->SubMeshCount() : 1, 1);
    renderer.SharedMaterials.assign(size_t(parts), material);
}

/// A blocking load of a material. A failed one gives its reference back at once, so that nothing holds it
/// and a later bake asks again.
std::pair<AbstractLoader::Pointer, Material*> LoadMaterial(const std::string& path) {
    auto loader = ResCache::LoadForAttaching(path, ClassOf<Material>());
    Material* material = loader ? loader->GetResultObject<Material>() : nullptr;
    if (material) return {std::move(loader), material};
    if (loader) ReleaseOnDestroy::UnCache(loader.get());
    return {nullptr, nullptr};
}

}  // namespace

std::string SheetClipName(ESheetMeshAnim kind) {
    static const char* const names[] = {"moving", "idle", "attack", "die", "victory"};
    return kind < ESheetMeshAnim::ALL ? names[size_t(kind)] : "";
}

SheetAnimInfo::SheetAnimInfo() {
    animList.reserve(64);
    meshList.reserve(24);
}

SheetAnimInfo& SheetAnimInfo::Instance() {
    static SheetAnimInfo instance;
    return instance;
}

// Poses the model at evenly spaced times and bakes each pose into a new mesh. A clip of 1 second
// gives k = 30 and 121 frames, at steps of 1/121 second, so the last sample falls just short of
// the clip's end. A clip of zero length still gives one frame, which keeps the division valid.
// Returns the vertex count of the first frame.
template <class Key>
int32_t SheetAnimInfo::SampleStaticMeshToList(SceneObject& model, SkinnedMeshRenderer& renderer,
                                              AnimationClip& clip, std::unordered_map<Key, AnimInfo>& list,
                                              const Key& key) {
    const float length = clip.Length();
    const auto k = int32_t(std::trunc(length * 30 + 1)) - 1;
    const auto frames = int32_t(std::trunc(1 + (float(k) * 0.1f) * 40));
    const float step = length / float(frames);
    AnimInfo info;
    for (int32_t i = 0; i < frames; ++i) {
        clip.SampleAnimation(model.GetTransform(), step * float(i));
        Mesh& mesh = Create<Mesh>();
        mesh.Flags = HideFlags::Hidden;
        mesh.SetName(fmt::format("{}_{}", clip.Name(), i));
        renderer.Bake(mesh);
        // This list is the one DestroyAllMeshes frees from, so a mesh left out of it would stay
        // behind when the tables are cleared.
        _bakedMeshes.emplace_back(&mesh);
        info.animMesh.emplace_back(&mesh);
    }
    info.keyframeCount = frames;
    info.animLength = float(frames - 1) * SAMPLE_RATE;
    const int32_t vertices = info.animMesh.empty() ? 0 : int32_t(info.animMesh[0]->Data().Vertices.size());
    list[key] = std::move(info);
    return vertices;
}

void SheetAnimInfo::LoadBlobMaterial() {
    // A failed load leaves the loader null, so a later call tries again.
    if (blobMaterialLoader) return;
    std::tie(blobMaterialLoader, blobMaterial) = LoadMaterial(BlobPath);
}

void SheetAnimInfo::CreateMesh(uint16_t soldierID) {
    if (meshList.contains(soldierID)) return;
    const ModelInstance instance(fmt::format(SoldierPath, soldierID));
    // Returning before the model is marked in meshList lets a later call try the load again.
    if (!instance.Object) return;
    if (!sharedMaterials[0][0]) {
        for (int tint = 0; tint < 3; ++tint) {
            // A tint that loaded for an earlier bake keeps its copies and its one reference.
            if (sharedMaterialLoaders[size_t(tint)]) continue;
            auto [loader, material] = LoadMaterial(fmt::format(SoldierMaterialPath, tint));
            if (!material) continue;
            // Each tint gets four copies, one for each soldier kind. Copy 1 of tint 2 is named
            // "21", and GetMaterial returns it for texture kind 2 and model 2, since models count
            // from 1.
            for (int copy = 0; copy < 4; ++copy) {
                auto& made = static_cast<Material&>(material->Clone());
                made.SetName(fmt::format("{}{}", tint, copy));
                sharedMaterials[size_t(tint)][size_t(copy)] = &made;
                _copies.emplace_back(&made);
            }
            sharedMaterialLoaders[size_t(tint)] = std::move(loader);
        }
        LoadBlobMaterial();
    }
    if (instance.Renderer && instance.Player) {
        for (int kind = 0; kind < int(ESheetMeshAnim::ALL); ++kind) {
            AnimationClip* clip = instance.Player->GetClip(SheetClipName(ESheetMeshAnim(kind)));
            if (clip)
                SampleStaticMeshToList(*instance.Object, *instance.Renderer, *clip, animList,
                                       KeyOf(soldierID, ESheetMeshAnim(kind)));
        }
    }
    // The model is marked even when it has no renderer, animation or matching clip, so it is not
    // loaded again for nothing. GetAnimInfo then returns null for its missing clips.
    meshList[soldierID] = 1;
}

// Bakes every clip the model's animation has, not just the five fixed kinds, under keys such as
// "path_idle". The material copy belongs to the model path, while the loader is kept by material
// path, so two models with one material get a copy each but hold a single reference.
void SheetAnimInfo::CreateMesh(const std::string& modelPath, const std::string& materialPath) {
    if (meshList2.contains(modelPath)) return;
    const ModelInstance instance(modelPath);
    if (!instance.Object) return;
    if (!sharedMaterials2.contains(modelPath)) {
        // A second model with the same material shares the one reference that the first took.
        const auto held = sharedMaterialLoaders2.find(materialPath);
        auto [loader, material] = held != sharedMaterialLoaders2.end()
                                      ? std::pair(held->second, held->second->GetResultObject<Material>())
                                      : LoadMaterial(materialPath);
        if (material) {
            auto& made = static_cast<Material&>(material->Clone());
            sharedMaterials2[modelPath] = &made;
            _copies.emplace_back(&made);
            sharedMaterialLoaders2[materialPath] = loader;
        }
    }
    if (instance.Renderer && instance.Player) {
        for (const auto& state : instance.Player->States()) {
            AnimationClip* clip = instance.Player->GetClip(state->name);
            if (clip)
                SampleStaticMeshToList(*instance.Object, *instance.Renderer, *clip, animList2,
                                       modelPath + "_" + clip->Name());
        }
    }
    meshList2[modelPath] = 1;
    if (!blobMaterial && !blobMaterialLoader) LoadBlobMaterial();
}

// Null means the clip was not baked. The pointer survives later bakes, because an unordered_map
// does not move its elements when it grows, but not DestroyAllMeshes, which clears the table.
AnimInfo* SheetAnimInfo::GetAnimInfo(uint16_t heroID, uint16_t animIdx) {
    const auto found = animList.find(uint32_t(heroID) | (uint32_t(animIdx) << 16));
    return found != animList.end() ? &found->second : nullptr;
}

AnimInfo* SheetAnimInfo::GetAnimInfo(const std::string& modelPath, const std::string& animName) {
    const auto found = animList2.find(modelPath + "_" + animName);
    return found != animList2.end() ? &found->second : nullptr;
}

uint16_t SheetAnimInfo::GetMeshInfo(uint16_t heroID) const {
    const auto found = meshList.find(heroID);
    if (found == meshList.end()) throw Failure("the soldier model {} has not been baked", heroID);
    return found->second;
}

// Gives null for a tint or model out of range, and also when the tint has not loaded. The overload
// by path throws instead when the model has no copy.
Material* SheetAnimInfo::GetMaterial(ESheetMeshTexKind kind, int32_t model) {
    if (kind >= ESheetMeshTexKind::MAX || model < 1 || model > 4) return nullptr;
    return Instance().sharedMaterials[size_t(kind)][size_t(model - 1)];
}

Material* SheetAnimInfo::GetMaterial(const std::string& modelPath) {
    const auto& copies = Instance().sharedMaterials2;
    const auto found = copies.find(modelPath);
    if (found == copies.end()) throw Failure("the model '{}' has no material", modelPath);
    return found->second;
}

Material* SheetAnimInfo::GetBlobMaterial() {
    return Instance().blobMaterial;
}

// Looks through all live objects, because players keep their own references to frames and
// materials and the registry has no list of players. Whole frame lists are counted, not just the
// frame on show, since a playing clip will come back to the others.
std::pair<std::set<const Mesh*>, std::set<const Material*>> SheetAnimInfo::UsedByLivePlayers() {
    std::set<const Mesh*> meshes;
    std::set<const Material*> materials;
    for (Object* object : Objects::All()) {
        const auto* player = dynamic_cast<const SheetAnimMesh*>(object);
        if (!player) continue;
        for (const Ref<Mesh>& frame : player->curAnimMesh) meshes.insert(frame.Get());
        if (player->meshShower) meshes.insert(player->meshShower->SharedMesh.Get());
        materials.insert(player->uniqueMaterial.Get());
        if (const auto* renderer = player->GetSceneObject().GetComponent<MeshRenderer>()) {
            for (const Ref<Material>& material : renderer->SharedMaterials) materials.insert(material.Get());
        }
    }
    return {std::move(meshes), std::move(materials)};
}

// The tables are cleared first, so the next Init of any model bakes it afresh. Meshes and copies
// still in use stay in _bakedMeshes and _copies, where a later call finds them again.
void SheetAnimInfo::DestroyAllMeshes() {
    animList.clear();
    meshList.clear();
    animList2.clear();
    meshList2.clear();
    for (auto& row : sharedMaterials) row.fill(nullptr);
    for (auto& loader : sharedMaterialLoaders) {
        if (loader) ReleaseOnDestroy::UnCache(loader.get());
        loader.reset();
    }
    blobMaterial = nullptr;
    if (blobMaterialLoader) ReleaseOnDestroy::UnCache(blobMaterialLoader.get());
    blobMaterialLoader.reset();
    sharedMaterials2.clear();
    for (auto& [path, loader] : sharedMaterialLoaders2) {
        if (loader) ReleaseOnDestroy::UnCache(loader.get());
    }
    sharedMaterialLoaders2.clear();
    // What the registry made is its own: nothing else frees it. What a live player still shows stays, and goes
    // with a later call once no player uses it.
    const auto [shownMeshes, shownMaterials] = UsedByLivePlayers();
    std::erase_if(_bakedMeshes, [&](const Ref<Mesh>& mesh) {
        if (shownMeshes.contains(mesh.Get())) return false;
        Destroy(mesh.Get());
        return true;
    });
    std::erase_if(_copies, [&](const Ref<Material>& copy) {
        if (shownMaterials.contains(copy.Get())) return false;
        Destroy(copy.Get());
        return true;
    });
    Bundle::UnloadUnusedAssets();
}

float SheetAnimMesh::FrameTime() {
    return qel::Time::DeltaTime();
}

void SheetAnimMesh::AddRenderer() {
    SceneObject& object = GetSceneObject();
    meshShower = object.GetComponent<MeshFilter>();
    if (!meshShower) meshShower = &object.AddComponent<MeshFilter>();
    auto* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) renderer = &object.AddComponent<MeshRenderer>();
    renderer->ShadowCasting = ShadowCastingMode::Off;
    renderer->ReceiveShadows = false;
    renderer->ReflectionProbeUsage = ProbeUsage::Off;
    renderer->LightProbeUsage = ProbeUsage::Off;
}

// Must come after the registry has been asked to bake the model, because that is where the blob
// material is loaded. Without the material the projector is still added, but none is set on it.
void SheetAnimMesh::CreatBlobProjector() {
    if (!blobProjector) return;
    auto& projector = GetSceneObject().AddComponent<ShadowProjector>();
    if (Material* blob = SheetAnimInfo::GetBlobMaterial()) {
        projector._Material = blob;
        projector.SetRenderMaterial(blob);
    }
}

void SheetAnimMesh::Init(uint8_t kind, uint8_t tier, uint8_t texNo, Material* mat) {
    uniqueMaterial = mat;
    // Kinds are the units and tiers the tens, with tier 1 adding nothing: kind 3 of tier 2 is
    // model 13.
    modelID = uint16_t(kind + tier * 10 - 10);
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    if (!registry.ContainMesh(modelID)) registry.CreateMesh(modelID);
    AddRenderer();
    if (AnimInfo* moving = registry.GetAnimInfo(modelID, uint16_t(ESheetMeshAnim::MOVING))) {
        Material* material = uniqueMaterial
                                 ? uniqueMaterial.Get()
                                 : SheetAnimInfo::GetMaterial(ESheetMeshTexKind(texNo), int32_t(kind));
        if (auto* renderer = GetSceneObject().GetComponent<MeshRenderer>(); renderer && material)
            SetMaterialOfEachPart(*renderer, *moving, material);
        keyframeCount = moving->keyframeCount;
        curAnimMesh = moving->animMesh;
        animLength = moving->animLength;
    }
    CreatBlobProjector();
    stepIndex = 1;
    // The value MAX asks for a still figure: GetMaterial has no material for it, so only one
    // passed in as mat is applied, and no clip is started.
    if (texNo == uint8_t(ESheetMeshTexKind::MAX))
        isPlaying = false;
    else
        PlayAnim(curAnim, ESAWrapMode::LOOP, true, false);
}

void SheetAnimMesh::Init(const std::string& path, const std::string& materialPath) {
    // Set before anything is played, because the PlayAnim overload by name builds its registry key
    // from this path.
    modelPath = path;
    SheetAnimInfo& registry = SheetAnimInfo::Instance();
    if (!registry.ContainMesh(path)) registry.CreateMesh(path, materialPath);
    AddRenderer();
    if (AnimInfo* idle = registry.GetAnimInfo(path, "idle")) {
        if (auto* renderer = GetSceneObject().GetComponent<MeshRenderer>())
            SetMaterialOfEachPart(*renderer, *idle, SheetAnimInfo::GetMaterial(path));
        keyframeCount = idle->keyframeCount;
        curAnimMesh = idle->animMesh;
        animLength = idle->animLength;
    }
    CreatBlobProjector();
    stepIndex = 1;
    PlayAnim(curAnimName, ESAWrapMode::LOOP, true, false);
}

// Takes a zero-based frame, while stepIndex counts from 1, hence the stepIndex - 1 in the callers.
// A frame out of range leaves the current mesh in place.
void SheetAnimMesh::Show(int32_t frame) {
    if (!meshShower || frame < 0 || frame >= std::ssize(curAnimMesh)) return;
    meshShower->SharedMesh = curAnimMesh[size_t(frame)];
}

// Copies the frame list rather than pointing into the registry, so the player can go on after
// DestroyAllMeshes has cleared the tables. Frame 0 shows at first even with a random start; the
// first full step then jumps to the chosen part of the clip.
void SheetAnimMesh::Begin(AnimInfo& info, bool random) {
    keyframeCount = info.keyframeCount;
    curAnimMesh = info.animMesh;
    animLength = info.animLength;
    animTimer = 0;
    stepIndex = random ? RandomStart(keyframeCount) : 1;
    Show(0);
}

// Returns false only when the same clip is already playing in the same mode and no reset is
// forced. A forced reset goes back to step 1, whatever bRandomStartPoint says. A clip that was not
// baked stops the player but leaves curAnim and playMode as they were, and still returns true.
bool SheetAnimMesh::PlayAnim(ESheetMeshAnim eAnim, ESAWrapMode mode, bool bRandomStartPoint,
                             bool bForceReset) {
    if (eAnim == curAnim && isPlaying && mode == playMode) {
        if (!bForceReset) return false;
        stepIndex = 1;
        animTimer = 0;
        Show(0);
        return true;
    }
    AnimInfo* info = SheetAnimInfo::Instance().GetAnimInfo(modelID, uint16_t(eAnim));
    if (!info) {
        isPlaying = false;
        return true;
    }
    Begin(*info, bRandomStartPoint);
    playMode = mode;
    curAnim = eAnim;
    isPlaying = true;
    return true;
}

bool SheetAnimMesh::PlayAnim(const std::string& animName, ESAWrapMode mode, bool bRandomStartPoint,
                             bool bForceReset) {
    if (animName == curAnimName && isPlaying && mode == playMode) {
        if (!bForceReset) return false;
        stepIndex = 1;
        animTimer = 0;
        Show(0);
        return true;
    }
    AnimInfo* info = SheetAnimInfo::Instance().GetAnimInfo(modelPath, animName);
    if (!info) {
        isPlaying = false;
        return true;
    }
    Begin(*info, bRandomStartPoint);
    playMode = mode;
    curAnimName = animName;
    isPlaying = true;
    return true;
}

void SheetAnimMesh::Finish() {
    Show(keyframeCount - 1);
    isPlaying = false;
}

// Time gathers in animTimer until at least one TIMESTEP has passed, then all the whole steps are
// taken at once. With 2.5 timesteps gathered, extra is 1, stepIndex grows by 2 and half a timestep
// is carried over, so playback speed does not depend on the frame rate.
void SheetAnimMesh::Step(float seconds) {
    if (!isPlaying || pause) return;
    // A player without frames has nothing to step through.
    if (keyframeCount <= 0) {
        isPlaying = false;
        return;
    }
    animTimer += seconds * speed;
    if (animTimer < TIMESTEP) return;
    const auto extra = int32_t(std::trunc((animTimer - TIMESTEP) * INVERSE_TIMESTEP));
    stepIndex += extra + 1;
    if (stepIndex > keyframeCount) {
        switch (playMode) {
        case ESAWrapMode::LOOP:
            // With 10 frames, step 13 wraps to 3, and step 34 becomes 24 and then 4. A remainder
            // of 0 is raised to 1, as steps count from 1 and Show would ignore frame -1.
            stepIndex -= keyframeCount;
            if (stepIndex > keyframeCount) {
                stepIndex %= keyframeCount;
                if (stepIndex == 0) stepIndex = 1;
            }
            break;
        case ESAWrapMode::ONCE: {
            // Stopping comes before the callback, so that a clip started from the callback is not
            // stopped again. Nothing touches the player after the callback, which may have
            // destroyed it.
            Finish();
            if (animNotify)
                animNotify(curAnim);
            else if (animNotifyStr)
                animNotifyStr(curAnimName);
            return;
        }
        case ESAWrapMode::DEFAULT: {
            // Saved now because PlayAnim overwrites both with the idle clip, while the callback
            // must hear which clip ended.
            const ESheetMeshAnim finished = curAnim;
            const std::string finishedName = curAnimName;
            const bool hasIdle = IsPathBased()
                                     ? SheetAnimInfo::Instance().GetAnimInfo(modelPath, "idle") != nullptr
                                     : SheetAnimInfo::Instance().GetAnimInfo(modelID, 1) != nullptr;
            if (!hasIdle) {
                // Without an idle clip it stays on its last frame.
                Finish();
            } else if (IsPathBased()) {
                PlayAnim(std::string("idle"), ESAWrapMode::LOOP, true, false);
            } else {
                PlayAnim(ESheetMeshAnim::IDLE, ESAWrapMode::LOOP, true, false);
            }
            // The callback may destroy this player, so the reference is tested before any member
            // is touched again.
            const Ref<SheetAnimMesh> self(this);
            if (animNotify)
                animNotify(finished);
            else if (animNotifyStr)
                animNotifyStr(finishedName);
            // The idle clip starts afresh rather than held back by the steps that ended the last one, and
            // shows the frame before the one it goes on from.
            if (self && hasIdle) {
                animTimer = fixedAnimTimer = 0;
                Show(stepIndex - 1);
            }
            return;
        }
        }
    }
    animTimer -= TIMESTEP * float(extra + 1);
    fixedAnimTimer = animTimer;
    Show(stepIndex - 1);
}

// Shows the pose at sampleTime and leaves the player stopped, so sampling a baked clip again
// starts from its first step. From there, 3.2 timesteps give extra = 2 and stepIndex = 4, which
// shows frame 3. Less than one timestep keeps the frame already on show.
void SheetAnimMesh::SampleAnimation(ESheetMeshAnim eAnim, float sampleTime) {
    PlayAnim(eAnim, ESAWrapMode::LOOP, false, false);
    isPlaying = false;
    if (keyframeCount <= 0) return;
    animTimer += sampleTime;
    if (animTimer < TIMESTEP) return;
    const auto extra = int32_t(std::trunc((animTimer - TIMESTEP) * INVERSE_TIMESTEP));
    stepIndex += extra + 1;
    if (stepIndex > keyframeCount) {
        stepIndex -= keyframeCount;
        if (stepIndex > keyframeCount) {
            stepIndex %= keyframeCount;
            if (stepIndex == 0) stepIndex = 1;
        }
    }
    animTimer -= TIMESTEP * float(extra + 1);
    fixedAnimTimer = animTimer;
    Show(stepIndex - 1);
}

// Letting go of the frames here means a later DestroyAllMeshes has no reason to spare them for
// this player.
void SheetAnimMesh::OnDestroy() {
    curAnimMesh.clear();
    if (meshShower) meshShower->SharedMesh = nullptr;
    animNotify = nullptr;
}

// The template's body is in this source file, so both key types are instantiated here for code
// elsewhere to link against. A third key type would need its own line.
template int32_t SheetAnimInfo::SampleStaticMeshToList(SceneObject&, SkinnedMeshRenderer&, AnimationClip&,
                                                       std::unordered_map<uint32_t, AnimInfo>&,
                                                       const uint32_t&);
template int32_t SheetAnimInfo::SampleStaticMeshToList(SceneObject&, SkinnedMeshRenderer&, AnimationClip&,
                                                       std::unordered_map<std::string, AnimInfo>&,
                                                       const std::string&);

}  // namespace qel
