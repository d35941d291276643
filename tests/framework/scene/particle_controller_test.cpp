/*
 * Checks how a controller drives a group of particle systems and animations together, and how
 * scaling changes a system's values. Both tests build the same effect from one Lua script and then
 * work on its globals. Within a test the calls build on each other, since speed, pause state and
 * scale are kept between them.
 */
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// The list of animations holds one with a clip, one whose object is destroyed and one without a
// clip, so the controller has to get past the last two. The "spin" clip raises y by 1 a second,
// which makes the height readable as clip time. The text from describe() gives size, speed,
// gravity range, radius, shape scale and x position, "0.5 2 1-3 1.5 1 1" before any scaling.
constexpr char Effect[] = R"(
    function system(name, parent)
        local object = SceneObject.New(name)
        if parent then object.Transform:SetParent(parent.Transform, false) end
        object.Transform.LocalPosition = Vector3.New(1, 2, 0)
        local p = object:AddComponent(ParticleSystem)
        p.main.startSize, p.main.startSpeed = MinMaxCurve.Constant(0.5), MinMaxCurve.Constant(2)
        p.main.gravityModifier = MinMaxCurve.Between(1, 3)
        p.shape.radius = 1.5
        return p
    end
    root = system("root") child = system("child", root.SceneObject)
    controller = root.SceneObject:AddComponent(ParticleController)
    controller.particles = {root, child}
    spin = AnimationClip.New()
    spin.Name = "spin"
    spin:SetCurve("", "localPosition.y", AnimationCurve.Linear(0, 0, 10, 10))
    anim = SceneObject.New("anim"):AddComponent(Animation)
    anim:AddClip(spin, "spin")
    anim.clip = spin
    gone = SceneObject.New("gone"):AddComponent(Animation)
    controller.animations = {anim, gone, SceneObject.New("bare"):AddComponent(Animation)}
    Object.DestroyNow(gone.SceneObject)
    function speed() return anim:GetState("spin").speed end
    function describe(p)
        return ("%g %g %g-%g %g %g %s"):format(p.main.startSize.constantMax, p.main.startSpeed.constantMax,
            p.main.gravityModifier.constantMin, p.main.gravityModifier.constantMax, p.shape.radius,
            p.shape.scale.x, tostring(p.Transform.LocalPosition.x))
    end)";

TEST(ParticleController, PausesPlaysStopsAndSpeedsUpItsSystems) {
    TestClient client;
    client.Run(Effect);
    client.Step(5);
    client.Run("controller:UpdateSpeed(2)");
    EXPECT_EQ(client.Eval("anim.isPlaying, speed()"), "true, 2");
    // Particle systems have a paused state and keep their simulation speed of 2, while an
    // animation is held by setting its clip's speed to 0.
    client.Run("controller:Pause()");
    EXPECT_EQ(client.Eval("root.isPaused, child.isPaused, root.main.simulationSpeed, speed()"),
              "true, true, 2, 0");
    client.Run("controller:UpdateSpeed(3)");
    EXPECT_EQ(client.Eval("root.main.simulationSpeed, speed()"), "3, 0")
        << "the systems change speed while paused, the animations only once playing";
    // The speed of 3 given during the pause reaches the animation now.
    client.Run("controller:Play()");
    EXPECT_EQ(client.Eval("root.isPaused, child.main.simulationSpeed, speed()"), "false, 3, 3")
        << "playing leaves the simulation speed";
    client.Step(5);
    EXPECT_EQ(client.Eval("root.particleCount > 0"), "true");
    // Stopping also removes the living particles, hence the counts of 0 right after the step that
    // produced some.
    client.Run("controller:Stop()");
    EXPECT_EQ(client.Eval("root.particleCount, child.particleCount, root.isPlaying, anim.isPlaying"),
              "0, 0, false, false");
    client.Run("controller:Play()");
    EXPECT_EQ(client.Eval("anim.isPlaying"), "false") << "playing does not start the animations";
    client.Run("controller:Pause() controller:Restart()");
    EXPECT_EQ(client.Eval("root.isPlaying, root.isEmitting, child.isEmitting, anim.isPlaying, speed()"),
              "true, true, true, true, 0")
        << "a restart while paused plays the animations at the paused speed";
    // The restarted clip stood at time 0 under speed 0. Playing gives it speed 3 again, so 5
    // frames of 0.02 s move it to 0.3.
    client.Run("controller:Play()");
    client.Step(5);
    EXPECT_NEAR(std::stod(client.Eval("anim.Transform.LocalPosition.y")), 0.3, 1e-4) << "0.1 s at speed 3";
}

TEST(ParticleScaling, MultipliesAgainOnEveryCall) {
    TestClient client;
    client.Run(Effect);
    // The factors multiply: size 0.5 becomes 1 and then 2, and the gravity range 1-3 becomes 4-12.
    // Passing false leaves out the children and the system's own position.
    client.Run("root:Scale(2, false) root:Scale(2, false)");
    EXPECT_EQ(client.Eval("describe(root)"), "2 8 4-12 6 4 1") << "four times, and the system is not moved";
    EXPECT_EQ(client.Eval("describe(child)"), "0.5 2 1-3 1.5 1 1") << "the children are left alone";
    // Without the second argument the children are included, and the child's x position is halved
    // along with its values.
    client.Run("root:Scale(0.5)");
    EXPECT_EQ(client.Eval("describe(child)"), "0.25 1 0.5-1.5 0.75 0.5 0.5") << "children move in as well";
    // This way scales the transform, 1 to 3 to 9, and switches the scaling mode to Local. Gravity
    // is still multiplied by hand, from 1.5 to 13.5.
    client.Run("child:ScaleByTransform(3, false) child:ScaleByTransform(3, false)");
    EXPECT_EQ(client.Eval("child.Transform.LocalScale.x, child.main.gravityModifier.constantMax, "
                          "child.main.scalingMode == ParticleSystemScalingMode.Local"),
              "9, 13.5, true");
}

}  // namespace
}  // namespace qel::test
