/*
 * Builds the Lua state, hands engine events to global script functions while it lives, and tears
 * it down again. StartInit clears what an earlier run left before it makes a new state. Libraries,
 * search paths and globals go in before the script main is loaded, so that its top-level code can
 * already use them. Between ClearLua and the next StartInit the state is null, which DoFile, LuaGC
 * and Find check for.
 */
#include "framework/core/lua_manager.h"

#include "engine/base/log.h"
#include "engine/world/scene_object.h"
#include "framework/core/core_hooks.h"
#include "framework/core/file_utils.h"

extern "C" {
int luaopen_lpeg(lua_State*);
int luaopen_socket_core(lua_State*);
int luaopen_mime_core(lua_State*);
int luaopen_cjson(lua_State*);
int luaopen_cjson_safe(lua_State*);
}

namespace qel {

void LuaManager::StartInit() {
    ClearLua();
    _luaState = std::make_unique<LuaState>(CoreHooks::CreateScriptFiles());
    OpenLibs();
    _luaState->OpenRoutines(*this);
    _luaState->AddGlobalTable("qel");
    _luaState->AddSearchPath("src/");
    _luaState->AddSearchPath("src/base/");
    SetBuildGlobals();
    _luaState->Start();
    StartLooper();
    // Loading the file has to define the global function main, which is why Find comes after it.
    // If it does not, Find logs a warning.
    DoFile("main");
    Lua::Call(Find("main"));
}

void LuaManager::Run() {
    const std::string banner = "=============================== LUA STATUS ===============================";
    Log::Message(banner);
    Log::Message(FileUtils::GetLuaStatus());
    Log::Message(banner);
}

// Both quitting and the destruction of this object lead here, so it can run twice; the second time
// the state is already null. OnAppQuit must come first, as it needs the state that ClearLua frees.
void LuaManager::Destroy() {
    Lua::Call(LuaFunction::Global("OnAppQuit"));
    ClearLua();
}

void LuaManager::DoFile(const std::string& name) {
    if (_luaState) _luaState->DoFile(name);
}

void LuaManager::LuaGC() {
    if (_luaState) _luaState->Collect();
}

void LuaManager::OnScreenResize(int32_t widthChange, int32_t heightChange) {
    Lua::Call(LuaFunction::Global("OnScreenResize"), widthChange, heightChange);
}

void LuaManager::OnApplicationPause(bool paused) {
    Lua::Call(LuaFunction::Global("OnAppPause"), paused);
}

// The result may be empty, and callers that need a value test it. The warning is held back while
// there is no state, since then no function can be found at all.
LuaFunction LuaManager::Find(std::string_view name) const {
    LuaFunction function = LuaFunction::Global(name);
    if (_luaState && !function) Log::Warning(fmt::format("The Lua function '{}' does not exist.", name));
    return function;
}

void LuaManager::OpenLibs() {
    _luaState->OpenInstalledLibrary("pb", "lua-protobuf");
    _luaState->OpenInstalledLibrary("sproto.core", "sproto");
    _luaState->OpenInstalledLibrary("protobuf.c", "pbc");
    _luaState->OpenLibrary("lpeg", luaopen_lpeg);
    _luaState->OpenLibrary("socket.core", luaopen_socket_core);
    _luaState->OpenInstalledLibrary("lsqlite3", "lsqlite3");
    _luaState->OpenLibrary("cjson", luaopen_cjson);
    _luaState->OpenLibrary("cjson.safe", luaopen_cjson_safe);
    if (LuaConst::openLuaSocket) {
        _luaState->Preload("socket.core", luaopen_socket_core);
        _luaState->Preload("mime.core", luaopen_mime_core);
    }
}

// These values are fixed for the build, and scripts branch on them by name.
void LuaManager::SetBuildGlobals() {
    constexpr std::pair<const char*, bool> Globals[] = {{"PLATFORM_EDITOR", false},
                                                        {"PLATFORM_EDITOR_WIN", false},
                                                        {"PLATFORM_EDITOR_OSX", false},
                                                        {"PLATFORM_STANDALONE", false},
                                                        {"PLATFORM_STANDALONE_WIN", false},
                                                        {"PLATFORM_STANDALONE_OSX", false},
                                                        {"PLATFORM_IOS", false},
                                                        {"PLATFORM_ANDROID", true},
                                                        {"QEL_DEBUG", false},
                                                        {"QEL_BUNDLE", false},
                                                        {"IS_CLIENT", true},
                                                        {"QEL_TEST", false},
                                                        {"QEL_TESTLANG", false},
                                                        {"QEL_TESTAB", false},
                                                        {"QEL_KO_KR_TEST", false}};
    for (const auto& [name, value] : Globals) _luaState->SetGlobal(name, value);
}

void LuaManager::StartLooper() {
    _luaLooper = &GetSceneObject().AddComponent<LuaLooper>();
    _luaLooper->TakeEvents();
}

// The looper and the routines end before the state is freed, so that neither is left to work on a
// closed state.
void LuaManager::ClearLua() {
    DestroyNow(_luaLooper);
    StopAllRoutines();
    _luaState.reset();
}

}  // namespace qel
