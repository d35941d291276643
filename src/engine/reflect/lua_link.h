#pragma once

#include "engine/base/delegate.h"
#include "engine/base/failure.h"

#include <lua.hpp>

#include <string>
#include <utility>

/// The link to the one Lua state that is open. Main thread only.
namespace qel::Lua {

/// Gets the message and the stack trace of every error that escaped from Lua into C++.
extern Delegate<const std::string&, const std::string&> ErrorRaised;

/// Links a new state, and gives it every declared class.
void Open(lua_State* state);

/// Unlinks the state, just before it is closed: all references into it go dead.
void Close();

/// Null while no state is linked.
lua_State* State();

/// Counts the calls of Open and Close.
unsigned Epoch();

/// The Lua stack trace of a thread, without a heading.
std::string Traceback(lua_State* L);

/// The stack trace, with its heading, of the thread that raised the error at `error`, from `level` outward.
std::string ErrorTraceback(lua_State* L, int error, lua_State* thread, int level);

/// Puts the top of the stack back when it goes out of scope.
class StackScope {
public:
    explicit StackScope(lua_State* L, int room = LUA_MINSTACK);
    StackScope(const StackScope&) = delete;
    StackScope& operator=(const StackScope&) = delete;
    ~StackScope() { lua_settop(_state, _top); }

private:
    lua_State* _state;
    int _top;
};

/// Like lua_pcall, but an error goes to ErrorRaised and gives false.
bool ProtectedCall(lua_State* L, int arguments, int results);

/// A stack value that is not what was asked for. The message continues the value's name: " must be a ...".
class BadValue : public Failure {
public:
    BadValue(int index, const std::string& problem) : Failure("{}", problem), Index(index) {}
    int Index;
};

[[noreturn]] void ThrowMismatch(lua_State* L, int index, const std::string& expected);

/// The value's type, by its class name when it has one.
std::string DescribeType(lua_State* L, int index);

}  // namespace qel::Lua
