#include "framework/scene/animation/bone_tex_resources.h"

#include "engine/gfx/camera.h"
#include "engine/world/time.h"
#include "framework/scene/animation/bone_tex_player.h"

#include <algorithm>

namespace qel {
namespace {

constexpr const char* StateNames[] = {"Normal", "BlendOn", "DissolveOn", "BlendOn_DissolveOn"};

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
        const std::weak_ptr<BoneTexResources> self =
            std::static_pointer_cast<BoneTexResources>(shared_from_this());
        cullingGroup->onStateChanged = [self](const CullingGroupEvent& event) {
            if (const auto resources = self.lock()) resources->OnCullingStateChanged(event);
        };
        UpdateCurrentCullingCamera();
    }
    cullingBounds.Add({});
    cullingGroup->SetBoundingSpheres(&cullingBounds.buffer);
    cullingGroup->SetBoundingSphereCount(int32_t(players.size()));
}

void BoneTexResources::RemoveCullingSphere(int32_t index) {
    cullingBounds.RemoveAt(index);
    if (!cullingGroup) return;
    cullingGroup->SetBoundingSpheres(&cullingBounds.buffer);
    cullingGroup->SetBoundingSphereCount(int32_t(players.size()));
}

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
    BoneTexPlayer* player = component ? component->Player() : nullptr;
    if (!player) return;
    player->distanceBand = event.currentDistance;
    if (event.isVisible) player->SetLODMesh();
    player->OnCullingChanged(event.isVisible);
}

void BoneTexResources::Update(float deltaTime, Material* stateMaterial, Material* specialMaterial) {
    if (executeOncePerFrame.CanBeExecute()) {
        executeOncePerFrame.MarkAsExecuted();
        time += deltaTime;
        const float radius = anim ? anim->sphereRadius : 0;
        for (size_t i = 0; i < players.size() && int32_t(i) < cullingBounds.size; ++i) {
            BoneTexPlayerComponent* player = players[i];
            cullingBounds[int32_t(i)] = {player ? player->GetTransform().Position() : Vector3(0), radius};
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
    registered.clear();
}

std::shared_ptr<BoneTexResources> BoneTexPlayerManager::Register(BoneTexAnimation* anim, Mesh* mesh,
                                                                 Material* material, Texture* texture,
                                                                 BoneTexPlayerComponent* player) {
    if (!anim || !material || !texture || !player) return nullptr;
    std::shared_ptr<BoneTexResources> found;
    for (const auto& item : items) {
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
    if (found->registered.insert(player).second) {
        found->players.emplace_back(player);
        found->AddCullingSphere();
    }
    return found;
}

void BoneTexPlayerManager::Unregister(BoneTexPlayerComponent& player) {
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (!(*item)->registered.erase(&player)) continue;
        auto& players = (*item)->players;
        const auto place = std::ranges::find_if(players, [&](const auto& p) { return p.Get() == &player; });
        if (place == players.end()) continue;
        const auto index = int32_t(place - players.begin());
        players.erase(place);
        (*item)->RemoveCullingSphere(index);
        if (players.empty()) {
            (*item)->Destroy();
            items.erase(item);
        }
        return;
    }
}

void BoneTexPlayerManager::UpdateCullingCamera() {
    for (const auto& item : items) item->UpdateCurrentCullingCamera();
}

}  // namespace qel
