/*
 * Gives scripts plain functions to listen to widget events, ask whether a pointer is over the UI,
 * tune the event camera and report clicks, mostly by forwarding to the toolkit.
 */
#include "framework/ui/lists/ui_event_utils.h"

#include "engine/widgets/controls/widget_slider.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/events/widget_event.h"
#include "framework/core/lua_manager.h"
#include "framework/core/script_helpers.h"

namespace qel::QelUtils {

void AddEventDelegate(WidgetEvent& list, Delegate<> callback, bool oneShot) {
    list.Add(std::move(callback), oneShot);
}

void AddUISliderDragFinish(WidgetSlider& slider, LuaFunction function) {
    // The function is moved into the lambda, so the listener itself keeps it for later drags.
    slider.onDragFinished += [function = std::move(function)] { Lua::Call(function); };
}

bool IsFingerOverUI() {
    return WidgetCamera::IsFingerOverUI();
}
bool IsMouseOverUI() {
    return WidgetCamera::IsMouseOverUI();
}

void BigDataRecord(SceneObject* object, int32_t type, int32_t actType, const std::string& other) {
    if (!object || !FilterButtonBD) return;
    const LuaManager* host = LuaManager::Instance();
    if (!host || !host->GetLuaState()) return;
    // The global is fetched by name for each recorded click, so no reference to it is held between
    // clicks.
    Lua::Call(LuaFunction::Global("__G__BIGDATA_RECORD__"), GetFullPath(object), type, actType, other);
}

int32_t GetUICameraLateUpdateFrameCount() {
    return WidgetCamera::LateUpdateFrame();
}

void SetUICameraTouchDragThreshold(float pixels) {
    // Without an event camera the value is dropped, not kept for one that appears later.
    if (WidgetCamera* camera = WidgetCamera::EventHandler()) camera->touchDragThreshold = pixels;
}

void SetUICameraMouseDragThreshold(float pixels) {
    if (WidgetCamera* camera = WidgetCamera::EventHandler()) camera->mouseDragThreshold = pixels;
}

}  // namespace qel::QelUtils
