/*
 * Runs named functions of a Lua table on behalf of components. `CallLuaFunction` checks the table
 * and the state, looks the name up and calls the result with the table as its argument, while its
 * locals record progress for the failure message. `OnDestroy` goes through the same path before
 * the table is released.
 */
#include "framework/scene/events/lua_table_events.h"

#include "engine/reflect/lua_types.h"
#include "framework/core/qel_log.h"
#include "framework/core/script_helpers.h"

#include "engine/world/scene_object.h"

#include <fmt/format.h>

namespace qel {
namespace {

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void LuaTableCaller::CallLuaFunction(const Component& owner, std::string_view tag,
                                     const std::string& function) {
    // Names the last stage reached: an exception from the look-up is logged with 1, one from
    // `Lua::Call` with 5.
    int step = 0;
    LuaFunction found;
    bool looked = false;
    try {
        if (!luaTable || !Lua::State()) return;
        step = 1;
        found = luaTable.Function(function);
        looked = true;
        step = 2;
        if (!found) return;
        step = 3;
        step = 4;
        step = 5;
        // An error inside the function goes to the scripts' error hook, not back here.
        Lua::Call(found, luaTable);
        step = 6;
        step = 7;
    } catch (const std::exception& failure) {
        const std::string functionText =
            looked ? fmt::format("function: {}", found.Identity()) : std::string();
        const std::string alive = looked ? TrueOrFalse(!found) : "";
        // Logged as it reads: braces in the failure are no placeholders.
        QelLog::Error(QelLog::Tag(tag), "function:" + function +
                                            "\ngo:" + QelUtils::GetFullPath(&owner.GetSceneObject()) +
                                            "\nno luatable active:" + TrueOrFalse(!luaTable) +
                                            "\nfunc:" + functionText + "  no func alive:" + alive +
                                            "\nCall Step:" + std::to_string(step) + "\n" + failure.what());
    }
}

void LuaBehaviourEvent::OnDestroy() {
    Call("onDestroy");
    // Cleared after the call, since an empty table would make `CallLuaFunction` return before
    // "onDestroy" is looked up.
    luaTable = {};
}

}  // namespace qel
