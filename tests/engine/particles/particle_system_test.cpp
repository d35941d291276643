/*
 * Drives particle systems through Lua and checks what they emit, simulate and draw. The Effects
 * script has to run first: its effect function builds a quiet system with no rate, speed or shape,
 * a life of 1 s and a fixed seed, so that a test switches on just what it examines. A test then
 * steps its Stage and reads the state back through Eval, through the system found by name, or from
 * a drawn picture. The numbers rest on a step of 0.02 s, so 25 steps are half of a default life.
 */
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// A system that emits at the origin with no speed, with a fixed seed, and starts stopped.
constexpr char Effects[] = R"(
    function effect(name, settings, position)
        local object = SceneObject.New(name)
        object.Transform.Position = position or V(0, 0, 0)
        object:SetActive(false)
        local p = object:AddComponent(ParticleSystem)
        object:AddComponent(ParticleSystemRenderer)
        p.useAutoRandomSeed, p.randomSeed = false, 7
        p.main.playOnAwake = false
        p.main.startSpeed, p.main.startLifetime = MinMaxCurve.Constant(0), MinMaxCurve.Constant(1)
        p.main.startSize = MinMaxCurve.Constant(0.5)
        p.emission.rateOverTime = MinMaxCurve.Constant(0)
        p.shape.enabled = false
        for key, value in pairs(settings or {}) do p.main[key] = value end
        object:SetActive(true)
        return p
    end)";

// Finds by name a system that a script has made, for checks that need the C++ object. It throws
// with the name when there is none, so the test fails with a reason instead of following a null
// pointer.
ParticleSystem& System(const std::string& name) {
    SceneObject* object = SceneObject::Find(name);
    if (!object || !object->GetComponent<ParticleSystem>()) throw std::runtime_error("no system " + name);
    return *object->GetComponent<ParticleSystem>();
}

TEST(ParticleSystem, EmitsAtItsRateAndInBurstsAndKeepsItsLimit) {
    Stage stage;
    stage.Run(Effects);
    // The second burst has two cycles 0.2 s apart: 3 particles at 0.3 s and 3 more at 0.5 s. With
    // a life of 1 s nothing dies before the last check, so the counts are plain sums.
    stage.Run(R"(steady = effect("steady")
                 steady.emission.rateOverTime = MinMaxCurve.Constant(20)
                 bursts = effect("bursts", {duration = 1})
                 bursts.emission:AddBurst(ParticleSystemBurst.New(0, 5))
                 bursts.emission:AddBurst(ParticleSystemBurst.New(0.3, 3, 2, 0.2))
                 crowded = effect("crowded", {maxParticles = 4})
                 crowded.emission:AddBurst(ParticleSystemBurst.New(0, 10))
                 steady:Play() bursts:Play() crowded:Play())");
    // 20 steps are 0.4 s, between the two cycles: 5 + 3 = 8.
    stage.Step(20);
    EXPECT_EQ(stage.Eval("bursts.particleCount"), "8")
        << "5 at the start, 3 at 0.3 s; the repeat is at 0.5 s";
    // At 0.52 s the second cycle has come too, 5 + 3 + 3 = 11, and the steady system is due 20 *
    // 0.52 = 10.4 births, hence the tolerance of 1.
    stage.Step(6);
    EXPECT_NEAR(std::stoi(stage.Eval("steady.particleCount")), 10, 1) << "20 a second for half a second";
    EXPECT_EQ(stage.Eval("bursts.particleCount"), "11");
    EXPECT_EQ(stage.Eval("crowded.particleCount"), "4");
    EXPECT_EQ(stage.Eval("steady.isPlaying, steady.isEmitting, steady.time > 0.5"), "true, true, true");
}

TEST(ParticleSystem, PlaysPausesStopsAndDiesOut) {
    Stage stage;
    stage.Run(Effects);
    // At 40 a second, a cycle of 0.5 s makes about 20 particles. The last is born near 0.5 s and
    // dies near 1.5 s, and the steps below are placed around these two moments.
    stage.Run(R"(p = effect("once", {duration = 0.5, loop = false})
                 p.emission.rateOverTime = MinMaxCurve.Constant(40)
                 p:Play())");
    stage.Step(10);
    // Count and time are kept as one text, so the later comparison also catches a clock that ran
    // on.
    const std::string before = stage.Eval("p.particleCount, p.time");
    stage.Run("p:Pause()");
    stage.Step(10);
    EXPECT_EQ(stage.Eval("p.particleCount, p.time"), before) << "a paused system stands still";
    EXPECT_EQ(stage.Eval("p.isPaused, p:IsAlive()"), "true, true");
    // Play after Pause goes on from 0.2 s instead of starting over: 20 more steps reach 0.6 s,
    // past the end of the cycle.
    stage.Run("p:Play()");
    stage.Step(20);
    EXPECT_EQ(stage.Eval("p.isEmitting"), "false") << "the cycle ended, and it does not loop";
    EXPECT_EQ(stage.Eval("p.isPlaying, p:IsAlive()"), "true, true") << "its particles still live";
    // By now 1.8 s have been played. With its last particle gone the system stops by itself:
    // isStopped turns true without a call to Stop.
    stage.Step(60);
    EXPECT_EQ(stage.Eval("p.particleCount, p.isPlaying, p.isStopped, p:IsAlive()"), "0, false, true, false");

    stage.Run("p:Play()");
    stage.Step(5);
    stage.Run("p:Stop()");
    EXPECT_NE(stage.Eval("p.particleCount"), "0") << "stopping lets the particles live out";
    stage.Run("p:Stop(true, ParticleSystemStopBehavior.StopEmittingAndClear)");
    EXPECT_EQ(stage.Eval("p.particleCount, p.isPlaying"), "0, false");
}

TEST(ParticleSystem, SimulatesTheSameWithTheSameSeed) {
    Stage stage;
    stage.Run(Effects);
    // Both systems keep the seed from Effects. The random speeds and the shape give that seed
    // something to decide; at speed 0 from the origin, two systems would agree whatever their
    // seeds.
    stage.Run(R"(a = effect("a") b = effect("b")
                 for _, p in ipairs({a, b}) do
                     p.main.startSpeed = MinMaxCurve.Between(1, 3)
                     p.shape.enabled = true
                     p.emission.rateOverTime = MinMaxCurve.Constant(30)
                 end
                 a:Simulate(0.7) b:Simulate(0.7))");
    ParticleSystem &a = System("a"), &b = System("b");
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    // 30 a second for 0.7 s make about 21, and none has died yet. The lower bound keeps the loop
    // below from passing on empty lists, and the equal counts keep its index within both.
    ASSERT_GT(a.ParticleCount(), 15);
    for (int i = 0; i < a.ParticleCount(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_EQ(stage.Eval("a.isPaused"), "true") << "a simulated system waits to be played";
}

TEST(ParticleSystem, ModulesShapeEachParticleOverItsLife) {
    Stage stage;
    stage.Run(Effects);
    // The single particle starts with speed 0, so what moves, turns or fades it is gravity or a
    // module. The curves and the fade run straight over the life, which makes their values at half
    // life easy to work out.
    stage.Run(R"(p = effect("p", {gravityModifier = MinMaxCurve.Constant(1),
                                  startColor = MinMaxGradient.Constant(RGB(1, 0.5, 0, 1))})
                 p.emission:AddBurst(ParticleSystemBurst.New(0, 1))
                 p.velocityOverLifetime.enabled = true
                 p.velocityOverLifetime.x = MinMaxCurve.Constant(2)
                 p.sizeOverLifetime.enabled = true
                 p.sizeOverLifetime.size = MinMaxCurve.Curve(1, AnimationCurve.Linear(0, 1, 1, 0))
                 fade = Gradient.New() fade:AddAlphaKey(1, 0) fade:AddAlphaKey(0, 1)
                 p.colorOverLifetime.enabled = true
                 p.colorOverLifetime.color = MinMaxGradient.Gradient(fade)
                 p.rotationOverLifetime.enabled = true
                 p.rotationOverLifetime.angularVelocity = MinMaxCurve.Constant(90)
                 p.customData.enabled = true
                 p.customData:SetMode(1, ParticleSystemCustomDataMode.Vector)
                 p.customData:SetVector(1, 2, MinMaxCurve.Curve(3, AnimationCurve.Linear(0, 0, 1, 1)))
                 p:Play())");
    stage.Step(25);
    // A reference into the system's own particles; nothing steps the system while it is in use.
    const Particle& particle = System("p").Particles().at(0);
    // A step is 0.02 of the life, so the tolerance allows the age to be off by a single step.
    EXPECT_NEAR(particle.NormalizedAge(), 0.5, 0.03);
    EXPECT_NEAR(particle.position.x, 1, 0.05) << "2 a second from the velocity module";
    // Free fall for 0.5 s: half of gravity times 0.5 squared, which is the 0.25.
    EXPECT_NEAR(particle.position.y, -0.5 * ParticleSystem::Gravity * 0.25, 0.1) << "falls under gravity";
    EXPECT_NEAR(particle.size, 0.25, 0.02) << "half of its start size at half its life";
    // The fade has alpha keys only: alpha is halfway from 1 to 0, while green keeps its start
    // value.
    EXPECT_NEAR(particle.color.a, 0.5, 0.03);
    EXPECT_FLOAT_EQ(particle.color.g, 0.5f) << "the start colour, multiplied";
    // The script gives the turning speed in degrees, the particle holds radians: 90 a second for
    // 0.5 s is 45.
    EXPECT_NEAR(glm::degrees(particle.rotation), 45, 2);
    // Component 2 counts from 0 and so is z, while [1] is Lua's index of the first particle. At
    // half life the curve gives 3 * 0.5 = 1.5.
    EXPECT_EQ(stage.Eval("p:GetCustomParticleData(1)[1].z > 1.4"), "true");
    EXPECT_THAT(stage.ErrorOf("p:GetCustomParticleData(3)"), HasSubstr("stream 3 does not exist"));
    EXPECT_THAT(stage.ErrorOf("p.noise = nil"), HasSubstr("module cannot be nil"));
    EXPECT_THAT(stage.ErrorOf("p:Simulate(-1)"), HasSubstr("-1 seconds cannot be simulated"));
}

TEST(ParticleSystem, PlaysTheTilesOfItsTextureOverEachLife) {
    Stage stage;
    stage.Run(Effects);
    stage.Run(R"(p = effect("sheet")
                 p.emission:AddBurst(ParticleSystemBurst.New(0, 1))
                 p.textureSheetAnimation.enabled = true
                 p.textureSheetAnimation.numTilesX, p.textureSheetAnimation.numTilesY = 2, 2
                 p:Play())");
    // Fetches the renderer and its shape anew at each call, so the corners belong to the latest
    // step.
    const auto corners = [&] {
        auto& renderer = *SceneObject::Find("sheet")->GetComponent<ParticleRenderer>();
        const auto& uv = renderer.Shape()->Data().Uv;
        return std::pair{uv.at(0), uv.at(2)};  // bottom left and top right
    };
    // 0.3 of the life times 4 tiles is 1.2, so tile 1 counting from 0. Tiles run from the top row
    // down while v grows upwards, so the top row has v from 0.5 to 1.
    stage.Step(15);  // past a quarter of its life: the second tile of the top row
    EXPECT_EQ(corners(), std::pair(Vector2(0.5f, 0.5f), Vector2(1, 1)));
    // 40 steps in total are 0.8 of the life, and 0.8 * 4 = 3.2 gives tile 3, the last.
    stage.Step(25);  // past three quarters: the second tile of the bottom row
    EXPECT_EQ(corners(), std::pair(Vector2(0.5f, 0), Vector2(1, 0.5f)));
}

TEST(ParticleSystem, SubEmittersFireWhereParticlesDie) {
    Stage stage;
    stage.Run(Effects);
    // Play(false) starts the parent without its children, and spark has neither a rate nor bursts,
    // so sparks come from the deaths alone. To set emitCount, the list is read, changed and
    // assigned back as a whole.
    stage.Run(R"(p = effect("parent", {startLifetime = MinMaxCurve.Constant(0.2)}, V(1, 2, 0))
                 p.emission:AddBurst(ParticleSystemBurst.New(0, 3))
                 spark = effect("spark", {simulationSpace = ParticleSystemSimulationSpace.World})
                 spark.SceneObject.Transform:SetParent(p.SceneObject.Transform, false)
                 p.subEmitters.enabled = true
                 p.subEmitters:AddSubEmitter(spark, ParticleSystemSubEmitterType.Death, true)
                 p.subEmitters.subEmitters = (function(list) list[1].emitCount = 2 return list end)(p.subEmitters.subEmitters)
                 p:Play(false))");
    // After 0.1 s the parents, which live 0.2 s, are still there. What Lua's list holds at 1 is
    // number 0 for GetSubEmitterSystem.
    stage.Step(5);
    EXPECT_EQ(stage.Eval("spark.particleCount, p.subEmitters:GetSubEmitterSystem(0) == spark"), "0, true");
    // At 0.26 s the three parents have died and left emitCount = 2 sparks apiece: 3 * 2 = 6. The
    // sparks live 1 s, so none is gone yet.
    stage.Step(8);
    EXPECT_EQ(stage.Eval("p.particleCount, spark.particleCount"), "0, 6");
    // The sparks are simulated in world space, so y is the height of 2 at which the parents died.
    for (const Particle& spark : System("spark").Particles()) EXPECT_NEAR(spark.position.y, 2, 1e-4);

    // Two that emit into each other at every birth stop after a few rounds.
    stage.Run(R"(ping, pong = effect("ping"), effect("pong")
                 ping.subEmitters.enabled, pong.subEmitters.enabled = true, true
                 ping.subEmitters:AddSubEmitter(pong, ParticleSystemSubEmitterType.Birth)
                 pong.subEmitters:AddSubEmitter(ping, ParticleSystemSubEmitterType.Birth)
                 ping:Emit(1))");
    // No step runs here, so the rounds unfold inside the one call to Emit. More than one particle
    // in pong shows that emitted particles set off sub-emitters in turn, and the upper bounds show
    // that this ends.
    EXPECT_EQ(stage.Eval("ping.particleCount < 10, pong.particleCount < 10, pong.particleCount > 1"),
              "true, true, true");
}

TEST(ParticleSystem, CopiesKeepTheirOwnModulesAndCurves) {
    Stage stage;
    stage.Run(Effects);
    // The curve is set before the copy is made and the duration after it: the first must come
    // along, the second must not reach the original.
    stage.Run(R"(p = effect("original")
                 p.sizeOverLifetime.size = MinMaxCurve.Curve(2, AnimationCurve.Linear(0, 1, 1, 3))
                 copy = Object.Instantiate(p.SceneObject):GetComponent(ParticleSystem)
                 copy.main.duration = 9)");
    EXPECT_EQ(stage.Eval("p.main.duration, copy.main.duration"), "5, 9");
    // The curve's multiplier 2 times its last key 3 gives 6.
    EXPECT_EQ(stage.Eval("MinMaxCurve.Evaluate(copy.sizeOverLifetime.size, 1)"), "6")
        << "the curve came along";
}

TEST(ParticleSystem, ComesFromContentWithItsModulesAndCurves) {
    Stage stage(GameFiles{{"assets/fx.object", R"({"Components": [
        {"Class": "ParticleSystem", "useAutoRandomSeed": false,
         "main": {"duration": 2, "loop": false, "simulationSpace": "World", "playOnAwake": false,
                  "startSize": {"mode": "TwoConstants", "constantMin": 1, "constantMax": 2}},
         "emission": {"rateOverTime": {"constantMax": 0}, "bursts": [{"time": 0, "count": {"constantMax": 5}}]},
         "sizeOverLifetime": {"enabled": true,
                              "size": {"mode": "Curve", "curveMax": {"keys": [[0, 1], [1, 0]]}}}},
        {"Class": "ParticleSystemRenderer", "renderMode": "Stretch"}]})"}});
    stage.Run(R"(p = ResCache.AddSceneObject(SceneObject.New("holder"), "fx"):GetComponent(ParticleSystem)
                 p:Play())");
    stage.Step(2);
    // Between the keys 1 and 0, at time 0.25, the value is 1 - (3 * 0.0625 - 2 * 0.015625) =
    // 0.84375; a straight line would give 0.75.
    EXPECT_EQ(stage.Eval("p.particleCount, p.main.duration, p.main.loop, p.main.startSize.constantMax, "
                         "MinMaxCurve.Evaluate(p.sizeOverLifetime.size, 0.25), "
                         "p.renderer.renderMode == ParticleSystemRenderMode.Stretch"),
              "5, 2, false, 2, 0.84375, true")
        << "flat keys ease in and out";
}

TEST(ParticleSystem, DrawsGlowingQuadsWhereItsParticlesAre) {
    Stage stage;
    stage.Run(Effects);
    stage.Run(R"(p = effect("glow", {startSize = MinMaxCurve.Constant(1),
                                     startColor = MinMaxGradient.Constant(RGB(1, 0.6, 0.2, 1))}, V(-2, 0, 0))
                 p.emission:AddBurst(ParticleSystemBurst.New(0, 1))
                 p:Play())");
    const Picture picture = stage.Draw();
    EXPECT_GT(picture.At({-2, 0, 0}).r, 0.5) << "bright at its centre";
    EXPECT_GT(picture.At({-2, 0, 0}).r, picture.At({-2, 0, 0}).b);
    // The quad covers x from -2.5 to -1.5, so this point lies inside it, near a corner: it is dark
    // because the glow is round, not for lack of a quad.
    EXPECT_LT(Brightness(picture.At({-2.45f, 0.45f, 0})), 0.1) << "rounded off at its corners";
    EXPECT_LT(Brightness(picture.At({2, 0, 0})), 0.01);

    // The speed of 0.001 hardly moves the particle but gives it a direction to be stretched along,
    // and radius 0 keeps its start in place. Clear drops the old particle; Stop before Play begins
    // the cycle anew, so the burst at 0 fires again.
    stage.Run(R"(p.main.simulationSpace = ParticleSystemSimulationSpace.World
                 p.renderer.renderMode = ParticleSystemRenderMode.Stretch
                 p:Clear() p.main.startSpeed = MinMaxCurve.Constant(0.001)
                 p.shape.enabled = true p.shape.shapeType = ParticleSystemShapeType.Edge p.shape.radius = 0
                 p.shape.rotation = V(0, 0, 0)
                 p.renderer.lengthScale = 3
                 p:Stop() p:Play())");
    const Picture stretched = stage.Draw();
    EXPECT_GT(stretched.At({-2, -1.2f, 0}).r, 0.3) << "a stretched quad trails behind its velocity";
    EXPECT_LT(Brightness(stretched.At({-2.8f, 0, 0})), 0.05) << "but not across it";
}

TEST(ParticleSystem, SortsItsQuadsAsItsRendererSays) {
    Stage stage;
    stage.Run(Effects);
    // With this material a quad covers what was drawn before it, so the colour in the centre tells
    // which one was drawn last.
    stage.Run(R"(p = effect("pair", {simulationSpace = ParticleSystemSimulationSpace.World})
                 local m = Material.New(Shader.Find("Qel/Particle"))
                 m:SetFloat("_Softness", 0) m:SetFloat("_DstBlend", 10)
                 p.renderer.SharedMaterial = m)");
    ParticleSystem& pair = System("pair");
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // EmitAt places particles without Play, and no step follows, so both stay where they are put.
    // Red is older and nearer to the camera, green younger and farther.
    pair.EmitAt({0, 0, 0}, &red, nullptr);
    pair.EmitAt({0, 0, 2}, &green, nullptr);
    EXPECT_THAT(stage.Draw().Centre(), IsColor(0, 1, 0)) << "unsorted, the later one is drawn last";
    stage.Run("p.renderer.sortMode = ParticleSystemSortMode.Distance");
    EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 0, 0)) << "the nearer one is drawn over the farther";
    stage.Run("p.renderer.sortMode = ParticleSystemSortMode.OldestInFront");
    EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 0, 0));
}

// An orthographic camera looks the same way from everywhere, even from the plane of the particles, where an
// interface's camera stands: trails and stretched quads open across that direction, not towards its position.
TEST(ParticleSystem, OpensTrailsAndStretchedQuadsFacingAnOrthographicCameraWhereverItStands) {
    Stage stage;
    stage.Run(Effects);
    // The camera stands at z = 0 among the particles, and the near plane at -10 keeps them in
    // view. The cone of angle 0, turned by 90 degrees about y, sends its particle straight along
    // x. Three flat colours tell the trail, its particle and the stretched quad apart.
    stage.Run(R"(camera.Transform.Position, camera.NearClip = V(0, 0, 0), -10
                 local function flat(r, g, b)
                     local m = Material.New(Shader.Find("Qel/Particle"))
                     m:SetFloat("_Softness", 0) m:SetFloat("_DstBlend", 10)
                     m:SetColor("_TintColor", RGB(r, g, b))
                     return m
                 end
                 t = effect("trail", {startSpeed = MinMaxCurve.Constant(5),
                                      startLifetime = MinMaxCurve.Constant(10)}, V(-3.5, 0, 0))
                 t.shape.enabled, t.shape.shapeType, t.shape.angle, t.shape.radius = true,
                     ParticleSystemShapeType.Cone, 0, 0.001
                 t.shape.rotation = V(0, 90, 0)
                 t.trails.enabled, t.trails.minVertexDistance = true, 0.01
                 t.renderer.SharedMaterial, t.renderer.trailMaterial = flat(0, 1, 0), flat(0, 0, 1)
                 t.emission:AddBurst(ParticleSystemBurst.New(0, 1))
                 s = effect("stretched", {simulationSpace = ParticleSystemSimulationSpace.World,
                                          startSpeed = MinMaxCurve.Constant(0.001)}, V(2.5, 1, 0))
                 s.shape.enabled, s.shape.shapeType, s.shape.radius = true, ParticleSystemShapeType.Edge, 0
                 s.renderer.renderMode, s.renderer.lengthScale = ParticleSystemRenderMode.Stretch, 3
                 s.renderer.SharedMaterial = flat(1, 0, 0)
                 s.emission:AddBurst(ParticleSystemBurst.New(0, 1))
                 t:Play() s:Play())");
    // 0.6 s at speed 5 take the particle 3 units, from x = -3.5 to -0.5.
    stage.Step(30);
    const Picture picture = stage.Draw();
    // Size 0.5 makes the trail reach 0.25 to either side of y = 0, so 0.15 is on it and 0.5 is
    // not. The particle's own green quad begins at x = -0.75, which leaves -1 to the trail.
    for (const float x : {-3.f, -2.f, -1.f}) {
        for (const float y : {-0.15f, 0.15f})
            EXPECT_THAT(picture.At({x, y, 0}), IsColor(0, 0, 1)) << "the trail behind the particle, at " << x;
    }
    EXPECT_THAT(picture.At({-2, 0.5f, 0}), IsColor(0, 0, 0)) << "no wider than the particle";
    // The quad is 0.5 wide and 3 * 0.5 = 1.5 long, hanging down from y = 1. So y = 0.4 lies on it,
    // and x = 2.9 is beyond its edge at 2.75.
    EXPECT_THAT(picture.At({2.5f, 0.4f, 0}), IsColor(1, 0, 0)) << "the stretched quad, behind its particle";
    EXPECT_THAT(picture.At({2.9f, 0.4f, 0}), IsColor(0, 0, 0)) << "and not across it";
}

}  // namespace
}  // namespace qel::test
