/*
 * Forwards the component's frame callbacks to Lua event tables that it holds as values, so
 * TakeEvents has to run after LuaState::Start has run the events script and before the first
 * callback.
 */
#include "engine/script/lua_looper.h"

#include "engine/reflect/lua_types.h"
#include "engine/world/time.h"

namespace qel {
namespace {

LuaValue Global(const char* name) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    lua_getglobal(L, name);
    // The result is built before the scope's destructor runs, while the global is still on top of
    // the stack.
    return LuaValue(L, -1);
}

}  // namespace

void LuaLooper::TakeEvents() {
    _update = Global("UpdateBeat");
    _lateUpdate = Global("LateUpdateBeat");
    _fixedUpdate = Global("FixedUpdateBeat");
}

void LuaLooper::Update() {
    Lua::Call(_update, Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void LuaLooper::LateUpdate() {
    Lua::Call(_lateUpdate);
}

void LuaLooper::FixedUpdate() {
    Lua::Call(_fixedUpdate, Time::FixedDeltaTime());
}

}  // namespace qel
