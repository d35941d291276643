/*
 * Plays baked clips by writing the number of the current frame into the renderer's shader values.
 * The component registers with a shared manager, gets the resources that characters of one
 * animation have in common, and builds its player on them; start, enabling and disabling decide
 * whether that player steps. In a step, Advance picks the material for the state, moves a dissolve
 * on and hands over to UpdateMaterial, which writes the frame, moves the character and raises
 * events. Callbacks may destroy the player, so the steps that raise them report whether it still
 * lives.
 */
#include "framework/scene/animation/bone_tex_player.h"

#include "engine/base/failure.h"
#include "engine/world/time.h"

#include <cmath>
#include <random>

namespace qel {
namespace {

float RandomRange(float from, float to) {
    static std::mt19937 generator(std::random_device{}());
    if (!(to > from)) return from;
    return std::uniform_real_distribution<float>(from, to)(generator);
}

const ShaderId FrameIndexId("_BoneTex_FrameIndex_PixelSegmentation");
const ShaderId RootMotionId("_BoneTex_RootMotion");
const ShaderId CrossFadeIndexId("_BoneTex_FrameIndex_PixelSegmentation_Blend_CrossFade");
const ShaderId CrossFadeRootMotionId("_BoneTex_RootMotion_CrossFade");
const ShaderId DissolveColorId("_BoneTexDissolveColor");
const ShaderId DissolveRangeId("_BoneTexDissolveGlowRange");
const ShaderId HeightFactorId("_BoneTexHeightFactor");
const ShaderId BaseColorId("_BaseColor");

int32_t FrameCount(const BoneTexClip& clip) {
    return int32_t(std::floor(clip.length * float(clip.fps)));
}

}  // namespace

BoneTexPlayer::BoneTexPlayer(SceneObject& object, std::shared_ptr<BoneTexResources> resources)
    : res(std::move(resources)), transform(&object.GetTransform()), go(&object) {
    mr = object.GetComponent<MeshRenderer>();
    if (!mr) mr = &object.AddComponent<MeshRenderer>();
    mf = object.GetComponent<MeshFilter>();
    if (!mf) mf = &object.AddComponent<MeshFilter>();
    _assignedMaterial = CurrentMaterial();
    mr->SetSharedMaterial(_assignedMaterial);
    mf->SharedMesh = res->mesh;
    MakeJoints();
}

// Joints are matched by the bone's guid, not its index, so one that is in place keeps what hangs
// on it when the order of the bones changes; its index is brought up to date.
void BoneTexPlayer::MakeJoints() {
    BoneTexAnimation* anim = res->anim;
    if (!anim) return;
    std::vector<BoneTexPlayerJoint*> existing =
        go->GetComponents<BoneTexPlayerJoint>(SceneObject::Reach::Children, true);
    std::vector<BoneTexPlayerJoint*> reused;
    for (int32_t i = 0; i < std::ssize(anim->bones); ++i) {
        const BoneTexBone& bone = anim->bones[size_t(i)];
        if (!bone.isExposed) continue;
        BoneTexPlayerJoint* joint = nullptr;
        for (BoneTexPlayerJoint* candidate : existing) {
            if (candidate->boneGUID == bone.guid) joint = candidate;
        }
        if (joint) {
            if (joint->boneIndex != i) joint->Init(i, bone.guid);
        } else {
            SceneObject& child = SceneObject::Create(bone.name);
            Transform& place = child.GetTransform();
            place.SetParent(transform, false);
            place.SetLocalPosition(Vector3(0));
            place.SetLocalScale(Vector3(1));
            joint = &child.AddComponent<BoneTexPlayerJoint>();
            joint->Init(i, bone.guid);
        }
        reused.push_back(joint);
        joints.emplace_back(joint);
    }
    for (BoneTexPlayerJoint* joint : existing) {
        if (std::ranges::find(reused, joint) != reused.end()) continue;
        Transform& jointTransform = joint->GetTransform();
        // Whatever hangs on a joint without a bone moves to the character first, or it would be
        // destroyed with the joint. Reparenting shortens the list, so child 0 is the next one.
        while (jointTransform.ChildCount() > 0) {
            Transform& child = jointTransform.GetChild(0);
            child.SetParent(transform, false);
            child.SetLocalPosition(Vector3(0));
        }
        DestroyNow(&joint->GetSceneObject());
    }
}

// Players keep the returned pointer into `anim->clips`, so that list must not grow or be reordered
// while they play.
BoneTexClip* BoneTexPlayer::FindClip(const std::string& name) const {
    BoneTexAnimation* anim = res ? res->anim.Get() : nullptr;
    if (!anim) return nullptr;
    for (BoneTexClip& clip : anim->clips) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

// Off until CrossFade sets a positive time, as the field starts at -1; a fade of 0 s therefore
// switches at once.
bool BoneTexPlayer::IsCrossFadeBlending() const {
    return lastPlayedClip && crossFadeTime > 0 && crossFadeProgress <= crossFadeTime;
}

Material* BoneTexPlayer::CurrentMaterial() const {
    if (!res) return nullptr;
    // The index follows the order in which InitMaterial makes the copies: a dissolve during a
    // cross-fade gives 2 + 1 = 3, the copy with both keywords on.
    const int state = (_state == AppearanceState::Dissolve ? 2 : 0) + (IsCrossFadeBlending() ? 1 : 0);
    return res->mtrls[size_t(state)].material;
}

// A clip that plays once runs on the player's own `time`. A looping one reads the clock of the
// resources, so characters with the same clip stay in step unless an offset is asked for: clock 10
// and `timeDiff` 0.4 give 10.4, which FrameIndex wraps.
float BoneTexPlayer::CurrentTime() const {
    if (!playingClip) return time;
    if (_wrapMode == BoneTexWrapMode::Once) return time;
    if (_wrapMode != BoneTexWrapMode::Loop)
        throw Failure("the wrap mode {} is not supported", int(_wrapMode));
    const bool own = playingClip->individualDifferenceEnabled || customRandom;
    return res->time + (own ? timeDiff : 0);
}

// For 1 s at 30 fps, time 0.5 gives frame 15, and 1.5 gives 45 mod 30, again 15. A time equal to
// the length would wrap to 0, so it is taken out first and gives 29; a finished clip is held on
// its last frame that way.
int32_t BoneTexPlayer::FrameIndex(const BoneTexClip& clip, float at) const {
    if (at == clip.length) return int32_t(std::floor(clip.length * float(clip.fps) - 1));
    const float frames = std::floor(clip.length * float(clip.fps));
    if (!(frames > 0)) return 0;
    return int32_t(std::fmod(float(clip.fps) * at, frames));
}

int32_t BoneTexPlayer::PlayingFrameIndex() const {
    return playingClip ? FrameIndex(*playingClip, CurrentTime()) : 0;
}

// `lastPlayedTime` runs on during a fade: a looping source wraps, while one that plays once stays
// on its last frame instead of starting over.
int32_t BoneTexPlayer::CrossFadeFrameIndex() const {
    if (!lastPlayedClip) return 0;
    if (lastPlayedClip->wrapMode == BoneTexWrapMode::Loop) return FrameIndex(*lastPlayedClip, lastPlayedTime);
    if (lastPlayedTime >= lastPlayedClip->length) return FrameCount(*lastPlayedClip) - 1;
    return FrameIndex(*lastPlayedClip, lastPlayedTime);
}

bool BoneTexPlayer::IsAtLastFrame() const {
    return playingClip && PlayingFrameIndex() == FrameCount(*playingClip) - 1;
}

// Asking for the clip that is already running does not restart it, so the call may be repeated. It
// starts again if it was stopped or, for a clip that plays once, has reached its last frame.
void BoneTexPlayer::Play(const std::string& clipName, bool forceOverrideWrapMode, BoneTexWrapMode wrapMode,
                         bool random) {
    BoneTexClip* clip = FindClip(clipName);
    if (!clip) return;
    if (clip != playingClip) return SetNewPlayingClip(*clip, forceOverrideWrapMode, wrapMode, random);
    if ((clip->wrapMode == BoneTexWrapMode::Once && IsAtLastFrame()) || !isPlaying)
        return SetNewPlayingClip(*clip, forceOverrideWrapMode, wrapMode, random);
    if (clip->wrapMode == BoneTexWrapMode::Once)
        _wrapMode = forceOverrideWrapMode ? wrapMode : BoneTexWrapMode::Once;
}

// Only arms the two fade fields; the later steps read them to mix in the old clip. With nothing
// playing there is no clip to fade from, so it becomes a Play.
void BoneTexPlayer::CrossFade(const std::string& clipName, float fadeLength, bool forceOverrideWrapMode,
                              BoneTexWrapMode wrapMode) {
    if (!playingClip) return Play(clipName, forceOverrideWrapMode, wrapMode, false);
    BoneTexClip* clip = FindClip(clipName);
    if (!clip) return;
    if (clip != playingClip) {
        crossFadeTime = fadeLength;
        crossFadeProgress = 0;
        return SetNewPlayingClip(*clip, forceOverrideWrapMode, wrapMode, false);
    }
    if ((clip->wrapMode == BoneTexWrapMode::Once && IsAtLastFrame()) || !isPlaying)
        return SetNewPlayingClip(*clip, forceOverrideWrapMode, wrapMode, false);
    // A looping clip that goes on is left alone, as by Play.
    if (clip->wrapMode == BoneTexWrapMode::Once && forceOverrideWrapMode) _wrapMode = wrapMode;
}

void BoneTexPlayer::SetNewPlayingClip(BoneTexClip& clip, bool forceOverrideWrapMode, BoneTexWrapMode wrapMode,
                                      bool random) {
    // Read before anything changes, because CurrentTime depends on the old clip, its wrap mode and
    // its `timeDiff`. A fade's source goes on from this moment.
    const float now = playingClip ? CurrentTime() : time;
    _wrapMode = forceOverrideWrapMode ? wrapMode : clip.wrapMode;
    lastPlayedClip = playingClip;
    lastPlayedTime = now;
    isPlaying = true;
    playingClip = &clip;
    rootMotionFrameIndex = -1;
    // A random start lies in the first half: between 0 and 1 s for a clip of 2 s. A clip that
    // loops does not read `time`; it gets its variety from `timeDiff`.
    time = wrapMode == BoneTexWrapMode::Once && random ? RandomRange(0, clip.length * 0.5f) : 0;
    customRandom = random;
    timeDiff = RandomRange(0, clip.length);
}

// Also called with 0, to show a change at once without moving time. The dissolve comes before the
// check for a clip, so a character without one can dissolve too.
void BoneTexPlayer::Advance(float deltaTime) {
    Material* current = CurrentMaterial();
    if (!current) return;
    Material* wanted = _specialMaterial ? _specialMaterial.Get() : current;
    // Compared with what was set last, so that a steady frame does not touch the renderer.
    if (wanted != _assignedMaterial && mr) {
        mr->SetSharedMaterial(wanted);
        _assignedMaterial = wanted;
    }
    if (_state == AppearanceState::Dissolve) {
        if (!UpdateDissolve()) return;
    }
    // A dissolve keeps the step going for a clip that has ended. `isPlaying` is false by then, so
    // the finish event is not raised a second time.
    if (!playingClip || !(isPlaying || _state == AppearanceState::Dissolve)) return;
    if (_wrapMode == BoneTexWrapMode::Once) {
        // The end is reaching the last frame, not the length: for 1 s at 30 fps, 29 <= time * 30
        // holds from about 0.967 s. Setting the time to the length then makes FrameIndex answer
        // 29.
        if (float(FrameCount(*playingClip) - 1) <= time * float(playingClip->fps)) {
            time = playingClip->length;
            if (!UpdateMaterial(deltaTime)) return;
            if (isPlaying) {
                // Cleared before the callbacks, so that a listener may start the next clip and
                // have it stay playing. The name is copied because the listener can also replace
                // `playingClip` or destroy the player.
                isPlaying = false;
                const std::string name = playingClip->name;
                const std::weak_ptr<bool> alive = _alive;
                if (finishEvent) finishEvent(*this, name);
                if (alive.expired()) return;
                if (AnimNotifyStr) AnimNotifyStr(name);
                if (alive.expired()) return;
            }
        } else {
            if (!UpdateMaterial(deltaTime)) return;
            time += deltaTime;
        }
    } else if (_wrapMode == BoneTexWrapMode::Loop) {
        if (!UpdateMaterial(deltaTime)) return;
    } else {
        throw Failure("the wrap mode {} is not supported", int(_wrapMode));
    }
    // Moved on after the drawing, so a fade that was started between steps begins with weight 0
    // for the new clip.
    crossFadeProgress += deltaTime;
    lastPlayedTime += deltaTime;
}

// Does the costly part when the frame differs from the last one. A steady frame still calls the
// resources' Update, since the first player to do so in a frame moves the shared clock.
bool BoneTexPlayer::UpdateMaterial(float deltaTime) {
    if (!playingClip || !res) return true;
    const int32_t frameIndex = PlayingFrameIndex();
    Material* stateMaterial = CurrentMaterial();
    const bool drawn = visible || cullingMode == BoneTexCullingMode::AlwaysAnimate;
    const bool sameFrame = playingClip == lastPlayingClip && float(frameIndex) == lastPlayingFrameIndex;
    // A player that comes into view shows its frame at once, not from the next frame on.
    if (sameFrame && !(_dataStale && drawn)) {
        res->Update(deltaTime, stateMaterial, _specialMaterial);
        return true;
    }
    lastPlayingClip = playingClip;
    lastPlayingFrameIndex = float(frameIndex);
    const BoneTexFrame* blendFrame = nullptr;
    float blend = 1;
    const int32_t sourceIndex = IsCrossFadeBlending() ? CrossFadeFrameIndex() : 0;
    if (IsCrossFadeBlending() && sourceIndex >= 0 && sourceIndex < std::ssize(lastPlayedClip->frames)) {
        blendFrame = &lastPlayedClip->frames[size_t(sourceIndex)];
        // IsCrossFadeBlending guarantees a time above 0 for this division. At 0.1 s of a 0.4 s
        // fade the new clip has weight 0.25 and the source 0.75.
        blend = std::clamp(crossFadeProgress / crossFadeTime, 0.0f, 1.0f);
    }
    // Must come before the clamp, whose upper bound would be -1, below its lower one.
    if (playingClip->frames.empty()) return true;
    const BoneTexFrame& frame =
        playingClip
            ->frames[size_t(std::clamp<int32_t>(frameIndex, 0, int32_t(playingClip->frames.size()) - 1))];
    if (drawn) {
        res->Update(deltaTime, stateMaterial, _specialMaterial);
        UpdatePlayingData(blendFrame, frame, blend);
    }
    _dataStale = !drawn;
    if (sameFrame) return true;  // Motion and events belong to the frame, which has not changed.
    // The movement belongs to the frame, not to `deltaTime`, so `rootMotionFrameIndex` keeps one
    // frame from moving the character twice.
    if (playingClip->rootMotionEnabled && rootMotionEnabled && frameIndex != rootMotionFrameIndex &&
        cullingMode != BoneTexCullingMode::CullCompletely) {
        rootMotionFrameIndex = frameIndex;
        // The source adds position alone; the turn comes from the playing clip. Without a fade
        // this call gets null and returns, and the next has weight 1.
        DoRootMotion(blendFrame, 1 - blend, false);
        DoRootMotion(&frame, blend, true);
    }
    // A listener may destroy the player; nothing of it is touched after that. Only a frame with an event and a
    // listener looks at the player's life, which is kept apart from its hot fields.
    const auto raise = [&](const BoneTexClip& clip, int32_t index) {
        if (!onAnimEvent) return true;
        for (const BoneTexAnimEvent& event : clip.events) {
            if (event.frameIndex != index) continue;
            const std::weak_ptr<bool> alive = _alive;
            onAnimEvent(*this, event.eventId);
            return !alive.expired();
        }
        return true;
    };
    const BoneTexClip* source = blendFrame ? lastPlayedClip : nullptr;
    if (!raise(*playingClip, frameIndex)) return false;
    return !source || raise(*source, sourceIndex);
}

void BoneTexPlayer::UpdatePlayingData(const BoneTexFrame* blendFrame, const BoneTexFrame& frame,
                                      float blend) {
    BoneTexAnimation& anim = *res->anim;
    ShaderValues& mpb = PropertyBlock();
    mpb.SetVector(FrameIndexId, {float(PlayingFrameIndex()), float(playingClip->pixelSegmentation), 0, 0});
    if (playingClip->rootMotionEnabled && rootMotionEnabled)
        mpb.SetMatrix(RootMotionId, const_cast<BoneTexFrame&>(frame).RootMotionInv(anim.rootBoneIndex));
    if (blendFrame) {
        if (lastPlayedClip->rootMotionEnabled)
            mpb.SetMatrix(CrossFadeRootMotionId,
                          const_cast<BoneTexFrame*>(blendFrame)->RootMotionInv(anim.rootBoneIndex));
        mpb.SetVector(CrossFadeIndexId,
                      {float(CrossFadeFrameIndex()), float(lastPlayedClip->pixelSegmentation), blend, 0});
    } else {
        // Written without a fade too: the block keeps its values between steps, and the last
        // fade's weight would remain.
        mpb.SetVector(CrossFadeIndexId, {0, 0, 1, 0});
    }
}

// Moves the character by the frame's length along its forward direction, turned by the frame's
// rotation. The move precedes the turn, and the source's call precedes the playing clip's, so both
// moves use the heading from before this frame.
void BoneTexPlayer::DoRootMotion(const BoneTexFrame* frame, float weight, bool withRotation) {
    if (!frame || !transform) return;
    const Vector3 direction =
        frame->rootMotionDeltaPositionQ * transform->Forward() * frame->rootMotionDeltaPositionL;
    transform->Translate(direction * weight, Space::World);
    if (withRotation) transform->SetRotation(transform->Rotation() * frame->rootMotionDeltaRotation);
}

// A dissolve that still runs is closed first and its callback called, so its caller is not left
// waiting; that callback may destroy the player. Progress follows real time, so `speed` does not
// stretch it. The final Advance puts the material and first values in place.
void BoneTexPlayer::DoDissolveAnimation(float fromAlpha, float toAlpha, float seconds, float heightFactor,
                                        Color color, float range, std::function<void()> callback) {
    if (_state == AppearanceState::Dissolve) {
        const std::weak_ptr<bool> alive = _alive;
        CloseDissolveAnimation();
        if (alive.expired()) return;
    }
    _state = AppearanceState::Dissolve;
    _dissolveFromAlpha = fromAlpha;
    _dissolveToAlpha = toAlpha;
    _dissolveTime = seconds;
    _dissolveHeightFactor = heightFactor;
    _dissolveColor = color;
    _dissolveRange = range;
    _dissolveCallBack = std::move(callback);
    _dissolveStartTime = float(Time::RealTime());
    Advance(0);
}

// Fading from 1 to 0 over 2 s, 0.5 s in gives t = 0.25 and alpha 0.75. A time of 0 goes straight
// to the end value instead of dividing by zero.
bool BoneTexPlayer::UpdateDissolve() {
    const float passed = float(Time::RealTime()) - _dissolveStartTime;
    const float t = _dissolveTime != 0 ? passed / _dissolveTime : 1;
    const float alpha = _dissolveFromAlpha + (_dissolveToAlpha - _dissolveFromAlpha) * t;
    ShaderValues& mpb = PropertyBlock();
    mpb.SetColor(BaseColorId, Color{1, 1, 1, alpha});
    mpb.SetColor(DissolveColorId, _dissolveColor);
    mpb.SetFloat(DissolveRangeId, _dissolveRange);
    mpb.SetFloat(HeightFactorId, _dissolveHeightFactor);
    if (passed <= _dissolveTime) return true;
    const std::weak_ptr<bool> alive = _alive;
    CloseDissolveAnimation();
    return !alive.expired();
}

void BoneTexPlayer::CloseDissolveAnimation() {
    _state = AppearanceState::None;
    _dissolveStartTime = std::numeric_limits<float>::max();
    // Taken out of the field before the call, so that the callback can start another dissolve with
    // its own callback, and outlives a player that it destroys. Nothing of the player may be
    // touched afterwards.
    if (auto callback = std::exchange(_dissolveCallBack, nullptr)) callback();
}

void BoneTexPlayer::SetupSpecialMaterial(Material* material) {
    _specialMaterial = material;
    Advance(0);
}

Material* BoneTexPlayer::clearSpecialMaterial() {
    Material* old = std::exchange(_specialMaterial, nullptr);
    Advance(0);
    return old;
}

// First of three stages that StepPlayers spreads over several turns. Each later stage reads what
// the one before fetched, so running them back to back would wait for memory.
void BoneTexPlayer::PrefetchRendererSlot() const {
    mr.Prefetch();
}

void BoneTexPlayer::PrefetchRenderer() const {
    if (const MeshRenderer* renderer = mr) __builtin_prefetch(&renderer->Block);
}

void BoneTexPlayer::PrefetchBlock() const {
    const MeshRenderer* renderer = mr;
    if (!renderer || renderer->Block.IsEmpty()) return;
    const char* values = reinterpret_cast<const char*>(renderer->Block.All().data());
    __builtin_prefetch(values);
    __builtin_prefetch(values + 64);
}

Vector3 BoneTexPlayer::Position() const {
    return transform ? transform->Position() : Vector3(0);
}

Vector3 BoneTexPlayer::LocalPosition() const {
    return transform ? transform->LocalPosition() : Vector3(0);
}

// Band 0 shows the full mesh and band n the entry n - 1. Bands past the list keep its last entry:
// with two meshes, band 4 gives min(3, 1) = 1. An empty entry falls back on the full mesh.
void BoneTexPlayer::SetLODMesh() {
    if (!mf || !res) return;
    Mesh* wanted = res->mesh;
    const BoneTexAnimation* anim = res->anim;
    if (_lodEnabled && anim && distanceBand > 0 && !anim->lodMeshes.empty()) {
        const size_t index = std::min<size_t>(size_t(distanceBand - 1), anim->lodMeshes.size() - 1);
        if (Mesh* lod = anim->lodMeshes[index]) wanted = lod;
    }
    if (mf->SharedMesh.Get() != wanted) mf->SharedMesh = wanted;
}

void BoneTexPlayer::SetLODEnabled(bool enabled) {
    _lodEnabled = enabled;
    SetLODMesh();
}

void BoneTexPlayer::OnCullingChanged(bool isVisible) {
    visible = isVisible;
}

BoneTexPlayerManager& BoneTexPlayerComponent::PlayerManager() {
    static const auto manager = std::make_shared<BoneTexPlayerManager>();
    return *manager;
}

void BoneTexPlayerComponent::Init(BoneTexAnimation* a, Mesh* m, Material* material, Texture* t) {
    if (_player) return;
    anim = a, mesh = m, mtrl = material, texture = t;
    SetUp();
}

void BoneTexPlayerComponent::Init() {
    SetUp();
}

void BoneTexPlayerComponent::Init(const std::string& uniqueKey, const std::string& cameraName) {
    UniqueKey = uniqueKey;
    CameraName = cameraName;
    SetUp();
}

// May be called repeatedly: it does nothing once a player exists, or while one of the four assets
// is missing, so Start can finish what an early Init could not.
void BoneTexPlayerComponent::SetUp() {
    if (_player || !anim || !mesh || !mtrl || !texture) return;
    auto resources = PlayerManager().Register(anim, mesh, mtrl, texture, this);
    if (!resources) return;
    _player = std::make_unique<BoneTexPlayer>(GetSceneObject(), resources);
    _player->rootMotionEnabled = rootMotionEnabled;
    _player->rootMotionFrameIndex = -1;
    _player->SetLODEnabled(lodEnabled);
    _player->cullingMode = cullingMode;
    // A Ref rather than a bare `this`, so the call is dropped once the component is gone. The
    // component's function is read at the event, so it may be assigned after set-up.
    const Ref<BoneTexPlayerComponent> self(this);
    _player->AnimNotifyStr = [self](const std::string& name) {
        if (self && self->AnimNotifyStr) self->AnimNotifyStr(name);
    };
    const auto& clips = anim->clips;
    if (!clips.empty()) {
        const auto index = size_t(std::clamp<int32_t>(defaultPlayingClipIndex, 0, int32_t(clips.size()) - 1));
        _player->Play(clips[index].name, false, BoneTexWrapMode::Once, false);
    }
    UpdateStepping();
}

void BoneTexPlayerComponent::UpdateStepping() {
    if (!_player || !_player->res) return;
    // Otherwise the list holds null in the player's place: it stays registered and keeps its
    // index, but does not step.
    const bool steps = _started && IsActiveAndEnabled() && !IsEnding();
    _player->res->SetStepping(*this, steps ? _player.get() : nullptr);
}

void BoneTexPlayerComponent::PlayAnimation(const std::string& clipName, bool crossFade, float fadeLength) {
    if (!_player) return;
    if (crossFade)
        _player->CrossFade(clipName, fadeLength, false, BoneTexWrapMode::Once);
    else
        _player->Play(clipName, false, BoneTexWrapMode::Once, false);
}

void BoneTexPlayerComponent::PlayAnimationFroceWrap(const std::string& clipName, BoneTexWrapMode wrapMode,
                                                    bool crossFade, float fadeLength, bool random) {
    if (!_player) return;
    if (crossFade)
        _player->CrossFade(clipName, fadeLength, true, wrapMode);
    else
        _player->Play(clipName, true, wrapMode, random);
}

void BoneTexPlayerComponent::SetAnimationSpeed(float value) {
    if (_player) _player->speed = value;
}

void BoneTexPlayerComponent::SetAnimationPause(bool value) {
    if (_player) _player->pause = value;
}

void BoneTexPlayerComponent::DoDissolve(float fromAlpha, float toAlpha, float seconds, float heightFactor,
                                        Color dissolveColor, float dissolveRange,
                                        std::function<void()> callback) {
    if (_player)
        _player->DoDissolveAnimation(fromAlpha, toAlpha, seconds, heightFactor, dissolveColor, dissolveRange,
                                     std::move(callback));
}

// Ends the dissolve early and still calls its callback; the shader values stay as last written.
void BoneTexPlayerComponent::StopDissolve() {
    if (_player && _player->OnDissolve()) _player->CloseDissolveAnimation();
}

void BoneTexPlayerComponent::OnCreate() {
    if (_player && _player->res) _player->res->UpdateCurrentCullingCamera();
}

// SetUp returns early for a player that Init made, so stepping is updated here as well, now that
// `_started` is set.
void BoneTexPlayerComponent::Start() {
    _started = true;
    SetUp();
    UpdateStepping();
}

void BoneTexPlayerComponent::OnEnable() {
    UpdateStepping();
}

void BoneTexPlayerComponent::OnDisable() {
    UpdateStepping();
}

void BoneTexPlayerComponent::OnDestroy() {
    // Off the lists first, so that no step reaches the player once it is gone.
    PlayerManager().Unregister(*this);
    _player.reset();
    anim = nullptr, mesh = nullptr, mtrl = nullptr, texture = nullptr;
}

}  // namespace qel
