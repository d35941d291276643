#pragma once

#include "engine/widgets/events/widget_event_handler.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

/// Plays a clip of its own when its object gets the chosen event. The sound goes through the framework's
/// player of widget sounds (WidgetEventHooks::PlaySound), which keeps to the sound settings.
class PlaySoundOnEvent : public Component, public WidgetEventHandler {
public:
    enum class Trigger {
        OnClick = 0,
        OnMouseOver = 1,
        OnMouseOut = 2,
        OnPress = 3,
        OnRelease = 4,
        Custom = 5,  ///< Only when Play is called.
        OnEnable = 6,
        OnDisable = 7,
    };

    Ref<Object> audioClip;
    Trigger trigger = Trigger::OnClick;
    float volume = 1;
    float pitch = 1;  ///< Kept for content; the widget sound player plays every clip at its own pitch.

    void Play();

    /// Plays a clip through the widget sound player: the toolkit's one way to make a sound. The pitch is
    /// taken for the callers' sake and not used.
    static void PlaySound(Object* clip, float volume = 1, float pitch = 1);

    void OnClick() override;
    void OnHover(bool over) override;
    void OnPress(bool pressed) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qel
