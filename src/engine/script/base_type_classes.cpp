// The operations on Lua's own values that scripts of the framework expect and Lua's library lacks: sequences
// copied, cleared, searched and walked by an enumerator; delegates combined, removed and bound to a target; 32- and 64-bit integers
// parsed, compared and written; the classes of values; and the names of enumerations. The 64-bit integers are
// LuaJIT's own (`1LL`), which hold every value exactly.
#include "engine/base/text.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/lua_binder.h"
#include "engine/script/script_classes.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace qel {

/// A signed 64-bit integer: LuaJIT's own, or a Lua number that holds a whole value.
struct Integer64 {
    int64_t Value = 0;
};

template <>
struct Lua::Type<Integer64> {
    static std::string Name() { return "int64"; }
    static bool Is(lua_State* L, int index) {
        return lua_type(L, index) == LUA_TNUMBER || std::string_view(luaL_typename(L, index)) == "cdata";
    }
    static Integer64 Get(lua_State* L, int index);
    static void Push(lua_State* L, Integer64 value);
};

namespace {

/// Optional white space, an optional sign and decimal digits, in range; anything else is no integer.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    constexpr std::string_view Space = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(Space);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(Space) - first + 1);
    // A plus may stand where a minus could; the conversion takes the minus itself, and no plus.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    T value{};
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
T Parse(std::string_view text) {
    if (const std::optional<T> value = ParseInteger<T>(text)) return *value;
    throw Failure("'{}' is no whole number from {} to {}", text, std::numeric_limits<T>::min(),
                  std::numeric_limits<T>::max());
}

template <class T>
int32_t Compare(T a, T b) {
    return (a > b) - (a < b);
}

int32_t Compare64(Integer64 a, Integer64 b) {
    return Compare(a.Value, b.Value);
}

// The registry holds the maker of 64-bit integers under this address.
const char MakerKey = 0;

void PushMaker(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&MakerKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    constexpr std::string_view Maker = "local int64 = require('ffi').typeof('int64_t') "
                                       "return function(high, low) return int64(high) * 4294967296 + low end";
    if (luaL_loadbuffer(L, Maker.data(), Maker.size(), "=qel/int64") != 0)
        throw Failure("{}", lua_tostring(L, -1));
    lua_call(L, 0, 1);
    lua_pushlightuserdata(L, const_cast<char*>(&MakerKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// --- Sequences

/// A table parameter also takes nil, which these functions refuse.
void PushTable(lua_State* L, const LuaTable& table) {
    if (!table) throw Lua::BadValue(1, " must be a table, got nil");
    table.Push(L);
}

LuaTable Copy(const LuaTable& sequence) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    PushTable(L, sequence);
    const int from = lua_gettop(L);
    const int count = static_cast<int>(lua_objlen(L, from));
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, from, i);
        lua_rawseti(L, -2, i);
    }
    return LuaTable(L, -1);
}

void Clear(const LuaTable& table) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    PushTable(L, table);
    const int at = lua_gettop(L);
    // Setting a field that exists to nil leaves the traversal intact.
    for (lua_pushnil(L); lua_next(L, at); lua_pop(L, 1)) {
        lua_pushvalue(L, -2);
        lua_pushnil(L);
        lua_rawset(L, at);
    }
}

/// sequence, value, start = 1: the first index of a raw equal value, or nil.
int IndexOf(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const lua_Integer start = luaL_optinteger(L, 3, 1);
    const lua_Integer count = static_cast<lua_Integer>(lua_objlen(L, 1));
    for (lua_Integer i = std::max<lua_Integer>(start, 1); i <= count; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        const bool equal = lua_rawequal(L, -1, 2);
        lua_pop(L, 1);
        if (equal) return lua_pushinteger(L, i), 1;
    }
    return lua_pushnil(L), 1;
}

/// sorted sequence, value: an index of the value in a sequence sorted by `<`, or nil.
int BinarySearch(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkany(L, 2);
    int low = 1, high = static_cast<int>(lua_objlen(L, 1));
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        lua_rawgeti(L, 1, middle);
        const bool below = lua_lessthan(L, -1, 2), above = lua_lessthan(L, 2, -1);
        lua_pop(L, 1);
        if (!below && !above) return lua_pushinteger(L, middle), 1;
        below ? low = middle + 1 : high = middle - 1;
    }
    return lua_pushnil(L), 1;
}

/// Walks a sequence table from its first element to its last. It reads the table as it stands, without a copy,
/// and raises once it finds the table's length changed, where it would otherwise skip or repeat elements.
class Enumerator final : public Shared {
public:
    explicit Enumerator(LuaTable sequence) : _sequence(std::move(sequence)), _length(Length()) {}

    /// Steps to the next element. False past the last one, and from then on.
    bool MoveNext() {
        CheckLength();
        if (_position <= _length) ++_position;
        return _position <= _length;
    }

    /// Goes back before the first element, of the table as it is now.
    void Reset() {
        _length = Length();
        _position = 0;
    }

    LuaValue Current() const {
        CheckLength();
        if (_position == 0) throw Failure("the enumeration has not started: call MoveNext first");
        if (_position > _length) throw Failure("the enumeration is over: MoveNext gave false");
        lua_State* L = Lua::State();
        const Lua::StackScope scope(L);
        _sequence.Push(L);
        lua_rawgeti(L, -1, static_cast<int>(_position));
        return LuaValue(L, -1);
    }

private:
    size_t Length() const {
        lua_State* L = Lua::State();
        const Lua::StackScope scope(L);
        _sequence.Push(L);
        return lua_objlen(L, -1);
    }

    void CheckLength() const {
        if (const size_t length = Length(); length != _length)
            throw Failure("the array changed in length from {} to {} while it was enumerated", _length,
                          length);
    }

    LuaTable _sequence;
    size_t _length;
    size_t _position = 0;  ///< From 1; 0 before the first element, and one past the last after it.
};

std::shared_ptr<Enumerator> GetEnumerator(const LuaTable& sequence) {
    if (!sequence) throw Lua::BadValue(1, " must be a table, got nil");
    return std::make_shared<Enumerator>(sequence);
}

// --- Delegates: a combination is a closure over the sequence of its functions, a bound one over its method
// and target.

int CallCombination(lua_State* L) {
    const int arguments = lua_gettop(L);
    const int count = static_cast<int>(lua_objlen(L, lua_upvalueindex(1)));
    for (int i = 1; i <= count; ++i) {
        if (i > 1) lua_settop(L, arguments);
        lua_rawgeti(L, lua_upvalueindex(1), i);
        for (int a = 1; a <= arguments; ++a) lua_pushvalue(L, a);
        lua_call(L, arguments, i == count ? LUA_MULTRET : 0);
    }
    return lua_gettop(L) - arguments;
}

int CallBound(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// Appends the function, or the functions that it combines, to the table on the top.
void AppendFunctions(lua_State* L, const LuaFunction& function) {
    if (!function) return;
    function.Push(L);
    if (lua_tocfunction(L, -1) == CallCombination) {
        lua_getupvalue(L, -1, 1);
        const int count = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, -1, i);
            lua_rawseti(L, -4, static_cast<int>(lua_objlen(L, -4)) + 1);
        }
        lua_pop(L, 2);
    } else {
        lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    }
}

/// The table on the top as a delegate: nil when empty, the function itself when alone.
LuaFunction FromFunctions(lua_State* L) {
    const int count = static_cast<int>(lua_objlen(L, -1));
    if (count == 0) return {};
    if (count == 1) {
        lua_rawgeti(L, -1, 1);
    } else {
        lua_pushvalue(L, -1);
        lua_pushcclosure(L, CallCombination, 1);
    }
    return LuaFunction(L, -1);
}

LuaFunction Combine(const LuaFunction& a, const LuaFunction& b) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    lua_newtable(L);
    AppendFunctions(L, a);
    AppendFunctions(L, b);
    return FromFunctions(L);
}

/// Without the last place of `function`, or of the functions that it combines, when they come in that order.
LuaFunction Remove(const LuaFunction& from, const LuaFunction& function) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    lua_newtable(L);
    const int all = lua_gettop(L);
    AppendFunctions(L, from);
    lua_newtable(L);
    const int removed = lua_gettop(L);
    AppendFunctions(L, function);
    const int count = static_cast<int>(lua_objlen(L, all)), cut = static_cast<int>(lua_objlen(L, removed));
    for (int at = count - cut + 1; cut > 0 && at >= 1; --at) {
        bool matches = true;
        for (int i = 0; i < cut && matches; ++i) {
            lua_rawgeti(L, all, at + i);
            lua_rawgeti(L, removed, i + 1);
            matches = lua_rawequal(L, -1, -2);
            lua_pop(L, 2);
        }
        if (!matches) continue;
        lua_newtable(L);
        for (int i = 1; i <= count; ++i) {
            if (i >= at && i < at + cut) continue;
            lua_rawgeti(L, all, i);
            lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
        }
        return FromFunctions(L);
    }
    lua_pushvalue(L, all);
    return FromFunctions(L);
}

/// delegate, ...: calls it, and gives the results of its last function.
int Invoke(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

LuaFunction Bind(const LuaFunction& method, const LuaValue& target) {
    if (!method) throw Failure("there is no method to bind");
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    method.Push(L);
    target ? target.Push(L) : lua_pushnil(L);
    lua_pushcclosure(L, CallBound, 2);
    return LuaFunction(L, -1);
}

LuaValue Target(const LuaFunction& delegate) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    if (!delegate) return {};
    delegate.Push(L);
    if (lua_tocfunction(L, -1) != CallBound) return {};
    lua_getupvalue(L, -1, 2);
    return LuaValue(L, -1);
}

// --- Types

/// The class of a bound instance or value, or nil.
const ClassInfo* TypeOf(const LuaValue& value) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    value.Push(L);
    if (const Lua::Box* box = Lua::ToBox(L, -1)) {
        if (box->Instance && box->Class->Kind == ClassKind::Object)
            return &static_cast<const Object*>(box->Instance)->Class();
        return box->Class;
    }
    if (lua_istable(L, -1) && lua_getmetatable(L, -1)) return Lua::ToClass(L, -1);
    return nullptr;
}

/// A value, or a class, that is of the type or derives from it.
bool IsA(const LuaValue& value, const ClassInfo& type) {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    value.Push(L);
    const ClassInfo* given = Lua::ToClass(L, -1);
    if (!given) given = TypeOf(value);
    return given && given->IsA(type);
}

/// class, ...: a new instance, made by the class's New with the further arguments, or by its declaration.
int Create(lua_State* L) {
    const ClassInfo& type = Lua::Type<ClassInfo>::Get(L, 1);
    Lua::PushClassTable(L, type);
    lua_getfield(L, -1, "New");
    if (lua_isfunction(L, -1)) {
        lua_replace(L, 1);
        lua_pop(L, 1);
        lua_call(L, lua_gettop(L) - 1, 1);
        return 1;
    }
    if (type.Kind != ClassKind::Object || type.IsA(*ClassInfo::Find("Component")))
        throw Failure("{} is not made alone{}", type.Name,
                      type.Kind == ClassKind::Object ? ": add it to a scene object" : "");
    Lua::PushInstance(L, &type.Create());
    return 1;
}

// --- Enumerations

const ClassInfo& Enumeration(const ClassInfo& type) {
    if (type.Kind != ClassKind::Enum && type.Kind != ClassKind::Flags)
        throw Failure("{} is no enumeration", type.Name);
    return type;
}

std::vector<std::string> Names(const ClassInfo& type) {
    std::vector<std::string> names;
    for (const auto& [name, value] : Enumeration(type).Values) names.push_back(name);
    return names;
}

std::vector<int64_t> Values(const ClassInfo& type) {
    std::vector<int64_t> values;
    for (const auto& [name, value] : Enumeration(type).Values) values.push_back(value);
    return values;
}

/// A name, or for flags names joined by commas.
std::optional<int64_t> TryParse(const ClassInfo& type, std::string_view text) {
    int64_t combined = 0;
    for (std::string_view name : Text::Split(text, ",")) {
        name = Text::Trim(name);
        const auto& values = Enumeration(type).Values;
        const auto found = std::ranges::find(values, name, &std::pair<std::string, int64_t>::first);
        if (found == values.end()) return std::nullopt;
        if (type.Kind == ClassKind::Enum && text.find(',') != std::string_view::npos) return std::nullopt;
        combined |= found->second;
    }
    return combined;
}

int64_t ParseEnum(const ClassInfo& type, std::string_view text) {
    if (const auto value = TryParse(type, text)) return *value;
    throw Failure("{} has no value '{}'", type.Name, text);
}

/// The value's name; for flags, the names of its flags joined by commas.
std::optional<std::string> NameOf(const ClassInfo& type, int64_t value) {
    std::string names;
    int64_t left = value;
    for (const auto& [name, number] : Enumeration(type).Values) {
        if (number == value) return name;
        if (type.Kind == ClassKind::Flags && number != 0 && (left & number) == number) {
            names += (names.empty() ? "" : ", ") + name;
            left &= ~number;
        }
    }
    if (names.empty() || left != 0) return std::nullopt;
    return names;
}

}  // namespace

Integer64 Lua::Type<Integer64>::Get(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TNUMBER) {
        const double number = lua_tonumber(L, index);
        if (number != std::trunc(number) || number < -0x1p63 || number >= 0x1p63)
            throw BadValue(index, fmt::format(" must be a whole number within 64 bits, got {}", number));
        return {static_cast<int64_t>(number)};
    }
    if (!Is(L, index)) ThrowMismatch(L, index, Name());
    // LuaJIT writes its integers as digits and a suffix: "-12LL", "12ULL".
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    std::string_view text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    const bool isUnsigned = text.ends_with("ULL");
    text.remove_suffix(text.ends_with("LL") ? (isUnsigned ? 3 : 2) : 0);
    const std::optional<int64_t> value = ParseInteger<int64_t>(text);
    lua_pop(L, 1);
    if (!value)
        throw BadValue(index, fmt::format(" must be a 64-bit integer within its range, got {}", text));
    return {*value};
}

void Lua::Type<Integer64>::Push(lua_State* L, Integer64 value) {
    PushMaker(L);
    lua_pushnumber(L, static_cast<double>(value.Value >> 32));
    lua_pushnumber(L, static_cast<double>(static_cast<uint32_t>(value.Value)));
    lua_call(L, 2, 1);
}

void DeclareBaseTypeClasses(Classes& classes) {
    classes.Add<Enumerator>("Enumerator")
        .Method<&Enumerator::MoveNext>("MoveNext")
        .Method<&Enumerator::Reset>("Reset")
        .Property<&Enumerator::Current>("Current");
    classes.Static("Array")
        .Function<&Copy>("Copy", "sequence")
        .Function<&GetEnumerator>("GetEnumerator", "sequence")
        .Function<&Clear>("Clear", "table")
        .RawFunction("IndexOf", IndexOf)
        .RawFunction("BinarySearch", BinarySearch);
    classes.Static("Delegate")
        .Function<&Combine>("Combine", "a", "b")
        .Function<&Remove>("Remove", "from", "function")
        .RawFunction("Invoke", Invoke)
        .Function<&Bind>("Bind", "method", "target")
        .Function<&Target>("Target", "delegate");
    classes.Static("Int32")
        .Function<&Parse<int32_t>>("Parse", "text")
        .Function<&ParseInteger<int32_t>>("TryParse", "text")
        .Function<&Compare<int32_t>>("Compare", "a", "b")
        .Function<[](int32_t value) { return std::to_string(value); }>("ToText", "value");
    classes.Static("Int64")
        .Function<[](std::string_view text) { return Integer64{Parse<int64_t>(text)}; }>("Parse", "text")
        .Function<[](std::string_view text) {
            const auto value = ParseInteger<int64_t>(text);
            return value ? std::optional<Integer64>(Integer64{*value}) : std::nullopt;
        }>("TryParse", "text")
        .Function<&Compare64>("Compare", "a", "b")
        .Function<[](Integer64 value) { return std::to_string(value.Value); }>("ToText", "value");
    classes.Static("Type")
        .Function<&TypeOf>("Of", "value")
        .Function<&IsA>("IsA", "value", "type")
        .Function<[](const ClassInfo& type) { return type.Base; }>("Base", "type")
        .Function<[](const ClassInfo& type) { return type.Name; }>("Name", "type")
        .RawFunction("Create", Create);
    classes.Static("Enum")
        .Function<&Names>("Names", "enumeration")
        .Function<&Values>("Values", "enumeration")
        .Function<&ParseEnum>("Parse", "enumeration", "name")
        .Function<&TryParse>("TryParse", "enumeration", "name")
        .Function<&NameOf>("Name", "enumeration", "value");
}

}  // namespace qel
