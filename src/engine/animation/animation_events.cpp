#include "engine/animation/animation_events.h"

#include "engine/reflect/lua_binder.h"
#include "engine/reflect/lua_types.h"
#include "engine/script/messages.h"
#include "engine/world/scene_object.h"

#include <algorithm>

namespace qel {

void SendAnimationEvent(SceneObject& object, const AnimationEvent& event) {
    const Ref<SceneObject> alive(&object);
    for (Component* component : object.GetComponents<Component>()) {
        if (!alive || object.IsEnding() || !object.IsActiveInHierarchy()) return;
        if (component->IsEnding()) continue;
        const LuaFunction function = MethodOf(*component, event.functionName);
        if (!function) continue;
        if (!event.stringParameter.empty())
            Lua::Call(function, component, event.stringParameter);
        else if (event.floatParameter != 0)
            Lua::Call(function, component, event.floatParameter);
        else if (event.intParameter != 0)
            Lua::Call(function, component, event.intParameter);
        else
            Lua::Call(function, component);
    }
}

void CollectEvents(const AnimationClip& clip, float from, float to, std::vector<const AnimationEvent*>& out) {
    for (const AnimationEvent& event : clip.events) {
        if (event.time >= from && event.time < to) out.push_back(&event);
    }
}

}  // namespace qel
