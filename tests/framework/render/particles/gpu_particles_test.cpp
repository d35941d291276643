/*
 * Runs the particle system on the GPU and checks its buffers against the emitters' settings.
 * Emitters register with one manager when they are enabled and get a slot of 32 particles.
 * Stepping the stage runs the passes, and Live reads the particle buffer back to count what a slot
 * holds. Prepare has to come before any emitter or call to Manager, and slots are handed out in
 * the order of enabling, which is why the tests can name them by number. A step lasts a fiftieth
 * of a second, so 25 steps make half a second.
 */
#include "engine/gfx/camera.h"
#include "engine/gfx/primitives.h"
#include "engine/world/transform.h"
#include "framework/render/particles/gpu_particle_emitter_mgr.h"
#include "framework/render/particles/gpu_particle_pass.h"
#include "support/stage.h"

#include <fmt/format.h>

#include <cstring>
#include <functional>

namespace qel::test {
namespace {

using namespace testing;
using namespace GPUParticles;

using E = GPUParticleEmitterBatch;
using Settings = std::function<void(E&)>;

// The manager comes from its packaged object and the pass sits on the camera, as scene content sets them up.
void Prepare(Stage& stage) {
    stage.Run(R"(fx = ResCache.AddSceneObject(SceneObject.New("fx"), "GPUParticles/Manager"))");
    Camera::Main()->GetSceneObject().AddComponent<GPUParticlePass>();
}

// With the defaults a burst fires once, with all its particles, at the moment its emitter starts.
std::shared_ptr<ParticleBrustParamClass> Burst(float count, float at = 0, int cycles = 1,
                                               float interval = 0) {
    auto burst = std::make_shared<ParticleBrustParamClass>();
    burst->brustCount = count;
    burst->brustTime = at;
    burst->cycles = cycles;
    burst->interval = interval;
    return burst;
}

// Emitters rise from their origin at 2 units a second and live one second, in local space. Each is set up
// before it is enabled, as content is.
E& Emitter(const std::string& name, const Settings& settings = {}, Vector3 position = Vector3(0)) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    // AddComponent on an active object would enable the emitter with its default fields, and
    // settings made afterwards would come too late for whatever is read on enabling.
    object.SetActive(false);
    E& e = object.AddComponent<E>();
    e.minLifetime = e.maxLifetime = 1;
    e.velocity = 2;
    e.emissionRate = 0;
    e.size = Vector3(0.5f);
    if (settings) settings(e);
    // Slot, sorting position and lookup entries are taken during this call, so a test can read
    // them from the returned emitter without stepping a frame.
    object.SetActive(true);
    return e;
}

void SetActive(E& e, bool active) {
    e.GetSceneObject().SetActive(active);
}

std::shared_ptr<Gradient> Plain(Color color) {
    auto gradient = std::make_shared<Gradient>();
    gradient->AddColorKey(color, 0);
    return gradient;
}

// Throws instead of handing out a null reference, so a test that forgot Prepare fails with a
// readable message.
GPUParticleEmitterMgr& Manager() {
    GPUParticleEmitterMgr* manager = GPUParticleEmitterMgr::Instance.Get();
    if (!manager) throw std::runtime_error("no particle manager");
    return *manager;
}

// Gives the living particles of a slot, not of an emitter: once a slot has a new owner, the same
// number reports the new owner's particles. The whole buffer is read back, whatever the slot.
std::vector<Particle> Live(int slot) {
    GPUParticleEmitterMgr& m = Manager();
    const std::string bytes = m.particles->Read(0, m.bufferSize);
    std::vector<Particle> all(m.bufferSize), live;
    // The bytes are taken as they are, so Particle must have the same size and layout as an
    // element of the GPU buffer.
    std::memcpy(static_cast<void*>(all.data()), bytes.data(), bytes.size());
    for (const Particle& p : all)
        if (p.alive == 1 && p.emitterId == slot) live.push_back(p);
    return live;
}

// Follows three emitters by time. The steady one levels off where births match deaths, at 20 a
// second times one second of life. The bursts are counted before, between and after the deaths of
// their two groups.
TEST(GpuParticles, AreBornAtTheirRateAndInBurstsMoveAndDieOnTime) {
    Stage stage;
    Prepare(stage);
    const int steady = Emitter("steady", [](E& e) { e.emissionRate = 20; }).GetEmitterId();
    const int bursts = Emitter(
                           "bursts",
                           [](E& e) {
                               // Five particles live from 0 to 1 s and three from 0.3 to 1.3 s, so
                               // a count of 8, 3 or 0 tells which bursts are alive.
                               e.brustList = {Burst(5), Burst(3, 0.3f)};
                           },
                           Vector3(2, 0, 0))
                           .GetEmitterId();
    Emitter(
        "crowded",
        [](E& e) {
            e.maxParticles = 40;
            e.brustList = {Burst(40)};
        },
        Vector3(-6, 0, 0));
    ASSERT_NE(SceneObject::Find("Manager"), nullptr);
    EXPECT_EQ(SceneObject::Find("Manager")->GetComponent<GPUParticleEmitterMgr>(), &Manager())
        << "the packaged manager is the one that emitters find";
    EXPECT_EQ(steady, 0);
    EXPECT_EQ(bursts, 1);

    stage.Step(25);  // half a second
    const auto rising = Live(steady);
    EXPECT_NEAR(double(rising.size()), 10, 1) << "20 a second for half a second";
    for (const Particle& p : rising) {
        // life.x is the age and life.y the lifetime, both in seconds. At age 0.25 a particle
        // should stand at 2 * 0.25 = 0.5 above its emitter.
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
    // This makes 70 steps, or 1.4 s, past the 1.3 s at which the later burst ends.
    stage.Step(15);
    EXPECT_TRUE(Live(bursts).empty()) << "no burst fires a second time";

    // What is drawn: the steady column glows above its emitter, and nothing stands beside it.
    Picture picture = stage.Draw();
    EXPECT_GT(picture.At({0, 1, 0}).g, 0.2f);
    EXPECT_LT(picture.At({-2, 1, 0}).g, 0.05f);
}

TEST(GpuParticles, KeepTheirParticlesAndBurstsThroughAResize) {
    Stage stage;
    Prepare(stage);
    // The first emitter's second burst fires after the capacity has doubled.
    // The second is removed just before the resize, so its clear is still pending through it.
    Emitter("first", [](E& e) { e.brustList = {Burst(4), Burst(6, 0.4f)}; });
    E& gone = Emitter("gone", [](E& e) { e.brustList = {Burst(7)}; });
    stage.Step(5);
    ASSERT_EQ(Live(0).size(), 4u);
    ASSERT_EQ(Live(1).size(), 7u);
    const float age = Live(0)[0].life.x;
    // No step may come between this and the loop below, or the clear would run before the resize
    // and the pending case would go untested.
    SetActive(gone, false);
    // The 129 new emitters take the freed slot 1 and the slots 2 to 129, more than the 128 there
    // were. Capacity doubles to 256 slots, and 256 * 32 gives the 8192 particles expected below.
    for (int i = 2; i <= 130; ++i)
        Emitter(
            fmt::format("e{}", i), [](E& e) { e.brustList = {Burst(2)}; }, Vector3(float(i % 10), 0, 0));
    EXPECT_EQ(Manager().currentBufferCount, 256);
    EXPECT_EQ(Manager().bufferSize, 8192);
    stage.Step();
    EXPECT_EQ(Live(0).size(), 4u) << "the live particles were carried over";
    // One frame older and no more: the resize neither restarts the particles nor advances them a
    // second time.
    EXPECT_NEAR(Live(0)[0].life.x, age + TestClient::FrameTime, 1e-4);
    EXPECT_EQ(Live(129).size(), 2u) << "the slots past the old capacity emit";
    EXPECT_EQ(Live(1).size(), 2u) << "the freed slot holds its new owner's particles, none of the old";
    // 26 steps have now run, 0.52 s, so the burst at 0.4 s has fired and its 6 join the first 4.
    stage.Step(20);
    EXPECT_EQ(Live(0).size(), 10u) << "the later burst survived the resize";
    EXPECT_EQ(Live(64).size(), 2u);
    stage.Step(55);  // past 1.4 s, when the later burst dies
    EXPECT_TRUE(Live(0).empty());
    EXPECT_TRUE(Live(129).empty());

    // Every particle slot is free again, each once: the free list and the per-slot stacks came through whole.
    GPUParticleEmitterMgr& m = Manager();
    // The counter alone could hide a particle listed under the wrong slot, so the stack pointer of
    // each used slot is checked as well.
    EXPECT_EQ(m.dead->Counter(), m.bufferSize);
    const std::string pointers = m.groupStackPointer->Read(0, 130);
    for (int s = 0; s < 130; ++s) {
        int pointer;
        std::memcpy(&pointer, pointers.data() + 4 * s, 4);
        // The pointer is the index of the top entry, so a full stack of 32 reads 31.
        EXPECT_EQ(pointer, 31) << "slot " << s;
    }
}

TEST(GpuParticles, AResizeByAnEmitterWithoutEmissionKeepsTheUpdateRecords) {
    Stage stage;
    Prepare(stage);
    // One emitter short of the resize: the quiet one that follows, the 128th, sets it off by
    // itself.
    for (int i = 1; i <= 127; ++i)
        Emitter(
            fmt::format("e{}", i), [](E& e) { e.brustList = {Burst(1)}; }, Vector3(3, 0, 0));
    // The records have to reach the old buffer before the resize. Without this step they would
    // still be waiting to be written, and the new buffer would get them in any case.
    stage.Step();
    // Nothing asks for the update records to be rebuilt, so the new buffer must hold the old ones.
    Emitter("quiet", [](E& e) { e.enableEmission = false; });
    ASSERT_EQ(Manager().currentBufferCount, 256);
    stage.Step(2);
    ASSERT_EQ(Live(100).size(), 1u);
    EXPECT_NEAR(Live(100)[0].position.x, 3, 1e-4) << "still beside its emitter";
}

TEST(GpuParticles, AFreedSlotIsClearedAndReusedWithOnlyItsNewBursts) {
    Stage stage;
    Prepare(stage);
    Emitter("a", [](E& e) { e.brustList = {Burst(3)}; });
    E& b = Emitter("b", [](E& e) {
        e.brustList = {Burst(5), Burst(4, 0.1f), Burst(2, 0.2f)};
        e.maxParticles = 32;
    });
    // Needed before the steps, since the debug lists are filled from the GPU while frames run.
    Manager().isDebug = true;
    stage.Step(15);
    ASSERT_EQ(Live(1).size(), 11u);
    EXPECT_EQ(Manager().debugParticleDic[1].size(), 11u) << "read back after the emit pass";
    EXPECT_EQ(Manager().emitterStateList[1].currentCount, 11) << "with the kernels' count";
    EXPECT_EQ(Manager().debugParticleDic[0].size(), 3u);
    // Disabling changes the lists on the CPU side at once, while the particles stay in the GPU
    // buffer until the next frame. The checks on both sides of the step below keep these two
    // moments apart.
    SetActive(b, false);
    EXPECT_THAT(Manager().testList, ElementsAre(32));
    EXPECT_EQ(Manager().clearArray[1], 1) << "marked at once";
    EXPECT_EQ(Manager().emitterStateList[1].enable, 0);
    EXPECT_EQ(Live(1).size(), 11u) << "the clear pass runs with the next frame";
    stage.Step();
    EXPECT_TRUE(Live(1).empty());
    EXPECT_EQ(Live(0).size(), 3u) << "the other emitter keeps its particles";

    E& c = Emitter("c", [](E& e) { e.brustList = {Burst(1)}; });
    EXPECT_EQ(c.GetEmitterId(), 1) << "the freed slot is taken again";
    // 0.4 s is past the 0.1 s and 0.2 s of the former owner's later bursts. Had they stayed in the
    // slot, their 4 and 2 particles would show here.
    stage.Step(20);
    EXPECT_EQ(Live(1).size(), 1u) << "none of the earlier owner's bursts fire";
    // With no frame between the two calls, the slot is given up and taken again at once. The old
    // particle must still be cleared, or the count would be 2.
    SetActive(c, false);
    SetActive(c, true);
    stage.Step(5);
    EXPECT_EQ(Live(1).size(), 1u) << "the burst starts over with the emitter";
}

// Slots and sorting positions are separate numbers. An emitter without emission takes a slot but
// no position, so the two drift apart, and giving back a position that was never taken would let
// two emitters share one.
TEST(GpuParticles, EmittersWithoutEmissionOrMeshTakeNoOtherEmittersPlace) {
    Stage stage;
    Prepare(stage);
    E& quiet = Emitter("quiet", [](E& e) { e.enableEmission = false; });
    Emitter("meshless", [](E& e) {
        e.emissionShape = EmissionShape::Mesh;
        e.brustList = {Burst(4)};
    });
    E& loud = Emitter("loud", [](E& e) { e.brustList = {Burst(4)}; });
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("'meshless' emits from a mesh but has none")));
    GPUParticleEmitterMgr& m = Manager();
    // The list is indexed by slot, so it needs an entry for the quiet emitter even though that
    // entry is empty. Leaving it out would shift the records of the later emitters.
    ASSERT_EQ(m.subParticlesEmitDataList.size(), 3u);
    EXPECT_FALSE(m.subParticlesEmitDataList[0]) << "the quiet emitter's slot stays empty";
    EXPECT_EQ(m.subParticlesEmitDataList[2]->id, 2);
    stage.Step(5);
    EXPECT_TRUE(Live(1).empty());
    EXPECT_EQ(Live(2).size(), 4u);

    // Freeing the quiet emitter frees no sorting position, so a new one does not land on the loud one's.
    SetActive(quiet, false);
    const E& other = Emitter("other", [](E& e) { e.brustList = {Burst(2)}; });
    EXPECT_NE(other.sortingGroupIdx, loud.sortingGroupIdx);
    stage.Step(2);
    EXPECT_EQ(Live(2).size(), 4u);
    // The new emitter took the quiet one's slot 0 but a sorting position of its own.
    EXPECT_EQ(Live(0).size(), 2u);

    // An emitter moved to another group while enabled frees nothing there when it goes.
    ASSERT_EQ(loud.sortingGroupIdx, 1);
    const Settings upperGroup = [](E& e) {
        e.sortingGroup = 1;
        e.brustList = {Burst(1)};
    };
    const E& upper = Emitter("upper", upperGroup);
    const E& upper2 = Emitter("upper2", upperGroup);
    // loud still holds position 1 of its first group. If disabling it freed position 1 of group 1
    // instead, which is upper2's, late would be given 1 and not 2.
    loud.sortingGroup = 1;
    SetActive(loud, false);
    const E& late = Emitter("late", upperGroup);
    EXPECT_EQ(upper.sortingGroupIdx, 0);
    EXPECT_EQ(upper2.sortingGroupIdx, 1);
    EXPECT_EQ(late.sortingGroupIdx, 2);
}

// Curves and gradients are baked into lookup textures, 11 texels to an entry, so entry n starts at
// texel 11 * n. On an emitter, -1 means that no equal entry was found and it baked its own; the
// update records hold the resulting start texel.
TEST(GpuParticles, EqualCurvesShareOneLookupEntry) {
    Stage stage;
    Prepare(stage);
    const auto sized = [](const char* name, float mult) -> E& {
        return Emitter(name, [mult](E& e) {
            e.isSizeOverLifeTime = true;
            // Each emitter gets new curve objects, so a match can only come from comparing their
            // contents.
            e.sizeOverLifeX = AnimationCurve::Linear(0, 0, 1, 1);
            e.sizeOverLifeY = AnimationCurve::Linear(0, 0, 1, 1);
            e.sizeOverLifeZ = AnimationCurve::Linear(0, 0, 1, 1);
            e.sizeOverLifeXMult = mult;
        });
    };
    E& one = sized("one", 1);
    const E& two = sized("two", 1);
    // The multiplier is baked into the entry, so the same curves at half the size need another
    // one.
    const E& three = sized("three", 0.5f);
    EXPECT_EQ(one.sizeTexStartIdx, -1);
    EXPECT_EQ(two.sizeTexStartIdx, 0) << "only the second finds an equal entry";
    EXPECT_EQ(three.sizeTexStartIdx, -1);
    GPUParticleEmitterMgr& m = Manager();
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[1].sizeOverTimeStartIdx, 0);
    EXPECT_EQ(m.paramUpdateList[2].sizeOverTimeStartIdx, 11) << "the third curve is entry 1";
    // An entry's texels run from 0 to 10, so t = 0.5 is texel 5. In entry 1 that is 11 + 5 = 16,
    // where 0.5 of the curve times the multiplier 0.5 gives 0.25.
    EXPECT_NEAR(m.sizeOverTimeTex->GetPixel(5, 0).r, 0.5f, 0.01f) << "entry 0 at t = 0.5";
    EXPECT_NEAR(m.sizeOverTimeTex->GetPixel(16, 0).r, 0.25f, 0.01f) << "entry 1, at half the size";
    SetActive(one, false);
    SetActive(one, true);
    EXPECT_EQ(one.sizeTexStartIdx, 0) << "re-enabled, it finds its own entry";
    // Two entries are in use for three emitters, and enabling one of them again has not added a
    // third.
    EXPECT_EQ(m.sizeOverLifeTimeStartIdx, 2);

    // Re-enabled with another gradient, an emitter that once shared an entry bakes and stores its own.
    const auto red = Plain(Color(1, 0, 0, 1));
    const Settings reddened = [red](E& e) {
        e.isColorOverLifeTime = true;
        e.colorOverLife = red;
    };
    Emitter("first", reddened);
    E& second = Emitter("second", reddened);
    SetActive(second, false);
    second.colorOverLife = Plain(Color(0, 0, 1, 1));
    SetActive(second, true);
    // The index 0 it had while sharing the red entry must not survive, or the emitter would go on
    // showing red.
    EXPECT_EQ(second.colorTexStartIdx, -1);
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[second.GetEmitterId()].colorOverTimeStartIdx, 11);
    EXPECT_NEAR(m.colorOverTimeTex->GetPixel(11, 0).b, 1, 0.01f) << "entry 1 is blue";

    // Start colours from a gradient share their entries the same way.
    const auto tinted = [](const char* name, std::shared_ptr<Gradient> gradient) -> E& {
        return Emitter(name, [gradient](E& e) {
            e.colorMode = GPUParticles::ValueMode::Gradient;
            e.colorGradient = gradient;
        });
    };
    // These go to a texture with its own numbering: red is entry 0 and blue entry 1 here again,
    // whatever the colour-over-life texture already holds.
    const E &reds = tinted("reds", red), &alsoRed = tinted("alsoRed", red),
            &bluish = tinted("bluish", Plain(Color(0, 0, 1, 1)));
    EXPECT_EQ(reds.colorGradientTexStartIdx, -1);
    EXPECT_EQ(alsoRed.colorGradientTexStartIdx, 0);
    EXPECT_EQ(bluish.colorGradientTexStartIdx, -1);
    stage.Step();
    EXPECT_THAT(m.colorGradientTex->GetPixel(5, 0), IsColor(1, 0, 0));
    EXPECT_THAT(m.colorGradientTex->GetPixel(16, 0), IsColor(0, 0, 1));
}

// A reused record differs from a new one: its shape is left from the last use and its second
// colour is white, not zero. Code that takes a record from the pool has to set such fields itself.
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
    // The second return is reported and otherwise ignored. Queued twice, the record would be
    // handed to two emitters that overwrite each other's data.
    CommonPoolMgr::Put(first);
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("同一个item回收了多次")));
    EXPECT_EQ(CommonPoolMgr::Get<ParticleEmitData>(), first);
    EXPECT_NE(CommonPoolMgr::Get<ParticleEmitData>(), first) << "it was queued once";
}

TEST(GpuParticles, AFullLookupTextureAndAGapInTheGroupsAreHandled) {
    Stage stage;
    Prepare(stage);
    GPUParticleEmitterMgr& m = Manager();
    // The counter is the next free entry, so one past the last makes the texture full without
    // baking 1489 gradients. It must be set before the emitter is enabled, when the entry is
    // looked for.
    m.colorOverLifeTimeStartIdx = 1489;  // the texture holds entries 0 to 1488
    Emitter("late", [](E& e) {
        e.isColorOverLifeTime = true;
        e.colorOverLife = Plain(Color(1, 0, 0, 1));
        e.brustList = {Burst(2)};
    });
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("lookup texture is full")));
    stage.Step();
    // In the update records -1 means no curve at all, unlike the -1 on an emitter, which means
    // that it baked an entry of its own.
    EXPECT_EQ(m.paramUpdateList[0].colorOverTimeStartIdx, -1) << "it runs without the curve";
    EXPECT_EQ(Live(0).size(), 2u);

    // Group 2 without a group 1: it starts after group 0, and its particles are drawn from there.
    Emitter("far", [](E& e) {
        e.sortingGroup = 2;
        e.brustList = {Burst(1)};
    });
    // Starts are counted in emitters, not particles: group 0 holds one emitter with two particles,
    // and group 2 starts at 1.
    EXPECT_EQ(m.GetGroupStartIdx(2), 1);
    EXPECT_EQ(m.GetGroupParticleCount(1), 0);
    stage.Step();
    EXPECT_EQ(m.paramUpdateList[1].groupStartIdx, 1);
}

// Particles born with velocity 0 stay on the vertex they came from, which lets the test compare
// their positions with the corners of the cube.
TEST(GpuParticles, AMeshIsUploadedOnceAndEmitsFromItsVertices) {
    Stage stage;
    Prepare(stage);
    const auto fromMesh = [](PrimitiveType shape, float velocity) {
        return [shape, velocity](E& e) {
            e.emissionShape = EmissionShape::Mesh;
            e.emissionMesh = &PrimitiveMesh(shape);
            e.velocity = velocity;
            e.brustList = {Burst(20)};
        };
    };
    for (int i = 1; i <= 2; ++i)
        Emitter(fmt::format("m{}", i), fromMesh(PrimitiveType::Cube, 0), Vector3(3.0f * i, 0, 0));
    GPUParticleEmitterMgr& m = Manager();
    ASSERT_EQ(m.meshDic.size(), 1u);
    EXPECT_EQ(m.meshAddList[0], Vector3(1, 1, 0));
    // The cube has four vertices and two triangles on each of its six faces, 24 and 12 in all. The
    // second emitter is given the same counts without a second upload.
    EXPECT_EQ(m.meshAddList[1], Vector3(24, 12, 0));
    EXPECT_EQ(m.paramEmitList[1].vertexCount, 24);
    EXPECT_EQ(m.paramEmitList[1].triangleCount, 12);
    stage.Step();
    const auto born = Live(1);
    ASSERT_EQ(born.size(), 20u);
    for (const Particle& p : born) {
        // Slot 1 belongs to the second emitter, at x = 3 * 2 = 6.
        const Vector3 corner = p.position - Vector3(6, 0, 0);
        EXPECT_NEAR(std::abs(corner.x), 0.5f, 1e-4);
        EXPECT_NEAR(std::abs(corner.y), 0.5f, 1e-4);
        EXPECT_NEAR(std::abs(corner.z), 0.5f, 1e-4);
    }

    // A mesh past the staging list's room is not uploaded, and its emitter emits nothing.
    const int big = Emitter("big", fromMesh(PrimitiveType::Sphere, 2)).GetEmitterId();
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("vertices and")));
    EXPECT_EQ(m.meshDic.size(), 1u);
    // A limit of 0 keeps the emitter from emitting, while it still holds its slot like any other.
    EXPECT_EQ(m.emitterStateList[big].maxCount, 0);
    stage.Step(3);
    EXPECT_TRUE(Live(big).empty());
    EXPECT_EQ(Live(1).size(), 20u) << "the other emitters are untouched";
}

}  // namespace
}  // namespace qel::test
