#pragma once

#include "engine/reflect/thunks.h"

#include <functional>

namespace qel {

/// What Lua gets for an event: it can add and remove its own listeners, but not those of others. Each event
/// has one handle, so Lua sees one object for it.
class EventHandle : public Shared {
public:
    virtual void Add(LuaFunction listener) = 0;
    virtual void Remove(LuaFunction listener) = 0;
};

namespace detail {

struct NoInstance {};

template <auto* Event>
class EventHandleOf final : public EventHandle {
public:
    static std::shared_ptr<EventHandle> Make() {
        static const std::shared_ptr<EventHandle> handle = std::make_shared<EventHandleOf>();
        return handle;
    }
    /// `Class.Event = Class.Event + f` assigns the event its own handle, which changes nothing; anything else
    /// would drop the listeners of others, and is refused.
    static void Reassign(const std::shared_ptr<EventHandle>& handle) {
        if (handle != Make())
            throw Lua::BadValue(2, handle ? " must be this event itself, got another one"
                                          : " must be this event itself, got nil");
    }
    void Add(LuaFunction listener) override {
        *Event += Lua::TypeOf<decltype(*Event)>::Wrap(std::move(listener));
    }
    void Remove(LuaFunction listener) override {
        *Event -= Lua::TypeOf<decltype(*Event)>::Wrap(std::move(listener));
    }
};

void AddFunction(ClassInfo& type, const char* name, bool isMethod, OverloadInfo overload,
                 std::initializer_list<Arg> args);

}  // namespace detail

/// Adds members to a class. Wherever a function is named, a lambda without captures does too: `<[](...)
/// {...}>`.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : _info(info) {}

    /// A member function, or a function that takes the object first. Using a name again adds an overload; the
    /// first that fits is called. Give either no `args` or one for each parameter but the object. A name such as
    /// `__add` makes it the operator too.
    template <auto F, class... Args>
    ClassBuilder& Method(const char* name, const Args&... args) {
        static_assert(sizeof...(Args) == 0 || sizeof...(Args) + 1 == detail::FunctionThunk<F>::Arity);
        detail::AddFunction(_info, name, true, detail::FunctionThunk<F>::Describe(), {Arg(args)...});
        return *this;
    }

    /// A function of the class's table.
    template <auto F, class... Args>
    ClassBuilder& Function(const char* name, const Args&... args) {
        static_assert(sizeof...(Args) == 0 || sizeof...(Args) == detail::FunctionThunk<F>::Arity);
        detail::AddFunction(_info, name, false, detail::FunctionThunk<F>::Describe(), {Arg(args)...});
        return *this;
    }

    /// A hand-written function of the class's table. It may throw.
    ClassBuilder& RawFunction(const char* name, LuaEntry body) {
        detail::AddFunction(_info, name, false, {body}, {});
        return *this;
    }

    /// "New", for a Shared class with a default constructor.
    ClassBuilder& Constructor() { return Function<&MakeShared>("New"); }

    /// For Lua only, of an instance or of the class, and read-only without `Set`. Each of the two is a data
    /// member, a variable or a function.
    template <auto Get, auto Set = nullptr>
    ClassBuilder& Property(const char* name) {
        using Thunk = detail::PropertyThunk<T, Get, Set>;
        PropertyInfo& property =
            _info.Properties.emplace_back(PropertyInfo{name, &_info, !Thunk::Getter::ReadsInstance,
                                                       Lua::Type<typename Thunk::Value>::Name, Thunk::Push});
        if constexpr (!std::is_null_pointer_v<decltype(Set)>) property.Assign = Thunk::Assign;
        return *this;
    }

    /// For content and clones only.
    template <auto Get, auto Set = Get>
    ClassBuilder& Stored(const char* name) {
        using Thunk = detail::PropertyThunk<T, Get, Set>;
        _info.Stored.push_back({name, Thunk::Load, Thunk::Copy});
        return *this;
    }

    /// For Lua to read and write, and, unless it is static, for content and clones.
    template <auto Get, auto Set = Get>
    ClassBuilder& Field(const char* name) {
        if constexpr (detail::Accessor<T, Get>::ReadsInstance) Stored<Get, Set>(name);
        return Property<Get, Set>(name);
    }

    /// For content only: a call without arguments that content makes by name on an object, after the methods
    /// that scripts see (see CallFromContent). Scripts cannot reach it. Derived classes inherit it.
    template <auto F>
    ClassBuilder& ContentCall(const char* name) {
        static_assert(std::is_base_of_v<Object, T>, "content calls its calls on objects");
        _info.ContentCalls.push_back(
            {name, _info.Name + '.' + name, [](Object& self) { std::invoke(F, static_cast<T&>(self)); }});
        return *this;
    }

    /// A static Delegate, which Lua joins with `Class.Name:Add(f)` or `Class.Name = Class.Name + f`, and leaves
    /// with `:Remove(f)` or `-`.
    template <auto* Listeners>
    ClassBuilder& Event(const char* name) {
        using Handle = detail::EventHandleOf<Listeners>;
        return Property<&Handle::Make, &Handle::Reassign>(name);
    }

    /// Leaves the class's table out of the Lua globals.
    ClassBuilder& WithoutGlobal() {
        _info.HasGlobal = false;
        return *this;
    }

    /// Scripts may go on using the members of this very class after the object was destroyed, for which it
    /// stays in memory as long as they hold it. Those members must then touch no other object.
    ClassBuilder& AnswersWhenDestroyed() {
        _info.AnswersWhenDestroyed = true;
        return *this;
    }

    /// Only C++ makes instances: scripts and content cannot, and copies of a scene object leave it out.
    ClassBuilder& WithoutFactory() {
        _info.Factory = nullptr;
        return *this;
    }

private:
    static std::shared_ptr<T> MakeShared() { return std::make_shared<T>(); }

    ClassInfo& _info;
};

/// Where classes are declared, once for the process and before Lua starts. One declaration gives a class its
/// Lua binding, its loading from content and its cloning. A dotted name makes nested tables in Lua.
class Classes {
public:
    /// A class derived from Object or Shared, after its base; or a struct, which crosses by value.
    template <class T, class Base = void>
    ClassBuilder<T> Add(const char* name) {
        constexpr bool IsObject = std::is_base_of_v<Object, T>, IsShared = std::is_base_of_v<Shared, T>;
        ClassInfo& info = Declare<T>(name, IsObject   ? ClassKind::Object
                                           : IsShared ? ClassKind::Shared
                                                      : ClassKind::Struct);
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T> && (IsObject || IsShared));
            info.Base = &ClassOf<Base>();
        } else {
            static_assert(!IsObject || std::is_same_v<T, Object>, "name the base class");
        }
        if constexpr (IsObject || IsShared) {
            info.IsInstance = [](const Reflected& instance) {
                return dynamic_cast<const T*>(&instance) != nullptr;
            };
        }
        if constexpr (IsObject && std::is_default_constructible_v<T>) {
            info.Factory = []() -> Object& { return Create<T>(); };
        }
        return ClassBuilder<T>(info);
    }

    /// Further members for a class that was added before.
    template <class T>
    ClassBuilder<T> Extend() {
        return ClassBuilder<T>(const_cast<ClassInfo&>(ClassOf<T>()));
    }

    /// A class without instances. Every call with one name adds to the same table.
    ClassBuilder<detail::NoInstance> Static(const char* name);

    template <class T>
    using Values = std::vector<std::pair<std::string, T>>;

    /// The builder takes further options, such as `WithoutGlobal` for an enumeration that only content names.
    template <class T>
    ClassBuilder<detail::NoInstance> Enum(const char* name, const Values<T>& values) {
        return AddValues<T>(name, ClassKind::Enum, values);
    }

    /// An enumeration whose values may be combined.
    template <class T>
    ClassBuilder<detail::NoInstance> Flags(const char* name, const Values<T>& values) {
        return AddValues<T>(name, ClassKind::Flags, values);
    }

    /// The constructor of a delegate type, which takes a Lua function.
    void DelegateType(const char* name) { ClassInfo::Declare(name, ClassKind::Delegate); }

private:
    template <class T>
    ClassInfo& Declare(const char* name, ClassKind kind) {
        ClassInfo& info = ClassInfo::Declare(name, kind);
        info.Type = &typeid(T);
        detail::declaredClass<T> = &info;
        return info;
    }

    template <class T>
    ClassBuilder<detail::NoInstance> AddValues(const char* name, ClassKind kind, const Values<T>& values) {
        ClassInfo& info = Declare<T>(name, kind);
        for (const auto& [key, value] : values) info.Values.emplace_back(key, static_cast<int64_t>(value));
        ClassBuilder<detail::NoInstance> builder(info);
        builder.Function<&Same<T>>("FromInt", "value");
        return builder;
    }

    template <class T>
    static T Same(T value) {
        return value;
    }
};

/// Object, Event and the math types.
void DeclareBaseClasses(Classes& classes);

}  // namespace qel
