/*
 * Builds chains of spring bones under a manager and checks how they move: their length, colliders,
 * rest, thresholds, force curves, reset and frame time. A helper puts each chain together while
 * its hero is inactive, then wakes it and hands the manager to Lua. The tests steer the hero and
 * the manager from scripts and read the results from the C++ bones. The test clock drives the
 * simulation, except where a bone's update is called directly to choose the length of its step.
 */
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/scene/springs/spring_bones.h"
#include "support/test_client.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>

namespace qel::test {
namespace {

using namespace testing;

// A chain of `count` bones hanging down from a hero object, a unit apart, with a tip below the last, set up as
// content would be before the hero wakes. The hero's name is also the Lua global that holds its manager.
std::vector<SpringBone*> Chain(TestClient& client, int count,
                               const std::function<void(SpringBone&)>& settings = {},
                               const std::string& hero = "manager") {
    SceneObject& root = SceneObject::Create(hero);
    root.SetActive(false);
    auto& manager = root.AddComponent<SpringManager>();
    Transform* parent = &root.GetTransform();
    std::vector<SpringBone*> bones;
    // Runs one past count to make the tip, which gets no SpringBone. With a count of 3, bone0 sits
    // on the hero, and bone1, bone2 and the tip hang at -1, -2 and -3. A bone is pushed after the
    // child link is set, so that bones.back() is still the one above it.
    for (int i = 0; i <= count; ++i) {
        SceneObject& bone = SceneObject::Create(i < count ? "bone" + std::to_string(i) : "tip");
        bone.GetTransform().SetParent(parent, false);
        bone.GetTransform().SetLocalPosition(Vector3(0, i == 0 ? 0 : -1, 0));
        if (i > 0) bones.back()->child = &bone.GetTransform();
        if (i < count) {
            auto& b = bone.AddComponent<SpringBone>();
            b.boneAxis = Vector3(0, -1, 0);
            if (settings) settings(b);
            bones.push_back(&b);
        }
        parent = &bone.GetTransform();
    }
    manager.springBones.assign(bones.begin(), bones.end());
    root.SetActive(true);
    client.Run(fmt::format("{0} = SceneObject.Find('{0}'):GetComponent(SpringManager)", hero));
    client.Run("function V(x, y, z) return Vector3.New(x, y, z) end");
    return bones;
}

TEST(SpringBones, KeepTheirLengthStayOutsideCollidersAndComeToRest) {
    TestClient client;
    const auto bones = Chain(client, 3, [](SpringBone& b) { b.dragForce = 0.2f; });
    // Hanging straight, the middle bone would end at (0, -2, 0), which is sqrt(0.25 + 0.04) =
    // 0.539 from the rock's centre. The loop below demands 0.55, so the rock has to hold the chain
    // aside even at rest.
    const Vector3 rock{0.5f, -2.2f, 0};
    SceneObject& stone = SceneObject::Create("rock");
    stone.GetTransform().SetPosition(rock);
    auto& collider = stone.AddComponent<SpringCollider>();
    collider.radius = 0.5f;
    for (SpringBone* b : bones) b->colliders = {&collider};
    client.Step();
    float nearest = 10;
    std::vector<Vector3> last;
    float lastMove = 1;
    for (int frame = 0; frame < 400; ++frame) {
        // Swing the hero to and fro for a second, then hold it still.
        const float x = frame < 50 ? std::sin(float(frame) * 0.25f) * 0.5f : 0;
        client.Run("manager.Transform.Position = V(" + std::to_string(x) + ", 0, 0)");
        client.Step();
        std::vector<Vector3> tips;
        for (SpringBone* bone : bones) {
            const Vector3 origin = bone->GetTransform().Position();
            ASSERT_NEAR(glm::distance(bone->TipPosition(), origin), bone->SpringLength(), 1e-4) << frame;
            ASSERT_NEAR(bone->SpringLength(), 1, 1e-5);
            ASSERT_GE(glm::distance(bone->TipPosition(), rock), 0.55f - 1e-3f)
                << "inside the rock at " << frame;
            nearest = std::min(nearest, glm::distance(bone->TipPosition(), rock));
            tips.push_back(bone->TipPosition());
        }
        if (!last.empty()) {
            // Starts over in each frame, so after the loop it holds the largest move of a tip
            // between the last two frames, not over the whole run.
            lastMove = 0;
            for (size_t i = 0; i < tips.size(); ++i)
                lastMove = std::max(lastMove, glm::distance(tips[i], last[i]));
        }
        last = tips;
    }
    EXPECT_LT(lastMove, 1e-4) << "the chain has come to rest";
    EXPECT_LT(nearest, 0.551f) << "it lay against the rock";
    const Vector3 end = bones[2]->TipPosition();
    // std::max keeps its first argument when the second is NaN, so a broken position could pass
    // for no movement above.
    EXPECT_FALSE(std::isnan(end.x));
    EXPECT_NEAR(glm::distance(SceneObject::Find("tip")->GetTransform().Position(),
                              bones[2]->GetTransform().Position()),
                1, 1e-3)
        << "the bones turn; they do not stretch";
}

TEST(SpringBones, AStillClockTheRatioAndTheThresholdLeaveTheBonesAlone) {
    TestClient client;
    const auto bones = Chain(client, 2);
    bones[1]->threshold = 0.5f;
    client.Run("manager.Transform.Position = V(1, 0, 0)");
    client.Step(3);
    const auto rotations = [&] {
        return std::vector{bones[0]->GetTransform().Rotation(), bones[1]->GetTransform().Rotation()};
    };
    const auto before = rotations();
    // Dividing by the square of a zero step would give infinities or NaN, so such a frame must
    // leave the rotations exactly as they were.
    Time::SetTimeScale(0);
    client.Step(2);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rotations()[i], before[i]) << "a frame of no time moves nothing";
        EXPECT_FALSE(std::isnan(rotations()[i].w));
    }
    Time::SetTimeScale(1);
    client.Run("manager.dynamicRatio = 0.4 manager.Transform.Position = V(-1, 0, 0)");
    // The ratio of 0.4 is below the 0.5 threshold of bones[1], which sits out, while bones[0]
    // keeps its default threshold and moves. TipPosition gives the simulated end, not one worked
    // out from the transform, so it can stay put although the hero has moved.
    const Vector3 tip = bones[1]->TipPosition(), first = bones[0]->TipPosition();
    client.Step(3);
    EXPECT_EQ(bones[1]->TipPosition(), tip) << "its threshold is above the ratio";
    EXPECT_NE(bones[0]->TipPosition(), first);
    client.Run("manager.dynamicRatio = 0");
    const Vector3 held = bones[0]->TipPosition();
    client.Step(3);
    EXPECT_EQ(bones[0]->TipPosition(), held);
}

TEST(SpringBones, TheManagerSpreadsItsCurvesAlongTheChain) {
    TestClient client;
    const auto bones = Chain(client, 5);
    bones[3]->isUseEachBoneForceSettings = true;
    bones[3]->stiffnessForce = 7;
    // The first bone takes the start of a curve, the last its end and the others even steps
    // between, times the base force. Stiffness reads 1, 0.75, 0.5, 0.25, 0 and gives 2, 1.5, 1,
    // 0.5, 0, except that the fourth bone keeps its own 7. The spread follows the curve's own
    // keys: drag runs from time 2 to 4, so the middle bone reads 2 at time 3 and gets 3 * 2 = 6.
    client.Run(R"(manager.stiffnessForce = 2
                  manager.stiffnessCurve = AnimationCurve.Linear(0, 1, 1, 0)
                  manager.dragForce = 3
                  manager.dragCurve = AnimationCurve.Linear(2, 1, 4, 3))");
    client.Step();
    const auto forces = [&](float SpringBone::*force) {
        std::vector<float> values;
        for (const SpringBone* bone : bones) values.push_back(bone->*force);
        return values;
    };
    EXPECT_THAT(forces(&SpringBone::stiffnessForce),
                ElementsAre(FloatEq(2), FloatEq(1.5f), FloatEq(1), FloatEq(7), FloatEq(0)));
    EXPECT_THAT(forces(&SpringBone::dragForce), ElementsAre(FloatEq(3), _, FloatEq(6), _, FloatEq(9)));
    // One bone has no chain to be spread along: the curve starts at 0.5, and 0.5 * 2 gives 1.
    const auto one = Chain(client, 1, {}, "solo");
    client.Run(R"(solo.stiffnessForce = 2
                  solo.stiffnessCurve = AnimationCurve.Linear(0, 0.5, 1, 1))");
    client.Step();
    EXPECT_EQ(one[0]->stiffnessForce, 1) << "a single bone takes the start of the curve";
}

TEST(SpringBones, AfterAResetTheySettleBackIntoTheSimulationOverASecond) {
    TestClient client;
    const auto bones = Chain(client, 1);
    client.Step();
    client.Run("manager.Transform.Position = V(2, 0, 0)");
    client.Step(10);
    client.Run("manager:ResetPosition()");
    EXPECT_FALSE(bones[0]->awake);
    const Quaternion rest = bones[0]->GetTransform().Rotation();
    client.Run("manager.Transform.Position = V(4, 0, 0)");
    client.Step();
    // The turn from the rest pose to the present one, in radians. The limit of 0.05 is about 3
    // degrees, though the hero has just jumped two units with a chain one unit long.
    const float early = glm::angle(glm::inverse(rest) * bones[0]->GetTransform().Rotation());
    EXPECT_LT(early, 0.05f) << "the fade begins at the animated pose";
    EXPECT_TRUE(bones[0]->awake);
}

// The forces are divided by the step's square and integrated over it: a step pulls as far at any frame time.
TEST(SpringBones, AStepPullsAsFarWhateverTheFrameTime) {
    TestClient client;
    const std::vector bones = {Chain(client, 1, {}, "a").at(0), Chain(client, 1, {}, "b").at(0)};
    client.Run("a.dynamicRatio = 0.5 a.Transform.Position = V(0, 0, 5)");
    client.Run("b.dynamicRatio = 0.5 b.Transform.Position = V(0, 0, 10)");
    client.Step();
    client.Run("a.dynamicRatio, b.dynamicRatio = 0, 0 a.Transform.Position = V(1, 0, 5) b.Transform.Position "
               "= V(1, 0, 10)");
    // The chains hang five units apart on z, so the first tip is shifted by that much before they
    // are compared. The steps differ by a factor of 5 and their squares by 25, and neither may
    // show in the tips.
    const Vector3 offset{0, 0, 5};
    bones[0]->UpdateSpring(0.01f);
    bones[1]->UpdateSpring(0.05f);
    EXPECT_LT(glm::distance(bones[0]->TipPosition() + offset, bones[1]->TipPosition()), 1e-5);
}

}  // namespace
}  // namespace qel::test
