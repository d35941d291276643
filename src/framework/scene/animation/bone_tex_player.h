#pragma once

#include "engine/base/delegate.h"
#include "engine/gfx/renderer.h"
#include "framework/scene/animation/bone_tex_resources.h"

namespace qel {

class BoneTexPlayer;

/// An object that stands for an exposed bone of a baked character, for things to hang on.
class BoneTexPlayerJoint final : public Component {
public:
    int32_t boneIndex = 0;
    std::string boneGUID;
    Ref<Transform> bone;

    void Init(int32_t index, const std::string& guid) {
        boneIndex = index;
        boneGUID = guid;
    }

private:
    void Wake() override { bone = &GetTransform(); }
};

/// Plays the clips of a baked animation on one character. Each frame it only tells the material which
/// texels to read; the vertex shader skins.
class BoneTexPlayer final {
public:
    enum class AppearanceState : int32_t { None = 0, Dissolve = 1, Count = 2 };
    using OnClipFinish = std::function<void(BoneTexPlayer&, const std::string&)>;

    BoneTexPlayer(SceneObject& object, std::shared_ptr<BoneTexResources> resources);

    // What every frame reads comes first, together, in three cache lines: an army's players do not fit the
    // cache, and the step asks for these lines ahead of each player's turn.
    float time = 0, timeDiff = 0;
    float crossFadeTime = -1, crossFadeProgress = 0;
    float lastPlayedTime = 0;
    float lastPlayingFrameIndex = -1;
    float speed = 1;
    int32_t rootMotionFrameIndex = -1;
    BoneTexClip* lastPlayedClip = nullptr;
    BoneTexClip* lastPlayingClip = nullptr;
    BoneTexClip* playingClip = nullptr;
    std::shared_ptr<BoneTexResources> res;
    BoneTexCullingMode cullingMode = BoneTexCullingMode::CullUpdateTransforms;
    bool customRandom = false;
    bool rootMotionEnabled = false;
    bool pause = false;
    bool visible = false;
    bool isPlaying = false;
    Ref<MeshRenderer> mr;
    Ref<Transform> transform;
    Delegate<BoneTexPlayer&, int32_t> onAnimEvent;

private:
    Ref<Material> _specialMaterial;
    Material* _assignedMaterial = nullptr;
    AppearanceState _state = AppearanceState::None;
    BoneTexWrapMode _wrapMode = BoneTexWrapMode::Once;
    bool _lodEnabled = true;
    bool _dataStale = false;  ///< The frame was not written while the player could not be seen.
    ShaderValues _ownBlock;
    /// Expires with the player, which a callback may destroy by destroying its object.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    Ref<SceneObject> go;
    Ref<MeshFilter> mf;
    /// What the player writes for its renderer's draw: the renderer's own block, so that nothing is copied each
    /// frame; this one only while the renderer is gone.
    ShaderValues& PropertyBlock() {
        MeshRenderer* renderer = mr;
        return renderer ? renderer->Block : _ownBlock;
    }
    OnClipFinish finishEvent;
    std::function<void(const std::string&)> AnimNotifyStr;
    std::vector<Ref<BoneTexPlayerJoint>> joints;

    void Play(const std::string& clipName, bool forceOverrideWrapMode, BoneTexWrapMode wrapMode, bool random);
    void CrossFade(const std::string& clipName, float fadeLength, bool forceOverrideWrapMode,
                   BoneTexWrapMode wrapMode);

    /// Advances by `deltaTime` × `speed`.
    void Update(float deltaTime) { Advance(deltaTime * speed); }
    /// Asks the memory for what the step writes, a few turns ahead of it: the renderer first, then its block.
    void PrefetchRendererSlot() const;
    void PrefetchRenderer() const;
    void PrefetchBlock() const;

    /// The frame's step: the same, unless paused.
    void Step(float deltaTime) {
        if (!pause) Update(deltaTime);
    }
    /// Advances by exactly `deltaTime`.
    void Advance(float deltaTime);

    void Stop() { isPlaying = false; }
    void Resume() { isPlaying = playingClip != nullptr; }

    void SetLODMesh();
    void OnCullingChanged(bool isVisible);

    void DoDissolveAnimation(float fromAlpha, float toAlpha, float time, float heightFactor, Color color,
                             float range, std::function<void()> callback);
    void CloseDissolveAnimation();
    bool OnDissolve() const { return _state == AppearanceState::Dissolve; }

    void SetupSpecialMaterial(Material* material);
    Material* clearSpecialMaterial();

    bool IsPlaying() const { return isPlaying; }
    std::string PlayingClipName() const { return playingClip ? playingClip->name : ""; }
    Vector3 Position() const;
    Vector3 LocalPosition() const;
    bool RootMotionEnabled() const { return rootMotionEnabled; }
    BoneTexCullingMode CullingMode() const { return cullingMode; }
    bool Visible() const { return visible; }
    bool LODEnabled() const { return _lodEnabled; }
    void SetLODEnabled(bool enabled);
    BoneTexWrapMode WrapMode() const { return playingClip ? _wrapMode : BoneTexWrapMode::Once; }
    const std::vector<Ref<BoneTexPlayerJoint>>& Joints() const { return joints; }

    /// The state that picks the material: dissolving counts 2, cross-fade blending 1.
    Material* CurrentMaterial() const;
    bool IsCrossFadeBlending() const;
    float CurrentTime() const;
    int32_t FrameIndex(const BoneTexClip& clip, float time) const;
    int32_t PlayingFrameIndex() const;
    int32_t CrossFadeFrameIndex() const;
    bool IsAtLastFrame() const;
    /// Where the player's distance band asks for; read by the culling handler.
    int32_t distanceBand = 0;

private:
    void SetNewPlayingClip(BoneTexClip& clip, bool forceOverrideWrapMode, BoneTexWrapMode wrapMode,
                           bool random);
    /// False when a callback destroyed the player.
    bool UpdateMaterial(float deltaTime);
    void UpdatePlayingData(const BoneTexFrame* blendFrame, const BoneTexFrame& frame, float blend);
    void DoRootMotion(const BoneTexFrame* frame, float weight, bool withRotation);
    bool UpdateDissolve();
    void MakeJoints();
    BoneTexClip* FindClip(const std::string& name) const;

    float _dissolveStartTime = std::numeric_limits<float>::max();
    float _dissolveToAlpha = 0, _dissolveFromAlpha = 1, _dissolveTime = 1;
    Color _dissolveColor{1, 1, 1, 1};
    float _dissolveHeightFactor = 0, _dissolveRange = 0;
    std::function<void()> _dissolveCallBack;
};

/// The component on a baked character. It sets up its player when it starts or on Init. From its start on,
/// while it is enabled, the player steps each frame with the others of its resources, in the animation step.
class BoneTexPlayerComponent final : public Component {
public:
    Ref<BoneTexAnimation> anim;
    Ref<Mesh> mesh;
    Ref<Material> mtrl;
    Ref<Texture> texture;
    int32_t defaultPlayingClipIndex = 0;
    bool rootMotionEnabled = false;
    bool lodEnabled = true;
    BoneTexCullingMode cullingMode = BoneTexCullingMode::CullUpdateTransforms;
    std::function<void(const std::string&)> AnimNotifyStr;
    std::string UniqueKey, CameraName;

    static BoneTexPlayerManager& PlayerManager();
    BoneTexPlayer* Player() const { return _player.get(); }

    void Init(BoneTexAnimation* anim, Mesh* mesh, Material* mtrl, Texture* texture);
    void Init();
    void Init(const std::string& uniqueKey, const std::string& cameraName);

    void PlayAnimation(const std::string& clipName, bool crossFade, float fadeLength);
    void PlayAnimationFroceWrap(const std::string& clipName, BoneTexWrapMode wrapMode, bool crossFade,
                                float fadeLength, bool random);
    void SetAnimationSpeed(float speed);
    void SetAnimationPause(bool pause);
    bool IsPlaying() const { return _player && _player->isPlaying; }
    void DoDissolve(float fromAlpha, float toAlpha, float time, float heightFactor, Color dissolveColor,
                    float dissolveRange, std::function<void()> callback);
    void StopDissolve();
    void OnCreate();

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SetUp();
    void UpdateStepping();

    std::unique_ptr<BoneTexPlayer> _player;
    bool _started = false;
};

}  // namespace qel
