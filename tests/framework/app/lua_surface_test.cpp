/*
 * Checks what scripts can reach through the Lua bindings: one test looks up chosen names and
 * expects nil for the internal ones, and the other calls bound members with bad arguments. For the
 * second, the reflection data is printed as a Lua table and handed to a Lua chunk, which gives
 * back one function, `Fuzz`, steered by an index. C++ and Lua share the globals `FuzzLive`,
 * `FuzzDead` and the `Fuzz` counters, so the two object tables have to be filled before the chunk
 * runs. Then come the preparing call (-1), the gathering call (0), and one call per class, each
 * followed by replacing destroyed objects. The counters are compared at the end, so that a run
 * that reached little does not pass.
 */
#include "engine/assets/asset_type.h"
#include "engine/base/failure.h"
#include "engine/base/json.h"
#include "engine/gfx/compute.h"
#include "engine/reflect/class_info.h"
#include "engine/reflect/content.h"
#include "engine/reflect/lua_objects.h"
#include "engine/reflect/lua_types.h"
#include "engine/script/lua_state.h"
#include "engine/sound/audio_clip.h"
#include "engine/video/video_clip.h"
#include "engine/widgets/controls/widget_popup_list.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"
#include "framework/render/effects/ocean.h"
#include "support/ears.h"
#include "support/test_client.h"
#include "support/video_maker.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace qel::test {
namespace {

// Calls that quit or restart the game: results, but ones that would end the run itself.
const std::set<std::string> Excluded = {
    "QelUtils.QuitGame",      "Application.Quit",   "QelSDK.QuitGame",
    "QelSDK.CloseAndRestart", "QelApp.NeedRestart", "QelApp.NeedCloseAndRestart",
};

// Makes a Lua string literal, so that names can be pasted into generated code: a"b becomes "a\"b"
// with its outer quotes. Line breaks are copied as they are, so the text has to be a single line.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // The backslash goes in first and the character itself follows on the next line, so both
        // escaped characters are kept.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

/// Every class with members; one without a global table is reached through the instances that calls hand out.
bool Fuzzed(const ClassInfo& info) {
    // Describe and the test's main loop both filter with this, and they must agree: the loop
    // counts the classes that pass, and the Lua side uses that count as a position in the
    // described list.
    return info.Kind != ClassKind::Enum && info.Kind != ClassKind::Flags && info.Kind != ClassKind::Delegate;
}

// The Lua side compares these texts, chiefly with "object" and "struct", so a changed spelling
// here would silently change which values it builds. Kinds without a case of their own come out as
// "static".
const char* KindName(ClassKind kind) {
    switch (kind) {
    case ClassKind::Object: return "object";
    case ClassKind::Shared: return "shared";
    case ClassKind::Struct: return "struct";
    default: return "static";
    }
}

/// The classes, their functions' forms and their properties, as a Lua table that the fuzzer walks.
std::string Describe() {
    // The text is the body of a function, which the caller wraps and calls to get the table.
    // Trailing commas are left in throughout, since Lua table constructors allow them.
    std::string lua = "return {\n";
    for (const ClassInfo& info : ClassInfo::All()) {
        // A skipped class takes no position in the list, so the first class that passes is entry 1
        // in Lua, whatever came before it.
        if (!Fuzzed(info)) continue;
        // A class without a base gets an unquoted nil, which leaves the field out of the Lua table
        // and ends the walk up the bases there.
        lua += fmt::format("{{ name = {}, base = {}, kind = {}, functions = {{", Quoted(info.Name),
                           info.Base ? Quoted(info.Base->Name) : "nil", Quoted(KindName(info.Kind)));
        for (const FunctionInfo& function : info.Functions) {
            // Leaving the name out here is enough to keep it from being called, because the fuzzer
            // takes the members it calls from this table, both when gathering instances and when
            // calling.
            if (Excluded.contains(info.Name + "." + function.Name)) continue;
            lua += fmt::format("{{ name = {}, method = {}, forms = {{", Quoted(function.Name),
                               function.IsMethod ? "true" : "false");
            // Each overload becomes one form, a list of type names. An overload without parameters
            // still adds an empty form, without which the Lua loop over forms would not call the
            // function.
            for (const OverloadInfo& overload : function.Overloads) {
                lua += "{";
                // An overload without Results is described by three "any" instead of its own
                // parameters. The fuzzer's fitting value for "any" is 1, so its well-formed call
                // passes 1, 1, 1.
                if (!overload.Results) {
                    lua += "\"any\", \"any\", \"any\"";
                } else {
                    // A method's first parameter is the object it is called on, which the Lua side
                    // passes separately. A method with an object and a string as parameters
                    // therefore has the form { "string", }.
                    for (size_t i = function.IsMethod ? 1 : 0; i < overload.Parameters.size(); ++i) {
                        lua += Quoted(overload.Parameters[i].TypeName()) + ", ";
                    }
                }
                lua += "}, ";
            }
            lua += "} }, ";
        }
        lua += "}, properties = {";
        for (const PropertyInfo& property : info.Properties) {
            if (Excluded.contains(info.Name + "." + property.Name)) continue;
            // The presence of Assign is what makes a property writable for the fuzzer; without it
            // the property is read but not assigned.
            lua += fmt::format("{{ name = {}, static = {}, writable = {}, type = {} }}, ",
                               Quoted(property.Name), property.IsStatic ? "true" : "false",
                               property.Assign ? "true" : "false", Quoted(property.TypeName()));
        }
        lua += "} },\n";
    }
    return lua + "}";
}

/// The sequence fields of value types that scripts hand in: through a parameter or a writable property of that
/// type, an array of it, or a field of another value type so reached. Named "Type.field".
std::set<std::string> SequencesInValues() {
    // `seen` lets each value type be walked once, which also ends the recursion when a value type
    // contains itself, directly or through an array.
    std::set<std::string> found, seen;
    // A std::function, because the lambda has to call itself by name. It takes its own copy of the
    // type name, which the loop below cuts down.
    std::function<void(std::string)> visit = [&](std::string type) {
        // Peels optional marks and array brackets off the end until a plain name is left: "Foo[]?"
        // becomes "Foo[]" and then "Foo". The mark is one character long and the brackets are two.
        while (!type.empty() && (type.back() == '?' || type.ends_with("[]")))
            type.resize(type.size() - (type.back() == '?' ? 1 : 2));
        const ClassInfo* info = ClassInfo::Find(type);
        // Stops at names without a class, at kinds other than Struct and at types already walked;
        // insert gives false in its second member for a repeat.
        if (!info || info->Kind != ClassKind::Struct || !seen.insert(type).second) return;
        for (const PropertyInfo& field : info->Properties) {
            // The Lua functions `carries` and `holey` pass over static and read-only fields in the
            // same way. The test compares the two sets for equality, so these conditions have to
            // stay in step.
            if (field.IsStatic || !field.Assign) continue;
            const std::string fieldType = field.TypeName();
            // The second ending is an optional array. The name recorded uses the stripped type, so
            // a field reached through "Foo[]" and one reached through "Foo?" give the same entry.
            if (fieldType.ends_with("[]") || fieldType.ends_with("[]?"))
                found.insert(type + "." + field.Name);
            // Follows array fields as well as plain ones, since the elements may be value types
            // with sequences of their own.
            visit(fieldType);
        }
    };
    for (const ClassInfo& info : ClassInfo::All()) {
        // A value type's own members do not start a walk. It counts once a class of another kind
        // takes it, or once it is a field of a value type that was reached.
        if (!Fuzzed(info) || info.Kind == ClassKind::Struct) continue;
        for (const FunctionInfo& function : info.Functions) {
            if (Excluded.contains(info.Name + "." + function.Name)) continue;
            for (const OverloadInfo& overload : function.Overloads) {
                // Such an overload is described as "any", so the fuzzer does not build values of
                // its real parameter types, and counting them would expect holes that no call
                // delivers.
                if (!overload.Results) continue;
                for (const ParameterInfo& parameter : overload.Parameters) visit(parameter.TypeName());
            }
        }
        for (const PropertyInfo& property : info.Properties) {
            // Assign is required because a read-only property gives scripts no way to hand a value
            // in.
            if (property.Assign && !Excluded.contains(info.Name + "." + property.Name))
                visit(property.TypeName());
        }
    }
    return found;
}

/// Objects that only content or the engine makes: assets, and the parts that components make for themselves.
const std::vector<Object* (*)()> MadeByHand = {
    []() -> Object* { return &Create<TextAsset>(); },
    []() -> Object* { return &Create<AudioClip>(std::make_shared<const Recording>(Wav(440, 0.1))); },
    []() -> Object* {
        return &Create<VideoClip>(MakeVideo({.Picture = [](int, int, int) { return Color(1, 0, 0, 1); }}));
    },
    []() -> Object* {
        return &Create<ComputeShader>(
            "@shader Fuzz\nlayout(local_size_x = 1) in;\n@kernel Main\nvoid main() {}\n", "fuzz.compute");
    },
    []() -> Object* { return &SceneObject::Create("fuzz row").AddComponent<WidgetPopupRow>(); },
    []() -> Object* { return &Create<OceanRenderer>(); },
};

/// Makes the objects that the fuzzer calls: live ones in the Lua table `FuzzLive` and destroyed ones in
/// `FuzzDead`, by class name. A class that cannot be made alone, such as an abstract one, takes an instance of
/// a class derived from it.
class Instances {
public:
    // Runs each hand-written maker once just to learn the class of what it makes. The object is
    // destroyed again, and Make calls the same maker later when one is needed.
    Instances() {
        for (const ClassInfo& info : ClassInfo::All()) {
            if (info.Kind == ClassKind::Object) _classes.push_back(&info);
        }
        for (Object* (*make)() : MadeByHand) {
            Object* made = make();
            // The key is the class that the object reports for itself, read while it still exists.
            // The makers are declared to return plain Object pointers, so their type would not
            // tell.
            _byHand[&made->Class()] = make;
            DestroyNow(made);
        }
    }

    /// Fills both tables.
    void Start() const {
        // Needs a running client, since both the Lua state and the objects come from the engine.
        lua_State* L = Lua::State();
        const Lua::StackScope scope(L);
        // The first table is for live objects and the second for dead ones. With an instance
        // pushed on top, the live table is at -3 and the dead one at -2, and setfield pops the
        // instance again.
        lua_newtable(L);
        lua_newtable(L);
        std::vector<Ref<Object>> doomed;
        for (const ClassInfo* info : _classes) {
            Object* live = Make(*info);
            // The second object is not tried when the first failed. A class enters the tables only
            // when both could be made, so a name found in one is found in the other.
            Object* dead = live ? Make(*info) : nullptr;
            if (!dead) continue;
            Lua::PushInstance(L, live);
            lua_setfield(L, -3, info->Name.c_str());
            // C++ keeps its own record beside the Lua table, for Live and for loading content. The
            // map is mutable because Start is const.
            _live[info] = live;
            Lua::PushInstance(L, dead);
            lua_setfield(L, -2, info->Name.c_str());
            // Destruction waits until every class has had its turn. The object is still alive when
            // it is pushed, so Lua holds an ordinary instance whose object goes away afterwards.
            doomed.emplace_back(dead);
        }
        // Destroying one object can take another of the list with it. The Ref then gives null,
        // which Destroy ignores.
        for (const Ref<Object>& object : doomed) Destroy(object.Get());
        // The dead table is on top of the stack, so it has to be named first; swapping these two
        // lines would swap the tables.
        lua_setglobal(L, "FuzzDead");
        lua_setglobal(L, "FuzzLive");
    }

    /// The live object of a class or of one derived from it, as Start made them; null when there is none now.
    Object* Live(const ClassInfo& type) const {
        // An entry for the class itself may exist and yet be destroyed by now, so both the lookup
        // and the Ref are tested before falling back to derived classes.
        const auto own = _live.find(&type);
        if (own != _live.end() && own->second) return own->second.Get();
        // The map is ordered by address, so when several derived classes have a live object, which
        // of them is given can differ between runs.
        for (const auto& [info, live] : _live) {
            if (info->IsA(type) && live) return live.Get();
        }
        return nullptr;
    }
    const std::map<const ClassInfo*, Ref<Object>>& AllLive() const { return _live; }

    /// Replaces the live objects that calls destroyed, where it can make them, so that each class meets live
    /// ones.
    void Renew() const {
        lua_State* L = Lua::State();
        const Lua::StackScope scope(L);
        lua_getglobal(L, "FuzzLive");
        const int live = lua_gettop(L);
        // The names are collected first, so that no object is made and no field is set while
        // lua_next is still walking the table.
        std::vector<std::string> gone;
        lua_pushnil(L);
        // lua_next leaves the key at -2 and the value at -1. Popping one slot keeps the key for
        // the next step. Reading the key with lua_tostring is fine because the keys are strings; a
        // number would be converted in place and confuse the walk.
        while (lua_next(L, live)) {
            const Lua::Box* box = Lua::ToBox(L, -1);
            // A box whose Instance is null is what remains in Lua of a destroyed object. Values
            // that are no instances have no box and stay as they are.
            if (box && !box->Instance) gone.emplace_back(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
        for (const std::string& name : gone) {
            // The keys are names of described classes, which is why the result of Find is used
            // without a test. When nothing can be made the old entry stays, and the Lua `renew`
            // that runs next may replace it from its recipe.
            if (Object* made = Make(*ClassInfo::Find(name))) {
                Lua::PushInstance(L, made);
                lua_setfield(L, live, name.c_str());
            }
        }
    }

private:
    static void Destroy(Object* object) {
        if (!object) return;
        // A component was put on a scene object made for it, so that whole object goes, not just
        // the component, and no empty holder stays in the scene.
        auto* component = dynamic_cast<Component*>(object);
        DestroyNow(component ? &component->GetSceneObject() : object);
    }

    /// Null when neither the class nor any class derived from it can be made.
    Object* Make(const ClassInfo& info) const {
        if (Object* made = MakeOwn(info)) return made;
        if (auto byHand = _byHand.find(&info); byHand != _byHand.end()) return byHand->second();
        for (const ClassInfo* derived : _classes) {
            // The class itself was already tried above. For derived classes only their own
            // factories are asked, not the hand-written makers.
            if (derived == &info || !derived->IsA(info)) continue;
            if (Object* made = MakeOwn(*derived)) return made;
        }
        return nullptr;
    }

    // Gives null instead of throwing, so that Make can go on to its next choice. A component gets
    // a new scene object of its own, named after its class.
    static Object* MakeOwn(const ClassInfo& info) {
        if (&info == &ClassOf<SceneObject>()) return &SceneObject::Create("fuzz SceneObject");
        // A class without a factory cannot be made here; most likely candidates for that are
        // abstract classes and those in MadeByHand.
        if (!info.Factory) return nullptr;
        try {
            // Objects that are not components stand alone and need no scene object to hold them.
            if (!info.IsA(ClassOf<Component>())) return &info.Create();
            SceneObject& object = SceneObject::Create("fuzz " + info.Name);
            try {
                return &object.AddComponent(info);
            } catch (const std::exception&) {
                // A component that every object has already, such as its Transform.
                if (Component* own = object.GetComponent(info)) return own;
                // The holder was made for this attempt, so a refused component must not leave it
                // behind in the scene.
                DestroyNow(&object);
                return nullptr;
            }
        } catch (const std::exception&) {
            // Also covers a factory that throws, which then counts as a class that cannot be made.
            return nullptr;
        }
    }

    // Classes of kind Object, in the order in which ClassInfo lists them. Make searches this for
    // derived classes, so the order decides which of them is picked.
    std::vector<const ClassInfo*> _classes;
    std::map<const ClassInfo*, Object* (*)()> _byHand;

    mutable std::map<const ClassInfo*, Ref<Object>> _live;  ///< What Start made.
};

/// Content that holds nulls in its arrays, as a packaged object may: each array of a class's stored fields gets
/// null before, between and after elements, whose own arrays get the same, and whose references name live
/// objects of their class. The type of a field comes from its property when it has one; a field for content
/// only is tried as an array of references, then as one of structs.
class HoleyContent final : public ContentReader {
public:
    // Keeps a reference, so the Instances must outlive this reader, and Start must have run for
    // there to be anything to load into.
    explicit HoleyContent(const Instances& instances) : _instances(instances) {}

    // The class expected by the loader picks the object, so the same text "live" serves for
    // references of all types. The result is null when no live object fits.
    Object* Resolve(const Json& reference, const ClassInfo& expected) override {
        // "live" is the one reference that this class writes into its content; anything else
        // throws, and LoadIntoAll counts the field as refused.
        if (!reference.AsString() || *reference.AsString() != "live")
            throw Failure("{} names nothing", reference.ToString());
        return _instances.Live(expected);
    }

    /// Loads the holey arrays into every live object, one field at a time; a field that refuses them is left.
    /// Gives the number of fields that took them.
    int LoadIntoAll() {
        // Counts per live object, so a field inherited by two classes with live objects can add
        // two.
        int loaded = 0;
        for (const auto& [info, live] : _instances.AllLive()) {
            if (!live) continue;
            // Goes up through the bases, so that inherited stored fields get their arrays too.
            for (const ClassInfo* type = info; type; type = type->Base) {
                for (const StoredInfo& field : type->Stored) {
                    // Empty when no property of that name tells the type. Such a field is still
                    // tried, while one known to be something other than an array is skipped.
                    const std::string name = TypeOf(*type, field.Name);
                    if (!name.empty() && !IsArray(name)) continue;
                    // Without a type, an array of references, else one of structs.
                    std::vector<Json> tries = {Value(name, 0)};
                    // The two guesses are [null, "live", null, "live"] and [null, {}, null, {}].
                    if (name.empty()) tries = {Holes(Json("live")), Holes(Json(Json::Object{}))};
                    for (Json& array : tries) {
                        // Each field travels in an object of its own, so a refusal costs that
                        // field alone and the others are still tried.
                        Json fields = Json(Json::Object{});
                        fields.Set(field.Name, std::move(array));
                        try {
                            LoadFields(*live, fields, *this);
                            ++loaded;
                            // The first form accepted is enough; going on would count the field
                            // twice and overwrite what was just loaded.
                            break;
                        } catch (const std::exception&) {
                            // Refused with a message, as it should be when the elements do not fit.
                        }
                    }
                }
            }
        }
        return loaded;
    }

private:
    // Drops a single optional mark: "Foo[]?" becomes "Foo[]", while "Foo" stays as it is.
    static std::string Bare(std::string name) {
        if (!name.empty() && name.back() == '?') name.pop_back();
        return name;
    }
    static bool IsArray(const std::string& name) { return Bare(name).ends_with("[]"); }

    // Looks at the properties of this one class, not of its bases; callers walk the bases
    // themselves. An empty result means that no instance property has the field's name.
    static std::string TypeOf(const ClassInfo& type, const std::string& field) {
        for (const PropertyInfo& property : type.Properties) {
            if (property.Name == field && !property.IsStatic) return property.TypeName();
        }
        return "";
    }
    static Json Holes(const Json& element) { return Json(Json::Array{Json(), element, Json(), element}); }

    // Builds content for a type by recursion. An array of an Object class gives [null, "live",
    // null, "live"]; an array of a value type gives the same pattern around objects whose own
    // arrays have holes.
    Json Value(const std::string& typeName, int depth) {
        const std::string name = Bare(typeName);
        // Peeling off brackets does not add to the depth; the name gets shorter each time, so this
        // ends by itself.
        if (name.ends_with("[]")) return Holes(Value(name.substr(0, name.size() - 2), depth));
        const ClassInfo* info = ClassInfo::Find(name);
        // Types without a class, such as numbers, give null, so an array of them consists of nulls
        // alone.
        if (!info) return Json();
        if (info->Kind == ClassKind::Object) return Json("live");
        // The depth ends types that contain themselves. The outermost value has depth 0, so values
        // at depths 0 to 3 are filled in and one at depth 4 becomes null. References to objects
        // are answered before this test, at any depth.
        if ((info->Kind != ClassKind::Struct && info->Kind != ClassKind::Shared) || depth > 3) return Json();
        Json fields = Json(Json::Object{});
        for (const ClassInfo* type = info; type; type = type->Base) {
            for (const StoredInfo& field : type->Stored) {
                const std::string fieldType = TypeOf(*type, field.Name);
                const ClassInfo* of = fieldType.empty() ? nullptr : ClassInfo::Find(Bare(fieldType));
                // Writes only arrays and references to objects. Other fields, including a plain
                // value type that is not in an array, are left out of the content.
                if (IsArray(fieldType) || (of && of->Kind == ClassKind::Object))
                    fields.Set(field.Name, Value(fieldType, depth + 1));
            }
        }
        return fields;
    }

    // Not owned; see the constructor.
    const Instances& _instances;
};

// For each parameter type, a fitting value, a wrong one and the extremes; every call goes through pcall.
constexpr std::string_view Fuzzer = R"(
    local classes, makers, unreachable = ...
    local nan, huge = 0 / 0, 1e308
    local extremes = { nan, huge, -huge, 2 ^ 31 - 1, 2 ^ 31, -2 ^ 31, 2 ^ 63, -1 }
    local longText = ("%"):rep(70000)

    local byName = {}
    for _, class in ipairs(classes) do byName[class.name] = class end
    local function tableOf(name)
        local at = _G
        for part in name:gmatch("[^.]+") do at = type(at) == "table" and rawget(at, part) or nil end
        if at == nil and byName[name] and FuzzLive[name] ~= nil and byName[name].kind == "object" then
            local ok, class = pcall(function() return FuzzLive[name]:GetClass() end)
            if ok then at = class end
        end
        return at
    end

    local function bare(t)
        t = t:gsub("%?$", "")
        return t
    end
    -- A value of a value type is built from its fields when it has no New of numbers. A callback keeps what
    -- it is given.
    local building, keep = {}
    local function good(t)
        if t:find("^out ") then return nil end
        t = bare(t)
        if t == "boolean" then return true end
        if t == "integer" or t == "number" or t == "any" then return 1 end
        if t == "string" then return "127.0.0.1:9" end
        if t == "class" then return Component end
        if t == "function" then return function(...) keep(...) end end
        if t:find("%[%]$") or t:find("^table") then return {} end
        if FuzzLive[t] ~= nil then return FuzzLive[t] end
        local class, info = tableOf(t), byName[t]
        if type(class) ~= "table" then return nil end
        if type(rawget(class, "New")) == "function" then
            local ok, value = pcall(class.New, 1, 1, 1, 1)
            if ok and value ~= nil then return value end
        end
        if info and info.kind == "struct" and not building[t] then
            building[t] = true
            local value = setmetatable({}, class)
            for _, field in ipairs(info.properties) do
                if field.writable and not field.static then value[field.name] = good(field.type) end
            end
            building[t] = nil
            return value
        end
        for _, value in pairs(class) do
            if type(value) == "number" then return value end
        end
        return nil
    end
    -- A value type made of extreme numbers.
    local function extremeValue(t, number)
        t = bare(t)
        local class, info = tableOf(t), byName[t]
        if type(class) ~= "table" or FuzzLive[t] ~= nil or not info or info.kind ~= "struct" then return end
        if type(rawget(class, "New")) == "function" then
            local ok, value = pcall(class.New, number, number, number, number)
            if ok and type(value) == "table" then return value end
        end
        local value = good(t)
        if type(value) == "table" then
            for _, field in ipairs(info.properties) do
                if field.writable and (field.type == "number" or field.type == "integer") then
                    value[field.name] = number
                end
            end
        end
        return value
    end
    local function wrong(t)
        t = bare(t)
        if t == "string" then return {} end
        if t == "function" or t == "boolean" then return "x" end
        if FuzzLive[t] then return FuzzLive.SceneObject end
        return "1x"
    end
    local function dead(t)
        return FuzzDead[bare(t)] or good(t)
    end
    -- A sequence with holes: nil before, between and after fitting elements, as {a, nil, c} gives. The holes
    -- go as deep as sequences go: into the elements, and into the sequence fields of a value type, whether
    -- that is an argument, a property or an element.
    local function isSequence(t) return bare(t):find("%[%]$") ~= nil end
    local function isValue(t) return byName[t] ~= nil and byName[t].kind == "struct" and FuzzLive[t] == nil end
    local carrying = {}
    local function carries(t)
        t = bare(t)
        if isSequence(t) then return true end
        if not isValue(t) then return false end
        if carrying[t] == nil then
            carrying[t] = false
            for _, field in ipairs(byName[t].properties) do
                if field.writable and not field.static and carries(field.type) then carrying[t] = true end
            end
        end
        return carrying[t]
    end
    local function holey(t, form, depth)
        t, depth = bare(t), depth or 0
        if depth > 3 or not carries(t) then return good(t) end
        if isSequence(t) then
            local element = holey(t:sub(1, -3), form, depth + 1)
            if form == 2 then return { element, nil, element } end
            return { nil, element, nil, element }
        end
        local value = good(t)
        if type(value) == "table" then
            for _, field in ipairs(byName[t].properties) do
                if field.writable and not field.static and carries(field.type) then
                    local holes = holey(field.type, form, depth + 1)
                    if pcall(function() value[field.name] = holes end) then FuzzDeepHoles[t .. "." .. field.name] = true end
                end
            end
        end
        return value
    end

    FuzzCalls, FuzzAnswers, FuzzHoles, FuzzDeepHoles = 0, 0, 0, {}
    local function try(f, ...)
        FuzzCalls = FuzzCalls + 1
        if pcall(f, ...) then FuzzAnswers = FuzzAnswers + 1 end
    end
    local function fill(types, pick, ...)
        local values = {}
        for i, t in ipairs(types) do values[i] = pick(t, i, ...) end
        return values, #types
    end
    local function callAll(f, self, types)
        local function call(values, n)
            if self == nil then
                try(f, unpack(values, 1, n))
            else
                try(f, self, unpack(values, 1, n))
            end
        end
        call({}, 0)
        call({}, #types)
        call(fill(types, good))
        for i = 1, #types do
            call(fill(types, function(t, j) return j == i and wrong(t) or good(t) end))
        end
        for _, number in ipairs(extremes) do
            call(fill(types, function(t)
                local b = bare(t)
                if b == "integer" or b == "number" or b == "any" then return number end
                if FuzzLive[b] == nil and type(good(t)) == "number" then return number end
                return extremeValue(t, number) or good(t)
            end))
        end
        call(fill(types, dead))
        call(fill(types, function(t) return bare(t) == "string" and longText or good(t) end))
        call(fill(types, function(t) return bare(t):find("%[%]$") and { 1, "x", {}, nan } or good(t) end))
        for form = 1, 2 do
            call(fill(types, function(t) return holey(t, form) end))
        end
        call(fill(types, function(t) return bare(t) == "function" and function() error("thrown by a callback") end or good(t) end))
    end

    -- Instances that no class makes alone (singletons, shared objects, what calls hand out) come from makers
    -- and from the results of well-formed calls and reads. A base class takes an instance of a derived one.
    -- What made each kept instance, to make another once calls destroy it.
    local recipes, recipe = {}
    local function keepOne(value)
        local name = type(value) == "userdata" and getmetatable(value)
        if type(name) == "string" and byName[name] and FuzzLive[name] == nil then
            FuzzLive[name], recipes[name] = value, recipes[name] or recipe
        end
    end
    function keep(...)
        for i = 1, select("#", ...) do
            local value = select(i, ...)
            keepOne(value)
            if type(value) == "table" and getmetatable(value) == nil then
                for _, element in ipairs(value) do keepOne(element) end
            end
        end
    end
    local function gather(make)
        local results = { pcall(make) }
        recipe = make
        if results[1] then keep(unpack(results, 2, table.maxn(results))) end
        recipe = nil
    end
    local function renew()
        for _, class in ipairs(classes) do
            local value = FuzzLive[class.name]
            if type(value) == "userdata" and not Object.IsAlive(value) and recipes[class.name] then
                FuzzLive[class.name] = nil
                gather(recipes[class.name])
            end
        end
    end
    local function harvest()
        for _, class in ipairs(classes) do
            local table, live = tableOf(class.name), FuzzLive[class.name]
            if type(table) == "table" then
                for _, property in ipairs(class.properties) do
                    if property.static or live ~= nil then
                        gather(function()
                            return (property.static and table or FuzzLive[class.name])[property.name]
                        end)
                    end
                end
                for _, function_ in ipairs(class.functions) do
                    local f = table[function_.name]
                    if type(f) == "function" and (live or not function_.method) then
                        for _, types in ipairs(function_.forms) do
                            local values, n = fill(types, good)
                            if function_.method then
                                gather(function() return f(FuzzLive[class.name], unpack(values, 1, n)) end)
                            else
                                gather(function() return f(unpack(values, 1, n)) end)
                            end
                        end
                    end
                end
            end
        end
        for _, class in ipairs(classes) do
            local value, base = FuzzLive[class.name], class.base
            while value ~= nil and byName[base] do
                if FuzzLive[base] == nil then FuzzLive[base] = value end
                base = byName[base].base
            end
        end
    end
    local function unreached()
        local names = {}
        for _, class in ipairs(classes) do
            local hasMethods = false
            for _, function_ in ipairs(class.functions) do hasMethods = hasMethods or function_.method end
            for _, property in ipairs(class.properties) do
                hasMethods = hasMethods or (class.kind ~= "struct" and not property.static)
            end
            if hasMethods and not unreachable[class.name] and FuzzLive[class.name] == nil and good(class.name) == nil then
                names[#names + 1] = class.name
            end
        end
        return table.concat(names, ", ")
    end

    return function(index)
        if index == -1 then return makers.Prepare() end
        if index == -2 then return renew() end
        if index == 0 then
            for _, make in ipairs(makers) do gather(make) end
            harvest()
            harvest()
            return unreached()
        end
        local class = classes[index]
        local table = tableOf(class.name)
        if type(table) ~= "table" then return end
        local live = FuzzLive[class.name]
        if live == nil and class.kind == "struct" then live = good(class.name) end
        for _, function_ in ipairs(class.functions) do
            local f = table[function_.name]
            if type(f) == "function" then
                for _, types in ipairs(function_.forms) do
                    if function_.method then
                        if live ~= nil then callAll(f, live, types) end
                        local values, n = fill(types, good)
                        try(f, FuzzDead[class.name], unpack(values, 1, n))
                        try(f, nil, unpack(values, 1, n))
                        try(f, 5, unpack(values, 1, n))
                    else
                        callAll(f, nil, types)
                    end
                end
            end
        end
        for _, property in ipairs(class.properties) do
            local holders = property.static and { table } or { live, FuzzDead[class.name] }
            for _, holder in pairs(holders) do
                try(function() return holder[property.name] end)
                if property.writable then
                    for _, value in ipairs({ good(property.type), wrong(property.type), nil, nan, huge, longText }) do
                        try(function() holder[property.name] = value end)
                    end
                    -- A sequence keeps its holes, so that what later calls and frames do with it meets them.
                    local kept = holey(property.type, 1)
                    local ok = pcall(function() holder[property.name] = kept end)
                    if ok and isSequence(property.type) and kept[2] ~= nil then FuzzHoles = FuzzHoles + 1 end
                end
            end
        end
    end
)";

// What the fuzzer cannot make from a class or find among the results of calls. `Prepare` runs a few frames
// before the rest give their instances.
constexpr std::string_view Makers = R"({
    Prepare = function()
        FuzzPanel = WidgetTools.AddPanel(WidgetTools.CreateUI().SceneObject)
        WidgetTools.AddTexture(FuzzPanel.SceneObject, Texture2D.White).width = 20
    end,
    -- Scenes that calls unload, merge or make active.
    function() return SceneManager.Create("fuzz") end,
    function() return FuzzPanel.drawCalls[1] end,
    function() return Shader.Find("Qel/Particle") end,
    function() return ComputeBuffer.New(4, 16) end,
    function() return HttpRequest.New("http://127.0.0.1:9/", "GET", FormUsage.Automatic) end,
    function()
        local animation = SceneObject.New("fuzz AnimationState"):AddComponent(Animation)
        local clip = AnimationClip.New()
        clip.legacy = true
        animation:AddClip(clip, "fuzz")
        return animation:GetState("fuzz")
    end,
    function()
        local loader
        ResCache.LoadInstanceSceneObject("Loading/Asset/ui_alert.object", function(_, _, given) loader = given end)
        return loader
    end,
    function() return ConstructorHandle.Find(Vector3) end,
    function() return FieldHandle.Find(SceneObject, "Tag") end,
    function() return PropertyHandle.Find(Time, "TimeScale") end,
    function() return MethodHandle.Find(Transform, "Find") end,
    function() return MethodHandle.Find(QelUtils, "CheckResNeedDownload"):GetOutParameters(2)[1] end,
    -- The base scripts' own support, which any script can reach through the debug library.
    function()
        for i = 1, 10 do
            local _, value = debug.getupvalue(loadfile, i)
            if getmetatable(value) == "ScriptSupport" then return value end
        end
    end,
    function() return FuzzLive.ScriptSupport.StartWait(FuzzLive.Component, "seconds", 1, function() end) end,
})";

// Operations that the framework keeps for itself: scripts find no member of that name, while their
// neighbours stay reachable.
TEST(LuaSurface, InternalOperationsStayOutOfReach) {
    TestClient client;
    // Each case is a list of Lua expressions and the text that Eval gives for their values, joined
    // by a comma and a space. The neighbour that is still found matters: it shows that the class
    // is bound and the lookup works, so that nil really means the member is absent.
    const std::vector<std::pair<const char*, const char*>> cases = {
        // Lighting data is content that scripts hand over by path: neither its fields nor Release are theirs.
        {"SceneData, MethodHandle.Find(ResCache, 'SetSceneData').Name", "nil, SetSceneData"},
        {"MethodHandle.Find(WebManager, 'Reset'), WebManager.Reset", "nil, nil"},
        {"MethodHandle.Find(WebManager, 'SetUITextureRGBA').Name", "SetUITextureRGBA"},
        // A chain spreads its curves when it starts; scripts set them before that, and reset the bones.
        {"MethodHandle.Find(SpringManager, 'UpdateParameters'), MethodHandle.Find(SpringManager, "
         "'Reset').Name",
         "nil, Reset"},
    };
    // EXPECT lets the remaining cases run after a failure, and the code is printed to tell which
    // one it was.
    for (const auto& [code, expected] : cases) EXPECT_EQ(client.Eval(code), expected) << code;
}

// Bound, but nothing hands an instance to Lua.
const std::set<std::string> Unreachable = {"WaterReflectionConfigurator.TargetPlane"};

// Every bound function and property, given missing arguments, wrong types, NaN, huge numbers, long texts,
// sequences with holes (also those inside value types) and destroyed objects, answers with an error or a result: it never crashes or hangs the
// client. The objects meet content whose arrays hold nulls before any call. Methods are
// called on a live instance of every class that has any; a class that none can be found for fails the test,
// and gets a maker above.
TEST(LuaSurface, EveryBoundCallAnswersBadArgumentsWithAnErrorOrAResult) {
    // Relative paths, the home folder (where pictures are exported) and the drivers' caches stay in here.
    const TempDirectory cwd;
    // Has to happen before the client starts, so that files written by relative path land in the
    // temporary folder. An ASSERT, because going on after a failure would let the calls write into
    // the real working directory.
    ASSERT_EQ(chdir(cwd.Path().c_str()), 0);
    // Set before the client exists, so that whatever reads these at startup already sees the
    // temporary folder. The last argument of setenv replaces values that are already set.
    for (const char* variable :
         {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_PICTURES_DIR"})
        setenv(variable, cwd.Path().c_str(), true);
    // Declared after the temporary folder and therefore destroyed before it, so the folder
    // outlasts the client that writes there.
    TestClient client;
    const Instances instances;
    // Must come before the Lua chunk, which indexes FuzzLive and FuzzDead, and before the content
    // is loaded, which goes through the objects made here.
    instances.Start();
    // The lower bound catches a loader that refuses nearly everything, which would otherwise look
    // like a pass because refusals are swallowed.
    EXPECT_GT(HoleyContent(instances).LoadIntoAll(), 30) << "fields that took arrays with nulls";
    // Lets the objects live through two frames with the nulls in their arrays. Errors reported up
    // to here are expected and dropped.
    client.Step(2);
    client.TakeErrors();
    // Kept as a global because the next chunk takes it as its first argument.
    client.Run("FuzzClasses = (function() " + Describe() + " end)()");
    // The closing brace of this table is the doubled one in the format string below, which fmt
    // turns into a single brace.
    std::string unreachable = "{";
    for (const std::string& name : Unreachable) unreachable += fmt::format("[{}] = true, ", Quoted(name));
    // Wraps the fuzzer in a function and calls it at once with the classes, the makers and the
    // unreachable names; the function it returns becomes `Fuzz`. The Lua texts are passed as
    // arguments, so fmt does not take their many braces for placeholders.
    client.Run(
        fmt::format("Fuzz = (function(...) {} end)(FuzzClasses, {}, {}}})", Fuzzer, Makers, unreachable));
    // Runs Makers' `Prepare`, which puts a texture on a new panel. The two frames after it give
    // the panel time to build the draw calls that one of the makers reads.
    client.Run("Fuzz(-1)");
    client.Step(2);
    // Runs the makers, then gathers instances from results twice, so that what the first pass
    // found can serve as object or argument in the second. The answer lists classes with instance
    // members but no instance, separated by commas; an empty text means that none is left over.
    EXPECT_EQ(client.Eval("Fuzz(0)"), "") << "classes whose members no instance reaches";
    client.Step();
    client.TakeErrors();
    // Raised before use, so the first class is 1 as in Lua lists. The values 0 and below are taken
    // by the other jobs of `Fuzz`.
    int count = 0;
    for (const ClassInfo& info : ClassInfo::All()) {
        if (!Fuzzed(info)) continue;
        ++count;
        // Printed before the calls, so that after a crash or a hang the last line names the class
        // responsible.
        std::fprintf(stderr, "calling the members of %s\n", info.Name.c_str());
        client.Run(fmt::format("Fuzz({})", count));
        // Runs a frame on whatever state the calls left, since a bad value that was accepted may
        // do its harm only in an update.
        client.Step();
        client.TakeErrors();
        // C++ goes first and replaces what it can make. The Lua pass then makes the rest again
        // from the recipes that gave them, passing over objects that are alive.
        instances.Renew();
        client.Run("Fuzz(-2)");
        // A restart would lose the global `Fuzz` along with the Lua state, and the classes after
        // it would go untested. Stopping here names the class whose call did it.
        ASSERT_EQ(client.Eval("Fuzz ~= nil"), "true")
            << "the members of " << info.Name << " restarted the game";
    }
    // Not a vacuous run: well-formed calls got through.
    EXPECT_EQ(client.Eval("FuzzAnswers > 10000, FuzzCalls > 30000"), "true, true");
    // Counts assignments of a sequence property that raised no error and whose second slot held an
    // element. Sequences for which no element could be built do not count.
    EXPECT_GT(std::stoi(client.Eval("FuzzHoles")), 20) << "sequence fields that kept their holes";
    // The set is sorted, and the Lua side sorts its names too, so both texts list them in the same
    // order. Each name is followed by a space, also the last, which is why the Lua expression
    // appends one.
    std::string expected;
    for (const std::string& field : SequencesInValues()) expected += field + " ";
    // Without this, a walk that finds nothing would leave the comparison below with nothing to
    // check.
    EXPECT_NE(expected, "") << "value types that carry sequences into calls";
    // Equality works both ways: a name absent on the Lua side is a field that got no holes, and an
    // extra one is a field that the walk in C++ did not foresee.
    EXPECT_EQ(
        client.Eval("(function() local names = {} for name in pairs(FuzzDeepHoles) do names[#names + 1] = "
                    "name end table.sort(names) return table.concat(names, ' ') .. ' ' end)()"),
        expected)
        << "sequences inside value types that met holes";
    // The state left by all the calls has to survive ten more frames and the shutdown as well, not
    // just the frame after each class.
    client.Step(10);
    client.Quit();
    client.TakeErrors();
}

}  // namespace
}  // namespace qel::test
