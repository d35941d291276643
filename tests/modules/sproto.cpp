// A native Lua module that stands where an installed library would.
#include <lua.hpp>

extern "C" int luaopen_sproto_core(lua_State* L) {
    lua_pushboolean(L, true);
    lua_setglobal(L, "STAND_IN_OPENED");
    lua_pushliteral(L, "the stand-in");
    return 1;
}
