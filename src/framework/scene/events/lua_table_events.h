#pragma once

#include "engine/gfx/renderer.h"
#include "engine/reflect/lua_value.h"

namespace qel {

/// Calls functions of a Lua table by name, as methods of the table (`table:name()`). The look-up is made on
/// every call, so a script may add or replace functions at any time. A missing table, function or Lua state
/// skips the call silently; a Lua error goes to the scripts' error hook; any other failure is logged under
/// `tag` with the step that was reached, and the component stays usable.
class LuaTableCaller {
public:
    LuaTable luaTable;

protected:
    void CallLuaFunction(const Component& owner, std::string_view tag, const std::string& function);
};

/// Forwards its object's life-cycle and visibility to functions of its Lua table: "onEnable", "start",
/// "update", "lateUpdate", "onDisable", "onDestroy", "onBecameVisible" and "onBecameInvisible". After
/// "onDestroy" it lets go of the table.
class LuaBehaviourEvent final : public Component, public LuaTableCaller, public VisibilityListener {
private:
    void OnEnable() override { Call("onEnable"); }
    void Start() override { Call("start"); }
    void Update() override { Call("update"); }
    void LateUpdate() override { Call("lateUpdate"); }
    void OnDisable() override { Call("onDisable"); }
    void OnDestroy() override;
    void OnVisibilityChanged(bool visible) override {
        Call(visible ? "onBecameVisible" : "onBecameInvisible");
    }
    void Call(const std::string& function) { CallLuaFunction(*this, "LuaBehaviourEvent", function); }
};

/// The same for the virtual-camera brain's events. Scene content wires the brain's events to its four
/// operations (see VirtualCameraBrain's lists of calls), and Lua may call them too; it listens to nothing by
/// itself. Each calls its function with the table only. It keeps its table as long as it lives.
class CameraBrainLuaEvent final : public Component, public LuaTableCaller {
public:
    void CallLuaCameraCutFunc() { Call("cameraCut"); }
    void CallLuaCameraActivatedFunc() { Call("cameraActivated"); }
    void CallLuaCameraLateCutFunc() { Call("cameraLateCut"); }
    void CallLuaCameraUpdateFunc() { Call("cameraUpdate"); }

private:
    void Call(const std::string& function) { CallLuaFunction(*this, "CameraBrainLuaEvent", function); }
};

}  // namespace qel
