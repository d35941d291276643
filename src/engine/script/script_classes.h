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

/// Debug, and what components offer to scripts only: messages, invocations and routines.
void DeclareScriptClasses(Classes& classes);

}  // namespace qel
