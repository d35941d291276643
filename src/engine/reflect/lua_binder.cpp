/*
 * Builds the Lua side of the declared classes: their tables of functions and values, the
 * metatables, and their places among the globals. BindClasses goes through the classes twice,
 * first binding each one into the registry, then publishing the tables under their dotted names.
 * Member access itself comes from the members script, whose two functions turn tables of getters
 * and setters into `__index` and `__newindex`. A base must be bound before its derived classes,
 * since they fetch its table from the registry. The Push functions and ToClass read the same
 * registry entries.
 */
#include "engine/reflect/lua_binder.h"

#include "engine/base/text.h"
#include "engine/reflect/lua_calls.h"
#include "engine/reflect/lua_types.h"

namespace qel::Lua {
namespace {

constexpr std::string_view MembersScript =
#include "members.lua.inc"
    ;

// The registry holds a class's table under the address of its Name, the metatable of its instances under the
// address of its Kind, and the ClassInfo under the class's table.
void PushTableKey(lua_State* L, const ClassInfo& type) {
    // The key is an address inside the ClassInfo, which must therefore stay in place as long as
    // the Lua state is used.
    lua_pushlightuserdata(L, const_cast<std::string*>(&type.Name));
}

void PushMetatableKey(lua_State* L, const ClassInfo& type) {
    lua_pushlightuserdata(L, const_cast<ClassKind*>(&type.Kind));
}

// Gives an absolute index, which stays right while more values are pushed.
int NewTable(lua_State* L) {
    lua_newtable(L);
    return lua_gettop(L);
}

/// Pops a value into a table's field.
void SetField(lua_State* L, int table, std::string_view name) {
    Push(L, name);
    // lua_rawset wants the key below the value. Being raw, it also gets past the `__newindex` of a
    // class table that already has its metatable.
    lua_insert(L, -2);
    lua_rawset(L, table);
}

int InstanceToString(lua_State* L) {
    const Box* box = ToBox(L, 1);
    if (!box) return 0;
    if (!box->Instance) {
        Push(L, DescribeDestroyed(*box));
    } else if (box->Class->Kind == ClassKind::Object) {
        Push(L, fmt::format("{} '{}'", box->Class->Name, static_cast<Object*>(box->Instance)->Name()));
    } else {
        Push(L, fmt::format("{} {}", box->Class->Name, static_cast<void*>(box->Instance)));
    }
    return 1;
}

// Lua frees a userdata without running C++ destructors, so this `__gc` has to give up the
// ownership. The null Instance marks the box as empty for whoever still reaches it.
int ReleaseShared(lua_State* L) {
    if (Box* box = ToBox(L, 1)) {
        box->Instance = nullptr;
        box->Owner.reset();
    }
    return 0;
}

/// A delegate is just its function, which is the last argument whether the class or its New was called.
int MakeDelegate(lua_State* L) {
    // `Type(f)` and `Type:New(f)` pass the class table first, `Type.New(f)` does not. After this
    // line the function is at 1 in all three.
    if (lua_istable(L, 1)) lua_remove(L, 1);
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 1);
    return 1;
}

// The constructor leaves the script's two functions on the Lua stack and the methods use them by
// index, so a Binder must not be used after the stack is cut below them.
class Binder {
public:
    explicit Binder(lua_State* state) : L(state) {
        if (luaL_loadbuffer(L, MembersScript.data(), MembersScript.size(), "=qel/members") != 0) {
            throw Failure("{}", lua_tostring(L, -1));
        }
        lua_call(L, 0, 2);
        // The script returns the function for instances first, so the one for statics is on top.
        _staticAccess = lua_gettop(L);
        _instanceAccess = _staticAccess - 1;
    }

    void Bind(const ClassInfo& type) {
        const StackScope scope(L);
        const int table = NewTable(L);
        AddFunctions(type, table);
        // Values share the table with the functions, and a value replaces a function of the same
        // name.
        for (const auto& [name, value] : type.Values) {
            Push(L, value);
            SetField(L, table, name);
        }
        // The value types' scripts fill their class tables, so those stay open.
        if (type.Kind != ClassKind::Struct) AddClassMetatable(type, table);

        // The registry gets both directions: from the class to its table, and from the table to
        // the class for ToClass.
        PushTableKey(L, type);
        lua_pushvalue(L, table);
        lua_rawset(L, LUA_REGISTRYINDEX);
        lua_pushvalue(L, table);
        lua_pushlightuserdata(L, const_cast<ClassInfo*>(&type));
        lua_rawset(L, LUA_REGISTRYINDEX);
        if (type.Kind == ClassKind::Struct) AddStructMetatable(type, table);
        if (type.Kind == ClassKind::Object || type.Kind == ClassKind::Shared)
            AddInstanceMetatable(type, table);
    }

    /// Puts the class's table under its dotted name, among the globals.
    void Publish(const ClassInfo& type) {
        const StackScope scope(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        for (const std::string_view name : Text::Split(type.Name, ".")) {
            const int outer = lua_gettop(L);
            // Split's parts must point into type.Name, for this takes the text from its start to
            // the end of the part: "A.B" looks up "A", then "A.B".
            const ClassInfo* named = ClassInfo::Find({type.Name.data(), name.data() + name.size()});
            Push(L, name);
            lua_rawget(L, outer);
            if (named) PushClassTable(L, *named);
            // A prefix that is no class keeps the table it already has, so "A.B" and "A.C" end up
            // in the same `A`.
            if (lua_isnil(L, -1)) lua_newtable(L);
            lua_pushvalue(L, -1);
            SetField(L, outer, name);
        }
    }

private:
    void AddFunctions(const ClassInfo& type, int table) {
        // Base functions are copied in first, and a derived one of the same name then replaces the
        // base's with all its overloads.
        if (type.Base) AddFunctions(*type.Base, table);
        for (const FunctionInfo& function : type.Functions) {
            PushFunction(L, function);
            SetField(L, table, function.Name);
        }
    }

    void AddProperties(const ClassInfo& type, bool statics, int getters, int setters) {
        if (type.Base) AddProperties(*type.Base, statics, getters, setters);
        for (const PropertyInfo& property : type.Properties) {
            if (property.IsStatic != statics) continue;
            PushGetter(L, property);
            SetField(L, getters, property.Name);
            // The nil matters for a read-only property: it removes the setter that a base's
            // property of the same name has put there.
            property.Assign ? PushSetter(L, property) : lua_pushnil(L);
            SetField(L, setters, property.Name);
        }
    }

    int NewMetatable(const ClassInfo& type, bool statics, int table) {
        const int metatable = NewTable(L);
        // The script's function takes the name, the class table, the base's table or nil, the
        // getters and the setters. It returns `__index` and then `__newindex`, which are popped in
        // reverse.
        lua_pushvalue(L, statics ? _staticAccess : _instanceAccess);
        Push(L, type.Name);
        lua_pushvalue(L, table);
        type.Base ? PushClassTable(L, *type.Base) : lua_pushnil(L);
        const int getters = NewTable(L), setters = NewTable(L);
        AddProperties(type, statics, getters, setters);
        lua_call(L, 5, 2);
        SetField(L, metatable, "__newindex");
        SetField(L, metatable, "__index");
        Push(L, type.Name);
        // With this field, getmetatable gives scripts the name instead of the table, and
        // setmetatable refuses to replace it.
        SetField(L, metatable, "__metatable");
        return metatable;
    }

    void AddClassMetatable(const ClassInfo& type, int table) {
        const int metatable = NewMetatable(type, true, table);
        if (type.Kind == ClassKind::Delegate) {
            lua_pushcfunction(L, MakeDelegate);
            lua_pushvalue(L, -1);
            SetField(L, table, "New");
            SetField(L, metatable, "__call");
        }
        lua_setmetatable(L, table);
    }

    void AddStructMetatable(const ClassInfo& type, int table) {
        // The class table is also the metatable of its values, so a function named `__add` works
        // as an operator without AddOperators.
        lua_pushvalue(L, table);
        SetField(L, table, "__index");
        PushMetatableKey(L, type);
        lua_pushvalue(L, table);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    /// A function named as an operator, such as `__add`, is also the operator of the instances.
    void AddOperators(const ClassInfo& type, int table, int metatable) {
        if (type.Base) AddOperators(*type.Base, table, metatable);
        for (const FunctionInfo& function : type.Functions) {
            if (!function.Name.starts_with("__")) continue;
            // The function is taken from the finished class table, so an operator that a derived
            // class replaced is its own version, even while the base's list is walked.
            Push(L, function.Name);
            lua_rawget(L, table);
            SetField(L, metatable, function.Name);
        }
    }

    void AddInstanceMetatable(const ClassInfo& type, int table) {
        // The key waits below the metatable until the lua_rawset at the end takes both.
        PushMetatableKey(L, type);
        const int metatable = NewMetatable(type, false, table);
        AddOperators(type, table, metatable);
        lua_pushcfunction(L, InstanceToString);
        SetField(L, metatable, "__tostring");
        if (type.Kind == ClassKind::Shared || type.AnswersWhenDestroyed) {
            lua_pushcfunction(L, ReleaseShared);
            SetField(L, metatable, "__gc");
        }
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    lua_State* L;
    int _instanceAccess;
    int _staticAccess;
};

}  // namespace

void BindClasses(lua_State* L) {
    const StackScope scope(L);
    Binder binder(L);
    for (const ClassInfo& type : ClassInfo::All()) binder.Bind(type);
    // A dotted name may need the table of any class named by its prefix, so publishing waits until
    // all are bound.
    for (const ClassInfo& type : ClassInfo::All()) {
        if (type.HasGlobal) binder.Publish(type);
    }
}

void PushClassTable(lua_State* L, const ClassInfo& type) {
    PushTableKey(L, type);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Pushes nil for enumerations, flags, delegates and static classes, which have no metatable for
// instances.
void PushMetatable(lua_State* L, const ClassInfo& type) {
    PushMetatableKey(L, type);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

const ClassInfo* ToClass(lua_State* L, int index) {
    if (!lua_istable(L, index)) return nullptr;
    lua_pushvalue(L, index);
    // A table that belongs to no class finds nil here, and the result is null.
    lua_rawget(L, LUA_REGISTRYINDEX);
    const void* type = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    return static_cast<const ClassInfo*>(type);
}

}  // namespace qel::Lua
