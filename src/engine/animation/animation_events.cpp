/*
 * Delivers clip events to an object's components and picks the events in a time range.
 */
#include "engine/animation/animation_events.h"

#include "engine/reflect/lua_binder.h"
#include "engine/reflect/lua_types.h"
#include "engine/script/messages.h"
#include "engine/world/scene_object.h"

#include <algorithm>

namespace qel {

void SendAnimationEvent(SceneObject& object, const AnimationEvent& event) {
    const Ref<SceneObject> alive(&object);
    // The first parameter that is set goes with the call; none when none is.
    LuaValue argument;
    if (!event.stringParameter.empty())
        argument = Lua::Hold(event.stringParameter);
    else if (event.floatParameter != 0)
        argument = Lua::Hold(event.floatParameter);
    else if (event.intParameter != 0)
        argument = Lua::Hold(event.intParameter);
    for (Component* component : object.GetComponents<Component>()) {
        // Checked before each call, since the previous callee may have destroyed or deactivated
        // the object; `alive` must be tested first.
        if (!alive || object.IsEnding() || !object.IsActiveInHierarchy()) return;
        if (component->IsEnding()) continue;
        CallFromContent(*component, event.functionName, argument);
    }
}

void CollectEvents(const AnimationClip& clip, float from, float to, std::vector<const AnimationEvent*>& out) {
    for (const AnimationEvent& event : clip.events) {
        // The half-open range lets adjoining ranges share a boundary: with 0 to 1 and 1 to 2, an
        // event at 1 falls in the second only.
        if (event.time >= from && event.time < to) out.push_back(&event);
    }
}

}  // namespace qel
