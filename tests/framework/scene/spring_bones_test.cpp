#include "engine/world/scene.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/scene/springs/spring_bones.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using namespace testing;

// A chain of `count` bones hanging down from "hero", a unit apart, with a tip below the last.
constexpr char Chain[] = R"(
    function chain(count, settings)
        local hero = SceneObject.New("hero")
        hero:SetActive(false)
        local manager = hero:AddComponent(SpringManager)
        local parent, bones = hero.Transform, {}
        for i = 0, count do
            local bone = SceneObject.New(i < count and ("bone" .. i) or "tip")
            bone.Transform:SetParent(parent, false)
            bone.Transform.LocalPosition = V(0, i == 0 and 0 or -1, 0)
            if i > 0 then bones[i].child = bone.Transform end
            if i < count then
                local b = bone:AddComponent(SpringBone)
                b.boneAxis = V(0, -1, 0)
                for key, value in pairs(settings or {}) do b[key] = value end
                bones[i + 1] = b
            end
            parent = bone.Transform
        end
        manager.springBones = bones
        hero:SetActive(true)
        return manager, bones
    end
    function V(x, y, z) return Vector3.New(x, y, z) end)";

struct Bones {
    std::vector<SpringBone*> bones;
    explicit Bones(int count) {
        for (int i = 0; i < count; ++i)
            bones.push_back(SceneObject::Find("bone" + std::to_string(i))->GetComponent<SpringBone>());
    }
};

TEST(SpringBones, KeepTheirLengthStayOutsideCollidersAndComeToRest) {
    TestClient client;
    client.Run(Chain);
    client.Run(R"(manager, bones = chain(3, {dragForce = 0.2})
                  rock = SceneObject.New("rock")
                  rock.Transform.Position = V(0.5, -2.2, 0)
                  local collider = rock:AddComponent(SpringCollider)
                  collider.radius = 0.5
                  for _, b in ipairs(bones) do b.colliders = {collider} end)");
    client.Step();
    const Bones chain(3);
    const Vector3 rock{0.5f, -2.2f, 0};
    float nearest = 10;
    std::vector<Vector3> last;
    float lastMove = 1;
    for (int frame = 0; frame < 400; ++frame) {
        // Swing the hero to and fro for a second, then hold it still.
        const float x = frame < 50 ? std::sin(float(frame) * 0.25f) * 0.5f : 0;
        client.Run("manager.Transform.Position = V(" + std::to_string(x) + ", 0, 0)");
        client.Step();
        std::vector<Vector3> tips;
        for (SpringBone* bone : chain.bones) {
            const Vector3 origin = bone->GetTransform().Position();
            ASSERT_NEAR(glm::distance(bone->TipPosition(), origin), bone->SpringLength(), 1e-4) << frame;
            ASSERT_NEAR(bone->SpringLength(), 1, 1e-5);
            ASSERT_GE(glm::distance(bone->TipPosition(), rock), 0.55f - 1e-3f)
                << "inside the rock at " << frame;
            nearest = std::min(nearest, glm::distance(bone->TipPosition(), rock));
            tips.push_back(bone->TipPosition());
        }
        if (!last.empty()) {
            lastMove = 0;
            for (size_t i = 0; i < tips.size(); ++i)
                lastMove = std::max(lastMove, glm::distance(tips[i], last[i]));
        }
        last = tips;
    }
    EXPECT_LT(lastMove, 1e-4) << "the chain has come to rest";
    EXPECT_LT(nearest, 0.551f) << "it lay against the rock";
    const Vector3 end = chain.bones[2]->TipPosition();
    EXPECT_FALSE(std::isnan(end.x));
    EXPECT_NEAR(glm::distance(SceneObject::Find("tip")->GetTransform().Position(),
                              chain.bones[2]->GetTransform().Position()),
                1, 1e-3)
        << "the bones turn; they do not stretch";
}

TEST(SpringBones, AStillClockTheRatioAndTheThresholdLeaveTheBonesAlone) {
    TestClient client;
    client.Run(Chain);
    client.Run("manager, bones = chain(2) bones[2].threshold = 0.5 manager.Transform.Position = V(1, 0, 0)");
    client.Step(3);
    const Bones chain(2);
    const auto rotations = [&] {
        return std::vector{chain.bones[0]->GetTransform().Rotation(),
                           chain.bones[1]->GetTransform().Rotation()};
    };
    const auto before = rotations();
    Time::SetTimeScale(0);
    client.Step(2);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rotations()[i], before[i]) << "a frame of no time moves nothing";
        EXPECT_FALSE(std::isnan(rotations()[i].w));
    }
    Time::SetTimeScale(1);
    client.Run("manager.dynamicRatio = 0.4 manager.Transform.Position = V(-1, 0, 0)");
    const Vector3 tip = chain.bones[1]->TipPosition(), first = chain.bones[0]->TipPosition();
    client.Step(3);
    EXPECT_EQ(chain.bones[1]->TipPosition(), tip) << "its threshold is above the ratio";
    EXPECT_NE(chain.bones[0]->TipPosition(), first);
    client.Run("manager.dynamicRatio = 0");
    const Vector3 held = chain.bones[0]->TipPosition();
    client.Step(3);
    EXPECT_EQ(chain.bones[0]->TipPosition(), held);
}

TEST(SpringBones, TheManagerSpreadsItsCurvesAlongTheChain) {
    TestClient client;
    client.Run(Chain);
    client.Run(R"(manager, bones = chain(5)
                  bones[4].isUseEachBoneForceSettings = true
                  bones[4].stiffnessForce = 7
                  manager.stiffnessForce = 2
                  manager.stiffnessCurve = AnimationCurve.Linear(0, 1, 1, 0)
                  manager.dragForce = 3
                  manager.dragCurve = AnimationCurve.Linear(2, 1, 4, 3))");
    client.Step();
    EXPECT_EQ(client.Eval("bones[1].stiffnessForce, bones[2].stiffnessForce, bones[3].stiffnessForce, "
                          "bones[4].stiffnessForce, bones[5].stiffnessForce"),
              "2, 1.5, 1, 7, 0");
    EXPECT_EQ(client.Eval("bones[1].dragForce, bones[3].dragForce, bones[5].dragForce"), "3, 6, 9");
    client.Run(R"(solo, one = chain(1)
                  solo.stiffnessForce = 2
                  solo.stiffnessCurve = AnimationCurve.Linear(0, 0.5, 1, 1)
                  solo:UpdateParameters())");
    EXPECT_EQ(client.Eval("one[1].stiffnessForce"), "1") << "a single bone takes the start of the curve";
}

TEST(SpringBones, AfterAResetTheySettleBackIntoTheSimulationOverASecond) {
    TestClient client;
    client.Run(Chain);
    client.Run("manager, bones = chain(1)");
    client.Step();
    const Bones chain(1);
    client.Run("manager.Transform.Position = V(2, 0, 0)");
    client.Step(10);
    client.Run("manager:ResetPosition()");
    EXPECT_EQ(client.Eval("bones[1].awake"), "false");
    const Quaternion rest = chain.bones[0]->GetTransform().Rotation();
    client.Run("manager.Transform.Position = V(4, 0, 0)");
    client.Step();
    const float early = glm::angle(glm::inverse(rest) * chain.bones[0]->GetTransform().Rotation());
    EXPECT_LT(early, 0.05f) << "the fade begins at the animated pose";
    EXPECT_EQ(client.Eval("bones[1].awake"), "true");
}

// The forces are divided by the step's square and integrated over it: a step pulls as far at any frame time.
TEST(SpringBones, AStepPullsAsFarWhateverTheFrameTime) {
    TestClient client;
    client.Run(Chain);
    client.Run("a = chain(1) a.dynamicRatio = 0.5 a.Transform.Position = V(0, 0, 5)");
    client.Run("b = chain(1) b.dynamicRatio = 0.5 b.Transform.Position = V(0, 0, 10)");
    client.Step();
    std::vector<SpringBone*> bones;
    for (SceneObject* object : SceneObject::Find("hero")->GetScene()->RootObjects())
        if (object->Name() == "hero")
            bones.push_back(object->GetComponents<SpringBone>(SceneObject::Reach::Children, true).at(0));
    ASSERT_EQ(bones.size(), 2u);
    client.Run("a.dynamicRatio, b.dynamicRatio = 0, 0 a.Transform.Position = V(1, 0, 5) b.Transform.Position "
               "= V(1, 0, 10)");
    const Vector3 offset{0, 0, 5};
    bones[0]->UpdateSpring(0.01f);
    bones[1]->UpdateSpring(0.05f);
    EXPECT_LT(glm::distance(bones[0]->TipPosition() + offset, bones[1]->TipPosition()), 1e-5);
}

}  // namespace
}  // namespace qel::test
