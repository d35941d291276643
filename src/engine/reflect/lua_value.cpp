#include "engine/reflect/lua_value.h"

#include "engine/reflect/lua_link.h"

namespace qel {
namespace {

int Index(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

/// Replaces the table on top of the stack by its field.
void Descend(lua_State* L, std::string_view name) {
    lua_pushlstring(L, name.data(), name.size());
    if (!lua_getmetatable(L, -2)) {
        lua_rawget(L, -2);
        return lua_remove(L, -2);
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, Index);
    lua_insert(L, -3);
    // A table that raises on unknown names, as strict globals do, simply lacks the field: its message is
    // neither a table nor a function.
    lua_pcall(L, 2, 1, 0);
}

/// Follows `path` from the value on top of the stack.
LuaFunction FindFunction(lua_State* L, std::string_view path) {
    while (lua_istable(L, -1)) {
        const size_t dot = path.find('.');
        Descend(L, path.substr(0, dot));
        if (dot == std::string_view::npos) return lua_isfunction(L, -1) ? LuaFunction(L, -1) : LuaFunction();
        path.remove_prefix(dot + 1);
    }
    return {};
}

}  // namespace

struct LuaValue::Reference {
    unsigned Epoch;
    int Index;
    const void* Address;

    ~Reference() {
        if (Epoch == Lua::Epoch()) luaL_unref(Lua::State(), LUA_REGISTRYINDEX, Index);
    }
};

LuaValue::LuaValue(lua_State* L, int index) {
    if (lua_isnoneornil(L, index) || !Lua::State()) return;
    const void* address = lua_topointer(L, index);
    lua_pushvalue(L, index);
    _reference = std::make_shared<Reference>(Lua::Epoch(), luaL_ref(L, LUA_REGISTRYINDEX), address);
}

LuaValue::operator bool() const {
    return _reference && _reference->Epoch == Lua::Epoch();
}

void LuaValue::Push(lua_State* L) const {
    if (!*this) return lua_pushnil(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _reference->Index);
}

const void* LuaValue::Identity() const {
    return *this ? _reference->Address : nullptr;
}

LuaFunction LuaFunction::Global(std::string_view path) {
    lua_State* L = Lua::State();
    if (!L) return {};
    const Lua::StackScope scope(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    return FindFunction(L, path);
}

LuaFunction LuaTable::Function(std::string_view path) const {
    if (!*this) return {};
    const Lua::StackScope scope(Lua::State());
    Push(Lua::State());
    return FindFunction(Lua::State(), path);
}

}  // namespace qel
