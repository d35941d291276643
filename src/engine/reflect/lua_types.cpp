/*
 * Does the part of the conversions between C++ and Lua that needs no template: classes,
 * enumerations, structs, delegates and error messages. Structs are copied field by field through
 * the properties of their ClassInfo. A failed conversion throws BadValue, and each enclosing level
 * puts its own step in front of the text and replaces the index with that of its container, so the
 * final message holds the whole path from the argument inward.
 */
#include "engine/reflect/lua_types.h"

#include "engine/reflect/lua_binder.h"
#include "engine/reflect/lua_calls.h"

namespace qel::Lua {
namespace {

/// Raw, so that no script runs in the middle of a conversion.
void PushField(lua_State* L, int table, const std::string& name) {
    Push(L, name);
    lua_rawget(L, table);
}

int ReleaseHeld(lua_State* L) {
    // Resets the pointer instead of destroying it, so that a closure called later by another
    // finalizer finds an empty pointer, which HeldDelegate reports.
    static_cast<std::shared_ptr<void>*>(lua_touserdata(L, 1))->reset();
    return 0;
}

}  // namespace

bool Type<ClassInfo>::Is(lua_State* L, int index) {
    // Any string passes, even one that names no class; Get is what refuses it.
    return lua_type(L, index) == LUA_TSTRING || ToClass(L, index);
}

const ClassInfo& Type<ClassInfo>::Get(lua_State* L, int index) {
    if (const ClassInfo* type = ToClass(L, index)) return *type;
    if (lua_type(L, index) != LUA_TSTRING) ThrowMismatch(L, index, Name());
    const std::string_view name = Type<std::string_view>::Get(L, index);
    if (const ClassInfo* type = ClassInfo::Find(name)) return *type;
    throw BadValue(index, fmt::format(" must name a class, and there is no '{}'", name));
}

void Type<ClassInfo>::Push(lua_State* L, const ClassInfo& type) {
    PushClassTable(L, type);
}

namespace detail {

void ThrowOutOfRange(lua_State* L, int index, double lowest, double highest) {
    const double number = lua_tonumber(L, index);
    throw BadValue(index, fmt::format(" must be from {:.0f} to {:.0f}, got {}", lowest, highest, number));
}

void ThrowBadElement(int index, size_t position, const BadValue& problem) {
    // If field x of the second element is missing, ".x must be a number, got nil" becomes "[2].x
    // must be a number, got nil".
    throw BadValue(index, fmt::format("[{}]{}", position, problem.what()));
}

void ThrowBadEntry(lua_State* L, int index, int key, const BadValue& problem) {
    // Tested first, because lua_tostring turns a number on the stack into a string in place.
    const bool text = lua_type(L, key) == LUA_TSTRING;
    const std::string name = lua_tostring(L, key);
    throw BadValue(index, text ? fmt::format(".{}{}", name, problem.what())
                               : fmt::format("[{}]{}", name, problem.what()));
}

int64_t GetEnum(lua_State* L, int index, const ClassInfo& type) {
    // A numeric string passes as well, and a fraction is cut off before the check: 2.7 is tested
    // as 2.
    if (!lua_isnumber(L, index)) ThrowMismatch(L, index, type.Name);
    const int64_t value = Type<int64_t>::Get(L, index);
    if (!type.Allows(value))
        throw BadValue(index, fmt::format(" must be a value of {}, got {}", type.Name, value));
    return value;
}

// Tests only that the fields are there, not their types. Unknown fields are ignored, and a field
// whose type ends in "?" may be missing.
bool IsStruct(lua_State* L, int index, const ClassInfo& type) {
    if (!lua_istable(L, index)) return false;
    const StackScope scope(L);
    for (const PropertyInfo& field : type.Properties) {
        if (field.IsStatic || !field.Assign) continue;
        PushField(L, index, field.Name);
        if (lua_isnil(L, -1) && !field.TypeName().ends_with('?')) return false;
        lua_pop(L, 1);
    }
    return true;
}

void GetStruct(lua_State* L, int index, const ClassInfo& type, void* self) {
    if (!lua_istable(L, index)) ThrowMismatch(L, index, type.Name);
    const StackScope scope(L);
    for (const PropertyInfo& field : type.Properties) {
        if (field.IsStatic || !field.Assign) continue;
        PushField(L, index, field.Name);
        try {
            // A missing field arrives as nil, and its own type decides whether to accept it. If
            // one throws, the fields before it have already been written to self.
            field.Assign(L, lua_gettop(L), self);
        } catch (const BadValue& problem) {
            throw BadValue(index, fmt::format(".{}{}", field.Name, problem.what()));
        }
        lua_pop(L, 1);
    }
}

void PushStruct(lua_State* L, const ClassInfo& type, const void* self) {
    lua_createtable(L, 0, static_cast<int>(type.Properties.size()));
    for (const PropertyInfo& field : type.Properties) {
        // Unlike GetStruct, this includes read-only fields, so Lua can see them although they are
        // ignored on the way back.
        if (field.IsStatic) continue;
        field.Push(L, const_cast<void*>(self));
        lua_setfield(L, -2, field.Name.c_str());
    }
    // The metatable comes last, so that filling the fields cannot trigger a __newindex.
    PushMetatable(L, type);
    lua_setmetatable(L, -2);
}

void ReportBadResult(const BadValue& problem) {
    ErrorRaised(fmt::format("the result of a Lua callback{}", problem.what()), "");
}

void PushDelegate(lua_State* L, std::shared_ptr<void> delegate, LuaEntry call) {
    // A state that is being closed would not finalize a new userdata.
    if (!State()) return lua_pushnil(L);
    new (lua_newuserdata(L, sizeof delegate)) std::shared_ptr<void>(std::move(delegate));
    // True only the first time in a state; later calls find the finished metatable in the
    // registry.
    if (luaL_newmetatable(L, "qel.delegate")) {
        lua_pushcfunction(L, ReleaseHeld);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    // The userdata becomes upvalue 1 and lives as long as the closure. CallHeld and ToDelegate
    // both look for it there.
    lua_pushcclosure(L, call, 1);
}

void* HeldDelegate(lua_State* L, int upvalue) {
    void* delegate = static_cast<std::shared_ptr<void>*>(lua_touserdata(L, upvalue))->get();
    if (!delegate) throw Failure("the delegate has been collected");
    return delegate;
}

void* ToDelegate(lua_State* L, int index, LuaEntry call) {
    // Each Delegate type passes its own CallHeld, so a match also tells the caller which type to
    // cast the result to. Other functions give null and are wrapped as Lua functions.
    if (lua_tocfunction(L, index) != call) return nullptr;
    const StackScope scope(L);
    lua_getupvalue(L, index, 1);
    return HeldDelegate(L, -1);
}

int GuardDelegate(lua_State* L, LuaEntry body) {
    return Guard(L, body, [](lua_State*, int index) {
        // Index 0 stands for the whole call. Otherwise the BadValue text follows directly, as in
        // "delegate: argument 2 must be a string, got nil".
        return index == 0 ? std::string("delegate: ") : fmt::format("delegate: argument {}", index);
    });
}

}  // namespace detail
}  // namespace qel::Lua
