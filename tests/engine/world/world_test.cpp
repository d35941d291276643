/*
 * Tests the world's rules about order and lifetime: component callbacks, destruction, transforms,
 * routines, scenes, input and frame time. Time moves only when a test steps the client or
 * FrameLoop, so each expectation can say what happens at once and what waits for the next frame.
 * Probe components write their callbacks into the shared string `calls`, which TakeCalls reads and
 * empties. Refs show whether an object is still alive after it has been destroyed.
 */
#include "engine/world/frame_loop.h"
#include "engine/world/input.h"
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

#include <random>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string calls;

// Empties the log as it returns it, so each expectation sees only the calls since the one before.
std::string TakeCalls() {
    return std::exchange(calls, {});
}

struct Probe : Component {
    // Runs inside each callback of every probe while it is set. A test whose function captures
    // locals has to clear it before they go out of scope.
    static inline std::function<void(Probe&)> Meddle;

    // The entry is written before Meddle runs, because Meddle may destroy this very probe or cause
    // further callbacks, whose entries then follow in order.
    void Note(const char* callback) {
        calls += fmt::format("{}.{} ", Name(), callback);
        if (Meddle) Meddle(*this);
    }
    void Wake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

TEST(World, RunsTheLifeCycleInOrder) {
    TestClient client;
    // Detached objects belong to no scene, so the step below must bring no callbacks.
    SceneObject& parent = SceneObject::CreateDetached("a");
    SceneObject& child = SceneObject::CreateDetached("b");
    child.GetTransform().SetParent(&parent.GetTransform());
    const Ref<Probe> first = &parent.AddComponent<Probe>();
    child.AddComponent<Probe>().SetEnabled(false);
    client.Step();
    EXPECT_EQ(TakeCalls(), "");

    // Adopting the parent takes its child along, and both wake at once, without a step. The
    // child's probe is disabled, so it wakes but is not enabled, started or updated.
    SceneManager::ActiveScene()->Adopt({&parent});
    EXPECT_EQ(TakeCalls(), "a.wake a.enable b.wake ");
    // Two frame times in one step give two fixed updates but a single update.
    FrameLoop::Step(2 * TestClient::FrameTime);
    EXPECT_EQ(TakeCalls(), "a.start a.fixed a.fixed a.update a.late ");
    parent.SetActive(false);
    client.Step();
    parent.SetActive(true);
    // Destroy waits for the end of the frame, which is why `first` still holds here and the probe
    // gets one more round of updates. The child was never enabled, so it is destroyed without a
    // disable.
    Destroy(&parent);
    EXPECT_TRUE(first);
    client.Step();
    EXPECT_EQ(TakeCalls(), "a.disable a.enable a.fixed a.update a.late a.disable a.destroy b.destroy ");
    // A new probe may take the place of the old one, and the old Ref must not mistake it for its
    // own.
    SceneObject::Create("takes the slot").AddComponent<Probe>();
    EXPECT_FALSE(first);
}

TEST(World, CallbacksMayDoAnythingToTheHierarchy) {
    TestClient client;
    // The fixed seed repeats the same sequence of choices in each run.
    std::mt19937 random(3);
    std::vector<Ref<SceneObject>> objects;
    int depth = 0, made = 0;
    const auto act = [&](SceneObject& object) {
        // An entry whose object is gone gives null here. The last case, which takes three of the
        // eight draws, then moves `object` to the root.
        SceneObject* other = objects[random() % objects.size()];
        switch (random() % 8) {
        case 0: return DestroyNow(&object);
        case 1: return Destroy(other);
        case 2: return DestroyNow(object.GetComponent<Probe>());
        case 3: return object.SetActive(!object.IsActiveSelf());
        case 4: return object.AddComponent<Probe>(), void(++made);
        default: return object.GetTransform().SetParent(other ? &other->GetTransform() : nullptr);
        }
    };
    Probe::Meddle = [&](Probe& probe) {
        SceneObject* victim =
            random() % 2 ? &probe.GetSceneObject() : objects[random() % objects.size()].Get();
        // An action can set off callbacks that come back here. The depth limit ends such chains,
        // and of the remaining calls about one in four acts.
        if (!victim || depth > 4 || random() % 4) return;
        ++depth;
        // Catching the refusal here lets --depth run in any case; otherwise the count would creep
        // up until nothing acted any more.
        try {
            act(*victim);
        } catch (const Failure&) {
            // Cycles and moves of what is being destroyed are refused.
        }
        --depth;
    };
    for (int frame = 0; frame < 300; ++frame) {
        std::erase(objects, nullptr);
        // The object enters the list before its probe is added, since the probe's first callback
        // may already draw from the list, and a draw from an empty one would divide by zero.
        // `made` counts probes, here and in `act`.
        for (; objects.size() < 20; ++made)
            objects.emplace_back(&SceneObject::Create("o"))->AddComponent<Probe>();
        client.Step();
    }
    // Quitting destroys what is left, and that should happen without further meddling.
    Probe::Meddle = nullptr;
    client.Quit();
    int destroyed = 0;
    for (size_t at = 0; (at = calls.find("destroy", at + 1)) != std::string::npos;) ++destroyed;
    // A probe that missed its destroy call, or got it twice, would upset the total.
    EXPECT_EQ(destroyed, made);
}

TEST(World, TransformsKeepTheirPlaceAndOrder) {
    TestClient client;
    client.Run(R"(
        function near(v) return Vector3.New(math.floor(v.x + 0.5), math.floor(v.y + 0.5), math.floor(v.z + 0.5)) end
        parent, child = SceneObject.New('parent').Transform, SceneObject.New('child').Transform
        parent:SetLocalPosition(10, 0, 0); parent:SetLocalEulerAngles(0, 90, 0); parent:SetLocalScale(2, 2, 2)
        child:SetLocalPosition(14, 0, 0); child:SetLocalScale(4, 4, 4)
        child:SetParent(parent))");
    // SetParent keeps the child's place in the world. It lies 4 along x from the parent; halved by
    // the scale and turned back by 90 degrees, that is (0, 0, 2). The scale of 4 becomes 2 under a
    // parent of 2. `near` rounds off float errors.
    EXPECT_EQ(client.Eval("near(child.LocalPosition), near(child.LocalEulerAngles), near(child.LocalScale), "
                          "near(child.LossyScale)"),
              "(0, 0, 2), (0, 270, 0), (2, 2, 2), (4, 4, 4)");
    client.Run("child.HasChanged = false; parent:RotateAround(Vector3.New(), Vector3.New(0, 1, 0), 90)");
    EXPECT_EQ(client.Eval("child.HasChanged, near(child.Position), near(child.Forward), near(child.Rotation "
                          "* Vector3.New(0, 0, 1))"),
              "true, (0, 0, -14), (1, 0, 0), (1, 0, 0)");
    // The children are child, a, b, c. Moving c to the front and destroying what then stands
    // second, child, leaves c, a, b. A path with a leading slash starts at the roots, so '/b'
    // finds nothing.
    EXPECT_EQ(client.Run(R"(
        for _, name in ipairs{'a', 'b', 'c'} do SceneObject.New(name).Transform:SetParent(parent) end
        parent:GetChild(3).SiblingIndex = 0
        Object.DestroyNow(parent:GetChild(1).SceneObject)
        local order = ''
        for i = 0, parent.ChildCount - 1 do order = order .. parent:GetChild(i).Name end
        return order, parent:Find('a').SiblingIndex, SceneObject.Find('/parent/b'), SceneObject.Find('/b'))"),
              "cab, 1, SceneObject 'b', nil");
}

TEST(World, AVeryDeepHierarchyNeedsNoDeepStack) {
    TestClient client;
    // Each link sits 1 along x from the last, so the tip ends at 100000. Reading its position,
    // copying the chain and destroying it all have to manage without a call per level.
    EXPECT_EQ(client.Run(R"(
        local root = SceneObject.New()
        local tip = root.Transform
        for _ = 1, 100000 do
            local link = SceneObject.New().Transform
            link:SetParent(tip, false); link:SetLocalPosition(1, 0, 0)
            tip = link
        end
        local x = tip:GetPosition()
        Object.DestroyNow(Object.Instantiate(root))
        Object.DestroyNow(root)
        return x, tip:IsAlive())"),
              "100000, false");
}

Task<int> Count(int frames) {
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    // With no frames to wait for, this throws before the task has ever paused.
    if (frames == 0) throw Failure("nothing to count");
    co_return frames;
}

// Holds its own copy of `total` for as long as the routine exists, so the pointer's use count
// shows whether the routine has been freed. A null `toDestroy` lets it go on to the second count.
Routine CountTwice(int frames, std::shared_ptr<int> total, Component* toDestroy) {
    *total += co_await Count(frames);
    DestroyNow(toDestroy);
    *total += co_await Count(frames);
}

TEST(World, RoutinesEndWithTheirOwner) {
    TestClient client;
    Component& owner = SceneObject::Create("owner").AddComponent<Probe>();
    const auto total = std::make_shared<int>(0);
    const RoutineHandle whole = owner.StartRoutine(CountTwice(2, total, nullptr));
    // Fails while it is being started, so the error is there before any step. The first routine
    // goes on unharmed and needs 2 + 2 frames.
    owner.StartRoutine(CountTwice(0, total, nullptr));
    EXPECT_THAT(client.TakeErrors(), ElementsAre("nothing to count"));
    client.Step(3);
    EXPECT_TRUE(whole.IsRunning());
    client.Step();
    EXPECT_FALSE(whole.IsRunning());
    EXPECT_EQ(*total, 4);

    // Adds 1 after one frame, then destroys its own owner while running. The second count never
    // adds anything, and the other routine of that owner ends as well, so the total stays at 5.
    owner.StartRoutine(CountTwice(1, total, &owner));
    owner.StartRoutine(CountTwice(5, total, nullptr));
    client.Step();
    // Only the test's own pointer is left: both routines have let go of their copies.
    EXPECT_EQ(total.use_count(), 1);
    client.Step(10);
    EXPECT_EQ(*total, 5);
}

TEST(World, ScenesReplaceEachOtherButNotWhatIsKept) {
    TestClient client;
    SceneManager::Register("maps/Keep.scene",
                           [] { return std::vector{&SceneObject::CreateDetached("wall")}; });
    SceneManager::Register("maps/Ruin.scene",
                           []() -> std::vector<SceneObject*> { throw Failure("it is damaged"); });
    client.Run(R"(
        events = {}
        SceneManager.SceneLoaded:Add(function(scene) events[#events + 1] = '+' .. scene.Name end)
        SceneManager.SceneUnloaded:Add(function(scene) events[#events + 1] = '-' .. scene.Name end)
        kept, lost = SceneObject.New(), SceneObject.New()
        kept:KeepAcrossScenes()
        failed = SceneManager.LoadAsync('Ruin'))");
    client.Step();
    EXPECT_THAT(client.TakeErrors(), ElementsAre("it is damaged"));
    // A failed load leaves the current scene in place, so `lost` is still alive.
    EXPECT_EQ(client.Eval("failed.IsDone, failed.Error, lost:IsAlive()"), "true, it is damaged, true");
    // The scene is found by its bare name, whatever its case. Merging moves `wall` into Camp and
    // unloads the emptied Keep, while creating Camp sends no loaded event.
    client.Run(R"(Routine.Start(function()
        Routine.Yield(SceneManager.LoadAsync('keep'))
        local camp = SceneManager.Create('Camp')
        SceneManager.Merge(SceneManager.ActiveScene, camp)
        done = true
    end))");
    client.StepUntil("done");
    EXPECT_EQ(
        client.Eval(
            "table.concat(events), kept:IsAlive(), lost:IsAlive(), SceneObject.Find('wall').Scene.Name"),
        "-Start+Keep-Keep, true, false, Camp");
    client.Run("SceneManager.UnloadAsync(SceneManager.At(0))");
    client.Step();
    EXPECT_THAT(client.TakeErrors(), ElementsAre(HasSubstr("last loaded scene")));
}

TEST(World, InputLosesNoQuickTap) {
    TestClient client;
    // All three reports arrive before one step, yet the press has to be seen.
    Input::Report::Finger(4, TouchPhase::Began, {1, 2});
    Input::Report::Key(KeyCode::A, true);
    Input::Report::Finger(4, TouchPhase::Ended, {3, 2});
    const std::string state =
        "Input.GetTouch(0).Phase, Input.Touches[1].DeltaPosition, Input.WasKeyPressed(KeyCode.A), "
        "Input.GetAxis('Horizontal')";
    client.Step();
    // The first frame shows only the start of the touch; its end and the move from x = 1 to 3 wait
    // for the next. The key stays down, so the axis remains at -1 while WasKeyPressed holds for
    // one frame.
    EXPECT_EQ(client.Eval(state), "0, (0, 0), true, -1");
    client.Step();
    EXPECT_EQ(client.Eval(state), "3, (2, 0), false, -1");
    client.Step();
    EXPECT_EQ(client.Eval("Input.TouchCount"), "0");
}

TEST(World, ALongFrameIsCutAndThenScaled) {
    TestClient client;
    client.Run("steps = 0; FixedUpdateBeat:Add(function() steps = steps + 1 end); Time.TimeScale = 3");
    FrameLoop::Step(60);
    // The 60 seconds are first cut to a third of a second, then multiplied by 3, which gives 1
    // second and 50 fixed steps of 0.02. The unscaled time keeps the full 60.
    EXPECT_EQ(client.Eval("Time.DeltaTime, Time.UnscaledDeltaTime, steps"), "1, 60, 50");
}

}  // namespace
}  // namespace qel::test
