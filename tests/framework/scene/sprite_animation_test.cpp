/*
 * Plays small sprite animations on a walker and checks which frame is shown at each step, which
 * events reach the script and which atlas loads stay held. The frames come from a painted strip
 * one pixel high, and a shared Lua script builds the walker and a function that makes clips. Each
 * test sets the clips before it activates the walker, then steps the clock and reads the sprite's
 * name, the animator's fields and the list of events heard. Atlas references are followed through
 * the loader counts until the walker is destroyed.
 */
#include "framework/resources/res_manager.h"
#include "framework/scene/sprites/sprite_animation.h"
#include "support/art.h"
#include "support/heraldry.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// Eleven frames of one pixel each in a row, named f0 to f10, in the atlas "walk".
GameFiles Frames() {
    // The separator goes before each item but the first, since JSON takes no trailing comma. Both
    // lists must use the same names: the import settings cut f0 to f10 out of the strip, and the
    // atlas refers to them as strip.png#f0 and so on.
    std::string sprites;
    for (int i = 0; i < 11; ++i)
        sprites += fmt::format("{}\"f{}\": {{\"Rect\": [{}, 0, 1, 1]}}", i ? ", " : "", i, i);
    std::string names;
    for (int i = 0; i < 11; ++i) names += fmt::format("{}\"strip.png#f{}\"", i ? ", " : "", i);
    return {
        {"assets/strip.png", Paint({"rgbwrgbwrgb"}).EncodePng()},
        {"assets/strip.png.import", "{\"Filter\": \"Point\", \"Sprites\": {" + sprites + "}}"},
        {"assets/paint.asset", R"({"Class": "Material", "Shader": "shaders/sprite.shader"})"},
        {"assets/walk.object", R"({"Components": [{"Class": "MulSpriteAtlas", "mAtlases": [
            {"material": "paint.asset", "mSprites": [)" +
                                   names + "]}]}]}"},
    };
}

// The callback looks up the global animator when it is called, so it can be set before the
// animator exists. Lua counts from 1, so sprite i is named f(i - 1), and the name shown matches
// the animator's index from 0.
constexpr char Animator[] = R"(
    heard = {}
    go = SceneObject.New("walker")
    go:SetActive(false)
    renderer = go:AddComponent(SpriteRenderer)
    events = go:AddComponent(LuaAnimationEvent)
    events.callback = function(name) heard[#heard + 1] = name .. "@" .. animator.mIndex end
    animator = go:AddComponent(Sprite2DAnimator)
    animator.spRenderer, animator.luaAnimeEvent = renderer, events
    function animation(name, count, fps, loop, frameEvents)
        local object = SceneObject.New(name)
        local a = object:AddComponent(Sprite2DAnimation)
        local sprites = {}
        for i = 1, count do sprites[i] = "f" .. (i - 1) end
        a.atlas, a.sprites, a.frame, a.loop = "walk", sprites, fps, loop
        a.frameEvents = frameEvents or {}
        return a
    end
    function shown() return renderer.Sprite and renderer.Sprite.Name or "none" end)";

TEST(Sprite2DAnimator, PlaysFramesAtItsRateAndPassesTheirEventsOn) {
    Stage stage(Frames());
    stage.Run(Animator);
    // Frame 2 is listed twice, and the later event, lift, replaces old.
    stage.Run(R"(walk = animation("walk", 4, 10, true, {{frame = 1, name = "step"}, {frame = 3, name = ""},
                                                      {frame = 2, name = "old"}, {frame = 2, name = "lift"}})
                 animator.animations = {walk}
                 go:SetActive(true))");
    std::vector<std::string> frames;
    // The clip's 0.4 s are reached on step 20, which already shows f0 again; that is why f3 is
    // seen four times and the others five.
    for (int i = 0; i < 24; ++i) {
        stage.Step();
        frames.push_back(stage.Eval("shown()"));
    }
    // A frame of 0.02 s; the animation shows a sprite for 0.1 s, and is back at its start at 0.4 s.
    EXPECT_THAT(frames,
                ElementsAreArray({"f0", "f0", "f0", "f0", "f0", "f1", "f1", "f1", "f1", "f1", "f2", "f2",
                                  "f2", "f2", "f2", "f3", "f3", "f3", "f3", "f0", "f0", "f0", "f0", "f0"}));
    EXPECT_EQ(stage.Eval("table.concat(heard, ' ')"), "step@1 lift@2") << "empty names are not passed on";
    // Scripts read the frames' events by index, as they were made from the list, and may set their own.
    EXPECT_EQ(
        stage.Eval("walk.frame2Event[1], walk.frame2Event[2], walk.frame2Event[3], walk.frame2Event[0]"),
        "step, lift, , nil");
    stage.Run("walk.frame2Event = {[0] = 'start', [3] = 'land'}");
    EXPECT_EQ(stage.Eval("walk:GetFrameEventName(0), walk:GetFrameEventName(3), walk:GetFrameEventName(1)"),
              "start, land, ");
    EXPECT_EQ(stage.Eval("animator.isPlaying, animator:IsPlaying('walk'), animator:IsPlaying('run')"),
              "true, true, false");

    // At 100 frames a second a step of 0.02 s covers two frames, so the index goes 2, 4, 6 and
    // passes over 1. Play is given the component itself, as fast is not in animator.animations.
    stage.Run(R"(heard = {}
                 fast = animation("fast", 8, 100, true, {{frame = 1, name = "skipped"}, {frame = 2, name = "shown"}}))");
    EXPECT_EQ(stage.Eval("animator:Play(fast)"), "true");
    stage.Step(3);
    EXPECT_EQ(stage.Eval("table.concat(heard, ' ')"), "shown@2") << "a frame that is skipped fires nothing";
}

TEST(Sprite2DAnimator, StartsWhereItIsToldAndStopsAtTheEndOfAClipThatDoesNotLoop) {
    Stage stage(Frames());
    stage.Run(Animator);
    stage.Run(R"(long = animation("long", 11, 20, false, {{frame = 10, name = "end"}})
                 slow = animation("slow", 3, -4, true)
                 empty = animation("empty", 0, 20, true)
                 animator.animations, animator.autoPlay = {long, slow, empty}, false
                 go:SetActive(true))");
    // The cases run in order on one animator, and the last relies on the one before: calls that
    // fail leave slow playing. Indices count from 0, so 1 is slow and 3 is past the end. The start
    // is a share of the clip, held between 0 and 1: 0.5 of 11 frames is frame 5, at 0.25 s, and
    // the 0.02 s of the step make 0.27.
    const std::pair<const char*, const char*> cases[] = {
        // Play shows its first frame at once, and that step counts the frame's time.
        {"animator:Play('long', 0.5), animator.mTimer, animator.mIndex, shown()",
         "true, 0.27000001072884, 5, f5"},
        {"animator:Play(long, 7), animator.mIndex, shown()", "true, 10, f10"},
        {"animator:Play(long, -3), animator.mIndex", "true, 0"},
        {"animator:Play(1), animator.mFrame", "true, 1"},
        {"animator:Play(empty), animator:Play(3), animator:Play('none'), animator.currAnimation.Name",
         "false, false, false, slow"},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(stage.Eval(code), expected) << code;

    // Starts on the last frame, at 0.5 s, and Play's own step makes it 0.52. The clip is over at
    // 11 / 20 = 0.55 s, so it stops on the second step after that, at 0.56.
    stage.Run("heard = {} animator:Play(long, 1)");
    stage.Step(5);
    EXPECT_EQ(stage.Eval("animator.isPlaying, shown(), table.concat(heard, ' ')"),
              "false, f10, end@10 end@10")
        << "it shows the last frame again as it stops, and that frame's event fires a second time";

    stage.Run("slow.flip = true animator:Play(slow)");
    EXPECT_EQ(stage.Eval("renderer.FlipX"), "true");
    // FlipX is cleared first, or the true left by the Play before would still be there whatever
    // this one did.
    stage.Run(
        "animator.flip = SceneObject.New('mirror').Transform renderer.FlipX = false animator:Play(slow)");
    EXPECT_EQ(stage.Eval("renderer.FlipX, animator.flip.LocalScale.x"), "false, -1")
        << "a mirror transform turns instead of the renderer";

    stage.Run("animator:Play(slow) animator:Pause()");
    const std::string paused = stage.Eval("animator.mTimer");
    stage.Step(5);
    EXPECT_EQ(stage.Eval("animator.mTimer"), paused);
    stage.Run("animator:Resume() animator:Stop()");
    EXPECT_EQ(stage.Eval("shown(), animator.currAnimation, animator.mIndex, animator.mFrame"),
              "none, nil, 0, 0");
}

TEST(Sprite2DAnimator, HoldsEachAtlasOnceAndGivesBackWhatItCannotKeep) {
    Stage stage(Frames());
    stage.Run(Animator);
    stage.Run(R"(a, b = animation("a", 2, 10, true), animation("b", 3, 10, true)
                 lost = animation("lost", 2, 10, true) lost.atlas = "missing"
                 animator.animations = {a, b, lost}
                 go:SetActive(true)
                 animator:Play(b))");
    EXPECT_THAT(LoaderCounts(), HasSubstr(" walk:1")) << "two animations of one atlas load it once";
    EXPECT_EQ(stage.Eval("animator:Play(lost), shown()"), "true, f0") << "frames go on without their atlas";
    stage.TakeErrors();

    // A load that ends when nothing plays, or for a path that is held already, keeps nothing.
    auto& animator = *SceneObject::Find("walker")->GetComponent<Sprite2DAnimator>();
    // Loads walk once more and hands the result to the animator under the given path, as if it had
    // asked for it. The count is back at 1 only if OnAtlasLoaded lets go of the loader it does not
    // keep. The inner callback captures its variables by reference, so it has to run before
    // LoadAsset returns.
    const auto loadAgain = [&](const std::string& path, bool failed = false) {
        ResManager::LoadAsset<SceneObject>("walk", [&](bool ok, Object* object, AbstractLoader* loader) {
            animator.OnAtlasLoaded(path, ok && !failed, object, loader);
        });
    };
    loadAgain("walk");
    EXPECT_THAT(LoaderCounts(), HasSubstr(" walk:1"));
    loadAgain("failed", true);
    EXPECT_THAT(LoaderCounts(), HasSubstr(" walk:1")) << "a load that failed";
    stage.Run("animator:Stop()");
    loadAgain("elsewhere");
    EXPECT_THAT(LoaderCounts(), HasSubstr(" walk:1"));

    stage.Run("Object.DestroyNow(go)");
    // Clears the loaders that are merely kept warm, so that one still counted would mean a
    // reference still held.
    DisposeWarmLoaders();
    EXPECT_EQ(LoaderCounts(), "") << "the animator gave its reference back";
}

TEST(Sprite2DAnimator, AFrameEventMayRaiseOrDestroyItsOwnObject) {
    Stage stage(Frames());
    stage.Run(Animator);
    // At 50 frames a second each step moves on by one frame. The callback stores the name before
    // it raises the error, so heard has the failing call too.
    stage.Run(
        R"(walk = animation("walk", 4, 50, true, {{frame = 1, name = "trip"}, {frame = 3, name = "fall"}})
                 animator.animations = {walk}
                 events.callback = function(name)
                     heard[#heard + 1] = name
                     if name == "trip" then error("tripped") end
                     Object.DestroyNow(go)
                 end
                 go:SetActive(true))");
    stage.Step(6);
    EXPECT_EQ(stage.Eval("table.concat(heard, ' '), SceneObject.Find('walker') == nil"), "trip fall, true")
        << "the animator went on after the error, and stopped with its object";
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("tripped")));
}

}  // namespace
}  // namespace qel::test
