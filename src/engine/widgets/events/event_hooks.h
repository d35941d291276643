#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class Object;
class SceneObject;

/// What the toolkit's events ask of the layers above it. The framework's start-up sets these; left unset,
/// each does nothing.
namespace WidgetEventHooks {

/// A widget was clicked: the object, the record's type and action, and a text.
inline std::function<void(SceneObject& object, int32_t type, int32_t action, const std::string& other)>
    RecordClick;

/// The screen's size changed, by so many pixels (new minus old).
inline std::function<void(int32_t widthChange, int32_t heightChange)> ScreenResized;

/// Plays a sound of the toolkit (an audio clip) at that volume.
inline std::function<void(Object& clip, float volume)> PlaySound;

}  // namespace WidgetEventHooks
}  // namespace qel
