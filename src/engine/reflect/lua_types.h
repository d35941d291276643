#pragma once

#include "engine/reflect/lua_objects.h"
#include "engine/reflect/lua_value.h"

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

/// How C++ values cross to and from Lua. Each Type<T> has:
///
///     Name()          for messages and the reference
///     Is(L, index)    a strict test that picks among overloads
///     Get(L, index)   converts, or throws BadValue; `index` is positive
///     Push(L, value)
namespace qel::Lua {

namespace detail {
[[noreturn]] void ThrowOutOfRange(lua_State* L, int index, double lowest, double highest);
[[noreturn]] void ThrowBadElement(int index, size_t position, const BadValue& problem);
/// For the entry of a map whose key lies at `key`.
[[noreturn]] void ThrowBadEntry(lua_State* L, int index, int key, const BadValue& problem);
int64_t GetEnum(lua_State* L, int index, const ClassInfo& type);
bool IsStruct(lua_State* L, int index, const ClassInfo& type);
void GetStruct(lua_State* L, int index, const ClassInfo& type, void* self);
void PushStruct(lua_State* L, const ClassInfo& type, const void* self);
void ReportBadResult(const BadValue& problem);

/// Lets Lua hold and call a list of C++ listeners. `call` finds the list through HeldDelegate.
void PushDelegate(lua_State* L, std::shared_ptr<void> delegate, LuaEntry call);
void* HeldDelegate(lua_State* L, int upvalue);
void* ToDelegate(lua_State* L, int index, LuaEntry call);
int GuardDelegate(lua_State* L, LuaEntry body);
}  // namespace detail

/// A declared struct crosses as a copy: a table with its fields.
template <class T>
struct Type {
    static std::string Name() { return ClassOf<T>().Name; }
    static bool Is(lua_State* L, int index) { return detail::IsStruct(L, index, ClassOf<T>()); }
    static T Get(lua_State* L, int index) {
        T value{};
        detail::GetStruct(L, index, ClassOf<T>(), &value);
        return value;
    }
    static void Push(lua_State* L, const T& value) { detail::PushStruct(L, ClassOf<T>(), &value); }
};

template <class T>
using TypeOf = Type<
    std::remove_cvref_t<std::conditional_t<std::is_array_v<std::remove_reference_t<T>>, const char*, T>>>;

template <class T>
void Push(lua_State* L, const T& value) {
    TypeOf<T>::Push(L, value);
}

template <>
struct Type<bool> {
    static std::string Name() { return "boolean"; }
    static bool Is(lua_State* L, int index) { return lua_isboolean(L, index); }
    static bool Get(lua_State* L, int index) {
        if (!Is(L, index)) ThrowMismatch(L, index, Name());
        return lua_toboolean(L, index);
    }
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
};

/// NaN is refused. An integer loses its fraction, and must fit its type.
template <class T>
requires std::is_arithmetic_v<T>
struct Type<T> {
    static std::string Name() { return std::is_integral_v<T> ? "integer" : "number"; }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
    static T Get(lua_State* L, int index) {
        const double number = lua_tonumber(L, index);
        if (number != number || (number == 0 && !lua_isnumber(L, index))) ThrowMismatch(L, index, Name());
        if constexpr (std::is_integral_v<T>) {
            constexpr double Lowest = double(std::numeric_limits<T>::min());
            constexpr double Highest = double(std::numeric_limits<T>::max());
            if (number < Lowest || number >= Highest + 1) detail::ThrowOutOfRange(L, index, Lowest, Highest);
        }
        return static_cast<T>(number);
    }
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<double>(value)); }
};

template <class T>
requires std::is_enum_v<T>
struct Type<T> : Type<int64_t> {
    static std::string Name() { return ClassOf<T>().Name; }
    static T Get(lua_State* L, int index) { return static_cast<T>(detail::GetEnum(L, index, ClassOf<T>())); }
    static void Push(lua_State* L, T value) { Type<int64_t>::Push(L, static_cast<int64_t>(value)); }
};

/// Texts and bytes alike. The view lasts as long as the call.
template <>
struct Type<std::string_view> {
    static std::string Name() { return "string"; }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
    static std::string_view Get(lua_State* L, int index) {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        if (!text) ThrowMismatch(L, index, Name());
        return {text, length};
    }
    static void Push(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }
};

template <>
struct Type<std::string> : Type<std::string_view> {
    static std::string Get(lua_State* L, int index) {
        return std::string(Type<std::string_view>::Get(L, index));
    }
};

template <>
struct Type<const char*> : Type<std::string_view> {};

/// A class is given as its table or by its name.
template <>
struct Type<ClassInfo> {
    static std::string Name() { return "class"; }
    static bool Is(lua_State* L, int index);
    static const ClassInfo& Get(lua_State* L, int index);
    static void Push(lua_State* L, const ClassInfo& type);
};

/// A reference parameter must be a live instance.
template <class T>
requires std::is_base_of_v<Reflected, T>
struct Type<T> {
    static std::string Name() { return ClassOf<T>().Name; }
    static bool Is(lua_State* L, int index) {
        const Box* box = ToBox(L, index);
        return box && box->Class->IsA(ClassOf<T>());
    }
    static T& Get(lua_State* L, int index) { return static_cast<T&>(GetInstance(L, index, ClassOf<T>())); }
    static void Push(lua_State* L, const T& instance) { PushInstance(L, &instance); }
};

/// Pointers of all kinds may also be nil.
template <class T>
struct Type<T*> {
    static std::string Name() { return TypeOf<T>::Name() + "?"; }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || TypeOf<T>::Is(L, index); }
    static T* Get(lua_State* L, int index) {
        return lua_isnil(L, index) ? nullptr : &TypeOf<T>::Get(L, index);
    }
    static void Push(lua_State* L, const T* pointer) {
        pointer ? TypeOf<T>::Push(L, *pointer) : lua_pushnil(L);
    }
};

template <class T>
struct Type<Ref<T>> : Type<T*> {};

template <class T>
struct Type<std::shared_ptr<T>> : Type<T*> {
    static std::shared_ptr<T> Get(lua_State* L, int index) {
        T* instance = Type<T*>::Get(L, index);
        return instance ? std::static_pointer_cast<T>(instance->shared_from_this()) : nullptr;
    }
    static void Push(lua_State* L, const std::shared_ptr<T>& pointer) { Type<T*>::Push(L, pointer.get()); }
};

/// May be nil or left out.
template <class T>
struct Type<std::optional<T>> {
    static std::string Name() { return Type<T>::Name() + "?"; }
    static bool Is(lua_State* L, int index) { return lua_isnoneornil(L, index) || Type<T>::Is(L, index); }
    static std::optional<T> Get(lua_State* L, int index) {
        return lua_isnoneornil(L, index) ? std::nullopt : std::optional<T>(Type<T>::Get(L, index));
    }
    static void Push(lua_State* L, const std::optional<T>& value) {
        value ? Type<T>::Push(L, *value) : lua_pushnil(L);
    }
};

/// An array crosses as a copy: a sequence table.
template <class T>
struct Type<std::vector<T>> {
    static std::string Name() { return Type<T>::Name() + "[]"; }
    static bool Is(lua_State* L, int index) {
        if (!lua_istable(L, index)) return false;
        const StackScope scope(L);
        lua_rawgeti(L, index, 1);
        return lua_isnil(L, -1) || Type<T>::Is(L, lua_gettop(L));
    }
    static std::vector<T> Get(lua_State* L, int index) {
        static_assert(!std::is_same_v<T, std::string_view>, "a view would outlive its element");
        if (!lua_istable(L, index)) ThrowMismatch(L, index, Name());
        const StackScope scope(L);
        const int top = lua_gettop(L) + 1;
        std::vector<T> values;
        try {
            for (const size_t count = lua_objlen(L, index); values.size() < count; lua_pop(L, 1)) {
                lua_rawgeti(L, index, static_cast<int>(values.size() + 1));
                values.push_back(Type<T>::Get(L, top));
            }
        } catch (const BadValue& problem) {
            detail::ThrowBadElement(index, values.size() + 1, problem);
        }
        return values;
    }
    static void Push(lua_State* L, const std::vector<T>& values) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            Type<T>::Push(L, values[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
};

/// A map crosses as a copy: a table with its keys, which are texts, numbers or values of an enumeration.
/// Going to C++, keys of another type are left out.
template <class Map>
struct MapType {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    static constexpr bool TextKeys = std::is_same_v<Key, std::string>;
    static_assert(TextKeys || std::is_arithmetic_v<Key> || std::is_enum_v<Key>,
                  "a key must be a text or a number");

    static std::string Name() {
        return TextKeys ? "table of " + Type<Value>::Name()
                        : "table of " + Type<Key>::Name() + " to " + Type<Value>::Name();
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static Map Get(lua_State* L, int index) {
        if (!lua_istable(L, index)) ThrowMismatch(L, index, Name());
        const StackScope scope(L);
        const int table = index < 0 ? lua_gettop(L) + index + 1 : index;
        Map values;
        lua_pushnil(L);
        while (lua_next(L, table)) {
            if (lua_type(L, -2) == (TextKeys ? LUA_TSTRING : LUA_TNUMBER)) {
                // The key is copied, as a conversion of the original would upset lua_next.
                lua_pushvalue(L, -2);
                const int top = lua_gettop(L);
                try {
                    Key key = Type<Key>::Get(L, top);
                    values.emplace(std::move(key), Type<Value>::Get(L, top - 1));
                } catch (const BadValue& problem) {
                    detail::ThrowBadEntry(L, index, top, problem);
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        return values;
    }
    static void Push(lua_State* L, const Map& values) {
        lua_createtable(L, 0, static_cast<int>(values.size()));
        for (const auto& [key, value] : values) {
            Type<Key>::Push(L, key);
            Type<Value>::Push(L, value);
            lua_rawset(L, -3);
        }
    }
};

template <class K, class T, class Less>
struct Type<std::map<K, T, Less>> : MapType<std::map<K, T, Less>> {};

template <class K, class T, class Hash, class Equal>
struct Type<std::unordered_map<K, T, Hash, Equal>> : MapType<std::unordered_map<K, T, Hash, Equal>> {};

/// LuaValue takes anything; LuaTable and LuaFunction take their own type, or nil.
template <class T>
requires std::is_base_of_v<LuaValue, T>
struct Type<T> {
    static constexpr bool IsAny = std::is_same_v<T, LuaValue>;
    static constexpr bool IsTable = std::is_same_v<T, LuaTable>;

    static std::string Name() { return IsAny ? "any" : IsTable ? "table" : "function"; }
    static bool Is(lua_State* L, int index) {
        return IsAny || lua_isnoneornil(L, index) ||
               lua_type(L, index) == (IsTable ? LUA_TTABLE : LUA_TFUNCTION);
    }
    static T Get(lua_State* L, int index) {
        if (!Is(L, index)) ThrowMismatch(L, index, Name());
        return T(L, index);
    }
    static void Push(lua_State* L, const T& value) { value.Push(L); }
};

/// The Lua form of a C++ value; nil while no state is open.
template <class T>
LuaValue Hold(const T& value) {
    if (!State()) return {};
    const StackScope scope(State());
    Push(State(), value);
    return LuaValue(State(), -1);
}

/// Calls a function in protected mode. A nil or dead one is skipped, and an error goes to ErrorRaised; both
/// give false.
template <class... Args>
bool Call(const LuaValue& function, const Args&... args) {
    if (!function) return false;
    lua_State* L = State();
    const StackScope scope(L);
    function.Push(L);
    (Push(L, args), ...);
    return ProtectedCall(L, sizeof...(Args), 0);
}

/// Like Call, and gives the first result. Where there is none, or it is nil or of a wrong type, gives R().
template <class R, class... Args>
R Invoke(const LuaValue& function, const Args&... args) {
    if (!function) return R();
    lua_State* L = State();
    const StackScope scope(L);
    function.Push(L);
    (Push(L, args), ...);
    try {
        if (ProtectedCall(L, sizeof...(Args), 1) && !lua_isnil(L, -1)) return Type<R>::Get(L, lua_gettop(L));
    } catch (const BadValue& problem) {
        detail::ReportBadResult(problem);
    }
    return R();
}

/// For callbacks with a result. Only from Lua to C++.
template <class R, class... Args>
struct Type<std::function<R(Args...)>> : Type<LuaFunction> {
    static std::function<R(Args...)> Get(lua_State* L, int index) {
        const LuaFunction function = Type<LuaFunction>::Get(L, index);
        if (!function) return nullptr;
        return [function](Args... args) {
            if constexpr (std::is_void_v<R>) {
                Call(function, args...);
            } else {
                return Invoke<R>(function, args...);
            }
        };
    }
};

/// A delegate is a function, or nil when it is empty.
template <class... Args>
struct Type<Delegate<Args...>> : Type<LuaFunction> {
    using Value = Delegate<Args...>;

    static Value Wrap(LuaFunction function) {
        if (!function) return nullptr;
        return Value(typename Value::List{std::make_shared<LuaTarget>(std::move(function))});
    }
    static Value Get(lua_State* L, int index) {
        if (void* held = detail::ToDelegate(L, index, CallHeld)) return *static_cast<Value*>(held);
        return Wrap(Type<LuaFunction>::Get(L, index));
    }
    static void Push(lua_State* L, const Value& delegate) {
        const auto targets = delegate.Targets();
        if (targets.empty()) return lua_pushnil(L);
        const auto* only = targets.size() == 1 ? dynamic_cast<LuaTarget*>(targets[0].get()) : nullptr;
        only ? only->Function.Push(L) : detail::PushDelegate(L, std::make_shared<Value>(delegate), CallHeld);
    }

private:
    struct LuaTarget final : Value::Target {
        LuaFunction Function;

        explicit LuaTarget(LuaFunction function) : Function(std::move(function)) {}
        void Invoke(Args... args) override { Call(Function, args...); }
        const void* Identity() const override { return Function.Identity(); }
        bool IsAlive() const override { return static_cast<bool>(Function); }
    };

    template <size_t... I>
    static void CallWithStack(lua_State* L, std::index_sequence<I...>) {
        const auto& delegate = *static_cast<Value*>(detail::HeldDelegate(L, lua_upvalueindex(1)));
        delegate(TypeOf<Args>::Get(L, I + 1)...);
    }
    static int CallHeld(lua_State* L) {
        return detail::GuardDelegate(L, [](lua_State* L) {
            CallWithStack(L, std::index_sequence_for<Args...>());
            return 0;
        });
    }
};

}  // namespace qel::Lua
