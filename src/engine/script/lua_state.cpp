/*
 * Opens a Lua state, sets it up with embedded base scripts and closes it again. The constructor
 * runs the modules script first and keeps the table it returns, because opening libraries,
 * preloading and DoFile all go through that table's functions. The other base scripts run later,
 * from Start and OpenRoutines.
 */
#include "engine/script/lua_state.h"

#include "engine/base/text.h"
#include "engine/reflect/lua_types.h"
#include "engine/script/script_classes.h"
#include "engine/world/component.h"

namespace qel {
namespace {

constexpr std::string_view EventsScript =
#include "events.lua.inc"
    ;
constexpr std::string_view ModulesScript =
#include "modules.lua.inc"
    ;
constexpr std::string_view RoutinesScript =
#include "routines.lua.inc"
    ;
constexpr std::string_view ValueTypesScript =
#include "value_types.lua.inc"
    ;

// Turns a plain C function into a Lua value, so that it can be called through Lua::Call or handed
// to a script function as an argument.
LuaFunction Wrap(lua_State* L, LuaState::Opener opener) {
    const Lua::StackScope scope(L);
    lua_pushcfunction(L, opener);
    return LuaFunction(L, -1);
}

}  // namespace

template <class... Args>
LuaValue LuaState::RunBaseScript(const char* name, std::string_view source, const Args&... args) {
    const Lua::StackScope scope(_state);
    // On a nonzero result no chunk was loaded, and Lua has left the error message on top of the
    // stack instead.
    if (luaL_loadbuffer(_state, source.data(), source.size(), name) != 0)
        throw Failure("{}", lua_tostring(_state, -1));
    // The chunk receives these as its `...`: the ScriptSupport class first, then whatever the
    // caller added.
    return Lua::Invoke<LuaValue>(LuaValue(_state, -1), ClassOf<ScriptSupport>(), args...);
}

LuaState::LuaState(std::unique_ptr<ScriptFiles> files) : _files(std::move(files)), _state(luaL_newstate()) {
    if (!_state) throw Failure("there is no memory for a Lua state");
    luaL_openlibs(_state);
    Lua::Open(_state);
    const Lua::StackScope scope(_state);
    RunBaseScript("=qel/modules", ModulesScript, std::make_shared<ScriptSupport>(*_files)).Push(_state);
    _modules = LuaTable(_state, -1);
}

// Members are destroyed only after this body, so _files still exists while lua_close runs the
// remaining finalizers.
LuaState::~LuaState() {
    Lua::Close();
    lua_close(_state);
}

void LuaState::OpenLibrary(const char* module, Opener opener) {
    Lua::Call(_modules.Function("Open"), module, Wrap(_state, opener));
}

void LuaState::OpenInstalledLibrary(const char* module, const char* library) {
    Lua::Call(_modules.Function("OpenInstalled"), module, library);
}

void LuaState::Preload(const char* module, Opener opener) {
    Lua::Call(_modules.Function("Preload"), module, Wrap(_state, opener));
}

void LuaState::OpenRoutines(Component& host) {
    RunBaseScript("=qel/routines", RoutinesScript, host);
}

void LuaState::AddSearchPath(std::string_view directory) {
    const std::string path = Text::Replace(directory, "\\", "/");
    // "ui\menu" and "ui/menu/" both become the pattern "ui/menu/?.lua".
    _files->AddSearchPath(path + (path.ends_with('/') ? "?.lua" : "/?.lua"));
}

void LuaState::SetGlobal(const char* name, bool value) {
    lua_pushboolean(_state, value);
    lua_setglobal(_state, name);
}

void LuaState::AddGlobalTable(const char* name) {
    lua_newtable(_state);
    lua_setglobal(_state, name);
}

void LuaState::Start() {
    RunBaseScript("=qel/events", EventsScript);
    RunBaseScript("=qel/value_types", ValueTypesScript);
}

void LuaState::DoFile(const std::string& name) {
    Lua::Call(_modules.Function("DoFile"), name);
}

void LuaState::Collect() {
    // Through a protected call, since a script's finalizer may raise.
    Lua::Call(Wrap(_state, [](lua_State* L) { return lua_gc(L, LUA_GCCOLLECT, 0), 0; }));
}

std::optional<std::string> LuaState::GetCrashStackTrace() {
    const Lua::StackScope scope(_state);
    Lua::Invoke<LuaValue>(LuaFunction::Global("debug.traceback")).Push(_state);
    // Compares the exact type because lua_isstring would accept a number too.
    if (lua_type(_state, -1) != LUA_TSTRING) return std::nullopt;
    return Lua::Type<std::string>::Get(_state, -1);
}

}  // namespace qel
