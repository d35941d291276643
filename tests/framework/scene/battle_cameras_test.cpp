/*
 * Drives the script components BattleCamera and WarCamera through a TestClient and checks where
 * they put their cameras. The tests run Lua chunks that build units and cameras, call UpdateCamera
 * by hand, then read results back as text through Eval or ErrorOf. Globals set by one chunk are
 * what later chunks work on, so the order of the calls matters. Only the shake test steps the
 * client to let time pass between updates; elsewhere many updates run inside one chunk.
 */
#include "framework/scene/animation/sheet_anim.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

using testing::HasSubstr;

/// A battlefield at the origin, with helpers for units on the ground and for either camera on a screen of
/// the given size. Frames last 0.02 s.
class BattleCameras : public testing::Test {
protected:
    // The helpers are globals so that each test's chunks can call them. mount parents the object
    // to the field before anything updates it, because UpdateCamera fails without a parent, and
    // the render texture gives the camera the wanted aspect ratio. In reach, a point at viewport x
    // 0.9 with a margin of 1.1 counts as 0.4 * 1.1 = 0.44, so results up to 0.5 lie inside the
    // margin.
    BattleCameras() {
        Client.Run(R"(
            field = SceneObject.New("field").Transform
            function units(layout, scale)
                local list = {}
                for i, p in ipairs(layout) do
                    local unit = SceneObject.New("unit " .. i).Transform
                    unit.Position = Vector3.New(p[1], 0, p[2]) * (scale or 1)
                    list[i] = unit
                end
                return list
            end
            function mount(class, width, height)
                local object = SceneObject.New(class.Name)
                object.Transform:SetParent(field, false)
                local component = object:AddComponent(class)
                component:CreateCamera()
                component:GetCamera().TargetTexture = RenderTexture.New(width, height)
                return component
            end
            -- The largest distance of a unit's margin-scaled extent from the middle of the screen, where 0.5 is
            -- the screen's edge.
            function reach(camera, list, margin, radius, height)
                local worst = 0
                for _, unit in ipairs(list) do
                    local p = unit.Position
                    for _, offset in ipairs({ Vector3.New(radius, 0, 0), Vector3.New(-radius, 0, 0),
                                              Vector3.New(0, height, 0), Vector3.New(0, -height, 0) }) do
                        local v = camera:GetCamera():WorldToViewportPoint(p + offset)
                        worst = math.max(worst, math.abs(v.x - 0.5) * margin, math.abs(v.y - 0.5) * margin)
                    end
                end
                return worst
            end)");
    }

    // GoogleTest builds a new fixture for each test, so every test starts with its own client.
    TestClient Client;
};

TEST_F(BattleCameras, BothSettleWithEveryUnitOnScreenInsideTheMargin) {
    // The war camera looks from more than three times as high, so its battles are larger.
    const char* layouts[] = {
        "{ { 0, 0 } }",                                             // one unit
        "{ { -0.5, 0 }, { 0.5, 0.3 }, { 0, -0.4 } }",               // a tight group
        "{ { -8, 0 }, { -4, 1 }, { 0, 0 }, { 4, -1 }, { 8, 0 } }",  // a long column along the view
        "{ { 1, -5 }, { 1.5, 5 }, { 0.5, 0 } }",                    // a line across the view
        "{ { -6, -3 }, { -5, -4 }, { 6, 3 }, { 5, 4 } }",           // two groups apart
        "{ { 6, 4 }, { 8, 6 }, { 10, 4 } }",                        // off the centre
    };
    const std::pair<int, int> screens[] = {{720, 1280}, {1280, 720}, {600, 600}};
    // Six layouts, three screens and both sides make 36 battles.
    for (const char* layout : layouts) {
        for (const auto& [width, height] : screens) {
            for (const bool weSide : {true, false}) {
                const std::string where =
                    fmt::format("{} on {}x{}, own side {}", layout, width, height, weSide);
                // The doubled braces come out of fmt as single Lua braces, and a C++ bool prints
                // as true or false, which is valid Lua too. The scale of 4 turns a unit at -8 into
                // one at -32 for the war camera. The 800 updates amount to 16 s of camera time;
                // the 50 after them show whether it has come to rest.
                Client.Run(fmt::format(R"(
                    list, warList = units({0}), units({0}, 4)
                    battle = mount(BattleCamera, {1}, {2})
                    battle:InitCamera(Vector3.New(0, 0, 0), {3})
                    for _, unit in ipairs(list) do battle:AddData(unit, 0.5, 1) end
                    war = mount(WarCamera, {1}, {2})
                    war:InitCamera(warList, {3})
                    function step()
                        battle:UpdateCamera()
                        war:UpdateCamera(warList)
                    end
                    for _ = 1, 800 do step() end
                    before = {{ battle:GetPosition(), war:GetPosition() }}
                    for _ = 1, 50 do step() end)",
                                       layout, width, height, weSide));
                EXPECT_EQ(Client.Eval("Vector3.Distance(before[1], battle:GetPosition()) < 1e-3, "
                                      "Vector3.Distance(before[2], war:GetPosition()) < 1e-3"),
                          "true, true")
                    << "settled: " << where;
                // The radius and height repeat what AddData was given, so the whole extent of each
                // unit has to fit. The war camera gets bare transforms, hence the zeros in its
                // call below.
                const double battleReach =
                    std::stod(Client.Eval("reach(battle, list, battle.Margin, 0.5, 1)"));
                const double warReach = std::stod(Client.Eval("reach(war, warList, war.Margin, 0, 0)"));
                // The edge is 0.5; the extra 0.01 is tolerance for a camera that only approaches
                // its final place.
                EXPECT_LE(battleReach, 0.51) << where;
                EXPECT_LE(warReach, 0.51) << where;
                // The next round reassigns these globals, so this is the last chance to reach the
                // round's objects through them.
                Client.Run(R"(
                    for _, unit in ipairs(list) do Object.Destroy(unit.SceneObject) end
                    for _, unit in ipairs(warList) do Object.Destroy(unit.SceneObject) end
                    Object.Destroy(battle.SceneObject) Object.Destroy(war.SceneObject))");
                Client.Step();
            }
        }
    }
}

TEST_F(BattleCameras, TheHeightStaysInItsRangeAndAnEmptyRangeKeepsTheGreatestPitch) {
    // pitch rounds to two decimals, so the angle can be compared as text.
    Client.Run(R"(
        list = units({ { 0, 0 }, { 0.2, 0 } })
        battle = mount(BattleCamera, 720, 1280)
        battle:InitCamera(Vector3.New(0, 0, 0), true)
        for _, unit in ipairs(list) do battle:AddData(unit, 0.1, 0.1) end
        for _ = 1, 300 do battle:UpdateCamera() end
        function pitch() return string.format("%.2f", battle.Transform.EulerAngles.x) end)");
    EXPECT_EQ(Client.Eval("pitch()"), "36.00") << "a small group brings it to the lowest height";
    // Equal limits leave a range of zero width, where an interpolation over the height would
    // divide by zero.
    Client.Run("battle.HeightMin, battle.HeightMax = 15, 15 for _ = 1, 5 do battle:UpdateCamera() end");
    // A NaN is the only number that differs from itself, so comparing x with itself shows that the
    // position is still a number.
    EXPECT_EQ(Client.Eval("pitch(), battle:GetPosition().x == battle:GetPosition().x"), "43.00, true");
}

TEST_F(BattleCameras, TheCentreSpeedsUpWithItsLagBetweenTheTwoMagnitudes) {
    // With the height held, the camera moves exactly as its centre does in a frame of 0.02 s.
    const std::pair<double, double> cases[] = {{0.1, 2}, {0.5, 5}, {0.8, 8}, {3, 10}};
    // The expected speeds fit ten times the lag, held between 2 and 10: 0.1 gives 2 instead of 1,
    // 0.5 gives 5, and 3 gives 10 instead of 30.
    for (const auto& [lag, speed] : cases) {
        // InitCamera centres on the origin, so the one unit's x is exactly the lag. moved is a
        // global because Eval reads it from another chunk, where the locals are gone.
        Client.Run(fmt::format(R"(
            local list = units({{ {{ {0}, 0 }} }})
            battle = mount(BattleCamera, 720, 1280)
            battle.HeightMoveSpeed = 0
            battle:InitCamera(Vector3.New(0, 0, 0), true)
            battle:AddData(list[1], 0.5, 1)
            local before = battle:GetPosition()
            battle:UpdateCamera()
            moved = Vector3.Distance(before, battle:GetPosition()))",
                               lag));
        EXPECT_NEAR(std::stod(Client.Eval("moved")), speed * 0.02, 1e-4) << "lagging by " << lag;
    }
}

TEST_F(BattleCameras, ADestroyedUnitIsReportedAndNothingMoves) {
    // DestroyNow takes effect at once, so the very next update meets the dead unit without a step
    // between.
    Client.Run(R"(
        list = units({ { 0, 0 }, { 3, 0 } })
        battle = mount(BattleCamera, 720, 1280)
        battle:InitCamera(Vector3.New(0, 0, 0), true)
        for _, unit in ipairs(list) do battle:AddData(unit, 0.5, 1) end
        battle:UpdateCamera()
        at = battle:GetPosition()
        Object.DestroyNow(list[2].SceneObject))");
    EXPECT_THAT(Client.ErrorOf("battle:UpdateCamera()"), HasSubstr("unit 2 of the battle camera"));
    // Exact equality holds only if the error comes before the camera is moved at all.
    EXPECT_EQ(Client.Eval("battle:GetPosition() == at"), "true");
    Client.Run("battle:ClearDatas() battle:AddData(list[1], 0.5, 1) battle:UpdateCamera()");

    // This camera skips mount, so it lacks both a camera and a parent. The missing camera is
    // reported first; once CreateCamera has run, the missing parent is.
    Client.Run("orphan = SceneObject.New('orphan'):AddComponent(BattleCamera)");
    EXPECT_THAT(Client.ErrorOf("orphan:AddData(list[1], 1, 1) orphan:UpdateCamera()"),
                HasSubstr("CreateCamera"));
    EXPECT_THAT(Client.ErrorOf("orphan:CreateCamera() orphan:UpdateCamera()"), HasSubstr("needs a parent"));
    EXPECT_THAT(Client.ErrorOf("war = mount(WarCamera, 100, 100) war:UpdateCamera({ list[1], 7 })"),
                HasSubstr("Transform"));
}

TEST_F(BattleCameras,
       TheWarCameraStartsMirroredForTheOtherSideShakesForAFifthOfASecondAndReleasesTheSoldiers) {
    // The second list is the first with x negated, so the two starts should mirror each other:
    // their x values cancel and their heights agree.
    Client.Run(R"(
        war = mount(WarCamera, 720, 1280)
        war:InitCamera(units({ { -2, 0 }, { 6, 1 } }), true)
        own = war:GetPosition()
        war:InitCamera(units({ { 2, 0 }, { -6, 1 } }), false)
        other = war:GetPosition())");
    EXPECT_EQ(Client.Eval("string.format('%.3f %.3f', math.abs(own.x + other.x), math.abs(own.y - other.y)), "
                          "own.y > war.HeightMax"),
              "0.000 0.000, true");
    // Looking straight along z there is no tangent of the yaw to lift the camera by: it stays at its height.
    for (const char* yaw : {"0", "180", "-180", "360"}) {
        // 360 and -180 are the same directions as 0 and 180. In floating point the sine of 180
        // degrees need not come out as exactly 0, so these cases also cover values merely close to
        // it.
        EXPECT_EQ(Client.Run(fmt::format(R"(
            war.CameraAngleY1, war.CameraAngleY2 = {0}, {0}
            war:InitCamera(units({{ {{ -2, 0 }}, {{ 6, 1 }} }}), true)
            local own = war:GetPosition()
            war:InitCamera(units({{ {{ 2, 0 }}, {{ -6, 1 }} }}), false)
            local other = war:GetPosition()
            return string.format('%.3f %.3f %.3f', own.y, other.y, math.abs(own.x + other.x)))",
                                         yaw)),
                  "45.000 45.000 0.000")
            << "yaw " << yaw;
    }
    // 283 is 360 - 77, so the two sides again look in mirrored directions, away from the z axis.
    Client.Run("war.CameraAngleY1, war.CameraAngleY2 = 77, 283");

    Client.Run("war:InitCamera({}, true) at = war:GetPosition() war:Shake(true) moved = 0");
    // Nine frames of 0.02 s make 0.18 s, just short of the shake's 0.2 s. Each position is
    // compared with the one before, not with the start, so every frame has to move the camera.
    for (int frame = 0; frame < 9; ++frame) {
        Client.Step();
        Client.Run("war:UpdateCamera({}) if war:GetPosition() ~= at then moved = moved + 1 end at = "
                   "war:GetPosition()");
    }
    EXPECT_EQ(Client.Eval("moved"), "9") << "a shake with no units adds up its offsets";
    // Two more frames bring the time to 0.22 s, past the end of the shake. The position is sampled
    // after two updates, so whatever they still change does not count.
    Client.Step(2);
    Client.Run("war:UpdateCamera({}) war:UpdateCamera({}) at = war:GetPosition() war:UpdateCamera({})");
    EXPECT_EQ(Client.Eval("war:GetPosition() == at"), "true");

    // Its end releases the baked soldiers.
    SheetAnimInfo::Instance().meshList2["baked"] = 1;
    // The entry sits in the shared SheetAnimInfo instance, not in the camera, so it goes only if
    // the camera's end removes it. DestroyNow runs that end before the check below.
    Client.Run("Object.DestroyNow(war.SceneObject)");
    EXPECT_FALSE(SheetAnimInfo::Instance().ContainMesh("baked"));
}

}  // namespace
}  // namespace qel::test
