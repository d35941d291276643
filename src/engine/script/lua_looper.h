#pragma once

#include "engine/reflect/lua_value.h"
#include "engine/world/component.h"

namespace qel {

/// Calls the Lua event tables "UpdateBeat", "LateUpdateBeat" and "FixedUpdateBeat".
class LuaLooper final : public Component {
public:
    /// Takes the three tables from the globals of the open state.
    void TakeEvents();

private:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    LuaValue _update, _lateUpdate, _fixedUpdate;
};

}  // namespace qel
