/*
 * Makes the closures that Lua calls for functions and properties, and turns C++ exceptions into
 * Lua errors that say which argument was wrong. A closure carries its FunctionInfo or PropertyInfo
 * as its upvalue, where both the body and the Blame function find it through Running. Functions
 * with overloads or defaults go through CallChosen, which picks a form, checks the count, fills in
 * defaults and runs the body. Guard and GuardFunction both end in Translate, which catches the
 * exceptions.
 */
#include "engine/reflect/lua_calls.h"

#include "engine/reflect/lua_types.h"

#include <algorithm>

namespace qel::Lua {
namespace {

template <class Info>
const Info& Running(lua_State* L) {
    return *static_cast<const Info*>(lua_touserdata(L, lua_upvalueindex(1)));
}

void PushClosure(lua_State* L, LuaEntry entry, const void* info) {
    // Lua keeps only the bare address, so the info must neither move nor die while the closure can
    // be called.
    lua_pushlightuserdata(L, const_cast<void*>(info));
    lua_pushcclosure(L, entry, 1);
}

std::string BlameFunction(lua_State* L, int index) {
    const auto& function = Running<FunctionInfo>(L);
    if (index == 0) return function.FullName + ": ";
    if (index == 1 && function.IsMethod) return function.FullName + ": self";
    // Scripts do not count self: stack index 3 of a method is "argument 2", of a function
    // "argument 3".
    return fmt::format("{}: argument {}", function.FullName, index - function.IsMethod);
}

std::string BlameProperty(lua_State* L, int index) {
    const auto& property = Running<PropertyInfo>(L);
    return fmt::format("{}.{}: {}", property.Owner->Name, property.Name,
                       index == 0   ? ""
                       : index == 1 ? "self"
                                    : "the value");
}

[[noreturn]] void ThrowTooMany(lua_State* L, int arity) {
    // Both numbers leave self out: a method with arity 3 that gets 4 values reports "takes 2, got
    // 3".
    const int self = Running<FunctionInfo>(L).IsMethod;
    throw Failure("too many arguments: it takes {}, got {}", arity - self, lua_gettop(L) - self);
}

int Arity(const OverloadInfo& overload) {
    // An overload without Results sets no limit of its own, so any number of arguments passes.
    return overload.Results ? static_cast<int>(overload.Parameters.size()) : INT32_MAX;
}

bool HasDefault(const ParameterInfo& parameter) {
    return !std::holds_alternative<std::monostate>(parameter.Declared.Default);
}

bool Fits(lua_State* L, const OverloadInfo& overload) {
    int index = 0;
    return lua_gettop(L) <= Arity(overload) &&
           std::ranges::all_of(overload.Parameters, [&](const auto& parameter) {
               ++index;
               // An index beyond the top counts as none. For (number, text = "x"), a call with
               // just 5 fits: the number is accepted and the text has its default.
               return (lua_isnoneornil(L, index) && HasDefault(parameter)) || parameter.Accepts(L, index);
           });
}

[[noreturn]] void ThrowNoOverload(lua_State* L, const FunctionInfo& function) {
    const int first = function.IsMethod;
    std::string forms, given;
    for (const OverloadInfo& overload : function.Overloads) {
        forms += forms.empty() ? "(" : " or (";
        for (int i = first; i < std::ssize(overload.Parameters); ++i) {
            forms += (i == first ? "" : ", ") + overload.Parameters[i].TypeName();
        }
        forms += ')';
    }
    for (int i = first; i < lua_gettop(L); ++i) given += (i == first ? "" : ", ") + DescribeType(L, i + 1);
    throw Failure("the arguments must be {}, got ({})", forms, given);
}

const OverloadInfo& Choose(lua_State* L, const FunctionInfo& function) {
    const OverloadInfo& first = function.Overloads[0];
    // A lone form, or a wrong self, fails in its conversion with a better message.
    if (function.Overloads.size() == 1 || (function.IsMethod && !first.Parameters[0].Accepts(L, 1)))
        return first;
    // The order of declaration decides, so a form that accepts more than a later one must be added
    // after it.
    for (const OverloadInfo& overload : function.Overloads) {
        if (Fits(L, overload)) return overload;
    }
    ThrowNoOverload(L, function);
}

void FillDefaults(lua_State* L, const OverloadInfo& overload) {
    int index = 0;
    for (const ParameterInfo& parameter : overload.Parameters) {
        // The index advances for each parameter, also for those skipped here. An explicit nil gets
        // the default just like a missing argument.
        if (++index; !HasDefault(parameter) || !lua_isnoneornil(L, index)) continue;
        // lua_replace needs an existing slot, so the stack grows first: for (a, b = 2) called with
        // 1, slot 2 appears as nil and then becomes 2.
        if (index > lua_gettop(L)) lua_settop(L, index);
        const auto& value = parameter.Declared.Default;
        if (const auto* flag = std::get_if<bool>(&value)) Push(L, *flag), lua_replace(L, index);
        if (const auto* number = std::get_if<double>(&value)) Push(L, *number), lua_replace(L, index);
        if (const auto* text = std::get_if<std::string>(&value)) Push(L, *text), lua_replace(L, index);
    }
}

int CallChosen(lua_State* L) {
    const OverloadInfo& overload = Choose(L, Running<FunctionInfo>(L));
    // Choose returns a lone form without testing whether it fits, so the count is checked here,
    // before defaults change the stack.
    if (lua_gettop(L) > Arity(overload)) ThrowTooMany(L, Arity(overload));
    FillDefaults(L, overload);
    return overload.Body(L);
}

void* Self(lua_State* L, const PropertyInfo& property) {
    return property.IsStatic ? nullptr : &GetInstance(L, 1, *property.Owner);
}

int ReadProperty(lua_State* L) {
    const auto& property = Running<PropertyInfo>(L);
    property.Push(L, Self(L, property));
    return 1;
}

int WriteProperty(lua_State* L) {
    const auto& property = Running<PropertyInfo>(L);
    // The value is at 2 for a static property too, so the caller has to fill slot 1 in either
    // case.
    property.Assign(L, 2, Self(L, property));
    return 0;
}

// Lua takes a plain function pointer and the upvalue holds the info, so body and blamer are fixed
// as template arguments.
template <LuaEntry Body, Blame Blamer>
int Guarded(lua_State* L) {
    return Guard(L, Body, Blamer);
}

/// Lua's own errors pass through: they are no std::exception.
template <class Body>
int Translate(lua_State* L, Blame blame, Body body) {
    try {
        return body();
    } catch (const std::exception& failure) {
        // Only a BadValue knows its stack index; any other exception is blamed on the call as a
        // whole, index 0.
        const auto* badValue = dynamic_cast<const BadValue*>(&failure);
        // Level 1 is the caller of this closure, so the message starts with the script's own
        // position.
        luaL_where(L, 1);
        Push(L, blame(L, badValue ? badValue->Index : 0) + failure.what());
    }
    // lua_error never returns and may leave by a long jump, so it waits until the catch block has
    // ended and the exception and strings are destroyed.
    lua_concat(L, 2);
    return lua_error(L);
}

}  // namespace

void PushFunction(lua_State* L, const FunctionInfo& function) {
    const OverloadInfo& first = function.Overloads[0];
    // The direct entry neither chooses nor fills in defaults, so it serves only a single form
    // without them.
    const bool plain =
        function.Overloads.size() == 1 && first.Guarded && std::ranges::none_of(first.Parameters, HasDefault);
    PushClosure(L, plain ? first.Guarded : Guarded<CallChosen, BlameFunction>, &function);
}

void PushGetter(lua_State* L, const PropertyInfo& property) {
    PushClosure(L, Guarded<ReadProperty, BlameProperty>, &property);
}

void PushSetter(lua_State* L, const PropertyInfo& property) {
    PushClosure(L, Guarded<WriteProperty, BlameProperty>, &property);
}

int Guard(lua_State* L, LuaEntry body, Blame blame) {
    return Translate(L, blame, [&] { return body(L); });
}

int GuardFunction(lua_State* L, LuaEntry body, int arity) {
    return Translate(L, BlameFunction, [&] {
        // Direct entries bypass CallChosen and need their own count check. `arity` includes self,
        // and missing arguments are left to the body.
        if (lua_gettop(L) > arity) ThrowTooMany(L, arity);
        return body(L);
    });
}

}  // namespace qel::Lua
