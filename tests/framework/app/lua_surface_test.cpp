#include "engine/reflect/class_info.h"
#include "engine/reflect/lua_objects.h"
#include "engine/reflect/lua_types.h"
#include "engine/script/lua_state.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"
#include "support/test_client.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>

namespace qel::test {
namespace {

// Calls that quit or restart the game: results, but ones that would end the run itself.
const std::set<std::string> Excluded = {
    "QelUtils.QuitGame",      "Application.Quit",   "QelSDK.QuitGame",
    "QelSDK.CloseAndRestart", "QelApp.NeedRestart", "QelApp.NeedCloseAndRestart",
};

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

/// The classes, their functions' forms and their properties, as a Lua table that the fuzzer walks.
std::string Describe() {
    std::string lua = "return {\n";
    for (const ClassInfo& info : ClassInfo::All()) {
        if (!info.HasGlobal || info.Kind == ClassKind::Enum || info.Kind == ClassKind::Flags) continue;
        lua += fmt::format("{{ name = {}, functions = {{", Quoted(info.Name));
        for (const FunctionInfo& function : info.Functions) {
            if (Excluded.contains(info.Name + "." + function.Name)) continue;
            lua += fmt::format("{{ name = {}, method = {}, forms = {{", Quoted(function.Name),
                               function.IsMethod ? "true" : "false");
            for (const OverloadInfo& overload : function.Overloads) {
                lua += "{";
                if (!overload.Results) {
                    lua += "\"any\", \"any\", \"any\"";
                } else {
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
            lua += fmt::format("{{ name = {}, static = {}, writable = {}, type = {} }}, ",
                               Quoted(property.Name), property.IsStatic ? "true" : "false",
                               property.Assign ? "true" : "false", Quoted(property.TypeName()));
        }
        lua += "} },\n";
    }
    return lua + "}";
}

/// One live and one destroyed instance of every object class that can be made from its class alone, in the
/// Lua tables `FuzzLive` and `FuzzDead`.
void MakeInstances() {
    lua_State* L = Lua::State();
    const Lua::StackScope scope(L);
    lua_newtable(L);
    const int live = lua_gettop(L);
    lua_newtable(L);
    const int dead = lua_gettop(L);
    std::vector<Ref<Object>> doomed;
    for (const ClassInfo& info : ClassInfo::All()) {
        if (info.Kind != ClassKind::Object || !info.Factory) continue;
        for (int round = 0; round < 2; ++round) {
            Object* made = nullptr;
            try {
                if (info.IsA(ClassOf<Component>())) {
                    made = &SceneObject::Create("fuzz " + info.Name).AddComponent(info);
                } else {
                    made = &info.Create();
                }
            } catch (const std::exception&) {
                break;  // A class that cannot stand alone, such as a second Transform, is left out.
            }
            Lua::PushInstance(L, made);
            lua_setfield(L, round == 0 ? live : dead, info.Name.c_str());
            if (round == 1) doomed.emplace_back(made);
        }
    }
    for (const Ref<Object>& object : doomed) {
        if (Object* alive = object.Get()) {
            if (auto* component = dynamic_cast<Component*>(alive)) {
                DestroyNow(&component->GetSceneObject());
            } else {
                DestroyNow(alive);
            }
        }
    }
    lua_setglobal(L, "FuzzDead");
    lua_setglobal(L, "FuzzLive");
}

// For each parameter type, a fitting value, a wrong one and the extremes; every call goes through pcall.
constexpr std::string_view Fuzzer = R"(
    local classes = ...
    local nan, huge = 0 / 0, 1e308
    local extremes = { nan, huge, -huge, 2 ^ 31, -2 ^ 31, 2 ^ 63, -1 }
    local longText = ("%"):rep(70000)

    local function bare(t)
        t = t:gsub("%?$", "")
        return t
    end
    local function good(t)
        if t:find("^out ") then return nil end
        t = bare(t)
        if t == "boolean" then return true end
        if t == "integer" or t == "number" or t == "any" then return 1 end
        if t == "string" then return "127.0.0.1:9" end
        if t == "class" then return Component end
        if t == "function" then return function() end end
        if t:find("%[%]$") or t:find("^table") then return {} end
        if FuzzLive[t] then return FuzzLive[t] end
        local class = rawget(_G, t)
        if type(class) == "table" then
            if type(rawget(class, "New")) == "function" then
                local ok, value = pcall(class.New, 1, 1, 1, 1)
                if ok then return value end
            end
            for _, value in pairs(class) do
                if type(value) == "number" then return value end
            end
        end
        return nil
    end
    -- A value type made of extreme numbers, where `New` takes numbers.
    local function extremeValue(t, number)
        local class = rawget(_G, bare(t))
        if type(class) == "table" and type(rawget(class, "New")) == "function" and not FuzzLive[bare(t)] then
            local ok, value = pcall(class.New, number, number, number, number)
            if ok and type(value) == "table" then return value end
        end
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

    FuzzCalls, FuzzAnswers = 0, 0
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
                if rawget(_G, b) and not FuzzLive[b] and type(good(t)) == "number" then return number end
                return extremeValue(t, number) or good(t)
            end))
        end
        call(fill(types, dead))
        call(fill(types, function(t) return bare(t) == "string" and longText or good(t) end))
        call(fill(types, function(t) return bare(t):find("%[%]$") and { 1, "x", {}, nan } or good(t) end))
        call(fill(types, function(t) return bare(t) == "function" and function() error("thrown by a callback") end or good(t) end))
    end

    return function(index)
        local class = classes[index]
        local table = rawget(_G, class.name) or (function()
            local at = _G
            for part in class.name:gmatch("[^.]+") do at = at and at[part] end
            return at
        end)()
        if type(table) ~= "table" then return end
        for _, function_ in ipairs(class.functions) do
            local f = table[function_.name]
            if type(f) == "function" then
                for _, types in ipairs(function_.forms) do
                    if function_.method then
                        local live = FuzzLive[class.name]
                        if live then callAll(f, live, types) end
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
            local holders = property.static and { table } or { FuzzLive[class.name], FuzzDead[class.name] }
            for _, holder in pairs(holders) do
                try(function() return holder[property.name] end)
                if property.writable then
                    for _, value in ipairs({ good(property.type), wrong(property.type), nil, nan, huge, longText }) do
                        try(function() holder[property.name] = value end)
                    end
                    local kept = good(property.type)
                    try(function() holder[property.name] = kept end)
                end
            end
        end
    end
)";

// Every bound function and property, given missing arguments, wrong types, NaN, huge numbers, long texts and
// destroyed objects, answers with an error or a result: it never crashes or hangs the client.
TEST(LuaSurface, EveryBoundCallAnswersBadArgumentsWithAnErrorOrAResult) {
    const TempDirectory cwd;
    ASSERT_EQ(chdir(cwd.Path().c_str()), 0);  // relative paths that the calls make stay in here
    TestClient client;
    MakeInstances();
    client.Run("FuzzClasses = (function() " + Describe() + " end)()");
    client.Run("Fuzz = (function(...) " + std::string(Fuzzer) + " end)(FuzzClasses)");
    int count = 0;
    for (const ClassInfo& info : ClassInfo::All()) {
        if (!info.HasGlobal || info.Kind == ClassKind::Enum || info.Kind == ClassKind::Flags) continue;
        ++count;
        std::fprintf(stderr, "calling the members of %s\n", info.Name.c_str());
        client.Run(fmt::format("Fuzz({})", count));
        client.Step();
        client.TakeErrors();
        ASSERT_EQ(client.Eval("Fuzz ~= nil"), "true")
            << "the members of " << info.Name << " restarted the game";
    }
    // Not a vacuous run: most classes were reached, and well-formed calls got through.
    EXPECT_GT(count, 150);
    EXPECT_EQ(client.Eval("FuzzAnswers > 5000, FuzzCalls > 15000"), "true, true");
    client.Step(10);
    client.TakeErrors();
}

}  // namespace
}  // namespace qel::test
