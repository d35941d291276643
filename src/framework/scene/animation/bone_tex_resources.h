#pragma once

#include "engine/animation/culling_group.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"
#include "framework/scene/animation/bone_tex_animation.h"

#include <array>
#include <unordered_map>

namespace qel {

class BoneTexPlayer;
class BoneTexPlayerComponent;

/// Lets a piece of work run once in an engine frame, however many players ask for it.
struct BoneTexExecuteOncePerFrame {
    int32_t frameCount = -1;
    bool CanBeExecute() const;
    void MarkAsExecuted();
};

struct BoneTexMaterial {
    Ref<Material> material;
    BoneTexExecuteOncePerFrame executeOncePerFrame;
    void Destroy();
};

/// A growable array whose buffer the culling group reads directly.
template <class T>
struct BoneTexBetterList {
    std::vector<T> buffer;
    int32_t size = 0;
    int32_t bufferIncrement = 100;

    void Add(const T& item) {
        if (size >= std::ssize(buffer)) buffer.resize(buffer.size() + size_t(std::max(bufferIncrement, 1)));
        buffer[size_t(size++)] = item;
    }
    void RemoveAt(int32_t index) {
        if (index < 0 || index >= size) return;
        buffer.erase(buffer.begin() + index);
        buffer.emplace_back();
        --size;
    }
    /// Moves the last item into the place of the removed one, which costs the same however long the list is.
    void RemoveAtSwapBack(int32_t index) {
        if (index < 0 || index >= size) return;
        buffer[size_t(index)] = buffer[size_t(size - 1)];
        buffer[size_t(--size)] = T{};
    }
    void Clear() { size = 0; }
    void Release() {
        buffer.clear();
        size = 0;
    }
    T& operator[](int32_t index) { return buffer[size_t(index)]; }
    T Pop() { return size > 0 ? buffer[size_t(--size)] : T{}; }
    T Peek() const { return size > 0 ? buffer[size_t(size - 1)] : T{}; }
};

/// What every player of one key shares: the animation, mesh, texture, four state materials, a culling group
/// with one sphere for each player, and one clock.
class BoneTexResources final : public Shared {
public:
    enum class MaterialState : int32_t {
        Normal = 0,
        BlendOn = 1,
        DissolveOn = 2,
        BlendOn_DissolveOn = 3,
        Count = 4
    };

    static constexpr const char* BlendOnKeyword = "_BLEND_ON";
    static constexpr const char* DissolveKeyword = "_DISSOLVE_EFFECT";
    static constexpr const char* LowQualityKeyword = "_BONETEX_LOW_QUALITY";

    BoneTexResources(std::string uniqueKey, std::string cameraName);
    ~BoneTexResources() override;

    std::string uniqueKey, cameraName;
    Ref<BoneTexAnimation> anim;
    Ref<Mesh> mesh;
    Ref<Texture> texture;
    /// In no particular order: the last takes the place of one that leaves, together with its sphere.
    std::vector<Ref<BoneTexPlayerComponent>> players;
    std::unordered_map<const BoneTexPlayerComponent*, int32_t> registered;  ///< Places in `players`.
    std::vector<Ref<Transform>> playerTransforms;  ///< Beside `players`, for the spheres to follow.
    /// Beside `players`: the player to step each frame, null while its component has none, has not started,
    /// is disabled or has left.
    std::vector<BoneTexPlayer*> stepping;
    std::shared_ptr<CullingGroup> cullingGroup;
    BoneTexBetterList<BoundingSphere> cullingBounds;
    std::array<BoneTexMaterial, 4> mtrls;
    bool materialsMade = false;
    BoneTexExecuteOncePerFrame executeOncePerFrame;
    float time = 0;

    float Time() const { return time; }
    void SetTime(float seconds) { time = seconds; }

    /// Makes the four state materials from `source`, once.
    void InitMaterial(const Material& source);

    void AddCullingSphere();
    /// The last player's sphere, and what the group knows of it, take the place of the removed one.
    void RemoveCullingSphere(int32_t index);
    void UpdateCurrentCullingCamera();

    /// Once per engine frame each: the clock and the spheres, then the texture values of the state material.
    void Update(float deltaTime, Material* stateMaterial, Material* specialMaterial);

    void Destroy();

    void SetStepping(const BoneTexPlayerComponent& component, BoneTexPlayer* player);
    /// Steps every player in turn, in one pass over the list. A callback may destroy players or add some
    /// meanwhile: those that leave make gaps, which close once the pass is over.
    void StepPlayers(float deltaTime);
    /// Takes the player at `index` off the lists now, or once the pass is over.
    void RemovePlayer(int32_t index);

    /// Shader property names that the players and resources set.
    static const ShaderId& TextureMatrixId();
    static const ShaderId& TextureSizeId();

private:
    void OnCullingStateChanged(const CullingGroupEvent& event);
    void CloseGap(int32_t index);
    /// To where the player at `index` stands.
    void MoveSphere(size_t index);

    BoneTexExecuteOncePerFrame _materialOnce;
    bool _stepping = false;
    std::vector<int32_t> _gaps;
};

/// The process-wide registry of shared resources.
class BoneTexPlayerManager final : public Shared {
public:
    std::vector<std::shared_ptr<BoneTexResources>> items;

    /// Gives the resources of the player's key, or of the animation's guid when the key is empty; the first
    /// to register decides what they hold. Null when something is missing.
    std::shared_ptr<BoneTexResources> Register(BoneTexAnimation* anim, Mesh* mesh, Material* material,
                                               Texture* texture, BoneTexPlayerComponent* player);
    void Unregister(BoneTexPlayerComponent& player);
    void UpdateCullingCamera();

    /// The frame's step of every player, in the animation step before the culling groups are evaluated.
    void StepAll(float deltaTime);
};

}  // namespace qel
