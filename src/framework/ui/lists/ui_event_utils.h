#pragma once

#include "engine/base/delegate.h"
#include "engine/reflect/lua_types.h"

#include <memory>
#include <string>

namespace qel {

class SceneObject;
class WidgetEvent;
class WidgetSlider;

/// The helpers of scripts for the toolkit's events. Main thread only.
namespace QelUtils {

/// While off (the default), clicks are not recorded for the scripts.
inline bool FilterButtonBD = false;

/// Adds a listener to a widget's notification list; a one-shot one runs once.
void AddEventDelegate(WidgetEvent& list, Delegate<> callback, bool oneShot);

/// Calls the function, with no arguments, whenever a drag of the slider ends.
void AddUISliderDragFinish(WidgetSlider& slider, LuaFunction function);

bool IsFingerOverUI();
bool IsMouseOverUI();

/// Hands the click to the scripts' "__G__BIGDATA_RECORD__" (with the object's full path), while
/// FilterButtonBD is on and Lua runs. Nothing for a missing object or function.
void BigDataRecord(SceneObject* object, int32_t type, int32_t actType, const std::string& other);

int32_t GetUICameraLateUpdateFrameCount();

/// These set the event camera's thresholds, and do nothing without one.
void SetUICameraTouchDragThreshold(float pixels);
void SetUICameraMouseDragThreshold(float pixels);

}  // namespace QelUtils
}  // namespace qel
