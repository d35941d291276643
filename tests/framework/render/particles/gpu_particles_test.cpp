#include "framework/render/particles/gpu_particle_emitter_mgr.h"
#include "support/stage.h"

#include <cstring>

namespace qel::test {
namespace {

using namespace testing;
using namespace GPUParticles;

// Emitters rise from their origin at 2 units a second and live one second, in local space.
constexpr char Field[] = R"(
    G = GPUParticles
    fx = ResCache.AddSceneObject(SceneObject.New("fx"), "GPUParticles/Manager")
    camera.SceneObject:AddComponent(G.GPUParticlePass)
    function burst(count, at, cycles, interval)
        local b = G.ParticleBrustParamClass.New()
        b.brustCount, b.brustTime, b.cycles, b.interval = count, at or 0, cycles or 1, interval or 0
        return b
    end
    function emitter(name, settings, position)
        local object = SceneObject.New(name)
        object.Transform.Position = position or V(0, 0, 0)
        object:SetActive(false)
        local e = object:AddComponent(G.GPUParticleEmitterBatch)
        e.minLifetime, e.maxLifetime, e.velocity, e.emissionRate = 1, 1, 2, 0
        e.size = V(0.5, 0.5, 0.5)
        for key, value in pairs(settings) do e[key] = value end
        object:SetActive(true)
        return e
    end)";

GPUParticleEmitterMgr& Manager() {
    GPUParticleEmitterMgr* manager = GPUParticleEmitterMgr::Instance.Get();
    if (!manager) throw std::runtime_error("no particle manager");
    return *manager;
}

std::vector<Particle> Live(int slot) {
    GPUParticleEmitterMgr& m = Manager();
    const std::string bytes = m.particles->Read(0, m.bufferSize);
    std::vector<Particle> all(m.bufferSize), live;
    std::memcpy(static_cast<void*>(all.data()), bytes.data(), bytes.size());
    for (const Particle& p : all)
        if (p.alive == 1 && p.emitterId == slot) live.push_back(p);
    return live;
}

int Slot(Stage& stage, const std::string& emitter) {
    return std::stoi(stage.Eval(emitter + ":GetEmitterId()"));
}

TEST(GpuParticles, AreBornAtTheirRateAndInBurstsMoveAndDieOnTime) {
    Stage stage;
    stage.Run(Field);
    stage.Run(R"(steady = emitter("steady", {emissionRate = 20})
                 bursts = emitter("bursts", {brustList = {burst(5, 0), burst(3, 0.3)}}, V(2, 0, 0))
                 crowded = emitter("crowded", {maxParticles = 40, brustList = {burst(40, 0)}}, V(-6, 0, 0)))");
    EXPECT_EQ(stage.Eval("G.GPUParticleEmitterMgr.Instance == fx:GetComponent(G.GPUParticleEmitterMgr)"),
              "true");
    const int steady = Slot(stage, "steady"), bursts = Slot(stage, "bursts");
    EXPECT_EQ(steady, 0);
    EXPECT_EQ(bursts, 1);

    stage.Step(25);  // half a second
    const auto rising = Live(steady);
    EXPECT_NEAR(double(rising.size()), 10, 1) << "20 a second for half a second";
    for (const Particle& p : rising) {
        EXPECT_NEAR(p.position.y, 2 * p.life.x, 0.05) << "rises at 2 a second from its emitter";
        EXPECT_NEAR(p.position.x, 0, 1e-4);
        EXPECT_FLOAT_EQ(p.life.y, 1);
    }
    EXPECT_EQ(Manager().emitterStateList[2].maxCount, 40) << "the state carries the emitter's own limit";
    EXPECT_EQ(Live(2).size(), 32u) << "but a slot never holds more than its 32 particles";
    auto burst = Live(bursts);
    ASSERT_EQ(burst.size(), 8u) << "both bursts have fired";
    for (const Particle& p : burst) EXPECT_NEAR(p.position.x, 2, 1e-4);

    stage.Step(30);  // 1.1 s: the first burst is over, the second lives to 1.3 s
    EXPECT_EQ(Live(bursts).size(), 3u);
    EXPECT_NEAR(double(Live(steady).size()), 20, 1) << "as many are born as die";
    for (const Particle& p : Live(steady)) EXPECT_LT(p.life.x, 1);
    stage.Step(15);
    EXPECT_TRUE(Live(bursts).empty()) << "no burst fires a second time";

    // What is drawn: the steady column glows above its emitter, and nothing stands beside it.
    Picture picture = stage.Draw();
    EXPECT_GT(picture.At({0, 1, 0}).g, 0.2f);
    EXPECT_LT(picture.At({-2, 1, 0}).g, 0.05f);
}

TEST(GpuParticles, KeepTheirParticlesAndBurstsThroughAResize) {
    Stage stage;
    stage.Run(Field);
    // The first emitter's second burst fires after the capacity has doubled.
    // The second is removed just before the resize, so its clear is still pending through it.
    stage.Run(R"(first = emitter("first", {brustList = {burst(4, 0), burst(6, 0.4)}})
                 gone = emitter("gone", {brustList = {burst(7, 0)}}))");
    stage.Step(5);
    ASSERT_EQ(Live(0).size(), 4u);
    ASSERT_EQ(Live(1).size(), 7u);
    const float age = Live(0)[0].life.x;
    stage.Run(R"(gone.SceneObject:SetActive(false)
                 for i = 2, 130 do emitter("e" .. i, {brustList = {burst(2, 0)}}, V(i % 10, 0, 0)) end)");
    EXPECT_EQ(Manager().currentBufferCount, 256);
    EXPECT_EQ(Manager().bufferSize, 8192);
    stage.Step();
    EXPECT_EQ(Live(0).size(), 4u) << "the live particles were carried over";
    EXPECT_NEAR(Live(0)[0].life.x, age + TestClient::FrameTime, 1e-4);
    EXPECT_EQ(Live(129).size(), 2u) << "the slots past the old capacity emit";
    EXPECT_EQ(Live(1).size(), 2u) << "the freed slot holds its new owner's particles, none of the old";
    stage.Step(20);
    EXPECT_EQ(Live(0).size(), 10u) << "the later burst survived the resize";
    EXPECT_EQ(Live(64).size(), 2u);
    stage.Step(55);  // past 1.4 s, when the later burst dies
    EXPECT_TRUE(Live(0).empty());
    EXPECT_TRUE(Live(129).empty());

    // Every particle slot is free again, each once: the free list and the per-slot stacks came through whole.
    GPUParticleEmitterMgr& m = Manager();
    EXPECT_EQ(m.dead->Counter(), m.bufferSize);
    const std::string pointers = m.groupStackPointer->Read(0, 130);
    for (int s = 0; s < 130; ++s) {
        int pointer;
        std::memcpy(&pointer, pointers.data() + 4 * s, 4);
        EXPECT_EQ(pointer, 31) << "slot " << s;
    }
}

TEST(GpuParticles, AResizeByAnEmitterWithoutEmissionKeepsTheUpdateRecords) {
    Stage stage;
    stage.Run(Field);
    stage.Run(R"(for i = 1, 127 do emitter("e" .. i, {brustList = {burst(1, 0)}}, V(3, 0, 0)) end)");
    stage.Step();
    // Nothing asks for the update records to be rebuilt, so the new buffer must hold the old ones.
    stage.Run(R"(emitter("quiet", {enableEmission = false}))");
    ASSERT_EQ(Manager().currentBufferCount, 256);
    stage.Step(2);
    ASSERT_EQ(Live(100).size(), 1u);
    EXPECT_NEAR(Live(100)[0].position.x, 3, 1e-4) << "still beside its emitter";
}

TEST(GpuParticles, AFreedSlotIsClearedAndReusedWithOnlyItsNewBursts) {
    Stage stage;
    stage.Run(Field);
    stage.Run(R"(a = emitter("a", {brustList = {burst(3, 0)}})
                 b = emitter("b", {brustList = {burst(5, 0), burst(4, 0.1), burst(2, 0.2)}, maxParticles = 32}))");
    Manager().isDebug = true;
    stage.Step(15);
    ASSERT_EQ(Live(1).size(), 11u);
    EXPECT_EQ(Manager().debugParticleDic[1].size(), 11u) << "read back after the emit pass";
    EXPECT_EQ(Manager().emitterStateList[1].currentCount, 11) << "with the kernels' count";
    EXPECT_EQ(Manager().debugParticleDic[0].size(), 3u);
    stage.Run("b.SceneObject:SetActive(false)");
    EXPECT_THAT(Manager().testList, ElementsAre(32));
    EXPECT_EQ(Manager().clearArray[1], 1) << "marked at once";
    EXPECT_EQ(Manager().emitterStateList[1].enable, 0);
    EXPECT_EQ(Live(1).size(), 11u) << "the clear pass runs with the next frame";
    stage.Step();
    EXPECT_TRUE(Live(1).empty());
    EXPECT_EQ(Live(0).size(), 3u) << "the other emitter keeps its particles";

    stage.Run(R"(c = emitter("c", {brustList = {burst(1, 0)}}))");
    EXPECT_EQ(Slot(stage, "c"), 1) << "the freed slot is taken again";
    stage.Step(20);
    EXPECT_EQ(Live(1).size(), 1u) << "none of the earlier owner's bursts fire";
    stage.Run("c.SceneObject:SetActive(false); c.SceneObject:SetActive(true)");
    stage.Step(5);
    EXPECT_EQ(Live(1).size(), 1u) << "the burst starts over with the emitter";
}

TEST(GpuParticles, EmittersWithoutEmissionOrMeshTakeNoOtherEmittersPlace) {
    Stage stage;
    stage.Run(Field);
    stage.Run(R"(quiet = emitter("quiet", {enableEmission = false})
                 meshless = emitter("meshless", {emissionShape = G.EmissionShape.Mesh, brustList = {burst(4, 0)}})
                 loud = emitter("loud", {brustList = {burst(4, 0)}}))");
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("'meshless' emits from a mesh but has none")));
    GPUParticleEmitterMgr& m = Manager();
    ASSERT_EQ(m.subParticlesEmitDataList.size(), 3u);
    EXPECT_FALSE(m.subParticlesEmitDataList[0]) << "the quiet emitter's slot stays empty";
    EXPECT_EQ(m.subParticlesEmitDataList[2]->id, 2);
    stage.Step(5);
    EXPECT_TRUE(Live(1).empty());
    EXPECT_EQ(Live(2).size(), 4u);

    // Freeing the quiet emitter frees no sorting position, so a new one does not land on the loud one's.
    stage.Run(R"(quiet.SceneObject:SetActive(false)
                 other = emitter("other", {brustList = {burst(2, 0)}}))");
    EXPECT_NE(std::stoi(stage.Eval("other.sortingGroupIdx")), std::stoi(stage.Eval("loud.sortingGroupIdx")));
    stage.Step(2);
    EXPECT_EQ(Live(2).size(), 4u);
    EXPECT_EQ(Live(0).size(), 2u);

    // An emitter moved to another group while enabled frees nothing there when it goes.
    ASSERT_EQ(stage.Eval("loud.sortingGroupIdx"), "1");
    stage.Run(R"(upper = emitter("upper", {sortingGroup = 1, brustList = {burst(1, 0)}})
                 upper2 = emitter("upper2", {sortingGroup = 1, brustList = {burst(1, 0)}})
                 loud.sortingGroup = 1
                 loud.SceneObject:SetActive(false)
                 late = emitter("late", {sortingGroup = 1, brustList = {burst(1, 0)}}))");
    EXPECT_EQ(stage.Eval("upper.sortingGroupIdx, upper2.sortingGroupIdx, late.sortingGroupIdx"), "0, 1, 2");
}

TEST(GpuParticles, EqualCurvesShareOneLookupEntry) {
    Stage stage;
    stage.Run(Field);
    stage.Run(R"(
        function grow() return AnimationCurve.Linear(0, 0, 1, 1) end
        function sized(name, mult)
            return emitter(name, {isSizeOverLifeTime = true, sizeOverLifeX = grow(), sizeOverLifeY = grow(),
                                  sizeOverLifeZ = grow(), sizeOverLifeXMult = mult})
        end
        one, two, three = sized("one", 1), sized("two", 1), sized("three", 0.5))");
    EXPECT_EQ(stage.Eval("one.sizeTexStartIdx, two.sizeTexStartIdx, three.sizeTexStartIdx"), "-1, 0, -1")
        << "only the second finds an equal entry";
    GPUParticleEmitterMgr& m = Manager();
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[1].sizeOverTimeStartIdx, 0);
    EXPECT_EQ(m.paramUpdateList[2].sizeOverTimeStartIdx, 11) << "the third curve is entry 1";
    EXPECT_NEAR(m.sizeOverTimeTex->GetPixel(5, 0).r, 0.5f, 0.01f) << "entry 0 at t = 0.5";
    EXPECT_NEAR(m.sizeOverTimeTex->GetPixel(16, 0).r, 0.25f, 0.01f) << "entry 1, at half the size";
    stage.Run("one.SceneObject:SetActive(false); one.SceneObject:SetActive(true)");
    EXPECT_EQ(stage.Eval("one.sizeTexStartIdx"), "0") << "re-enabled, it finds its own entry";
    EXPECT_EQ(m.sizeOverLifeTimeStartIdx, 2);

    // Re-enabled with another gradient, an emitter that once shared an entry bakes and stores its own.
    stage.Run(R"(red = Gradient.New(); red:AddColorKey(RGB(1, 0, 0, 1), 0)
                 blue = Gradient.New(); blue:AddColorKey(RGB(0, 0, 1, 1), 0)
                 first = emitter("first", {isColorOverLifeTime = true, colorOverLife = red})
                 second = emitter("second", {isColorOverLifeTime = true, colorOverLife = red})
                 second.SceneObject:SetActive(false); second.colorOverLife = blue; second.SceneObject:SetActive(true))");
    EXPECT_EQ(stage.Eval("second.colorTexStartIdx"), "-1");
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[Slot(stage, "second")].colorOverTimeStartIdx, 11);
    EXPECT_NEAR(m.colorOverTimeTex->GetPixel(11, 0).b, 1, 0.01f) << "entry 1 is blue";

    // Start colours from a gradient share their entries the same way.
    stage.Run(R"(
        function tinted(name, gradient) return emitter(name, {colorMode = G.ValueMode.Gradient, colorGradient = gradient}) end
        reds, alsoRed, bluish = tinted("reds", red), tinted("alsoRed", red), tinted("bluish", blue))");
    EXPECT_EQ(stage.Eval("reds.colorGradientTexStartIdx, alsoRed.colorGradientTexStartIdx, "
                         "bluish.colorGradientTexStartIdx"),
              "-1, 0, -1");
    stage.Step();
    EXPECT_THAT(m.colorGradientTex->GetPixel(5, 0), IsColor(1, 0, 0));
    EXPECT_THAT(m.colorGradientTex->GetPixel(16, 0), IsColor(0, 0, 1));
}

TEST(GpuParticles, PoolsHandOutReturnedItemsAndQueueEachOnce) {
    Stage stage;
    auto first = CommonPoolMgr::Get<ParticleEmitData>();
    EXPECT_EQ(first->randColor2.a, 0) << "a new record starts at zero";
    first->radius = 3;
    first->shape = EmissionShape::Cone;
    CommonPoolMgr::Put(first);
    EXPECT_EQ(first->radius, 0) << "cleared on return";
    EXPECT_EQ(first->shape, EmissionShape::Cone) << "the shape stays";
    EXPECT_EQ(first->randColor2.a, 1) << "and a returned one goes back to white";
    CommonPoolMgr::Put(first);
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("同一个item回收了多次")));
    EXPECT_EQ(CommonPoolMgr::Get<ParticleEmitData>(), first);
    EXPECT_NE(CommonPoolMgr::Get<ParticleEmitData>(), first) << "it was queued once";
}

TEST(GpuParticles, AFullLookupTextureAndAGapInTheGroupsAreHandled) {
    Stage stage;
    stage.Run(Field);
    GPUParticleEmitterMgr& m = Manager();
    m.colorOverLifeTimeStartIdx = 1489;  // the texture holds entries 0 to 1488
    stage.Run(R"(g = Gradient.New(); g:AddColorKey(RGB(1, 0, 0, 1), 0)
                 late = emitter("late", {isColorOverLifeTime = true, colorOverLife = g, brustList = {burst(2, 0)}}))");
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("lookup texture is full")));
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[0].colorOverTimeStartIdx, -1) << "it runs without the curve";
    EXPECT_EQ(Live(0).size(), 2u);

    // Group 2 without a group 1: it starts after group 0, and its particles are drawn from there.
    stage.Run(R"(far = emitter("far", {sortingGroup = 2, brustList = {burst(1, 0)}}))");
    EXPECT_EQ(m.GetGroupStartIdx(2), 1);
    EXPECT_EQ(m.GetGroupParticleCount(1), 0);
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[1].groupStartIdx, 1);
}

TEST(GpuParticles, AMeshIsUploadedOnceAndEmitsFromItsVertices) {
    Stage stage;
    stage.Run(Field);
    stage.Run(R"(cube = SceneObject.CreatePrimitive(PrimitiveType.Cube):GetComponent(MeshFilter).SharedMesh
                 for i = 1, 2 do
                     emitter("m" .. i, {emissionShape = G.EmissionShape.Mesh, emissionMesh = cube, velocity = 0,
                                        brustList = {burst(20, 0)}}, V(3 * i, 0, 0))
                 end)");
    GPUParticleEmitterMgr& m = Manager();
    ASSERT_EQ(m.meshDic.size(), 1u);
    EXPECT_EQ(m.meshAddList[0], Vector3(1, 1, 0));
    EXPECT_EQ(m.meshAddList[1], Vector3(24, 12, 0));
    EXPECT_EQ(m.paramEmitList[1].vertexCount, 24);
    EXPECT_EQ(m.paramEmitList[1].triangleCount, 12);
    stage.Step();
    const auto born = Live(1);
    ASSERT_EQ(born.size(), 20u);
    for (const Particle& p : born) {
        const Vector3 corner = p.position - Vector3(6, 0, 0);
        EXPECT_NEAR(std::abs(corner.x), 0.5f, 1e-4);
        EXPECT_NEAR(std::abs(corner.y), 0.5f, 1e-4);
        EXPECT_NEAR(std::abs(corner.z), 0.5f, 1e-4);
    }

    // A mesh past the staging list's room is not uploaded, and its emitter emits nothing.
    stage.Run(R"(ball = SceneObject.CreatePrimitive(PrimitiveType.Sphere):GetComponent(MeshFilter).SharedMesh
                 big = emitter("big", {emissionShape = G.EmissionShape.Mesh, emissionMesh = ball,
                                       brustList = {burst(20, 0)}}))");
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("vertices and")));
    EXPECT_EQ(m.meshDic.size(), 1u);
    const int big = Slot(stage, "big");
    EXPECT_EQ(m.emitterStateList[big].maxCount, 0);
    stage.Step(3);
    EXPECT_TRUE(Live(big).empty());
    EXPECT_EQ(Live(1).size(), 20u) << "the other emitters are untouched";
}

}  // namespace
}  // namespace qel::test
