#pragma once

#include "engine/gfx/sprite_renderer.h"
#include "framework/resources/loaders/abstract_loader.h"
#include "framework/resources/sprite_atlas.h"

#include <map>

namespace qel {

class LuaAnimationEvent;

/// A frame that passes a name to the animator's event component when it is shown.
struct FrameEvent {
    int32_t frame = 0;
    std::string name;
};

/// One frame-by-frame animation: the atlas object's path, its sprite names in playing order, the rate and
/// the frame events. Data only.
class Sprite2DAnimation final : public Component {
public:
    std::string atlas;
    std::vector<std::string> sprites;
    int32_t frame = 20;  ///< Frames a second; below 1 plays at 1.
    bool flip = false;
    bool loop = true;
    std::vector<FrameEvent> frameEvents;

    /// Empty for a frame without an event. Of several for one frame, the last.
    std::string GetFrameEventName(int32_t index);
    bool HasFrameEvent() const { return !frameEvents.empty(); }

    /// The event names by frame index, made from `frameEvents` when first asked for. One that is set stands
    /// instead, until the object is copied.
    const std::map<int32_t, std::string>& Frame2Event();
    void SetFrame2Event(std::map<int32_t, std::string> events);

private:
    std::map<int32_t, std::string> frame2Event;
    bool _indexed = false;
};

/// Plays one of its animations on a sprite renderer, after the frame's updates. Each atlas path is loaded
/// once and held until the animator is destroyed; frames advance before their atlas is there, without
/// changing the picture. Events of frames that a slow frame skips are not fired.
class Sprite2DAnimator final : public Component {
public:
    static constexpr Vector3 VEC3_FLIP{-1, 1, 1};

    Ref<Sprite2DAnimation> currAnimation;
    std::vector<Ref<Sprite2DAnimation>> animations;
    Ref<SpriteRenderer> spRenderer;
    Ref<LuaAnimationEvent> luaAnimeEvent;
    Ref<Transform> flip;  ///< Mirrored instead of the renderer, when set.
    bool autoPlay = true;
    bool clip = false;  ///< The atlas's clipped material.
    bool zOff = false;  ///< The atlas's depth-offset material.

    /// `normalize` from 0 to 1 is where it starts. False, with nothing changed, for a missing animation, one
    /// without sprites, a name that none bears or an index out of range.
    bool Play(Sprite2DAnimation* animation, float normalize = 0);
    bool PlayByName(const std::string& name, float normalize = 0);
    bool PlayByIndex(int32_t index, float normalize = 0);

    void Pause() { SetEnabled(false); }
    void Resume() { SetEnabled(true); }
    void Stop();

    Sprite2DAnimation* GetAnimation(const std::string& name) const;
    bool isPlaying() const { return mIsPlaying; }
    bool IsPlaying(const std::string& name) const;

    /// The atlas load's callback. It keeps the loader's reference only while the animator lives, plays and
    /// has no loader for the path yet; otherwise, or after a failure, it gives the reference back.
    void OnAtlasLoaded(const std::string& atlasPath, bool success, Object* obj, AbstractLoader* loader);

    float mTimer = 0;
    int32_t mIndex = -1, mFrame = 0;
    bool mIsPlaying = false;

private:
    void Start() override;
    void LateUpdate() override { FrameStep(); }
    void OnDestroy() override;
    void FrameStep();
    void ShowFrame(int32_t index);

    std::map<std::string, AbstractLoader::Pointer> _loaders;
    std::map<std::string, Ref<MulSpriteAtlas>> _mulSpriteAtlases;
};

}  // namespace qel
