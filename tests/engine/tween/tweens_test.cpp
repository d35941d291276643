/*
 * Runs tweens from Lua in client frames of 0.02 s and checks where they leave their targets, which
 * callbacks they make and when they die. The tests share a set of Lua helpers that must be run
 * first in each new client. Callbacks add texts to one Lua list, and reading the list also empties
 * it, so each check sees only what came since the last. Objects and tweens that a later Eval needs
 * are kept in Lua globals.
 */
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Nine significant digits tell any two single-precision numbers apart, so comparing the text of a
// position is an exact comparison. That is why 1.1 is expected as 1.10000002.
constexpr char Pieces[] = R"(
    function piece(name)
        return SceneObject.New(name or "piece").Transform
    end
    function at(t)
        local p = t.LocalPosition
        return string.format("%.9g %.9g %.9g", p.x, p.y, p.z)
    end
    heard = {}
    function note(text) return function() heard[#heard + 1] = text end end
    function said() local s = table.concat(heard, ", ") heard = {} return s end
)";

TEST(Tweens, EndExactlyOnTheirValueWhateverTheEaseLoopsAndFrames) {
    TestClient client;
    client.Run(Pieces);
    // Durations that no number of 0.02 s frames meets, every ease, and each kind of loop.
    EXPECT_EQ(client.Run(R"(
        local cases = {}
        for _, ease in ipairs({ Ease.Linear, Ease.EaseIn, Ease.EaseOut, Ease.EaseInOut, Ease.BounceIn, Ease.BounceOut }) do
            local t = piece()
            t.LocalPosition = Vector3.New(0.1, 0.2, 0.3)
            local tween = t:LocalMoveTo(Vector3.New(1.1, 2.3, 3.7), 0.333)
            tween.ease = ease
            cases[#cases + 1] = { t = t, want = "1.10000002 2.29999995 3.70000005" }
        end
        local yoyo = piece()
        local tween = yoyo:LocalMoveTo(Vector3.New(5, 0, 0), 0.11)
        tween.loops, tween.loopType = 2, LoopType.Yoyo
        cases[#cases + 1] = { t = yoyo, want = "0 0 0" }
        local step = piece()
        tween = step:LocalMoveTo(Vector3.New(0.7, 0, 0), 0.07)
        tween.loops, tween.loopType = 3, LoopType.Incremental
        cases[#cases + 1] = { t = step, want = "2.0999999 0 0" }
        local jump = piece()
        jump:JumpTo(Vector3.New(3, 0, 0), 2, 3, 0.25)
        cases[#cases + 1] = { t = jump, want = "3 0 0" }
        local shake = piece()
        shake.LocalPosition = Vector3.New(1, 1, 1)
        shake:ShakePosition(0.3, Vector3.New(1, 1, 1))
        cases[#cases + 1] = { t = shake, want = "1 1 1" }
        checks = cases)"),
              "");
    // 0.6 s outlast every case; the longest takes 0.333 s. The yoyo's second loop brings it back
    // to 0, the incremental one adds 0.7 three times to reach 2.1, and the shake returns to where
    // it began.
    client.Step(30);
    // Each wrong end is listed with the number of its case, so a failure shows them all at once.
    EXPECT_EQ(client.Run(R"(
        local wrong = {}
        for i, c in ipairs(checks) do
            if at(c.t) ~= c.want then wrong[#wrong + 1] = i .. ": " .. at(c.t) end
        end
        return table.concat(wrong, "; "), Tweens.PlayingCount())"),
              ", 0");
}

TEST(Tweens, FollowPathsThroughTheirWaypointsAndTellEachOneInOrder) {
    TestClient client;
    client.Run(Pieces);
    // Legs of 1, 2 and 2 units, so that a second's path moves 5 units a second.
    client.Run(R"(
        V = Vector3.New
        corner = { V(1, 0, 0), V(1, 2, 0), V(1, 2, 2) }
        function reached(tween) tween.onWaypointChange = function(i) heard[#heard + 1] = tostring(i) end end
        walker = piece("walker")
        walk = walker:PathTo(corner, 1, PathType.Linear, PathMode.Full3D)
        reached(walk)
        dash = piece("dash")
        reached(dash:PathTo(corner, 0.02)))");
    // Waypoint 0 is the start of the path. The first 0 comes from the walker and the rest from the
    // dash, which must report every waypoint it skips over within its one frame.
    client.Step(1);
    EXPECT_EQ(client.Eval("said(), at(dash)"), "0, 0, 1, 2, 3, 1 2 2") << "a path run in one frame";
    // 15 frames in all are 0.3 s, or 1.5 units: the first leg of 1 and half a unit up the second.
    client.Step(14);
    EXPECT_EQ(client.Eval("said(), string.format('%.4f %.4f %.4f', walker.Position.x, walker.Position.y, "
                          "walker.Position.z)"),
              "1, 1.0000 0.5000 0.0000");
    // In Full3D the walker's forward axis points along the leg it is on, here straight up.
    EXPECT_EQ(client.Eval("Vector3.Distance(walker.Forward, V(0, 1, 0)) < 1e-3, walk.pathLength"), "true, 5");
    client.Step(40);
    EXPECT_EQ(client.Eval("said(), at(walker)"), "2, 3, 1 2 2");

    // Back and forth, the waypoints come again the other way, and it ends exactly where it began.
    client.Run(R"(
        local there = piece("there")
        back = there:LocalPathTo({ V(0, 3, 0), V(4, 3, 0) }, 0.1, PathType.Linear, PathMode.TopDown2D)
        back.loops, back.loopType = 2, LoopType.Yoyo
        reached(back)
        side = piece("side")
        side:PathTo({ V(0, 3, 0) }, 1, PathType.Linear, PathMode.Sidescroller2D))");
    // The path is 3 + 4 = 7 units in 0.1 s, so 0.06 s cover 4.2 units, past the corner at 3.
    client.Step(3);  // on the second leg, along x
    // TopDown2D turns the up axis along the path, and Sidescroller2D the right axis.
    EXPECT_EQ(client.Eval("Vector3.Distance(back.target.Up, V(1, 0, 0)) < 1e-3, "
                          "Vector3.Distance(side.Right, V(0, 1, 0)) < 1e-3"),
              "true, true");
    // The last waypoint, 2, is told once at the turn and not again for the way back.
    client.Step(12);
    EXPECT_EQ(client.Eval("said(), at(back.target)"), "0, 1, 2, 1, 0, 0 0 0");

    // A curve passes through each waypoint, and is longer than the straight legs.
    client.Run(R"(
        round = piece("round")
        curve = round:PathTo({ V(1, 1, 0), V(2, 0, 0) }, 0.5, PathType.CatmullRom)
        highest = 0
        curve.onUpdate = function() highest = math.max(highest, round.Position.y) end)");
    // highest is sampled once per update and can miss the very top of the curve, hence the
    // tolerance of 0.02. The two straight legs measure the square root of 2 each.
    client.Step(30);
    EXPECT_EQ(client.Eval("at(round), math.abs(highest - 1) < 0.02, curve.pathLength > 2 * math.sqrt(2)"),
              "2 0 0, true, true");
    EXPECT_THAT(client.ErrorOf("piece():PathTo({}, 1)"), testing::HasSubstr("at least one waypoint"));
    EXPECT_THAT(client.TakeErrors(), IsEmpty());
}

TEST(Tweens, MoveAfterTheAnimatorsAndTheSequencerSoTheyHaveTheLastWord) {
    TestClient client({.Files = {{"assets/hold.asset", R"({"Class": "AnimationClip", "wrapMode": "Loop",
        "curves": [{"path": "", "property": "localPosition.x", "keys": [{"time": 0, "value": -1}, {"time": 1, "value": -1}]}]})"},
                                 {"assets/holds.asset", R"({"Class": "AnimatorController",
        "layers": [{"name": "base", "states": [{"name": "hold", "motion": "hold.asset"}]}]})"}}});
    client.Run(Pieces);
    // The looping clip has the same value at both keys, so the animator holds x at -1. If the
    // tween wrote before it, -1 would be read below.
    client.Run(R"(
        local held = piece("held")
        ResCache.SetAnimatorController(held.SceneObject:AddComponent(Animator), "holds")
        tween = held:LocalMoveTo(Vector3.New(5, 0, 0), 0.2))");
    client.Step(5);
    // From where the animator holds it, -1, half way to 5.
    EXPECT_EQ(client.Eval("string.format('%.2f', tween.target.LocalPosition.x)"), "2.00");
}

TEST(Tweens, DieWithTheirTargetOrLink) {
    TestClient client;
    client.Run(Pieces);
    // Three ways to die: with a Transform, with a Camera, and with a linked object. The third
    // tween's own target stays alive, so only the link can end it.
    client.Run(R"(
        local t = piece("moved")
        moved = t:LocalMoveTo(Vector3.New(1, 0, 0), 1)
        moved.onKill = note("moved killed")
        local camera = SceneObject.New("eye"):AddComponent(Camera)
        zoom = camera:FieldOfViewTo(30, 1)
        linked = piece("other"):ScaleTo(Vector3.New(2, 2, 2), 1)
        keeper = SceneObject.New("keeper")
        linked.link = keeper
        linked.onKill = note("linked killed"))");
    client.Step(2);
    client.Run("Object.Destroy(moved.target.SceneObject) Object.Destroy(zoom.target.SceneObject) "
               "Object.Destroy(keeper)");
    // The tweens are checked after further frames, by which time each must be gone, with its
    // onKill called and no error raised.
    client.Step(2);
    EXPECT_EQ(
        client.Eval("moved:IsActive(), zoom:IsActive(), linked:IsActive(), said(), Tweens.PlayingCount()"),
        "false, false, false, moved killed, linked killed, 0");
    EXPECT_THAT(client.TakeErrors(), IsEmpty());
}

// A tweener reads and writes its target through functions made for one class; any other target is refused.
TEST(Tweens, TakeANewTargetOnlyOfTheClassTheyDrive) {
    TestClient client;
    client.Run(Pieces);
    client.Run(R"(
        moved = piece("first"):LocalMoveTo(Vector3.New(4, 0, 0), 0.1)
        other = piece("second")
        moved.target = other)");
    // The refused assignment must leave the earlier target in place: the tween still carries
    // "other" to 4 below.
    EXPECT_THAT(client.ErrorOf("moved.target = SceneObject.New('eye'):AddComponent(Camera)"),
                HasSubstr("this tweener drives a Transform, and cannot take Camera 'eye'"));
    client.Step(10);
    EXPECT_EQ(client.Eval("other.LocalPosition.x, moved.target == other"), "4, true");
}

TEST(Tweens, SequencesLayOutTweensIntervalsAndCallbacks) {
    TestClient client;
    client.Run(Pieces);
    // The 0.05 s put in front shift everything: "a" moves from 0.05 to 0.15 s, "b" joins it from
    // 0.05 to 0.25 s, the gap lasts until 0.35 s and the second move of "a" until 0.45 s. The
    // interval starts after the longer of the two joined tweens.
    client.Run(R"(
        a, b = piece("a"), piece("b")
        seq = QelUtils.CreateTweenSequence()
        seq:AppendCallback(note("begin"))
        local first = a:LocalMoveTo(Vector3.New(1, 0, 0), 0.1)
        first.onComplete = note("a done")
        seq:Append(first)
        seq:Join(b:LocalMoveTo(Vector3.New(0, 1, 0), 0.2))
        seq:AppendInterval(0.1)
        seq:AppendCallback(note("after the gap"))
        seq:Append(a:LocalMoveTo(Vector3.New(2, 0, 0), 0.1))
        seq:PrependInterval(0.05)
        seq.onComplete = note("sequence done"))");
    // 0.45 in single precision, which shows its rounding when Lua prints it with more digits.
    EXPECT_EQ(client.Eval("seq:Duration()"), "0.45000001788139");
    // The first move of "a" ended at 0.15 s, while "b" is still under way and the gap has not
    // begun.
    client.Step(9);  // 0.18 s
    EXPECT_EQ(client.Eval("said(), at(a), seq:IsPlaying()"), "begin, a done, 1 0 0, true");
    client.Step(20);
    EXPECT_EQ(client.Eval("said(), at(a), at(b), seq:IsActive()"),
              "after the gap, sequence done, 2 0 0, 0 1 0, false");
}

TEST(Tweens, PlayPauseGoToRewindAndKillByHand) {
    TestClient client;
    client.Run(Pieces);
    // Without autoKill = false the tween would be gone once complete, and could not be rewound and
    // played again.
    client.Run(R"(
        t = piece()
        tween = t:LocalMoveTo(Vector3.New(10, 0, 0), 1)
        tween.autoKill = false
        tween.onRewind = note("rewind")
        tween.onPause = note("pause")
        tween.onPlay = note("play")
        tween.onComplete = note("complete"))");
    client.Step(10);
    client.Run("tween:Pause()");
    // 10 of 50 frames bring x to 2, and the 10 frames after the pause add nothing. The tween
    // started by itself, which did not call onPlay.
    client.Step(10);
    EXPECT_EQ(client.Eval("string.format('%.3f %.2f', t.LocalPosition.x, tween:Elapsed()), said()"),
              "2.000 0.20, pause");
    // Goto moves the target at once, with no frame in between, and leaves the tween paused.
    client.Run("tween:Goto(0.75)");
    EXPECT_EQ(client.Eval("at(t), tween:IsPlaying()"), "7.5 0 0, false");
    client.Run("tween:Complete()");
    EXPECT_EQ(client.Eval("at(t), tween:IsComplete(), tween:IsActive(), said()"),
              "10 0 0, true, true, complete");
    client.Run("tween:Rewind()");
    EXPECT_EQ(client.Eval("at(t), said()"), "0 0 0, rewind");
    // Passing true completes the tweens before killing them: x jumps to 10 and "complete" is heard
    // a second time.
    client.Run("tween:Play() QelUtils.KillAllTweens(true)");
    EXPECT_EQ(client.Eval("at(t), tween:IsActive(), said()"), "10 0 0, false, play, complete");
}

TEST(Tweens, KilledRecyclableTweensAreHandedOutAgain) {
    TestClient client;
    client.Run(Pieces);
    // A duration of one frame, so the tween ends within the steps below and, being recyclable,
    // goes to the pool.
    client.Run(R"(
        local first = piece():LocalMoveTo(Vector3.New(1, 0, 0), 0.02)
        first.recyclable = true
        first.id = "old")");
    client.Step(3);
    EXPECT_EQ(client.Eval("Tweens.PooledCount()"), "1");
    // The new tween comes out of the pool, leaving it empty, and must not carry over the id "old"
    // from its earlier life.
    EXPECT_EQ(client.Eval("piece():LocalMoveTo(Vector3.New(1, 0, 0), 1).id, Tweens.PooledCount()"), ", 0");
    client.Run("piece():LocalMoveTo(Vector3.New(1, 0, 0), 0.02).recyclable = true");
    client.Step(3);
    // The second recyclable tween has ended by now, so there is one in the pool to clear.
    client.Run("QelUtils.ClearCachedTweens()");
    EXPECT_EQ(client.Eval("Tweens.PooledCount()"), "0");
}

}  // namespace
}  // namespace qel::test
