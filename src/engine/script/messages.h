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

/// A call that scene content wires to an event: the method `Method`, as scripts know it, of each component of
/// `Target` that has one, with no arguments.
struct WiredCall {
    Ref<SceneObject> Target;
    std::string Method;
};

/// Makes the calls in order. A target that is gone or inactive, and a component without the method, are
/// passed over; what a callee raises goes to the scripts' error hook. A callee may change the list.
void CallWired(const std::vector<WiredCall>& calls);

}  // namespace qel
