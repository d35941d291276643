#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

struct lua_State;

namespace qel {

class ContentReader;
class Json;
class Object;
class Reflected;

/// From each object that is being copied to its copy.
struct CloneMap : std::unordered_map<const Object*, Object*> {
    using unordered_map::unordered_map;

    std::vector<Object*>* Met = nullptr;  ///< When set, it collects the references that are looked up.
};

/// A parameter's name, and the value that it takes when Lua leaves it out or passes nil.
struct Arg {
    const char* Name = nullptr;
    std::variant<std::monostate, std::nullptr_t, bool, double, std::string> Default;

    Arg() = default;
    Arg(const char* name) : Name(name) {}

    template <class T>
    Arg(const char* name, T value) : Name(name) {
        if constexpr (std::is_same_v<T, bool> || std::is_null_pointer_v<T>) {
            Default.emplace<T>(value);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            Default.emplace<double>(static_cast<double>(value));
        } else {
            Default.emplace<std::string>(value);
        }
    }
};

using TypeNamer = std::string (*)();
using LuaEntry = int (*)(lua_State*);

struct ParameterInfo {
    TypeNamer TypeName;
    bool (*Accepts)(lua_State*, int index);
    Arg Declared;
};

struct OverloadInfo {
    LuaEntry Body;      ///< Converts, calls and pushes; throws C++ exceptions.
    LuaEntry Guarded;   ///< Body with its errors translated, when no default or overload has to be chosen.
    TypeNamer Results;  ///< Null for a hand-written function, which takes any arguments.
    std::vector<ParameterInfo> Parameters;
};

struct FunctionInfo {
    std::string Name;
    std::string FullName;
    bool IsMethod;
    std::vector<OverloadInfo> Overloads;
};

/// In the accessors, `self` is a Reflected*, a pointer to a struct, or null for a static member.
struct PropertyInfo {
    std::string Name;
    const struct ClassInfo* Owner;
    bool IsStatic;
    TypeNamer TypeName;
    void (*Push)(lua_State*, void* self);
    void (*Assign)(lua_State*, int index, void* self);  ///< Null when read-only.
};

struct StoredInfo {
    std::string Name;
    void (*Load)(void* self, const Json& value, ContentReader& reader);  ///< A null `self` only checks.
    void (*Copy)(void* from, void* to, const CloneMap& copies);          ///< A null `to` only reads.
};

/// A call that scene content makes by name on an object (an animation event, a wired call, a link's click),
/// which scripts do not see: it is neither in the class's Lua table nor in the reference.
struct ContentCallInfo {
    std::string Name;
    std::string FullName;
    void (*Call)(Object& self);  ///< Throws what the call throws.
};

enum class ClassKind { Static, Object, Shared, Struct, Enum, Flags, Delegate };

/// All that a declaration says of a class. See classes.h.
struct ClassInfo {
    std::string Name;
    ClassKind Kind = ClassKind::Static;
    const ClassInfo* Base = nullptr;
    const std::type_info* Type = nullptr;
    bool HasGlobal = true;
    bool AnswersWhenDestroyed = false;
    bool (*IsInstance)(const Reflected&) = nullptr;
    Object& (*Factory)() = nullptr;
    std::deque<FunctionInfo> Functions;
    std::deque<PropertyInfo> Properties;
    std::vector<StoredInfo> Stored;
    std::vector<ContentCallInfo> ContentCalls;
    std::vector<std::pair<std::string, int64_t>> Values;

    bool IsA(const ClassInfo& other) const {
        const ClassInfo* info = this;
        while (info && info != &other) info = info->Base;
        return info != nullptr;
    }

    /// The content call of that name, of this class or the nearest base that declares one; null when none does.
    const ContentCallInfo* FindContentCall(std::string_view name) const;

    /// Throws for a class that is abstract or has no default constructor.
    Object& Create() const;

    /// For an enumeration: whether `value` is one of its values, or a combination of its flags.
    bool Allows(int64_t value) const;

    /// In the order of declaration, so each after its base.
    static const std::deque<ClassInfo>& All();
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo& Nearest(const Reflected& instance);
    static ClassInfo& Declare(std::string name, ClassKind kind);
};

namespace detail {
template <class T>
inline ClassInfo* declaredClass = nullptr;

[[noreturn]] void ThrowUndeclared(const std::type_info& type);
}  // namespace detail

/// Throws when T was not declared.
template <class T>
const ClassInfo& ClassOf() {
    const ClassInfo* info = detail::declaredClass<std::remove_const_t<T>>;
    if (!info) detail::ThrowUndeclared(typeid(T));
    return *info;
}

}  // namespace qel
