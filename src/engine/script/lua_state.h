#pragma once

#include "engine/reflect/lua_value.h"

#include <optional>
#include <string>

namespace qel {

class Component;

/// Where a Lua state gets its script files. It opens none itself.
class ScriptFiles {
public:
    virtual ~ScriptFiles() = default;

    /// False when the pattern is in the list already.
    virtual bool AddSearchPath(const std::string& path, bool front = false) = 0;

    virtual std::optional<std::string> ReadFile(std::string_view fileName) = 0;

    /// The files that were tried for a name, for an error message.
    virtual std::string FindFileError(std::string_view fileName) const = 0;
};

/// The Lua virtual machine. Only one is open at a time, and it must not be destroyed from inside a Lua call.
/// Errors in scripts never leave these functions: they go to Lua::ErrorRaised.
class LuaState {
public:
    using Opener = int (*)(lua_State*);

    /// Opens the standard libraries and binds the declared classes.
    explicit LuaState(std::unique_ptr<ScriptFiles> files);
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;
    ~LuaState();

    /// Calls a library's opener now, so that `require` returns its module.
    void OpenLibrary(const char* module, Opener opener);

    /// The same for a library that may be installed on the system's C module path. When it is not, `require`
    /// says that `library` has to be installed.
    void OpenInstalledLibrary(const char* module, const char* library);

    /// Lets `require` call the opener when the module is first wanted.
    void Preload(const char* module, Opener opener);

    /// Offers the table `Routine`, whose waits run as routines of `host`.
    void OpenRoutines(Component& host);

    void AddSearchPath(std::string_view directory);
    void SetGlobal(const char* name, bool value);
    void AddGlobalTable(const char* name);

    /// Runs the base scripts: the event tables and the arithmetic of the value types.
    void Start();

    void DoFile(const std::string& name);
    void Collect();

    /// What `debug.traceback()` gives; none when that is no text.
    std::optional<std::string> GetCrashStackTrace();

private:
    template <class... Args>
    LuaValue RunBaseScript(const char* name, std::string_view source, const Args&... args);

    std::unique_ptr<ScriptFiles> _files;
    lua_State* _state;
    LuaTable _modules;
};

}  // namespace qel
