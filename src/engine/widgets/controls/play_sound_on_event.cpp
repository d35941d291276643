/*
 * Plays a clip when the event chosen by trigger arrives: each handler compares trigger with its
 * own event, then goes through Play to the static PlaySound and its hook.
 */
#include "engine/widgets/controls/play_sound_on_event.h"

#include "engine/widgets/controls/button_color.h"
#include "engine/widgets/events/event_hooks.h"

namespace qel {
namespace {

/// A button that does not take clicks plays no click sound.
bool Answers(const SceneObject& object) {
    const ButtonColor* button = object.GetComponent<ButtonColor>();
    return !button || button->IsInteractive();
}

}  // namespace

void PlaySoundOnEvent::Play() {
    PlaySound(audioClip, volume);
}

void PlaySoundOnEvent::PlaySound(Object* clip, float volume, float) {
    // With no clip or no player installed, the call is silent.
    if (clip && WidgetEventHooks::PlaySound) WidgetEventHooks::PlaySound(*clip, volume);
}

void PlaySoundOnEvent::OnClick() {
    if (trigger == Trigger::OnClick && Answers(GetSceneObject())) Play();
}

void PlaySoundOnEvent::OnHover(bool over) {
    // One handler serves two triggers: over picks which of them this call can match.
    if (trigger == (over ? Trigger::OnMouseOver : Trigger::OnMouseOut) && Answers(GetSceneObject())) Play();
}

void PlaySoundOnEvent::OnPress(bool pressed) {
    if (trigger == (pressed ? Trigger::OnPress : Trigger::OnRelease) && Answers(GetSceneObject())) Play();
}

void PlaySoundOnEvent::OnEnable() {
    // There is no Answers check here, so a button that refuses clicks still plays this.
    if (trigger == Trigger::OnEnable) Play();
}

void PlaySoundOnEvent::OnDisable() {
    if (trigger == Trigger::OnDisable) Play();
}

}  // namespace qel
