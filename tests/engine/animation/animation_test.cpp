/*
 * Checks the evaluation of curves, the Animation player with its events, and the Animator's state
 * machine, mostly through their Lua interface. The Animation tests run the Rig script first, whose
 * globals the later scripts and Eval calls of the same client use. Time moves in one of two ways:
 * Step runs frames of 0.02 s each, while setting a state's time and calling Sample shows a pose
 * without any frame. An error raised by a call is read with ErrorOf, and one raised inside an
 * event callback with TakeErrors.
 */
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/base/failure.h"
#include "engine/world/scene_object.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::ElementsAre;

// A walker below "rig": a clip "walk" that moves x from 0 to 10 in 1 s, one "jump" that moves y from 0 to 4,
// and one "wave" that turns the arm.
constexpr char Rig[] = R"(
    rig = SceneObject.New("rig")
    arm = SceneObject.New("arm")
    arm.Transform:SetParent(rig.Transform, false)
    local function clip(name, path, property, v0, v1)
        local c = AnimationClip.New()
        c.Name = name
        c:SetCurve(path, property, AnimationCurve.Linear(0, v0, 1, v1))
        return c
    end
    walk = clip("walk", "", "localPosition.x", 0, 10)
    jump = clip("jump", "", "localPosition.y", 0, 4)
    wave = clip("wave", "arm", "localEulerAngles.z", 0, 90)
    anim = rig:AddComponent(Animation)
    anim:AddClip(walk, "walk")
    anim:AddClip(jump, "jump")
    anim:AddClip(wave, "wave")
    function event(time, name, text, number)
        return {time = time, functionName = name, stringParameter = text or "", floatParameter = number or 0,
                intParameter = 0}
    end
    function x() return rig.Transform.LocalPosition.x end
    function y() return rig.Transform.LocalPosition.y end
)";

TEST(ClipCurve, EvaluatesItsSegments) {
    // A key is its time, its value and its slopes on the way in and out. The line from (0, 0) to
    // (1, 10) has the slope 10, so a quarter of the way gives 2.5.
    const ClipCurve smooth{"", "localPosition.x", {{0, 0, 10, 10}, {1, 10, 10, 10}}};
    EXPECT_NEAR(smooth.Evaluate(0.25f), 2.5f, 1e-5);  // Slopes equal to the line's make a line.
    // Outside its keys a curve holds the value of the nearest end: 0 before the first key and 10
    // after the last.
    EXPECT_EQ(smooth.Evaluate(-1), 0);
    EXPECT_EQ(smooth.Evaluate(5), 10);
    // The final `true` makes the curve hold each value until the next key. That key's own time
    // already belongs to the new value, hence 1 at 0.49 and 2 at exactly 0.5.
    const ClipCurve stepped{"", "localPosition.x", {{0, 1}, {0.5f, 2}, {1, 3}}, true};
    EXPECT_EQ(stepped.Evaluate(0.49f), 1);
    EXPECT_EQ(stepped.Evaluate(0.5f), 2);
    EXPECT_EQ(stepped.Evaluate(2), 3);
    // A curve without keys has no end to hold, and gives 0.
    const ClipCurve empty;
    EXPECT_EQ(empty.Evaluate(1), 0);
}

TEST(Animation, PlaysLoopsAndEndsAsItsWrapModeSays) {
    TestClient client;
    client.Run(Rig);
    client.Run("anim:Play('walk')");
    client.Step(10);  // 0.2 s
    EXPECT_NEAR(std::stod(client.Eval("x()")), 2, 1e-4);
    EXPECT_EQ(client.Eval("anim:IsPlaying('walk'), anim:IsPlaying('jump')"), "true, false");

    // Once: the last pose stays and the state stops.
    client.Step(50);
    // These 50 frames bring the total to 1.2 s, past the clip's end at 1 s, so x rests on the last
    // key's 10.
    EXPECT_NEAR(std::stod(client.Eval("x()")), 10, 1e-4);
    EXPECT_EQ(client.Eval("anim.isPlaying"), "false");

    client.Run("anim:GetState('walk').wrapMode = WrapMode.Loop; anim:Play('walk')");
    client.Step(60);  // 1.2 s
    // The state had stopped, so Play begins again at 0. Looping takes 1.2 s back to 0.2 s, which
    // gives 2 where Once would give 10.
    EXPECT_NEAR(std::stod(client.Eval("x()")), 2, 1e-3);
    client.Run("anim:GetState('walk').wrapMode = WrapMode.PingPong; anim:GetState('walk').time = 1.25; "
               "anim:Sample()");
    // The way back begins at 1 s, so a time of 1.25 shows the pose of 0.75, which is 7.5.
    EXPECT_NEAR(std::stod(client.Eval("x()")), 7.5, 1e-3);
    client.Run("anim:GetState('walk').wrapMode = WrapMode.ClampForever; anim:GetState('walk').time = 3; "
               "anim:Sample()");
    EXPECT_NEAR(std::stod(client.Eval("x()")), 10, 1e-3);
    // ClampForever holds the last pose as Once does, but the state still counts as playing, here
    // at 3 s in a clip of 1 s.
    EXPECT_EQ(client.Eval("anim:IsPlaying('walk')"), "true");

    client.Run("anim:Stop()");
    // The frames after Stop show that the state has been rewound and that nothing moves its time
    // on again.
    client.Step(5);
    EXPECT_EQ(client.Eval("anim.isPlaying, anim:GetState('walk').time"), "false, 0");
    EXPECT_THAT(client.ErrorOf("anim:Play('fly')"), testing::HasSubstr("no animation clip 'fly'"));
}

TEST(Animation, PlaysClipsThatArePutOnItsFieldsAfterItWoke) {
    TestClient client;
    client.Run(Rig);
    // The default clip, set after the component woke and without AddClip, plays like one it started with.
    client.Run(R"(
        hop = AnimationClip.New()
        hop.Name = "hop"
        hop:SetCurve("", "localPosition.y", AnimationCurve.Linear(0, 0, 1, 8))
        anim.clip = hop
        anim:Play())");
    client.Step(25);  // 0.5 s
    // Half a second into hop's rise to 8 gives 4. The three clips of the rig and hop make a count
    // of 4.
    EXPECT_NEAR(std::stod(client.Eval("y()")), 4, 1e-3);
    EXPECT_EQ(client.Eval("anim:IsPlaying('hop'), anim:GetClipCount(), anim:GetClip('hop') == hop"),
              "true, 4, true");

    // A default clip of a name that has a state takes that state over.
    client.Run(R"(
        spin = AnimationClip.New()
        spin.Name = "wave"
        spin:SetCurve("arm", "localEulerAngles.z", AnimationCurve.Linear(0, 0, 1, -90))
        anim.clip = spin
        skid = AnimationClip.New()
        skid.Name = "skid"
        skid:SetCurve("", "localPosition.x", AnimationCurve.Linear(0, 0, 1, -6)))");
    // The name of spin is "wave", so it must replace the clip inside the existing state. A second
    // state of that name would leave GetState with the old clip.
    EXPECT_EQ(client.Eval("anim:GetClip('wave') == spin, anim:GetState('wave').clip == spin"), "true, true");

    // Content and C++ set the list: one added to it plays by its name, and one that was removed by name stays
    // away while the list keeps it.
    AnimationClip* skid = nullptr;
    // The clip was made by a Lua script, so the test looks for its pointer by name among all
    // objects.
    for (Object* object : Objects::All()) {
        if (object->Name() == "skid") skid = dynamic_cast<AnimationClip*>(object);
    }
    ASSERT_TRUE(skid);
    // Adding to the field directly goes round AddClip, so Play has to find the new entry by
    // itself.
    SceneObject::Find("rig")->GetComponent<Animation>()->clips.emplace_back(skid);
    client.Run("anim:Play('skid', PlayMode.StopAll)");
    client.Step(25);
    // Half a second of skid's way to -6 gives -3.
    EXPECT_NEAR(std::stod(client.Eval("x()")), -3, 1e-3);
    client.Run("anim:RemoveClip('skid')");
    // The list still holds skid, so this fails if the player takes it in again from there. The
    // count is 4 because hop and the rig's three names remain, with spin in the place of wave.
    EXPECT_EQ(client.Eval("anim:GetClip('skid'), anim:GetClipCount()"), "nil, 4");
    EXPECT_THAT(client.ErrorOf("anim:Play('skid')"), testing::HasSubstr("no animation clip 'skid'"));
}

TEST(Animation, CrossFadesBlendsAndLayers) {
    TestClient client;
    client.Run(Rig);
    client.Run("walk.wrapMode = WrapMode.Loop; jump.wrapMode = WrapMode.Loop");
    client.Run("anim:Play('walk'); anim:CrossFade('jump', 0.4)");
    client.Step(10);  // Half way through the fade.
    // Ten frames are 0.2 s of the 0.4 s fade. The weight of jump has come half way from 0 to 1,
    // and that of walk has gone down by as much.
    EXPECT_NEAR(std::stod(client.Eval("anim:GetState('jump').weight")), 0.5, 1e-4);
    EXPECT_NEAR(std::stod(client.Eval("anim:GetState('walk').weight")), 0.5, 1e-4);
    client.Step(15);
    // With 15 more frames 0.5 s have passed, and the fade is over. The state that faded out has
    // stopped, and does not play on at weight 0.
    EXPECT_EQ(client.Eval("anim:IsPlaying('walk'), anim:IsPlaying('jump')"), "false, true");

    // A state of a higher layer takes its weight first; the lower one gets what is left.
    client.Run(R"(
        anim:Stop()
        rig.Transform.LocalPosition = Vector3.New(0, 0, 0)
        anim:GetState('wave').layer = 1
        anim:Play('walk')
        anim:Blend('wave', 0.5, 0)
        anim:GetState('walk').time = 0.5
        anim:GetState('wave').time = 1
        anim:Sample()
    )");
    // At 0.5 s walk asks for x = 5. On layer 1 wave takes 0.5 first, so walk keeps 0.5 and gives
    // 2.5. The script puts the rig back to 0 before, so that nothing of the earlier fade is left
    // in x.
    EXPECT_NEAR(std::stod(client.Eval("x()")), 2.5, 1e-3);  // Half of walk's weight is left for it.
    // At its end wave asks for 90 degrees, and at half weight it turns the arm by 45. No other
    // clip here turns the arm, so nothing makes up the other half.
    EXPECT_NEAR(std::stod(client.Eval("arm.Transform.LocalEulerAngles.z")), 45, 1e-2);
}

TEST(Animation, AnAdditiveStateAddsItsMoveFromTheFirstFrameOnTopOfTheBlend) {
    TestClient client;
    client.Run(Rig);
    // "nudge" starts at (3, 1) and ends at (5, 3): what it adds is how far it has come from there.
    client.Run(R"(
        nudge = AnimationClip.New()
        nudge.Name = "nudge"
        nudge:SetCurve("", "localPosition.x", AnimationCurve.Linear(0, 3, 1, 5))
        nudge:SetCurve("", "localPosition.y", AnimationCurve.Linear(0, 1, 1, 3))
        anim:AddClip(nudge, "nudge")
        function pose(mode, weight, time, layer)
            anim:Stop()
            rig.Transform.LocalPosition = Vector3.New(0, 0, 0)
            local state = anim:GetState('nudge')
            state.blendMode, state.layer = mode, layer
            anim:Play('walk')
            anim:Blend('nudge', weight, 0)
            anim:GetState('walk').time, state.time = 0.5, time
            anim:Sample()
            return x(), y()
        end)");
    // Scripts may hold these modes as plain numbers, so the test pins the values. The next check
    // shows that a state starts with 0, which is Blend.
    EXPECT_EQ(client.Eval("AnimationBlendMode.Additive, AnimationBlendMode.Blend"), "1, 0");
    EXPECT_EQ(client.Eval("anim:GetState('walk').blendMode"), "0");
    // In each case walk stands at 0.5 s and gives (5, 0). At that time nudge is at (4, 2), which
    // is (1, 1) from its start: added in full this makes (6, 1), and at half weight (5.5, 0.5). At
    // 1 s it has come (2, 2), which makes (7, 2). The pose function stops all states and resets
    // the position first, so no case depends on the one before.
    const struct {
        const char* mode;
        float weight, time;
        int layer;
        double x, y;
    } cases[] = {
        // On a higher layer it takes no weight from walk, which still gives its full 5.
        {"Additive", 1, 0.5f, 1, 6, 1},
        {"Additive", 0.5f, 0.5f, 0, 5.5, 0.5},
        {"Additive", 1, 1, 0, 7, 2},
        {"Additive", 1, 0, 0, 5, 0},  // At its first frame it adds nothing.
        // Blending shares the weight: the mean of (5, 0) and (4, 2).
        {"Blend", 1, 0.5f, 0, 4.5, 1},
    };
    for (const auto& c : cases) {
        // The trace names the case in a failure message, since all cases share the same checks.
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.weight << " " << c.time << " " << c.layer);
        const std::string result = client.Eval(
            fmt::format("pose(AnimationBlendMode.{}, {}, {}, {})", c.mode, c.weight, c.time, c.layer));
        double x = 0, y = 0;
        // Eval gives both results as one text, parted by a comma. If pose returns anything else
        // the test ends here, because x and y would still be 0 and the comparisons would mislead.
        ASSERT_EQ(std::sscanf(result.c_str(), "%lf, %lf", &x, &y), 2) << result;
        EXPECT_NEAR(x, c.x, 1e-3);
        EXPECT_NEAR(y, c.y, 1e-3);
    }

    // A turn is added after the blended one: a nod of 40 degrees about x, at half weight, on a clip that
    // faces the rig along x.
    client.Run(R"(
        local function constant(v) return AnimationCurve.Linear(0, v, 1, v) end
        face = AnimationClip.New()
        face.Name = "face"
        local half = math.sqrt(0.5)
        for axis, v in pairs({x = 0, y = half, z = 0, w = half}) do
            face:SetCurve("", "localRotation." .. axis, constant(v))
        end
        nod = AnimationClip.New()
        nod.Name = "nod"
        local s, c = math.sin(math.rad(20)), math.cos(math.rad(20))
        nod:SetCurve("", "localRotation.x", AnimationCurve.Linear(0, 0, 1, s))
        nod:SetCurve("", "localRotation.y", constant(0))
        nod:SetCurve("", "localRotation.z", constant(0))
        nod:SetCurve("", "localRotation.w", AnimationCurve.Linear(0, 1, 1, c))
        anim:AddClip(face, "face")
        anim:AddClip(nod, "nod")
        anim:Stop()
        anim:GetState('nod').blendMode = AnimationBlendMode.Additive
        anim:Play('face')
        anim:Blend('nod', 0.5, 0)
        anim:GetState('nod').time = 1
        anim:Sample()
        local q = rig.Transform.LocalRotation
        turned = {q.x, q.y, q.z, q.w})");
    // The keys of nod hold the sine and cosine of 20 degrees because a quaternion stores half the
    // angle, so the full nod is 40 and half its weight 20. The factor on the right acts first,
    // about the object's own x axis, before the turn of 90 degrees about y. The other order would
    // give a different rotation.
    const Quaternion expected = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)) *
                                glm::angleAxis(glm::radians(20.0f), Vector3(1, 0, 0));
    const float components[] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i) {
        // Lua counts from 1, so component i is turned[i + 1]. A quaternion and its negative are
        // the same rotation, but this compares the components, so it holds the sign as well.
        EXPECT_NEAR(std::stod(client.Eval(fmt::format("turned[{}]", i + 1))), components[i], 1e-3) << i;
    }
}

TEST(Animation, QueuesAfterTheOthersAndMixesOnlyItsTransforms) {
    TestClient client;
    client.Run(Rig);
    client.Run("anim:Play('walk'); queued = anim:PlayQueued('jump')");
    client.Step(25);  // 0.5 s: walk still plays.
    // PlayQueued returns a state of its own, which stays disabled while walk runs.
    EXPECT_EQ(client.Eval("anim:IsPlaying('jump'), queued.enabled"), "false, false");
    // These 30 frames bring the time to 1.1 s. Since walk ended at 1 s, the queued state has
    // begun, and it answers to the name "jump".
    client.Step(30);
    EXPECT_EQ(client.Eval("anim:IsPlaying('walk'), anim:IsPlaying('jump')"), "false, true");
    // 1.2 s are enough for the queued clip, which lasts 1 s, to end.
    client.Step(60);
    EXPECT_EQ(client.Eval("anim.isPlaying, anim:GetClipCount()"), "false, 3");  // The copy went with its end.

    client.Run(R"(
        local both = AnimationClip.New()
        both:SetCurve("", "localPosition.z", AnimationCurve.Linear(0, 0, 1, 1))
        both:SetCurve("arm", "localPosition.z", AnimationCurve.Linear(0, 0, 1, 1))
        anim:AddClip(both, "both")
        anim:GetState("both"):AddMixingTransform(arm.Transform)
        anim:Play("both")
        anim:GetState("both").time = 1
        anim:Sample()
    )");
    // The clip moves z to 1 on both the rig and the arm. With the arm as its mixing transform the
    // state moves just the arm, so the rig stays at 0.
    EXPECT_EQ(client.Eval("rig.Transform.LocalPosition.z, arm.Transform.LocalPosition.z"), "0, 1");
}

TEST(AnimationEvents, ReachLuaOnceAndInOrder) {
    TestClient client;
    client.Run(Rig);
    client.Run(R"(
        heard = {}
        function Transform:Footstep(text) heard[#heard + 1] = text end
        function Transform:Beat(number) heard[#heard + 1] = "beat " .. number end
        walk.wrapMode = WrapMode.Loop
        walk:AddEvent(event(0.5, "Footstep", "right"))
        walk:AddEvent(event(0.25, "Footstep", "left"))
        walk:AddEvent(event(0, "Beat", nil, 1))
        walk:AddEvent(event(0.75, "Unheard", "passed over"))
        anim:Play("walk")
    )");
    client.Step(50);  // A second: one whole run.
    // The events were added at 0.5, 0.25 and 0 s, yet they arrive in order of time. No function
    // named Unheard exists, so the event at 0.75 leaves no entry and does not stop the others. The
    // beat of the next run, at 1 s, has not come within these 50 frames.
    EXPECT_EQ(client.Eval("table.concat(heard, ',')"), "beat 1,left,right");
    client.Step(15);  // Into the second run.
    // The 0.3 s reach past the events at 0 and 0.25 of the second run, but not the one at 0.5.
    EXPECT_EQ(client.Eval("table.concat(heard, ',')"), "beat 1,left,right,beat 1,left");
    // One long frame passes each event of each run once.
    client.Run("heard = {}; anim:GetState('walk').speed = 50");
    client.Step(1);  // A whole run and then some.
    // At speed 50 a frame of 0.02 s covers 1 s of the clip, here from 0.3 in one run to 0.3 in the
    // next. It passes 0.5, then 0 and 0.25 of the new run, so "right" comes first and nothing
    // comes twice.
    EXPECT_EQ(client.Eval("table.concat(heard, ',')"), "right,beat 1,left");
}

TEST(AnimationEvents, ACallbackMayDestroyItsObjectRaiseOrRestart) {
    TestClient client;
    client.Run(Rig);
    client.Run(R"(
        heard = {}
        function Transform:Hit(text)
            heard[#heard + 1] = text
            if text == "raise" then error("the callback failed") end
            if text == "destroy" then Object.DestroyNow(rig) end
        end
        walk:AddEvent(event(0.1, "Hit", "raise"))
        walk:AddEvent(event(0.2, "Hit", "destroy"))
        walk:AddEvent(event(0.3, "Hit", "never"))
        anim:Play("walk")
    )");
    client.Step(20);
    // The 0.4 s would reach all three events. An error in the first callback does not hold back
    // the second, but once that one has destroyed the rig the event at 0.3 must not arrive.
    EXPECT_EQ(client.Eval("table.concat(heard, ',')"), "raise,destroy");
    // The matcher takes exactly one error, so a further one, such as from using the destroyed rig,
    // would fail here.
    EXPECT_THAT(client.TakeErrors(), ElementsAre(testing::HasSubstr("the callback failed")));
    // The Lua variable outlives the object. The test accepts either answer: that it equals nil, or
    // that it says it is no longer alive.
    EXPECT_EQ(client.Eval("rig == nil or not rig:IsAlive()"), "true");

    // The first rig is gone, so the script runs again and puts new objects into the same globals.
    // The new walk has none of the events added above.
    client.Run(Rig);
    client.Run(R"(
        function Transform:Again() QelApp.NeedRestart = true end
        walk:AddEvent(event(0.05, "Again"))
        anim:Play("walk")
    )");
    // The event asks for a restart at 0.05 s, in the midst of playing, and the frames up to 0.2 s
    // have to get through it.
    client.Step(10);
    // A restart may leave Lua without the global, in which case the first half answers and Find is
    // not called. Otherwise the scene must no longer contain the rig.
    EXPECT_EQ(client.Eval("rig == nil or SceneObject.Find('rig') == nil"), "true");
}

TEST(Animator, FollowsTransitionsTriggersLayersAndOverrides) {
    // The soldier has two layers: "base" changes between idle and walk by the speed, and "arms",
    // masked to the arm, enters attack from any state by a trigger. The captain puts an override
    // over that machine, and the strider has a single state for root motion. Controllers name
    // their clips by the path below "assets/". In walk and stride the tangents equal the slope
    // between the keys, 1 and 2, so both move at an even speed.
    TestClient client({.Files = {
                           {"assets/anim/walk.asset", R"({"Class": "AnimationClip", "wrapMode": "Loop",
            "curves": [{"path": "", "property": "localPosition.x",
                        "keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                 {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}]})"},
                           {"assets/anim/idle.asset", R"({"Class": "AnimationClip", "wrapMode": "Loop",
            "curves": [{"path": "", "property": "localPosition.y", "keys": [{"time": 0, "value": 0},
                                                                            {"time": 1, "value": 0}]}]})"},
                           {"assets/anim/attack.asset", R"({"Class": "AnimationClip",
            "curves": [{"path": "arm", "property": "localPosition.z", "keys": [{"time": 0, "value": 0},
                                                                               {"time": 0.5, "value": 2}]}],
            "events": [{"time": 0.5, "functionName": "Struck", "stringParameter": "done"}]})"},
                           {"assets/anim/lunge.asset", R"({"Class": "AnimationClip",
            "curves": [{"path": "arm", "property": "localPosition.z", "keys": [{"time": 0, "value": 5},
                                                                               {"time": 0.5, "value": 5}]}]})"},
                           {"assets/anim/soldier.asset", R"({"Class": "AnimatorController",
            "parameters": [{"name": "speed", "type": "Float"}, {"name": "attack", "type": "Trigger"}],
            "layers": [
              {"name": "base", "states": [
                 {"name": "idle", "motion": "anim/idle.asset",
                  "transitions": [{"destination": "walk", "duration": 0,
                                   "conditions": [{"mode": "Greater", "parameter": "speed", "threshold": 0.1}]}]},
                 {"name": "walk", "motion": "anim/walk.asset",
                  "transitions": [{"destination": "idle", "duration": 0.2,
                                   "conditions": [{"mode": "Less", "parameter": "speed", "threshold": 0.1}]}]}]},
              {"name": "arms", "defaultWeight": 1, "mask": ["arm"], "states": [
                 {"name": "rest"},
                 {"name": "attack", "motion": "anim/attack.asset", "tag": "fighting",
                  "transitions": [{"destination": "rest", "hasExitTime": true, "exitTime": 1, "duration": 0}]}],
               "anyStateTransitions": [{"destination": "attack", "duration": 0, "canTransitionToSelf": false,
                                        "conditions": [{"mode": "If", "parameter": "attack"}]}]}]})"},
                           {"assets/anim/stride.asset", R"({"Class": "AnimationClip", "wrapMode": "Loop",
            "curves": [{"path": "", "property": "localPosition.z",
                        "keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                 {"time": 1, "value": 2, "inTangent": 2, "outTangent": 2}]}]})"},
                           {"assets/anim/strider.asset", R"({"Class": "AnimatorController",
            "layers": [{"name": "base", "states": [{"name": "stride", "motion": "anim/stride.asset"}]}]})"},
                           {"assets/anim/captain.asset", R"({"Class": "AnimatorOverrideController",
            "runtimeAnimatorController": "anim/soldier.asset",
            "overrides": {"attack": "anim/attack.asset"}})"},
                       }});
    client.Run(R"(
        rig = SceneObject.New("rig")
        arm = SceneObject.New("arm")
        arm.Transform:SetParent(rig.Transform, false)
        animator = rig:AddComponent(Animator)
        controller = ResCache.SetAnimatorController(animator, "anim/soldier.asset")
        struck = 0
        function Transform:Struck() struck = struck + 1 end
    )");
    // Layers count from 0, so layer 1 is the second one, "arms".
    EXPECT_EQ(client.Eval("controller ~= nil, animator.layerCount, animator:GetLayerName(1)"),
              "true, 2, arms");
    // The file names no default state, and the layer starts in the first one listed.
    EXPECT_EQ(client.Eval("animator:GetCurrentAnimatorStateInfo(0):IsName('idle')"), "true");
    client.Run("animator:SetFloat('speed', 1)");
    client.Step(26);  // 0.5 s of walking after the frame that took the transition.
    EXPECT_EQ(client.Eval("animator:GetCurrentAnimatorStateInfo(0).name"), "walk");
    // 25 frames at 1 unit a second give 0.5. The tolerance of 0.03 is wider than the 0.02 of a
    // single frame, so it does not matter in which frame the walk begins to count.
    EXPECT_NEAR(std::stod(client.Eval("rig.Transform.LocalPosition.x")), 0.5, 0.03);

    client.Run("animator:SetTrigger('attack')");
    client.Step(2);
    EXPECT_EQ(client.Eval("animator:GetCurrentAnimatorStateInfo(1).name"), "attack");
    EXPECT_EQ(client.Eval("animator:GetCurrentAnimatorStateInfo(1):IsTag('fighting')"), "true");
    client.Step(30);
    // 30 frames are 0.6 s, and attack lasts 0.5 s. Its exit time of 1 means one whole run, after
    // which it leaves for rest. The event sits on the very last key, so it must still be heard on
    // the way out, and just once.
    EXPECT_EQ(client.Eval("animator:GetCurrentAnimatorStateInfo(1).name, struck"), "rest, 1");
    // The state "rest" has no motion, so the arm keeps the 2 where attack left it.
    EXPECT_NEAR(std::stod(client.Eval("arm.Transform.LocalPosition.z")), 2, 1e-3);

    client.Run("animator:SetFloat('speed', 0)");
    client.Step(2);
    // Going back to idle takes 0.2 s, and two frames are 0.04 s, so the change is still under way.
    // A transition with a duration of 0 could not be caught like this.
    EXPECT_EQ(client.Eval("animator:IsInTransition(0)"), "true");
    // The parameter exists, but as a Float. A setter of another type reports that and does not
    // convert the value.
    EXPECT_THAT(client.ErrorOf("animator:SetBool('speed', true)"),
                testing::HasSubstr("is a float, not a bool"));
    EXPECT_THAT(client.ErrorOf("animator:Play('fly')"), testing::HasSubstr("no state 'fly'"));

    // An override swaps a clip and keeps the machine.
    client.Run(R"(
        captain = ResCache.SetAnimatorController(animator, "anim/captain.asset")
        captain:SetClip("attack", ResCache.LoadAnimationClip(rig, "anim/lunge.asset"))
        animator:Play("attack", 1)
    )");
    client.Step(1);
    EXPECT_EQ(client.Eval("animator:GetCurrentAnimatorStateInfo(0).name"), "idle");
    // In lunge z is 5 at both keys, a value that attack, going from 0 to 2, does not reach. The
    // arm at 5 therefore proves that the state "attack" plays the new clip.
    EXPECT_NEAR(std::stod(client.Eval("arm.Transform.LocalPosition.z")), 5, 1e-3);
    // SetClip accepts the names of clips that the machine below plays, and "dance" is none of
    // them. The name is refused even though the clip given is nil.
    EXPECT_THAT(client.ErrorOf("captain:SetClip('dance', nil)"), testing::HasSubstr("plays no clip 'dance'"));

    // With root motion the walk goes on across its loops, the way the object faces.
    client.Run(R"(
        strider = SceneObject.New("strider")
        strider.Transform.EulerAngles = Vector3.New(0, 90, 0)
        local walker = strider:AddComponent(Animator)
        walker.applyRootMotion = true
        ResCache.SetAnimatorController(walker, "anim/strider.asset")
    )");
    client.Step(76);  // 1.5 s after the first frame
    // The stride covers 2 units a second along z, so 1.5 s give 3. Without root motion the loop
    // would start over at 1 s and leave 1. The turn of 90 degrees about y leads the way along x,
    // so z stays 0. The tolerance of 0.05 has room for one frame's 0.04.
    EXPECT_NEAR(std::stod(client.Eval("strider.Transform.LocalPosition.x")), 3, 0.05);
    EXPECT_NEAR(std::stod(client.Eval("strider.Transform.LocalPosition.z")), 0, 1e-3);

    // Clips attach to a legacy player under their own names, at once or in the background.
    client.Run(R"(
        legacy = rig:AddComponent(Animation)
        added = ResCache.AddAnimationClip(legacy, "anim/walk.asset")
        ResCache.AddAnimationClipAsync(legacy, "anim/idle.asset", function(ok, clip) later = ok and clip.Name end)
        ResCache.AddAnimationClipAsync(nil, "anim/idle.asset", function(ok) orphan = ok end)
    )");
    // Both callbacks come in some later frame, so the test waits for the two globals that they set
    // and not for a fixed number of frames.
    client.StepUntil("later ~= nil and orphan ~= nil");
    // With walk added at once and idle in the background the player has 2 clips. The call without
    // a component has nowhere to attach its clip, but its callback still reports success.
    EXPECT_EQ(
        client.Eval("added.Name, legacy:GetClip('walk') == added, later, legacy:GetClipCount(), orphan"),
        "walk, true, idle, 2, false");

    // The machine under an override may go first; the animator then stands still.
    auto& base = Create<AnimatorController>();
    base.layers.push_back({.name = "base", .states = {{.name = "rest"}}});
    auto& over = Create<AnimatorOverrideController>();
    // The override refers to the machine and does not replace it: the state "rest" that the
    // animator reports below belongs to `base`.
    over.runtimeAnimatorController = &base;
    Animator& animator = *SceneObject::Find("rig")->GetComponent<Animator>();
    animator.SetController(&over);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "rest");
    DestroyNow(&base);
    // These frames run while the override has lost its machine, and the animator has to get
    // through them without a state to advance.
    client.Step(2);
    // With no machine there is no current state to describe, so asking for it throws a Failure.
    EXPECT_THROW(animator.GetCurrentAnimatorStateInfo(0), Failure);
}

}  // namespace
}  // namespace qel::test
