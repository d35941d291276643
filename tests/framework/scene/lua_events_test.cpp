/*
 * Checks how engine events reach Lua: a behaviour's life cycle and visibility, camera brain calls,
 * animation events, particle completion and shakes of the device. Most tests put a table or
 * callback on a component, let it note what it hears in a global list, and compare that list as
 * one string, so order and repeats count as well. TestClient steps 0.02 s frames, and Stage draws
 * as well for the visibility test. Raised errors are collected rather than thrown, and TakeErrors
 * hands them over.
 */
#include "engine/world/input.h"
#include "support/stage.h"
#include "support/watchdog.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

// A table that notes every call it gets, with the frame, in `calls`.
constexpr char Notes[] = R"(
    calls = {}
    function notes(name, extra)
        local t = {}
        for _, f in ipairs({"onEnable", "start", "update", "lateUpdate", "onDisable", "onDestroy"}) do
            t[f] = function(self)
                assert(self == t, "the table comes as the only argument")
                calls[#calls + 1] = name .. "." .. f
                if extra and extra[f] then extra[f](self) end
            end
        end
        return t
    end
    function events(name, table, inactive)
        local object = SceneObject.New(name)
        if inactive then object:SetActive(false) end
        local e = object:AddComponent(LuaBehaviourEvent)
        e.luaTable = table
        if inactive then object:SetActive(true) end
        return e
    end)";

TEST(LuaBehaviourEvent, CallsItsTableOnceForEachEventInOrder) {
    TestClient client;
    // Defines the helpers as Lua globals. When events is given `inactive`, the table is in place
    // before the component is first enabled; otherwise AddComponent enables it first and onEnable
    // has already passed.
    client.Run(Notes);
    client.Run(R"(a = events("a", notes("a"), true)
                  late = events("late", nil)
                  late.luaTable = notes("late"))");
    // In one frame the calls go phase by phase: both starts, then both updates, then both late
    // updates, and not one component after the other.
    client.Step();
    EXPECT_EQ(client.Eval("table.concat(calls, ' ')"),
              "a.onEnable a.start late.start a.update late.update a.lateUpdate late.lateUpdate")
        << "a table set after the component was enabled misses onEnable";
    // No frame is stepped here, so the calls come at once, inside SetActive and DestroyNow.
    // Enabling again does not repeat start, and destroying an active object disables it first.
    client.Run("calls = {} a.SceneObject:SetActive(false) a.SceneObject:SetActive(true) "
               "Object.DestroyNow(a.SceneObject)");
    EXPECT_EQ(client.Eval("table.concat(calls, ' ')"), "a.onDisable a.onEnable a.onDisable a.onDestroy");
    EXPECT_EQ(client.Eval("late.luaTable ~= nil"), "true");
    // Destroying only the component, with its object left alive, gives the same two calls.
    client.Run("calls = {} quiet = events('quiet', {}) Object.DestroyNow(late)");
    EXPECT_EQ(client.Eval("table.concat(calls, ' ')"), "late.onDisable late.onDestroy");
    client.Step(3);
    EXPECT_EQ(client.Eval("#calls"), "2") << "a table without the functions is never called";
    EXPECT_THAT(client.TakeErrors(), IsEmpty());
}

TEST(LuaBehaviourEvent, ACallbackMayDestroyItsObjectRaiseOrRestart) {
    TestClient client;
    client.Run(Notes);
    // The notes helper records a call before it runs the extra function, so an update that raises
    // or destroys its object still appears in the list.
    client.Run(R"(doomed = events("doomed", notes("doomed", {update = function(self)
                      Object.DestroyNow(doomed.SceneObject)
                  end}), true)
                  faulty = events("faulty", notes("faulty", {update = function() error("broken") end}), true))");
    // Two frames: the doomed object gets no lateUpdate even in the frame of its own update, while
    // the faulty one raises once in each frame, which makes two errors.
    client.Step(2);
    EXPECT_EQ(client.Eval("table.concat(calls, ' ')"),
              "doomed.onEnable faulty.onEnable doomed.start faulty.start doomed.update doomed.onDisable "
              "doomed.onDestroy faulty.update faulty.lateUpdate faulty.update faulty.lateUpdate")
        << "the destroyed one hears no more, and the faulty one goes on";
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("broken"), HasSubstr("broken")));

    // The faulty component is destroyed first, so that its errors do not mix with those the
    // restart might cause.
    client.Run(R"(calls = {} Object.DestroyNow(faulty)
                  events("restarter", notes("restarter", {update = function() QelApp.NeedRestart = true end})))");
    client.Step(3);
    // The restart replaces the Lua state, so globals made by the earlier scripts, `calls` among
    // them, are gone.
    EXPECT_EQ(client.Eval("calls"), "nil") << "the new state starts afresh";
    EXPECT_THAT(client.TakeErrors(), IsEmpty()) << "the old tables are dead, and skipped in silence";
}

TEST(CameraBrainLuaEvent, CallsItsTableAsAMethod) {
    TestClient client;
    // The table has no cameraUpdate, so the second call does nothing and `calls` keeps one entry.
    // The strict table raises on a lookup of an unknown name, which must not turn into a reported
    // error.
    client.Run(R"(calls = {}
                  brain = SceneObject.New("brain"):AddComponent(CameraBrainLuaEvent)
                  brain.luaTable = {cameraCut = function(self) calls[#calls + 1] = self == brain.luaTable end}
                  brain:CallLuaCameraCutFunc() brain:CallLuaCameraUpdateFunc()
                  strict = SceneObject.New("strict"):AddComponent(LuaBehaviourEvent)
                  strict.luaTable = setmetatable({}, {__index = function(_, name) error("no " .. name) end}))");
    EXPECT_EQ(client.Eval("#calls, calls[1]"), "1, true");
    client.Step(2);
    EXPECT_THAT(client.TakeErrors(), IsEmpty()) << "a table that raises on unknown names just lacks them";

    // A table that calls back into its component without end: the innermost call fails, once, and the
    // component stays usable.
    client.Run(R"(depth = 0
                  brain.luaTable = {cameraCut = function(self) depth = depth + 1 brain:CallLuaCameraCutFunc() end}
                  brain:CallLuaCameraCutFunc())");
    // Exactly one error is expected although the calls are nested deeply: the innermost failure is
    // reported and does not fail again in the callers around it.
    EXPECT_THAT(
        client.TakeErrors(),
        ElementsAre(AllOf(HasSubstr("[CameraBrainLuaEvent]: [ERROR]function:cameraCut\ngo:brain\nno luatable "
                                    "active:False\nfunc:"),
                          HasSubstr("  no func alive:False\nCall Step:5\n"), HasSubstr("levels deep"))));
    client.Run("brain.luaTable = {cameraCut = function() calls[#calls + 1] = 'again' end} "
               "brain:CallLuaCameraCutFunc()");
    // Each nested call adds to depth, so a value over 100 shows that the recursion really ran that
    // far before it was stopped.
    EXPECT_EQ(client.Eval("calls[2], depth > 100"), "again, true");
}

TEST(CameraBrainLuaEvent, HearsTheBrainOnlyThroughTheCallsThatContentWires) {
    // The brain's cut and activation reach the component's operations because the template wires them; the
    // brain's updates are wired to nothing.
    TestClient client({.Files = {{"assets/view.object", R"({"Components": [
        {"Class": "Camera"},
        {"Class": "VirtualCameraBrain", "DefaultBlend": {"Style": "Cut", "Time": 0},
         "CameraCutCalls": [{"Target": "/", "Method": "CallLuaCameraCutFunc"}],
         "CameraActivatedCalls": [{"Target": "/", "Method": "CallLuaCameraActivatedFunc"},
                                  {"Target": "/", "Method": "NoSuchMethod"}]},
        {"Class": "CameraBrainLuaEvent"}]})"}}});
    // The virtual camera is created last, so the tables are already listening when the brains
    // first activate one. The copy loses its cameraCut to show that a wired call without a
    // function is skipped, and "bare" has both components but no wiring.
    client.Run(R"(
        heard = {}
        function listen(events, name)
            local t = {}
            for _, f in ipairs({ "cameraCut", "cameraActivated", "cameraLateCut", "cameraUpdate" }) do
                t[f] = function() heard[#heard + 1] = name .. "." .. f end
            end
            events.luaTable = t
        end
        local stage = SceneObject.New("stage")
        view = ResCache.AddSceneObject(stage, "view")
        listen(view:GetComponent(CameraBrainLuaEvent), "view")
        copy = Object.Instantiate(view)
        listen(copy:GetComponent(CameraBrainLuaEvent), "copy")
        copy:GetComponent(CameraBrainLuaEvent).luaTable.cameraCut = nil
        local bare = SceneObject.New("bare")
        bare:AddComponent(Camera)
        bare:AddComponent(VirtualCameraBrain)
        listen(bare:AddComponent(CameraBrainLuaEvent), "bare")
        SceneObject.New("shot"):AddComponent(VirtualCamera))");
    client.Step(3);
    // The "/" target is resolved within each object, so the copy hears its own brain. Three frames
    // bring no cameraUpdate and nothing from "bare".
    EXPECT_EQ(client.Eval("table.concat(heard, ' ')"),
              "view.cameraActivated view.cameraCut copy.cameraActivated");
    EXPECT_THAT(client.TakeErrors(), IsEmpty()) << "a wired method that no component has is passed over";
}

TEST(LuaBehaviourEvent, HearsWhenItsObjectComesIntoViewAndLeavesIt) {
    Stage stage;
    stage.Run(R"(seen = {}
                 box = shape("Cube", unlit(1, 1, 1), V(0, 0, 0), V(1, 1, 1))
                 box.SceneObject:AddComponent(LuaBehaviourEvent).luaTable = {
                     onBecameVisible = function() seen[#seen + 1] = "visible" end,
                     onBecameInvisible = function() seen[#seen + 1] = "invisible" end,
                 })");
    // The first frame shows the box at the origin. Moving it 50 units along x takes it out of
    // view, and a further frame is drawn before the list is read.
    stage.Draw();
    stage.Draw("box.Transform.Position = V(50, 0, 0)");
    stage.Draw();
    // Three frames give one entry of each kind, so the calls mark changes and are not repeated per
    // frame.
    EXPECT_EQ(stage.Eval("table.concat(seen, ' ')"), "visible invisible");
}

TEST(LuaCallbackEvents, AnimationEventsAndParticleCompletionReachTheirCallbacks) {
    TestClient client;
    // The event sent before a callback is set is dropped and not kept for later. An empty name is
    // still delivered, which leaves the gap in "step,,turn".
    client.Run(R"(heard = {}
                  object = SceneObject.New("dancer")
                  object.Transform:SetParent(SceneObject.New("stage").Transform, false)
                  a = object:AddComponent(LuaAnimationEvent)
                  a:AnimationEvent("unheard")
                  a.callback = function(name) heard[#heard + 1] = name end
                  a:AnimationEvent("step") a:AnimationEvent("") a:AnimationEvent("turn"))");
    EXPECT_EQ(client.Eval("table.concat(heard, ',')"), "step,,turn");
    EXPECT_EQ(client.Eval("a.callback"), "nil") << "the callback is write-only";

    // The fx object is inactive while it is set up, so the duration and callback are in place
    // before it is first enabled.
    client.Run(R"(done = {}
                  fx = SceneObject.New("fx")
                  fx:SetActive(false)
                  system = fx:AddComponent(ParticleSystem)
                  system.main.duration = 0.1
                  p = fx:AddComponent(LuaParticleEvent)
                  p.complete = function(go) done[#done + 1] = go.Name .. "@" .. Time.FrameCount end
                  fx:SetActive(true)
                  plain = SceneObject.New("plain"):AddComponent(LuaParticleEvent)
                  plain.complete = function(go) done[#done + 1] = go.Name .. "@" .. Time.FrameCount end)");
    // Frame counts are compared with this start. A duration of 0.1 s is five frames of 0.02 s, so
    // fx completes five frames after plain: start + 6 against start + 1.
    const std::string start = client.Eval("Time.FrameCount");
    // Twelve steps run well past the sixth frame, so a second completion would show in the list.
    client.Step(12);
    const int first = std::stoi(start);
    EXPECT_EQ(client.Eval("table.concat(done, ' ')"),
              "plain@" + std::to_string(first + 1) + " fx@" + std::to_string(first + 6))
        << "a zero duration completes at once, and each fires once per arming";
    client.Run("p:Pause(true)");
    client.Step(2);
    client.Run(
        "p:Pause(false) p.complete = function(go) Object.DestroyNow(go) done[#done + 1] = 'again' end");
    // Six steps cover the five frames of the duration and one more. The callback destroys its
    // object before it writes to `done`, so the third entry shows that it still ran to its end.
    client.Step(6);
    EXPECT_EQ(client.Eval("done[3], SceneObject.Find('fx') == nil"), "again, true")
        << "re-armed, it may destroy its own object";
}

TEST(LuaAnimationEventThreads, LeavesBreadcrumbsForTheWatchdog) {
    TestClient client;
    // The numbers after a name are the steps it passed. The event without a callback stops at 1,
    // and the one with a callback reaches 3. The parent "stage" is there because the trail carries
    // both names.
    EXPECT_EQ(WatchdogTrail(client, R"(
                  local dancer = SceneObject.New("dancer")
                  dancer.Transform:SetParent(SceneObject.New("stage").Transform, false)
                  local a = dancer:AddComponent(LuaAnimationEvent)
                  a:AnimationEvent("unheard")
                  a.callback = function() end
                  a:AnimationEvent("step")
                  Object.DestroyNow(a))",
                            "==dancer   stage=="),
              " OnAnimationEvent:1 AnimationEventSetCallback:1,2 OnAnimationEvent:1,2,3 "
              "AnimationEventDestroy:1,2, true")
        << "without a callback, only the first step";
}

TEST(ShakeTest, ReportsAFallOfTheAccelerationAtMostOnceAnInterval) {
    TestClient client;
    // Counts the calls and notes how many arguments each one brought. The global function is all
    // that is set up, with no component involved.
    client.Run(
        "shakes, given = 0, {} function __G__SHAKE_TEST__(...) shakes = shakes + 1 given[#given + 1] = "
        "select('#', ...) end");
    // The acceleration is reported before the step, so that frame compares it with the one before.
    // Only x changes, so the drop is the difference between two x values.
    const auto shake = [&](float x) {
        Input::Report::Acceleration({{x, 0, -1}, 0.02f});
        client.Step();
    };
    client.Step(60);  // past the first interval
    shake(1.5f);
    shake(-1.0f);
    EXPECT_EQ(client.Eval("shakes, given[1]"), "1, 0") << "a drop of 2.5, reported without arguments";
    shake(1.5f);
    EXPECT_EQ(client.Eval("shakes"), "1") << "a rise is no shake";
    // Counting the steps since the report, the next drop comes after 22 frames, or 0.44 s. It is
    // as large as the reported one, so only the interval holds it back.
    client.Step(20);
    shake(-1.0f);
    EXPECT_EQ(client.Eval("shakes"), "1") << "less than a second after the last report";
    // The next drop is 54 frames, or 1.08 s, after the report, so the interval has passed. Only
    // its size, 1.5 - (-0.5) = 2, keeps it from counting.
    client.Step(30);
    shake(1.5f);
    shake(-0.5f);
    EXPECT_EQ(client.Eval("shakes"), "1") << "a drop of exactly the limit is none";
    shake(1.5f);
    shake(-1.0f);
    // This drop comes only 34 frames, or 0.68 s, after the one that was too early. It counts, so
    // an ignored drop does not restart the interval.
    EXPECT_EQ(client.Eval("shakes, given[2]"), "2, 0");
}

}  // namespace
}  // namespace qel::test
