// Handles that scripts look up by name at run time: a class's constructor, methods, fields and properties, and
// the out-parameters of a method. A handle calls, reads and writes through the class's own binding, so it
// converts and checks exactly as a direct call would.
#include "engine/reflect/classes.h"
#include "engine/reflect/lua_binder.h"
#include "engine/reflect/lua_reference.h"
#include "engine/script/script_classes.h"

#include <algorithm>

namespace qel {
namespace {

/// A member of a class, by the class and the member's name.
struct Handle : Shared {
    const ClassInfo* Owner = nullptr;
    std::string Name;
};

struct ConstructorHandle final : Handle {};

struct OutParameterHandle final : Shared {
    std::string Name, Type;
    int32_t Result = 0;  ///< Which of the call's results carries it, from 1.
};

struct MethodHandle final : Handle {
    const FunctionInfo* Function = nullptr;

    bool IsStatic() const { return !Function->IsMethod; }

    std::vector<std::string> Forms() const {
        std::vector<std::string> forms;
        for (const OverloadInfo& overload : Function->Overloads)
            forms.push_back(DescribeForm(*Function, overload));
        return forms;
    }

    std::vector<std::shared_ptr<OutParameterHandle>> OutParameters(int32_t form) const {
        if (form < 1 || form > std::ssize(Function->Overloads))
            throw Failure("{} has no form {}; it has {}", Function->FullName, form,
                          Function->Overloads.size());
        const OverloadInfo& overload = Function->Overloads[static_cast<size_t>(form - 1)];
        std::vector<std::shared_ptr<OutParameterHandle>> outs;
        if (!overload.Results) return outs;
        const std::string results = overload.Results();
        int32_t result = results.empty() ? 0 : static_cast<int32_t>(std::ranges::count(results, ',') + 1);
        for (const ParameterInfo& parameter : overload.Parameters) {
            const std::string type = parameter.TypeName();
            if (!type.starts_with("out ")) continue;
            auto out = std::make_shared<OutParameterHandle>();
            out->Name = parameter.Declared.Name ? parameter.Declared.Name : "";
            out->Type = type.substr(4);
            out->Result = ++result;
            outs.push_back(std::move(out));
        }
        return outs;
    }
};

/// A field is stored in content and copies; a property is for scripts only.
template <bool Stored>
struct MemberHandle final : Handle {
    const PropertyInfo* Property = nullptr;

    std::string Type() const { return Property->TypeName(); }
    bool IsStatic() const { return Property->IsStatic; }
    bool IsReadOnly() const { return !Property->Assign; }
};
using FieldHandle = MemberHandle<true>;
using PropertyHandle = MemberHandle<false>;

const FunctionInfo* FindFunction(const ClassInfo& type, std::string_view name) {
    for (const ClassInfo* info = &type; info; info = info->Base) {
        for (const FunctionInfo& function : info->Functions) {
            if (function.Name == name) return &function;
        }
    }
    return nullptr;
}

bool IsStored(const ClassInfo& owner, const std::string& name) {
    return std::ranges::any_of(owner.Stored, [&](const StoredInfo& stored) { return stored.Name == name; });
}

/// The value types' constructors are scripts, so the class's table is asked.
std::shared_ptr<ConstructorHandle> FindConstructor(const ClassInfo& type) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    Lua::PushClassTable(L, type);
    lua_getfield(L, -1, "New");
    if (!lua_isfunction(L, -1)) return nullptr;
    auto handle = std::make_shared<ConstructorHandle>();
    handle->Owner = &type;
    handle->Name = "New";
    return handle;
}

std::shared_ptr<MethodHandle> FindMethod(const ClassInfo& type, const std::string& name) {
    const FunctionInfo* function = FindFunction(type, name);
    if (!function) return nullptr;
    auto handle = std::make_shared<MethodHandle>();
    handle->Owner = &type;
    handle->Name = name;
    handle->Function = function;
    return handle;
}

template <bool Stored>
std::shared_ptr<MemberHandle<Stored>> FindMember(const ClassInfo& type, const std::string& name) {
    for (const ClassInfo* info = &type; info; info = info->Base) {
        for (const PropertyInfo& property : info->Properties) {
            if (property.Name != name || IsStored(*info, name) != Stored) continue;
            auto handle = std::make_shared<MemberHandle<Stored>>();
            handle->Owner = &type;
            handle->Name = name;
            handle->Property = &property;
            return handle;
        }
    }
    return nullptr;
}

const Handle& HandleAt(lua_State* L, int index) {
    const Lua::Box* box = Lua::ToBox(L, index);
    const auto* handle = box ? dynamic_cast<const Handle*>(box->Instance) : nullptr;
    if (!handle) throw Lua::BadValue(index, " must be a handle, got " + Lua::DescribeType(L, index));
    return *handle;
}

/// Pushes the member's function: a method of the class's table, or of the instance for what the instance's
/// own class declares.
void PushMember(lua_State* L, const Handle& handle) {
    Lua::PushClassTable(L, *handle.Owner);
    lua_getfield(L, -1, handle.Name.c_str());
    lua_remove(L, -2);
}

/// handle:Call(...): the constructor or function with the further arguments, and its results.
int Call(lua_State* L) {
    const Handle& handle = HandleAt(L, 1);
    PushMember(L, handle);
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// handle:Get(instance): the value; the instance is left out, or nil, for a static member.
int Get(lua_State* L) {
    const Handle& handle = HandleAt(L, 1);
    lua_settop(L, 2);
    if (lua_isnil(L, 2)) Lua::PushClassTable(L, *handle.Owner), lua_replace(L, 2);
    lua_getfield(L, 2, handle.Name.c_str());
    return 1;
}

/// handle:Set(instance, value).
int Set(lua_State* L) {
    const Handle& handle = HandleAt(L, 1);
    lua_settop(L, 3);
    if (lua_isnil(L, 2)) Lua::PushClassTable(L, *handle.Owner), lua_replace(L, 2);
    lua_setfield(L, 2, handle.Name.c_str());
    return 0;
}

template <class T>
ClassBuilder<T> DeclareHandle(Classes& classes, const char* name) {
    return classes.Add<T>(name)
        .template Property<[](const T& self) { return self.Owner; }>("Class")
        .template Property<[](const T& self) { return self.Name; }>("Name");
}

template <bool Stored>
void DeclareMemberHandle(Classes& classes, const char* name) {
    using H = MemberHandle<Stored>;
    DeclareHandle<H>(classes, name)
        .template Property<&H::Type>("Type")
        .template Property<&H::IsStatic>("IsStatic")
        .template Property<&H::IsReadOnly>("IsReadOnly")
        .template Function<&FindMember<Stored>>("Find", "class", "name")
        .RawFunction("Get", Get)
        .RawFunction("Set", Set);
}

}  // namespace

void DeclareReflectionClasses(Classes& classes) {
    DeclareHandle<ConstructorHandle>(classes, "ConstructorHandle")
        .Function<&FindConstructor>("Find", "class")
        .RawFunction("Call", Call);
    classes.Add<OutParameterHandle>("OutParameterHandle")
        .Property<&OutParameterHandle::Name>("Name")
        .Property<&OutParameterHandle::Type>("Type")
        .Property<&OutParameterHandle::Result>("Result");
    DeclareHandle<MethodHandle>(classes, "MethodHandle")
        .Property<&MethodHandle::IsStatic>("IsStatic")
        .Property<&MethodHandle::Forms>("Forms")
        .Function<&FindMethod>("Find", "class", "name")
        .Method<&MethodHandle::OutParameters>("GetOutParameters", Arg("form", 1))
        .RawFunction("Call", Call);
    DeclareMemberHandle<true>(classes, "FieldHandle");
    DeclareMemberHandle<false>(classes, "PropertyHandle");
}

}  // namespace qel
