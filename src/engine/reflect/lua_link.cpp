/*
 * Holds the linked Lua state in variables of this file and runs Lua code in protected mode. When a
 * call fails, KeepTrace runs at the point of the error, while the failing frames still exist, and
 * leaves their trace in errorTrace; ProtectedCall then takes it out and hands it with the message
 * to ErrorRaised. Open must come first, as ProtectedCall finds its handler through the registry
 * reference made there.
 */
#include "engine/reflect/lua_link.h"

#include "engine/base/text.h"
#include "engine/reflect/lua_binder.h"
#include "engine/reflect/lua_objects.h"

#include <cmath>

namespace qel::Lua {
namespace {

/// Lua and C++ may call each other in turns, and only this keeps the C stack from running out.
constexpr int MaxCallDepth = 150;

lua_State* linked = nullptr;
unsigned epoch = 0;
int messageHandler = LUA_NOREF;
int callDepth = 0;
std::string errorTrace;

std::string ErrorText(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : fmt::format("(the error is a {})", luaL_typename(L, index));
}

int KeepTrace(lua_State* L) {
    std::string trace = ErrorTraceback(L, 1, L, 1);
    if (!lua_isstring(L, 1)) luaL_callmeta(L, 1, "__tostring");
    // Set last, because __tostring may run a script that ends in a ProtectedCall of its own, which
    // would take or replace the trace.
    errorTrace = std::move(trace);
    return 1;
}

}  // namespace

Delegate<const std::string&, const std::string&> ErrorRaised;

void Open(lua_State* state) {
    linked = state;
    ++epoch;
    lua_pushcfunction(state, KeepTrace);
    messageHandler = luaL_ref(state, LUA_REGISTRYINDEX);
    OpenObjects(state);
    BindClasses(state);
}

void Close() {
    CloseObjects();
    linked = nullptr;
    ++epoch;
}

lua_State* State() {
    return linked;
}

unsigned Epoch() {
    return epoch;
}

std::string Traceback(lua_State* L) {
    luaL_traceback(L, L, nullptr, 1);
    const std::string trace = lua_tostring(L, -1);
    lua_pop(L, 1);
    // With a null message the text begins with the line "stack traceback:", which is cut off here.
    const size_t heading = trace.find('\n');
    return heading == std::string::npos ? std::string() : trace.substr(heading + 1);
}

std::string ErrorTraceback(lua_State* L, int error, lua_State* thread, int level) {
    // When compiled code overflows the stack, the innermost call is left half built, and LuaJIT crashes on
    // looking at it.
    const bool overflowed = Text::Contains(ErrorText(L, error), "stack overflow");
    luaL_traceback(L, thread, nullptr, level + overflowed);
    const std::string trace = lua_tostring(L, -1);
    lua_pop(L, 1);
    return trace;
}

StackScope::StackScope(lua_State* L, int room) : _state(L), _top(lua_gettop(L)) {
    if (!lua_checkstack(L, room)) throw Failure("the Lua stack is full");
}

bool ProtectedCall(lua_State* L, int arguments, int results) {
    // The index of the function itself: with 5 values on the stack and 2 arguments it is 3. The
    // handler goes in there and moves the function up to 4.
    const int handler = lua_gettop(L) - arguments;
    if (callDepth == MaxCallDepth) {
        // Drops the function and its arguments, as lua_pcall would.
        lua_settop(L, handler - 1);
        throw Failure("Lua and the engine call each other more than {} levels deep", MaxCallDepth);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, messageHandler);
    lua_insert(L, handler);
    ++callDepth;
    const int status = lua_pcall(L, arguments, results, handler);
    --callDepth;
    lua_remove(L, handler);
    if (status == 0) return true;

    const std::string message = ErrorText(L, -1);
    lua_pop(L, 1);
    // The exchange empties the trace, so that a later error for which no handler runs, such as a
    // lack of memory, does not show an old one.
    ErrorRaised(message, std::exchange(errorTrace, {}));
    return false;
}

void ThrowMismatch(lua_State* L, int index, const std::string& expected) {
    const char* article = Text::Contains("aeiouAEIO", expected.substr(0, 1)) ? "an" : "a";
    throw BadValue(index, fmt::format(" must be {} {}, got {}", article, expected, DescribeType(L, index)));
}

std::string DescribeType(lua_State* L, int index) {
    if (const Box* box = ToBox(L, index)) return box->Class->Name;
    // Without this the message would read "must be a number, got number".
    if (lua_type(L, index) == LUA_TNUMBER && std::isnan(lua_tonumber(L, index))) return "NaN";
    return luaL_typename(L, index);
}

}  // namespace qel::Lua
