#pragma once

#include "engine/reflect/lua_value.h"
#include "engine/reflect/object.h"

namespace qel {

class Classes;
class ScriptFiles;

/// The native side of the base scripts. Games do not see it.
struct ScriptSupport : Shared {
    explicit ScriptSupport(ScriptFiles& files) : Files(files) {}
    ScriptFiles& Files;
};

/// The text of whatever a script caught with pcall.
std::string ToErrorText(const LuaValue& error);

/// Debug, the logger, the profiler's sample list, what components offer to scripts only (messages,
/// invocations and routines), and the reflection handles.
void DeclareScriptClasses(Classes& classes);

/// Handles of constructors, methods, fields, properties and out-parameters, found by name.
void DeclareReflectionClasses(Classes& classes);

/// What Lua's own values lack: text by characters; tables as arrays; delegates; integers; types; enumerations.
void DeclareScriptTextClasses(Classes& classes);
void DeclareBaseTypeClasses(Classes& classes);

}  // namespace qel
