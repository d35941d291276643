#pragma once

#include "engine/reflect/class_info.h"

/// The C functions behind the members of bound classes.
namespace qel::Lua {

void PushFunction(lua_State* L, const FunctionInfo& function);
void PushGetter(lua_State* L, const PropertyInfo& property);
void PushSetter(lua_State* L, const PropertyInfo& property);

/// Gives the start of an error message for the stack value at `index`, or for the call as a whole when it is
/// 0.
using Blame = std::string (*)(lua_State* L, int index);

/// The one place where C++ exceptions become Lua errors.
int Guard(lua_State* L, LuaEntry body, Blame blame);

/// Guard for a declared function that takes at most `arity` values.
int GuardFunction(lua_State* L, LuaEntry body, int arity);

}  // namespace qel::Lua
