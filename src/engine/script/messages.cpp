/*
 * Calls component methods by the names that scene content gives. Each name is looked up at the
 * time of the call, first in the class's Lua table and then among the calls its class declares for
 * content. CallWired sends each wired call through that same lookup, once per component of the
 * target.
 */
#include "engine/script/messages.h"

#include "engine/reflect/lua_binder.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"

namespace qel {

LuaFunction MethodOf(const Component& component, std::string_view name) {
    lua_State* L = Lua::State();
    if (!L) return {};
    const Lua::StackScope scope(L);
    Lua::PushClassTable(L, component.Class());
    return LuaTable(L, -1).Function(name);
}

bool CallFromContent(Component& component, std::string_view name, const LuaValue& argument) {
    // A scripted component defines its methods in Lua, so those come first.
    if (const LuaFunction method = MethodOf(component, name)) {
        argument ? Lua::Call(method, &component, argument) : Lua::Call(method, &component);
        return true;
    }
    const ContentCallInfo* call = component.Class().FindContentCall(name);
    if (!call) return false;
    try {
        call->Call(component);
    } catch (const std::exception& failure) {
        Lua::ErrorRaised(fmt::format("{}: {}", call->FullName, failure.what()), "");
    }
    return true;
}

void CallWired(const std::vector<WiredCall>& wired) {
    if (wired.empty()) return;
    // Iterates over a copy, since a callee that changes the list would invalidate the loop's
    // iterators.
    const std::vector<WiredCall> calls = wired;
    for (const WiredCall& call : calls) {
        SceneObject* target = call.Target.Get();
        if (!target || call.Method.empty()) continue;
        for (Component* component : target->GetComponents<Component>()) {
            // Tested right before each call, because an earlier callee may have ended this
            // component or deactivated its object.
            if (component->IsEnding() || !component->GetSceneObject().IsActiveInHierarchy()) continue;
            CallFromContent(*component, call.Method);
        }
    }
}

}  // namespace qel
