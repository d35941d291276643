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

void CallWired(const std::vector<WiredCall>& wired) {
    if (wired.empty()) return;
    const std::vector<WiredCall> calls = wired;
    for (const WiredCall& call : calls) {
        SceneObject* target = call.Target.Get();
        if (!target || call.Method.empty()) continue;
        for (Component* component : target->GetComponents<Component>()) {
            if (component->IsEnding() || !component->GetSceneObject().IsActiveInHierarchy()) continue;
            if (const LuaFunction function = MethodOf(*component, call.Method))
                Lua::Call(function, component);
        }
    }
}

}  // namespace qel
