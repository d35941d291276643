/*
 * Keeps what the characters of one baked animation share, namely four material copies, a clock and
 * a culling group, and steps their players in one pass. Register finds or makes the resources for
 * a component and gives it one index into the parallel lists of players, transforms, stepping
 * entries and spheres. StepAll runs the pass; each player calls back into Update, where guards let
 * the shared work through once per frame. A player that leaves during the pass becomes a null gap,
 * closed when the pass ends, so indices hold while it runs.
 */
#include "framework/scene/animation/bone_tex_resources.h"

#include "engine/base/log.h"
#include "engine/gfx/camera.h"
#include "engine/world/time.h"
#include "framework/scene/animation/bone_tex_player.h"

#include <algorithm>

namespace qel {
namespace {

constexpr const char* StateNames[] = {"Normal", "BlendOn", "DissolveOn", "BlendOn_DissolveOn"};
constexpr size_t PrefetchStep = 8;

/// The lines of a player that its step reads.
void PrefetchPlayer(const BoneTexPlayer* player) {
    if (!player) return;
    const char* bytes = reinterpret_cast<const char*>(player);
    for (int line = 0; line < 3; ++line) __builtin_prefetch(bytes + line * 56);
}

}  // namespace

// The player never runs outside play here, so the guard always asks the frame counter.
bool BoneTexExecuteOncePerFrame::CanBeExecute() const {
    return frameCount != Time::FrameCount();
}

void BoneTexExecuteOncePerFrame::MarkAsExecuted() {
    frameCount = Time::FrameCount();
}

void BoneTexMaterial::Destroy() {
    DestroyNow(material);
    material = nullptr;
}

const ShaderId& BoneTexResources::TextureMatrixId() {
    static const ShaderId id("_BoneTex_TextureMatrix");
    return id;
}

const ShaderId& BoneTexResources::TextureSizeId() {
    static const ShaderId id("_BoneTex_TextureSize_NumPixelsPerFrame");
    return id;
}

BoneTexResources::BoneTexResources(std::string key, std::string camera)
    : uniqueKey(std::move(key)), cameraName(std::move(camera)) {}

BoneTexResources::~BoneTexResources() {
    if (cullingGroup) cullingGroup->Dispose();
}

// Runs once, so the material of the first component to register is the one copied. Counting in
// binary gives the keywords: 1 and 3 blend, 2 and 3 dissolve, as CurrentMaterial expects. Destroy
// destroys the copies.
void BoneTexResources::InitMaterial(const Material& source) {
    if (std::exchange(materialsMade, true)) return;
    const bool low = anim && anim->lowQuality;
    for (int i = 0; i < 4; ++i) {
        auto& copy = static_cast<Material&>(source.Clone());
        copy.SetName(std::string(StateNames[i]) + (low ? "_LowQ" : ""));
        copy.Keywords.Set(BlendOnKeyword, i % 2 == 1);
        copy.Keywords.Set(DissolveKeyword, i % 4 == 2 || i % 4 == 3);
        copy.Keywords.Set(LowQualityKeyword, low);
        mtrls[size_t(i)].material = &copy;
    }
}

void BoneTexResources::AddCullingSphere() {
    if (!cullingGroup) {
        cullingGroup = std::make_shared<CullingGroup>();
        if (anim) cullingGroup->SetBoundingDistances(anim->lodDistances);
        // Weak, because these resources own the group that holds the callback; a shared pointer
        // would keep both alive for good.
        const std::weak_ptr<BoneTexResources> self =
            std::static_pointer_cast<BoneTexResources>(shared_from_this());
        cullingGroup->onStateChanged = [self](const CullingGroupEvent& event) {
            if (const auto resources = self.lock()) resources->OnCullingStateChanged(event);
        };
        UpdateCurrentCullingCamera();
    }
    // Sphere i belongs to players[i]. Register adds the player before this call, so the count
    // below includes it; MoveSphere later gives the sphere its place.
    cullingBounds.Add({});
    cullingGroup->SetBoundingSpheres(&cullingBounds.buffer);
    cullingGroup->SetBoundingSphereCount(int32_t(players.size()));
}

// Repeats on the spheres the move that CloseGap made on the lists, the last into the gap, so that
// indices still agree. The player must be off the list already, as the count is taken from there.
void BoneTexResources::RemoveCullingSphere(int32_t index) {
    cullingBounds.RemoveAtSwapBack(index);
    if (!cullingGroup) return;
    cullingGroup->MoveLastSphereTo(index);
    cullingGroup->SetBoundingSpheres(&cullingBounds.buffer);
    cullingGroup->SetBoundingSphereCount(int32_t(players.size()));
}

// Without a name the main camera is used, otherwise the last one found with that name. If there is
// none, the group keeps the camera it had.
void BoneTexResources::UpdateCurrentCullingCamera() {
    if (!cullingGroup) return;
    Camera* found = nullptr;
    if (cameraName.empty()) {
        found = Camera::Main();
    } else {
        for (Camera* camera : Camera::All()) {
            if (camera && camera->Name() == cameraName) found = camera;
        }
    }
    if (!found) return;
    cullingGroup->targetCamera = found;
    cullingGroup->SetDistanceReferencePoint(&found->GetTransform());
}

void BoneTexResources::OnCullingStateChanged(const CullingGroupEvent& event) {
    if (event.index < 0 || event.index >= std::ssize(players)) return;
    BoneTexPlayerComponent* component = players[size_t(event.index)];
    // Null for a gap, and also while a component is registering, as its player is made afterwards.
    // The band is stored before SetLODMesh, which reads it.
    BoneTexPlayer* player = component ? component->Player() : nullptr;
    if (!player) return;
    player->distanceBand = event.currentDistance;
    if (event.isVisible) player->SetLODMesh();
    player->OnCullingChanged(event.isVisible);
}

void BoneTexResources::Update(float deltaTime, Material* stateMaterial, Material* specialMaterial) {
    // Many players call this in a frame, but only the first moves the clock; otherwise ten players
    // would run the looping clips ten times as fast.
    if (executeOncePerFrame.CanBeExecute()) {
        executeOncePerFrame.MarkAsExecuted();
        time += deltaTime;
        // The pass over the players moves each sphere as it comes to it.
        if (!_stepping) {
            for (size_t i = 0; i < playerTransforms.size(); ++i) MoveSphere(i);
        }
    }
    if (!stateMaterial) return;
    BoneTexMaterial* entry = nullptr;
    for (BoneTexMaterial& each : mtrls) {
        if (each.material.Get() == stateMaterial) entry = &each;
    }
    BoneTexExecuteOncePerFrame& once = entry ? entry->executeOncePerFrame : _materialOnce;
    if (!once.CanBeExecute()) return;
    once.MarkAsExecuted();
    const Vector4 size = anim ? Vector4(float(anim->textureWidth), float(anim->textureHeight),
                                        float(anim->bonesChainLength), 0)
                              : Vector4(0);
    for (Material* material : {stateMaterial, specialMaterial}) {
        if (!material) continue;
        material->Values.SetTexture(TextureMatrixId(), texture);
        material->Values.SetVector(TextureSizeId(), size);
    }
}

void BoneTexResources::Destroy() {
    anim = nullptr;
    mesh = nullptr;
    cullingBounds.Release();
    if (cullingGroup) cullingGroup->Dispose();
    cullingGroup.reset();
    for (BoneTexMaterial& material : mtrls) material.Destroy();
    // The texture belongs to the baked template that every player of the key was made from; the template's
    // cache owns it, and a later player of the same key needs it again.
    texture = nullptr;
    players.clear();
    playerTransforms.clear();
    stepping.clear();
    _gaps.clear();
    registered.clear();
}

// Changes the entry but keeps its place, since the index is shared with the other lists. A
// component that is not registered is ignored.
void BoneTexResources::SetStepping(const BoneTexPlayerComponent& component, BoneTexPlayer* player) {
    const auto place = registered.find(&component);
    if (place != registered.end()) stepping[size_t(place->second)] = player;
}

void BoneTexResources::MoveSphere(size_t index) {
    if (int32_t(index) >= cullingBounds.size) return;
    const Transform* place = playerTransforms[index];
    cullingBounds[int32_t(index)] = {place ? place->Position() : Vector3(0), anim ? anim->sphereRadius : 0};
}

void BoneTexResources::StepPlayers(float deltaTime) {
    if (std::exchange(_stepping, true)) return;
    // The players lie apart in memory, so each is asked for a little ahead of its turn. The list is read
    // afresh at every turn, as a callback may add to it.
    const size_t count = stepping.size();
    // The count is fixed at the start, so a player that registers during the pass waits for the
    // next one. Removals leave nulls and do not shorten the lists, so the indices ahead stay
    // valid.
    for (size_t i = 0; i < count; ++i) {
        // In stages, each reading what the one before brought: the player and the entry of its transform, the
        // entry of its renderer and the transform, the renderer, the renderer's block.
        const auto ahead = [&](size_t turns) { return i + turns < count ? stepping[i + turns] : nullptr; };
        PrefetchPlayer(ahead(4 * PrefetchStep));
        if (i + 4 * PrefetchStep < count) playerTransforms[i + 4 * PrefetchStep].Prefetch();
        if (const BoneTexPlayer* player = ahead(3 * PrefetchStep)) player->PrefetchRendererSlot();
        if (i + 3 * PrefetchStep < count) {
            if (const Transform* place = playerTransforms[i + 3 * PrefetchStep]) place->PrefetchPosition();
        }
        if (const BoneTexPlayer* player = ahead(2 * PrefetchStep)) player->PrefetchRenderer();
        if (const BoneTexPlayer* player = ahead(PrefetchStep)) player->PrefetchBlock();
        if (BoneTexPlayer* player = stepping[i]) Log::Guard([&] { player->Step(deltaTime); });
        // After the step, which may have moved the player, and also for one that does not step.
        if (i < playerTransforms.size()) MoveSphere(i);
    }
    _stepping = false;
    // Highest first, so that the last entry, which fills the gap, is not itself a gap still to
    // close. With gaps 1 and 3 among four players, 3 is dropped and then 2 moves to 1; the other
    // way round, the null at 3 would move to 1 and index 3 would be past the end.
    std::ranges::sort(_gaps, std::greater());
    for (const int32_t gap : std::exchange(_gaps, {})) CloseGap(gap);
}

// During a pass the place is emptied and noted, not closed: moving the last player into it could
// make the pass miss that player or step it out of turn.
void BoneTexResources::RemovePlayer(int32_t index) {
    if (index < 0 || index >= std::ssize(players)) return;
    if (!_stepping) return CloseGap(index);
    players[size_t(index)] = nullptr;
    playerTransforms[size_t(index)] = nullptr;
    stepping[size_t(index)] = nullptr;
    _gaps.push_back(index);
}

void BoneTexResources::CloseGap(int32_t index) {
    // The last player moves into the place, so that an army leaves in time proportional to its size.
    const size_t last = players.size() - 1;
    if (size_t(index) != last) {
        players[size_t(index)] = players[last];
        playerTransforms[size_t(index)] = playerTransforms[last];
        stepping[size_t(index)] = stepping[last];
        // The moved component is looked up by this index later, by SetStepping and Unregister, so
        // the map must follow the move.
        if (BoneTexPlayerComponent* moved = players[size_t(index)]) registered[moved] = index;
    }
    players.pop_back();
    playerTransforms.pop_back();
    stepping.pop_back();
    RemoveCullingSphere(index);
}

std::shared_ptr<BoneTexResources> BoneTexPlayerManager::Register(BoneTexAnimation* anim, Mesh* mesh,
                                                                 Material* material, Texture* texture,
                                                                 BoneTexPlayerComponent* player) {
    if (!anim || !material || !texture || !player) return nullptr;
    std::shared_ptr<BoneTexResources> found;
    for (const auto& item : items) {
        // Without a key, components share by the animation's guid; with one, by the key alone, and
        // the first to register supplies the animation, mesh and texture.
        const bool matches = player->UniqueKey.empty() ? item->anim && item->anim->guid == anim->guid
                                                       : item->uniqueKey == player->UniqueKey;
        if (matches) {
            found = item;
            break;
        }
    }
    if (!found)
        found = items.emplace_back(std::make_shared<BoneTexResources>(player->UniqueKey, player->CameraName));
    if (!found->anim) found->anim = anim;
    if (!found->mesh) found->mesh = mesh;
    found->InitMaterial(*material);
    if (!found->texture) found->texture = texture;
    // A component that registers again finds its entry and is not added twice. The index is the
    // size before the additions, and the lists must grow together; the stepping entry stays null
    // until the component asks to step.
    if (found->registered.emplace(player, int32_t(found->players.size())).second) {
        found->players.emplace_back(player);
        found->playerTransforms.emplace_back(&player->GetTransform());
        found->stepping.push_back(nullptr);
        found->AddCullingSphere();
    }
    return found;
}

void BoneTexPlayerManager::Unregister(BoneTexPlayerComponent& player) {
    for (auto item = items.begin(); item != items.end(); ++item) {
        BoneTexResources& resources = **item;
        const auto place = resources.registered.find(&player);
        if (place == resources.registered.end()) continue;
        // Copied before the erase, which ends the iterator's life. The entry goes first so that a
        // later SetStepping cannot fill the emptied place again.
        const int32_t index = place->second;
        resources.registered.erase(place);
        resources.RemovePlayer(index);
        // While its players step, the resources stay; the pass drops them when nobody is left.
        if (resources.registered.empty() && resources.players.empty()) {
            resources.Destroy();
            items.erase(item);
        }
        return;
    }
}

void BoneTexPlayerManager::StepAll(float deltaTime) {
    // A copy, because callbacks may register and unregister, which changes `items`; the shared
    // pointers also keep resources alive until their turn is over.
    const std::vector<std::shared_ptr<BoneTexResources>> stepped = items;
    for (const auto& resources : stepped) {
        resources->StepPlayers(deltaTime);
        if (!resources->players.empty()) continue;
        // Looked up afresh, as a callback may have moved the entry or taken it out already.
        const auto place = std::ranges::find(items, resources);
        if (place == items.end()) continue;
        resources->Destroy();
        items.erase(place);
    }
}

void BoneTexPlayerManager::UpdateCullingCamera() {
    for (const auto& item : items) item->UpdateCurrentCullingCamera();
}

}  // namespace qel
