#pragma once

#include "engine/reflect/lua_types.h"
#include "engine/script/lua_looper.h"
#include "engine/script/lua_state.h"
#include "framework/core/singleton.h"

namespace qel {

namespace LuaConst {
inline constexpr bool openLuaSocket = true;
}

/// The script host. It owns the Lua state, and is the framework's door to the scripts' global functions.
class LuaManager final : public Singleton<LuaManager> {
public:
    /// Makes a new state, runs the script `main` and calls its function `main`.
    void StartInit();

    /// Closes the state. The scripts' OnAppQuit is not called.
    void Reset() { ClearLua(); }
    void Run();

    /// Calls OnAppQuit and closes the state.
    void Destroy();

    /// Null while no Lua runs.
    LuaState* GetLuaState() const { return _luaState.get(); }
    LuaLooper* GetLuaLooper() const { return _luaLooper; }

    /// Calls a global function by its name or dotted path. A missing one is logged. One to five values are
    /// passed singly; scripts expect any other number, also none, as one array.
    template <class... Args>
    void CallFunction(std::string_view name, const Args&... args) {
        InvokeFunction<LuaValue>(name, args...);
    }

    /// Calls a global function by its name or dotted path with no arguments at all, as the shake report and
    /// OnAppQuit are called. A missing one is logged.
    void CallWithoutArguments(std::string_view name) { Lua::Call(Find(name)); }

    /// The same, with the first result; R() when there is none.
    template <class R, class... Args>
    R InvokeFunction(std::string_view name, const Args&... args) {
        const LuaFunction function = Find(name);
        if (!function) return R();
        if constexpr (sizeof...(Args) >= 1 && sizeof...(Args) <= 5) {
            return Lua::Invoke<R>(function, args...);
        } else {
            return Lua::Invoke<R>(function, std::vector<LuaValue>{Lua::Hold(args)...});
        }
    }

    /// For values whose number is only known at run time.
    template <class R>
    R InvokeWithAll(std::string_view name, const std::vector<std::string>& v) {
        switch (v.size()) {
        case 1: return InvokeFunction<R>(name, v[0]);
        case 2: return InvokeFunction<R>(name, v[0], v[1]);
        case 3: return InvokeFunction<R>(name, v[0], v[1], v[2]);
        case 4: return InvokeFunction<R>(name, v[0], v[1], v[2], v[3]);
        case 5: return InvokeFunction<R>(name, v[0], v[1], v[2], v[3], v[4]);
        default: return InvokeFunction<R>(name, v);
        }
    }

    void DoFile(const std::string& name);
    void LuaGC();

    /// A delegate holds its function itself, and lets go of it with its last copy: there is no map to
    /// refresh.
    void RefreshDelegateMap() {}

    void OnScreenResize(int32_t widthChange, int32_t heightChange);

private:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { Destroy(); }
    void OnDestroy() override { Destroy(); }

    LuaFunction Find(std::string_view name) const;
    void OpenLibs();
    void SetBuildGlobals();
    void StartLooper();
    void ClearLua();

    std::unique_ptr<LuaState> _luaState;
    Ref<LuaLooper> _luaLooper;
};

}  // namespace qel
