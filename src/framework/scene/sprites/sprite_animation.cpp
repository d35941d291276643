/*
 * Plays sprite animations by turning a running timer into a frame number. Play sets the timer,
 * requests the atlas if it is not held yet and runs the first FrameStep; LateUpdate runs the later
 * ones. The atlas arrives through OnAtlasLoaded, which only stores it, so the picture changes at
 * the next frame change that finds it. Loaders that were kept stay registered with
 * ReleaseOnDestroy until OnDestroy takes them out.
 */
#include "framework/scene/sprites/sprite_animation.h"

#include "engine/world/time.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/res_manager.h"
#include "framework/scene/events/lua_callback_events.h"

#include <algorithm>
#include <cmath>

namespace qel {

const std::map<int32_t, std::string>& Sprite2DAnimation::Frame2Event() {
    // The flag is set on the first call, so the index is built once and later edits to frameEvents
    // do not reach it. Entries are written in order, which lets a later event replace an earlier
    // one for the same frame.
    if (!std::exchange(_indexed, true)) {
        for (const FrameEvent& event : frameEvents) frame2Event[event.frame] = event.name;
    }
    return frame2Event;
}

void Sprite2DAnimation::SetFrame2Event(std::map<int32_t, std::string> events) {
    frame2Event = std::move(events);
    _indexed = true;
}

std::string Sprite2DAnimation::GetFrameEventName(int32_t index) {
    // This test comes before the map, so names given through SetFrame2Event are found only while
    // frameEvents has entries.
    if (frameEvents.empty()) return {};
    Frame2Event();
    const auto found = frame2Event.find(index);
    return found == frame2Event.end() ? std::string() : found->second;
}

void Sprite2DAnimator::Start() {
    // An animation that was started before Start ran is left to play on.
    if (animations.empty() || !autoPlay || mIsPlaying) return;
    Play(currAnimation ? currAnimation.Get() : animations[0].Get(), 0);
}

bool Sprite2DAnimator::Play(Sprite2DAnimation* animation, float normalize) {
    if (!animation || animation->sprites.empty()) return false;
    currAnimation = animation;
    const int32_t fps = std::max(1, animation->frame);
    // No frame has index -1, so the first FrameStep sees a change and draws even when it starts at
    // frame 0.
    mIndex = -1;
    mFrame = fps;
    // A start outside 0 to 1 would begin past the last frame, or before the first.
    const float start = std::isnan(normalize) ? 0 : std::clamp(normalize, 0.f, 1.f);
    // The start is rounded down to a whole frame: 11 sprites at 0.5 and 20 frames a second give
    // frame 5, a timer of 0.25, which FrameStep turns back into 5.
    mTimer = std::trunc(float(animation->sprites.size() - 1) * start) / float(fps);
    if (Transform* mirrored = flip) {
        // An animation that is not flipped sets the scale to 1 on each axis, so any other scale on
        // this transform is lost on Play.
        mirrored->SetLocalScale(animation->flip ? VEC3_FLIP : Vector3(1, 1, 1));
    } else if (SpriteRenderer* renderer = spRenderer) {
        renderer->FlipX = animation->flip;
    }
    const std::string path = animation->atlas;
    // While a load is under way neither map holds the path, so playing again can request it twice;
    // OnAtlasLoaded keeps the first loader and releases the second. currAnimation has to be set by
    // then, or the atlas is turned away.
    if (!_mulSpriteAtlases.contains(path) && !_loaders.contains(path)) {
        const Ref<Sprite2DAnimator> self = this;
        ResManager::LoadDelegate done = [self, path](bool success, Object* obj, AbstractLoader* loader) {
            if (Sprite2DAnimator* animator = self) return animator->OnAtlasLoaded(path, success, obj, loader);
            // The animator died while its atlas loaded.
            if (loader) loader->Release();
        };
        if (ResManager::IsLocalAsset(path))
            ResManager::LoadAsset<SceneObject>(path, std::move(done));
        else
            ResManager::LoadAssetAsync<SceneObject>(path, std::move(done));
    }
    mIsPlaying = true;
    // Undoes an earlier Pause, which works by disabling the component.
    SetEnabled(true);
    FrameStep();
    return true;
}

bool Sprite2DAnimator::PlayByName(const std::string& name, float normalize) {
    Sprite2DAnimation* animation = GetAnimation(name);
    return animation && Play(animation, normalize);
}

bool Sprite2DAnimator::PlayByIndex(int32_t index, float normalize) {
    if (index < 0 || index >= int32_t(animations.size())) return false;
    return Play(animations[size_t(index)], normalize);
}

void Sprite2DAnimator::Stop() {
    if (SpriteRenderer* renderer = spRenderer) renderer->DrawnSprite = nullptr;
    // Clearing the animation also makes OnAtlasLoaded release an atlas that arrives after the
    // stop. Atlases already held stay for the next Play.
    currAnimation = nullptr;
    mIsPlaying = false;
    mIndex = 0;
    mFrame = 0;
}

Sprite2DAnimation* Sprite2DAnimator::GetAnimation(const std::string& name) const {
    for (const Ref<Sprite2DAnimation>& animation : animations)
        if (animation && animation->Name() == name) return animation;
    return nullptr;
}

bool Sprite2DAnimator::IsPlaying(const std::string& name) const {
    return currAnimation && currAnimation->Name() == name && mIsPlaying;
}

void Sprite2DAnimator::OnAtlasLoaded(const std::string& atlasPath, bool success, Object* obj,
                                     AbstractLoader* loader) {
    if (!loader) return;
    auto* object = dynamic_cast<SceneObject*>(obj);
    MulSpriteAtlas* atlas = object ? object->GetComponent<MulSpriteAtlas>() : nullptr;
    // A failure, a second load of one path, a stopped animator or an object without an atlas keeps nothing.
    if (!success || !atlas || _loaders.contains(atlasPath) || !currAnimation) {
        loader->Release();
        return;
    }
    _loaders[atlasPath] = std::static_pointer_cast<AbstractLoader>(loader->shared_from_this());
    // Paired with the UnCache in OnDestroy; a loader entered here has to stay in _loaders so that
    // it can be found again.
    ReleaseOnDestroy::Cache(loader);
    _mulSpriteAtlases[atlasPath] = atlas;
}

void Sprite2DAnimator::ShowFrame(int32_t index) {
    SpriteRenderer* renderer = spRenderer;
    Sprite2DAnimation* animation = currAnimation;
    if (!renderer || !animation || index < 0 || size_t(index) >= animation->sprites.size()) return;
    const auto found = _mulSpriteAtlases.find(animation->atlas);
    MulSpriteAtlas* atlas = found == _mulSpriteAtlases.end() ? nullptr : found->second.Get();
    if (!atlas) return;
    const std::string& name = animation->sprites[size_t(index)];
    // When both flags are set, clip wins over zOff.
    const SpriteOption option = clip ? SpriteOption::CLIP : zOff ? SpriteOption::ZOFF : SpriteOption::NORMAL;
    renderer->DrawnSprite = atlas->GetSprite(name);
    renderer->SetSharedMaterial(atlas->GetMaterial(name, option, false, false));
}

void Sprite2DAnimator::FrameStep() {
    Sprite2DAnimation* animation = currAnimation;
    if (!mIsPlaying || !spRenderer || !animation) return;
    const int32_t count = int32_t(animation->sprites.size());
    // In single precision, as the rates were tuned; clamped, so that a timer that a script set far ahead
    // cannot overflow the frame number.
    const int32_t i = int32_t(std::clamp(double(std::trunc(mTimer * float(mFrame))), -1e9, 1e9));
    if (i != mIndex) {
        if (i < count) {
            mIndex = i;
            ShowFrame(i);
        } else if (animation->loop) {
            ShowFrame(0);
            mIndex = 0;
            // Taking off the whole frames played keeps the fraction, so loops do not drift. With 8
            // sprites at 20 frames a second, a timer of 0.41 gives frame 8, and 0.01 is left after
            // subtracting 0.4.
            mTimer -= float(i) / float(mFrame);
        } else {
            mIsPlaying = false;
            // mIndex is still the last frame reached, so the animation ends holding that picture.
            ShowFrame(mIndex);
        }
        if (animation->HasFrameEvent()) {
            if (LuaAnimationEvent* events = luaAnimeEvent) {
                const std::string name = animation->GetFrameEventName(mIndex);
                // The callback may stop or destroy this animator; nothing below touches it but the timer.
                if (!name.empty()) events->AnimationEvent(name);
            }
        }
    }
    if (IsAlive()) mTimer += Time::DeltaTime();
}

void Sprite2DAnimator::OnDestroy() {
    // The entries are taken out while the loaders are still held, since clearing the map drops
    // these references.
    for (auto& [path, loader] : _loaders) ReleaseOnDestroy::UnCache(loader.get());
    _loaders.clear();
}

}  // namespace qel
