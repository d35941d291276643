#pragma once

#include "engine/animation/animation_clip.h"

namespace qel {

class SceneObject;

/// Calls the method of each component of `object` that is named like the event, with the event's
/// parameter, as scripts' messages do. What a callee raises goes to the script error hook; a callee may
/// destroy the object, which ends the call.
void SendAnimationEvent(SceneObject& object, const AnimationEvent& event);

/// The events of a clip that a play from `from` to `to` seconds of clip time passes, in order: those at
/// `from` and after, up to but not including `to`. `loops` counts the whole runs in between; a run
/// backwards visits the events from the end.
void CollectEvents(const AnimationClip& clip, float from, float to, std::vector<const AnimationEvent*>& out);

}  // namespace qel
