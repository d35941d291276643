/*
 * Turns a function, member or variable given as a template argument into plain functions with
 * fixed signatures. FunctionThunk takes its parameter types from SignatureOf, reads the arguments
 * from the Lua stack through Parameter, makes the call and pushes the results through Result,
 * followed by the out-parameters. PropertyThunk pairs a getter and a setter Accessor and moves the
 * property's value between the object and Lua, JSON or a clone.
 */
#pragma once

#include "engine/reflect/content.h"
#include "engine/reflect/lua_calls.h"
#include "engine/reflect/lua_types.h"

/// The functions that a class declaration generates for each member.
namespace qel::detail {

/// The signature of a function, with the object as the first parameter of a member function.
template <class R, class... P, bool NoThrow>
auto SignatureOf(R (*)(P...) noexcept(NoThrow)) -> R (*)(P...);
// The object becomes an ordinary first parameter: `bool (C::*)(int)` is seen as `bool (*)(C&,
// int)`, so Lua passes the object as argument 1 and the int as argument 2.
template <class R, class C, class... P, bool NoThrow>
auto SignatureOf(R (C::*)(P...) noexcept(NoThrow)) -> R (*)(C&, P...);
template <class R, class C, class... P, bool NoThrow>
auto SignatureOf(R (C::*)(P...) const noexcept(NoThrow)) -> R (*)(const C&, P...);
// The unary plus turns a lambda into a function pointer, which works only for one without
// captures.
template <class Lambda>
requires std::is_class_v<Lambda>
auto SignatureOf(Lambda lambda) -> decltype(+lambda);

template <class P>
struct Parameter : Lua::TypeOf<P> {
    static constexpr bool IsOut = false;
};

/// A reference to a value that may be changed is an out-parameter.
template <class T>
requires(!std::is_const_v<T> && !std::is_base_of_v<Reflected, T>) struct Parameter<T&> {
    static constexpr bool IsOut = true;
    static std::string Name() { return "out " + Lua::Type<T>::Name(); }
    static bool Is(lua_State*, int) { return true; }
    // An out-parameter still takes up its argument position, but whatever stands there is neither
    // checked nor read: the function starts from an empty value.
    static T Get(lua_State*, int) { return {}; }
};

template <class R>
struct Result {
    static std::string Name() { return Lua::Type<R>::Name(); }
    static int Push(lua_State* L, const R& value) {
        Lua::Push(L, value);
        return 1;
    }
};

template <>
struct Result<void> {
    static std::string Name() { return {}; }
};

/// A tuple is several results.
template <class... R>
struct Result<std::tuple<R...>> {
    // Each name brings its own separator, and the first one is cut off: names a and b build ", a,
    // b", which becomes "a, b".
    static std::string Name() { return (... + (", " + Lua::TypeOf<R>::Name())).substr(2); }
    static int Push(lua_State* L, const std::tuple<R...>& values) {
        std::apply([L](const auto&... value) { (Lua::Push(L, value), ...); }, values);
        return sizeof...(R);
    }
};

template <auto F, class Signature = decltype(SignatureOf(F))>
struct FunctionThunk;

template <auto F, class R, class... P>
struct FunctionThunk<F, R (*)(P...)> {
    static constexpr size_t Arity = sizeof...(P);

    static OverloadInfo Describe() {
        return {Body, Guarded, Results::Name, {{Parameter<P>::Name, Parameter<P>::Is}...}};
    }

private:
    using Results = Result<std::remove_cvref_t<R>>;

    static int Guarded(lua_State* L) { return Lua::GuardFunction(L, Body, Arity); }
    static int Body(lua_State* L) { return Call(L, std::index_sequence_for<P...>()); }

    // The tuple holds the converted arguments beyond the call, since the out-parameters are pushed
    // from it afterwards.
    template <size_t... I>
    static int Call([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
        // Braces convert from left to right, so that the first wrong argument is the one reported.
        [[maybe_unused]] std::tuple<decltype(Parameter<P>::Get(L, 0))...> values{
            Parameter<P>::Get(L, I + 1)...};
        // Counts the values left on the stack for Lua: `bool f(int, float&)` gives 1 for the bool
        // and 1 for the float, so the script receives two results in that order.
        int count = 0;
        if constexpr (std::is_void_v<R>) {
            std::invoke(F, Pass<P>(std::get<I>(values))...);
        } else {
            count = Results::Push(L, std::invoke(F, Pass<P>(std::get<I>(values))...));
        }
        ((count += PushIfOut<P>(L, std::get<I>(values))), ...);
        return count;
    }

    // Parameters by value or rvalue reference are moved out of the tuple. Lvalue references get
    // the tuple's own element, so that what the function writes to an out-parameter is there for
    // PushIfOut.
    template <class Declared, class Value>
    static decltype(auto) Pass(Value& value) {
        return static_cast<std::conditional_t<std::is_lvalue_reference_v<Declared>, Value&, Value&&>>(value);
    }

    template <class Declared, class Value>
    static int PushIfOut([[maybe_unused]] lua_State* L, [[maybe_unused]] const Value& value) {
        if constexpr (Parameter<Declared>::IsOut) Lua::Push(L, value);
        return Parameter<Declared>::IsOut;
    }
};

/// Reads and writes a property of T. `Access` is a data member, a variable, or a function with or without the
/// object as its first parameter.
template <class T, auto Access>
struct Accessor {
    using Pointer = decltype(Access);
    // True for a pointer to a variable, but not for function pointers or member pointers.
    static constexpr bool IsVariable =
        std::is_object_v<std::remove_pointer_t<Pointer>> && std::is_pointer_v<Pointer>;
    // Data members count as invocable too, so they are read through the instance just like
    // getters.
    static constexpr bool ReadsInstance = std::is_invocable_v<Pointer, T&>;

    // For a Reflected class, `self` must have been made from a Reflected pointer. Going back
    // through that base matters because the base may lie at another address than T, and a void
    // pointer cannot adjust for it.
    static T& Self(void* self) {
        if constexpr (std::is_base_of_v<Reflected, T>) {
            return *static_cast<T*>(static_cast<Reflected*>(self));
        } else {
            return *static_cast<T*>(self);
        }
    }

    // The return type keeps references, which Write relies on: for a variable or data member it
    // assigns straight to what Read returns.
    static decltype(auto) Read([[maybe_unused]] void* self) {
        if constexpr (IsVariable) {
            return *Access;
        } else if constexpr (ReadsInstance) {
            return std::invoke(Access, Self(self));
        } else {
            return Access();
        }
    }

    template <class Value>
    static void Write(void* self, Value&& value) {
        if constexpr (IsVariable || std::is_member_object_pointer_v<Pointer>) {
            Read(self) = std::forward<Value>(value);
        } else if constexpr (std::is_invocable_v<Pointer, T&, Value>) {
            // Chosen when the setter accepts the object and the value; otherwise the function is
            // called with the value alone and `self` is ignored.
            std::invoke(Access, Self(self), std::forward<Value>(value));
        } else {
            Access(std::forward<Value>(value));
        }
    }
};

template <class T, auto Get, auto Set>
struct PropertyThunk {
    using Getter = Accessor<T, Get>;
    using Setter = Accessor<T, Set>;
    using Value = std::decay_t<decltype(Getter::Read(nullptr))>;

    static void Push(lua_State* L, void* self) { Lua::Push(L, Getter::Read(self)); }
    static void Assign(lua_State* L, int index, void* self) {
        Setter::Write(self, Lua::Type<Value>::Get(L, index));
    }

    // Read is handed the current value rather than an empty one, so whatever it leaves untouched
    // survives. Without an object the JSON is still read, into a temporary that is then dropped.
    static void Load(void* self, const Json& json, ContentReader& reader) {
        Value value = self ? Getter::Read(self) : Value{};
        ContentType<Value>::Read(json, value, reader);
        if (self) Setter::Write(self, std::move(value));
    }
    // Works on a copy of the value, so remapping leaves the source object unchanged. With a null
    // `to` the remapping still runs, but nothing is written.
    static void Copy(void* from, void* to, const CloneMap& copies) {
        Value value = Getter::Read(from);
        ContentType<Value>::Remap(value, copies);
        if (to) Setter::Write(to, std::move(value));
    }
};

}  // namespace qel::detail
