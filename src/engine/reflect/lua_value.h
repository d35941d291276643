#pragma once

#include <memory>
#include <string_view>

struct lua_State;

namespace qel {

/// Keeps a Lua value from being collected. Once its state is closed it is dead, and reads as nil. Copies
/// share one reference. Main thread only. To call one, see Lua::Call in lua_types.h.
class LuaValue {
public:
    LuaValue() = default;
    LuaValue(lua_State* L, int index);

    /// False for nil and when dead.
    explicit operator bool() const;

    void Push(lua_State* L) const;

    /// The address of a table, function or userdata.
    const void* Identity() const;

private:
    struct Reference;
    std::shared_ptr<const Reference> _reference;
};

class LuaFunction : public LuaValue {
public:
    using LuaValue::LuaValue;

    /// The global function of a name or of a dotted path such as "qel.setUISprite". Nil when there is none.
    static LuaFunction Global(std::string_view path);
};

class LuaTable : public LuaValue {
public:
    using LuaValue::LuaValue;

    /// The function under a name or a dotted path, also through metatables. Nil when there is none.
    LuaFunction Function(std::string_view path) const;
};

}  // namespace qel
