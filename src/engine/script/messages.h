#pragma once

#include "engine/reflect/lua_value.h"
#include "engine/reflect/object.h"

#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Component;
class SceneObject;

/// The component's method of that name, as scripts would call it; none without a Lua state.
LuaFunction MethodOf(const Component& component, std::string_view name);

/// Calls what content names on a component (an animation event, a wired call, a link's click): the method that
/// scripts see, with `argument` unless it is nil, else the class's call for content only, which takes no
/// argument. What either raises goes to the scripts' error hook. False when the component has neither.
bool CallFromContent(Component& component, std::string_view name, const LuaValue& argument = {});

/// A call that scene content wires to an event: the method `Method` of each component of `Target` that has
/// one, as CallFromContent finds it, with no arguments.
struct WiredCall {
    Ref<SceneObject> Target;
    std::string Method;
};

/// Makes the calls in order. A target that is gone or inactive, and a component without the method, are
/// passed over; what a callee raises goes to the scripts' error hook. A callee may change the list.
void CallWired(const std::vector<WiredCall>& calls);

}  // namespace qel
