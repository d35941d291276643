#pragma once

#include "engine/reflect/class_info.h"

/// Turns the class declarations into Lua tables.
namespace qel::Lua {

void BindClasses(lua_State* L);

void PushClassTable(lua_State* L, const ClassInfo& type);
void PushMetatable(lua_State* L, const ClassInfo& type);

/// The class whose table is at `index`, or null.
const ClassInfo* ToClass(lua_State* L, int index);

}  // namespace qel::Lua
