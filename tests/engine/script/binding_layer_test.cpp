/*
 * Checks what scripts see of the logger, the profiler, events and reflection handles, mostly by
 * running Lua and reading back values, log lines or error messages as text. The event test also
 * raises an event from C++, so that listeners added in Lua are proved to sit on the engine's own
 * event. The handle tests go through the same classes that scripts use directly and expect the
 * same results and refusals from both ways.
 */
#include "engine/world/application.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Logger, FormatsItsMessagesAndItsSwitchSilencesAllButErrors) {
    TestClient client;
    // Takes what start-up may have logged, so that the lines checked below come from this script.
    client.TakeLog();
    // Switching Enabled off holds back Log and LogWarning, while LogError and LogException still
    // get through.
    client.Run(R"(
        Logger.Log('%d archers on the %s wall', 12, 'north')
        Logger.LogWarning('the gate creaks')
        Logger.Enabled = false
        Logger.Log('not written')
        Logger.LogWarning('not written either')
        Logger.LogError('the %s is breached', 'gate')
        Logger.LogException('the keep fell'))");
    const std::vector<std::string> log = client.TakeLog();
    EXPECT_THAT(log, Contains(HasSubstr("12 archers on the north wall")));
    EXPECT_THAT(log, Contains(HasSubstr("the gate creaks")));
    EXPECT_THAT(log, Not(Contains(HasSubstr("not written"))));
    // Exactly these two errors, in this order: neither the format call nor the warnings above may
    // add one.
    EXPECT_THAT(client.TakeErrors(),
                ElementsAre(HasSubstr("the gate is breached"), HasSubstr("the keep fell")));
    EXPECT_THAT(client.ErrorOf("Logger.LogError('%d', 'x')"), HasSubstr("number expected"));
}

TEST(Profiler, SamplesNestAddUpAndCloseWithTheFrame) {
    TestClient client;
    // sampled writes each sample as depth, name, 'x' and number of calls, so '1ramx3' is ram, one
    // level deep, called three times. Times vary from run to run, so a '?' is added just where one
    // is negative.
    client.Run(R"(
        march = LuaProfiler.GetId('march')
        siege = LuaProfiler.GetId('siege')
        function sampled()
            local list = {}
            for _, s in ipairs(Profiler.LastFrame) do
                list[#list + 1] = s.Depth .. s.Name .. 'x' .. s.Calls .. (s.Seconds >= 0 and '' or '?')
            end
            return table.concat(list, ' ')
        end)");
    // Ids count up from 1, and asking again for a known name gives the id it already has.
    EXPECT_EQ(client.Eval("march, siege, LuaProfiler.GetId('march'), table.concat(LuaProfiler.Names, ' ')"),
              "1, 2, 1, march siege");
    // LuaProfiler takes ids and Profiler takes names, but both open samples on one stack, so ram
    // nests inside siege. The three rounds add up to one entry each. The siege opened inside march
    // stands under another parent and gets an entry of its own at depth 1.
    client.Run(R"(
        for i = 1, 3 do
            LuaProfiler.BeginSample(siege)
            Profiler.BeginSample('ram')
            Profiler.EndSample()
            LuaProfiler.EndSample()
        end
        LuaProfiler.BeginSample(march)
        LuaProfiler.BeginSample(siege))");
    EXPECT_EQ(client.Eval("sampled()"), "") << "a frame's samples show once it ends";
    client.Step();
    // The open ones end with the frame, with a warning.
    EXPECT_EQ(client.Eval("sampled()"), "0siegex3 1ramx3 0marchx1 1siegex1");
    EXPECT_THAT(client.TakeLog(), Contains(HasSubstr("'march', 'siege' were still open")));
    // A frame without samples replaces the list with an empty one; the samples of the frame before
    // do not linger.
    client.Step();
    EXPECT_EQ(client.Eval("sampled()"), "");

    EXPECT_THAT(client.ErrorOf("Profiler.EndSample()"), HasSubstr("no profiler sample is open"));
    EXPECT_THAT(client.ErrorOf("LuaProfiler.BeginSample(3)"), HasSubstr("has no sample 3: it holds 2 names"));
    // Clearing forgets the names and starts the ids over: siege had id 2 and now gets 1. Ids
    // fetched before a Clear must therefore not be used after it.
    client.Run("LuaProfiler.Clear()");
    EXPECT_EQ(client.Eval("#LuaProfiler.Names, LuaProfiler.GetId('siege')"), "0, 1");
    EXPECT_EQ(
        client.Eval("Profiler.AllocatedMemory > 1e6, Profiler.ReservedMemory > Profiler.AllocatedMemory / 4"),
        "true, true");
}

TEST(Events, OperatorsAddAndRemoveListenersAndGiveTheEventBack) {
    TestClient client;
    // The operators change the event and return that same event, which is why the assignment back
    // to the field is accepted. One function may be added more than once and is then called once
    // for each time.
    client.Run(R"(
        heard = {}
        function low() heard[#heard + 1] = 'low' end
        function spare() heard[#heard + 1] = 'spare' end
        function said() local s = table.concat(heard, ' ') heard = {} return s end
        Application.LowMemory = Application.LowMemory + low
        Application.LowMemory = Application.LowMemory + spare + low)");
    // Raised from C++, not from Lua, to show that the script's listeners are on the engine's
    // event.
    Application::LowMemory();
    EXPECT_EQ(client.Eval("said()"), "low spare low");
    // The last one of a function goes; one that is not there, and nil, change nothing.
    client.Run("Application.LowMemory = Application.LowMemory - low - print + nil");
    Application::LowMemory();
    EXPECT_EQ(client.Eval("said()"), "low spare");
    client.Run("Application.LowMemory:Remove(low) Application.LowMemory = Application.LowMemory - spare");
    Application::LowMemory();
    EXPECT_EQ(client.Eval("said()"), "");

    // Every field that holds an event takes it back, and is the same object at each read.
    EXPECT_EQ(client.Eval(R"((function()
        local answers = {}
        for _, at in ipairs({ { Application, 'LowMemory' }, { Application, 'FocusChanged' },
                              { Application, 'Quitting' }, { Application, 'LogReceived' },
                              { SceneManager, 'SceneLoaded' }, { SceneManager, 'SceneUnloaded' } }) do
            local class, name = at[1], at[2]
            local event = class[name]
            class[name] = class[name] + low
            class[name] = class[name] - low
            answers[#answers + 1] = tostring(class[name] == event and rawequal(event + low - low, event))
        end
        return table.concat(answers, ' ')
    end)())"),
              "true true true true true true");

    struct Wrong {
        const char* Code;
        const char* Error;
    };
    // An event field accepts nothing but its own event, so a script can neither swap two events
    // nor drop one by assigning nil. In the last case the function stands on the left: Lua then
    // uses the metamethod of the right operand, and the function arrives as self.
    for (const Wrong& wrong : std::initializer_list<Wrong>{
             {"Application.LowMemory = Application.Quitting",
              "Application.LowMemory: the value must be this event itself, got another one"},
             {"SceneManager.SceneLoaded = nil",
              "SceneManager.SceneLoaded: the value must be this event itself, "
              "got nil"},
             {"Application.LogReceived = 5", "Application.LogReceived: the value must be"},
             {"local _ = Application.LowMemory + 5",
              "Event.__add: argument 1 must be a function, got number"},
             {"local _ = Application.LowMemory - {}",
              "Event.__sub: argument 1 must be a function, got table"},
             {"local _ = low + Application.Quitting", "Event.__add: self must be"},
         }) {
        EXPECT_THAT(client.ErrorOf(wrong.Code), HasSubstr(wrong.Error)) << wrong.Code;
    }
}

TEST(Reflection, HandlesCallReadAndWriteThroughTheBinding) {
    TestClient client;
    // Find takes the class itself or its name as a string, as with 'SceneObject'. The handles are
    // kept in globals for the evaluations below.
    client.Run(R"(
        gate = SceneObject.New('gate')
        new = ConstructorHandle.Find(Vector3)
        find = MethodHandle.Find(Transform, 'Find')
        point = MethodHandle.Find(Camera, 'WorldToScreenPoint')
        active = MethodHandle.Find('SceneObject', 'SetActive')
        tag = FieldHandle.Find(SceneObject, 'Tag')
        scale = PropertyHandle.Find(Time, 'TimeScale')
        name = PropertyHandle.Find(Camera, 'Name'))");
    // A class that scripts cannot construct, such as Camera, gives nil and no error.
    EXPECT_EQ(client.Eval("new:Call(1, 2, 3).z, new.Class == Vector3, ConstructorHandle.Find(Camera)"),
              "3, true, nil");
    EXPECT_EQ(client.Eval("find.Name, find.IsStatic, find:Call(gate.Transform, 'nothing')"),
              "Find, false, nil");
    client.Run("active:Call(gate, false)");
    // Forms lists the overloads of a method as text, with the parameters before the arrow and the
    // results after it.
    EXPECT_EQ(client.Eval("gate.IsActiveSelf, #point.Forms, point.Forms[2]"),
              "false, 2, (x: number, y: number, z: number) → number, number, number");
    // A static property has no object to act on, so nil stands in its place when writing. Reading
    // it needs no argument at all.
    client.Run("tag:Set(gate, 'Wall') scale:Set(nil, 0.5)");
    EXPECT_EQ(client.Eval("gate.Tag, tag:Get(gate), tag.Type, Time.TimeScale, scale:Get(), scale.IsStatic"),
              "Wall, Wall, string, 0.5, 0.5, true");
    // What the binding refuses, a handle refuses the same way.
    EXPECT_THAT(client.ErrorOf("active:Call(gate, 'yes')"), HasSubstr("argument 1 must be a boolean"));
    EXPECT_THAT(client.ErrorOf("PropertyHandle.Find(Time, 'FrameCount'):Set(nil, 3)"),
                HasSubstr("read-only"));
    EXPECT_THAT(client.ErrorOf("tag:Get(5)"), HasSubstr("number"));
    // Fields and properties are looked up apart: Name is a property of Camera, so the search for a
    // field of that name gives nil, as does a method that does not exist.
    EXPECT_EQ(client.Eval(
                  "name.Class == Camera, FieldHandle.Find(Camera, 'Name'), MethodHandle.Find(Camera, 'Fly')"),
              "true, nil, nil");
}

TEST(Reflection, OutParametersTellWhichResultCarriesThem) {
    TestClient client;
    // Walks all forms and writes each out parameter as form, name, type and the position of the
    // result that carries it. Form 1 has none and adds nothing; in form 2 versionInfo comes back
    // as the second result.
    const std::string outs = client.Eval(R"((function()
        local check = MethodHandle.Find(QelUtils, 'CheckResNeedDownload')
        local described = {}
        for form = 1, #check.Forms do
            for _, out in ipairs(check:GetOutParameters(form)) do
                described[#described + 1] = form .. ':' .. out.Name .. ' ' .. out.Type .. ' #' .. out.Result
            end
        end
        return table.concat(described, ', ')
    end)())");
    EXPECT_EQ(outs, "2:versionInfo QelUtils.VersionInfo? #2");
    EXPECT_THAT(client.ErrorOf("MethodHandle.Find(QelUtils, 'CheckResNeedDownload'):GetOutParameters(3)"),
                AllOf(HasSubstr("has no form 3"), HasSubstr("it has 2")));
}

}  // namespace
}  // namespace qel::test
