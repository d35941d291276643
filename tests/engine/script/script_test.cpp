/*
 * Runs scripts against a client that steps frame by frame and checks how the engine calls back
 * into Lua: beat listeners, routines, messages, delayed calls, finalizers and log listeners.
 * Scripts leave their trace in globals, the test steps the client, then reads the trace back as
 * text. Errors raised inside such callbacks do not reach the test directly, so they are collected
 * with TakeErrors. A last test checks the arithmetic of the value types.
 */
#include "engine/base/thread_pool.h"
#include "engine/reflect/lua_link.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Scripts, AFailingOrLeavingListenerDoesNotDisturbTheBeat) {
    TestClient client;
    // The second listener removes third with 'b' before its turn comes, so 'b' is not heard even
    // in the first step. The same function with 'c' is a separate listener and runs in both steps,
    // giving 'cc'. The failing listener stays on the beat, hence one error for each step.
    client.Run(R"(
        seen = ''
        local function third(self) seen = seen .. self end
        UpdateBeat:Add(function() error('broken listener') end)
        UpdateBeat:Add(function() UpdateBeat:Remove(third, 'b') end)
        UpdateBeat:Add(third, 'b')
        UpdateBeat:Add(third, 'c'))");
    client.Step(2);
    EXPECT_EQ(client.Eval("seen"), "cc");
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("broken listener"), HasSubstr("broken listener")));
}

TEST(Scripts, RoutinesWaitStopAndFail) {
    TestClient client;
    // Each mark carries the frame it was made in. The worker ends with an error, yet whoever waits
    // for it goes on, in the same frame 7. Destroying the object ends its routine before 'orphan'
    // is marked, and this too releases the waiting one, at frame 3. A stopped routine leaves no
    // mark.
    client.Run(R"(
        marks = {}
        local function mark(name) marks[#marks + 1] = name .. Time.FrameCount end
        local worker = Routine.Start(function(name)
            Routine.WaitSeconds(0.1); mark(name)
            Routine.WaitEndOfFrame(); mark('end')
            Routine.WaitFixedStep(); mark('fixed')
            error('worn out')
        end, 'seconds')
        coroutine.wrap(function() Routine.Yield(worker); mark('after') end)()
        Routine.Stop(Routine.Start(function() Routine.Yield(); mark('stopped') end))

        local object = SceneObject.New()
        local orphan = object.Transform:StartRoutine(function() Routine.WaitSeconds(0.1); mark('orphan') end)
        Routine.Start(function() Routine.Yield(orphan); mark('alone') end)
        Object.Destroy(object))");
    client.Step(10);
    EXPECT_EQ(client.Eval("table.concat(marks, ' ')"), "alone3 seconds6 end6 fixed7 after7");
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("worn out")));
    EXPECT_THAT(client.ErrorOf("Routine.Yield()"), HasSubstr("only a routine or a coroutine can wait"));
}

TEST(Scripts, MessagesAndInvocationsCallMethodsByName) {
    TestClient client;
    // Downward goes from a to its child b, giving 'a!b!'; upward goes from b to its parent, giving
    // 'b?a?'. Invoke calls Hear without a word, first after 0.04 s and then every 0.1 s, which
    // makes two calls in the first eight steps. The eight steps after CancelInvoke add nothing.
    client.Run(R"(
        heard = ''
        function Transform:Hear(word) heard = heard .. self.Name .. (word or '') end
        a, b = SceneObject.New('a'), SceneObject.New('b')
        b.Transform:SetParent(a.Transform)
        a:SendMessageDownward('Hear', '!'); b.Transform:SendMessageUpward('Hear', '?')
        b.Transform:Invoke('Hear', 0.04, 0.1))");
    client.Step(8);
    client.Run("b.Transform:CancelInvoke()");
    client.Step(8);
    EXPECT_EQ(client.Eval("heard, b.Transform:IsInvoking('Hear')"), "a!b!b?a?bb, false");
    EXPECT_THAT(client.ErrorOf("a:SendMessage('Shout')"),
                HasSubstr("no component of 'a' has a method 'Shout'"));
}

TEST(Scripts, AddedMethodsCanBeReplacedAndAreInherited) {
    TestClient client;
    // The second Word replaces the first. Greet is defined on Component and found through a
    // Transform, both by message and by plain lookup.
    client.Run(R"(
        function Transform:Word() return 'old' end
        function Transform:Word() return 'new' end
        function Component:Greet() heard = self.Name end
        node = SceneObject.New('node').Transform
        node:SendMessage('Greet'))");
    EXPECT_EQ(client.Eval("node:Word(), heard, node.Greet == Component.Greet"), "new, node, true");
}

TEST(Scripts, EndlessRecursionIsAnErrorLikeAnyOther) {
    TestClient client;
    // Whether the stack ends inside compiled code depends on the size of the frames.
    for (int locals = 0; locals < 8; ++locals) {
        // Three ways by which the engine, not a script, enters the function: a beat listener, a
        // delayed call and a routine.
        for (const char* call :
             {"UpdateBeat:Add(Recurse)", "QelCo.WaitForFrame(1, Recurse)", "Routine.Start(Recurse)"}) {
            client.Restart();
            // Puts the given number of local variables into the function to vary its frame size.
            // The '1 +' matters: a plain 'return f()' is a tail call in Lua, which would loop
            // forever without using up the stack.
            client.Run(fmt::format("loadstring('local function f() ' .. ('local a = 1 '):rep({}) .. "
                                   "'return 1 + f() end Recurse = f')(); {}",
                                   locals, call));
            client.Step(3);
            // As a beat listener, Recurse would otherwise fail again at each further step.
            client.Run("UpdateBeat:Remove(Recurse)");
            EXPECT_THAT(client.TakeErrors(), testing::Contains(HasSubstr("stack overflow"))) << call;
        }
    }
    // Here each routine starts the next one from inside itself, so it is the nesting of routines
    // that is limited, and a single error is reported for the whole chain.
    client.Run("local function again() Routine.Start(again) end again()");
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("levels deep")));
}

TEST(Scripts, AFinalizerMayFailWhileTheEngineAllocates) {
    TestClient client;
    // newproxy(true) makes an object with a metatable of its own, and nothing refers to it
    // afterwards, so the full collection below runs its finalizer. That collection is started from
    // C++, with no script call around it to receive the error.
    client.Run("getmetatable(newproxy(true)).__gc = function() error('late regret') end");
    lua_gc(Lua::State(), LUA_GCCOLLECT, 0);
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("late regret")));
}

TEST(ScriptThreads, LogListenersRunOnTheMainThreadAndMayLog) {
    TestClient client;
    client.Step();
    // The listener prints while it handles a message. That 'echo' must not come back to the
    // listener, or it would call itself without end; heard ends up with just the two messages from
    // outside.
    client.Run("heard = {}; Application.LogReceived:Add(function(text) heard[#heard + 1] = text; "
               "print('echo') end)");
    // Logged on a pool thread, so the listener hears it at some later step; hence the wait. The
    // assertion below comes from the main thread and is heard without another step.
    ThreadPool::Run([] { Log::Warning("from afar"); });
    client.StepUntil("heard[1]");
    client.Run("Debug.Assert(false, 'from here')");
    EXPECT_EQ(client.Eval("unpack(heard)"), "from afar, from here");
}

TEST(Scripts, ValueTypesCompute) {
    TestClient client;
    // 2 * (3, 4) - (0, 8) is (6, 0). A missing z counts as 0, so (3, 4) has length 5, and
    // Color.New(1) fills green and blue with 0 and alpha with 1.
    EXPECT_EQ(
        client.Eval("2 * Vector2.New(3, 4) - Vector2.New(0, 8), Vector3.New(3, 4):Length(), Color.New(1)"),
        "(6, 0), 5, (1, 0, 0, 1)");
    // In the product the right-hand turn applies first, 30 degrees about x and then 40 about y,
    // and the angles read back as (30, 40, 0). Matrix indices start at 0, so m13 is the y of the
    // translation. With a scale of 1 the matrix must agree with turning the point and then moving
    // it.
    EXPECT_EQ(client.Run(R"(
        local turn = Quaternion.Euler(0, 40, 0) * Quaternion.Euler(30, 0, 0)
        local matrix = Matrix4x4.Compose(Vector3.New(1, 2, 3), turn, Vector3.New(1, 1, 1))
        local point = Vector3.New(4, 5, 6)
        return Vector3.Distance(turn:ToEulerAngles(), Vector3.New(30, 40, 0)) < 1e-3, matrix.m13,
               Vector3.Distance(matrix:MultiplyPoint(point), turn * point + Vector3.New(1, 2, 3)) < 1e-4)"),
              "true, 2, true");
    // The far edge does not belong to a rectangle: x = 2 lies outside one that starts at 0 and is
    // 2 wide. A plain table with x and y serves as a point.
    EXPECT_EQ(client.Run("local r = Rect.New(0, 0, 2, 2) return r:Contains{x = 2, y = 1}, "
                         "r:Overlaps(Rect.New(1, 1, 5, 5))"),
              "false, true");
}

}  // namespace
}  // namespace qel::test
