#include "engine/gfx/render_texture.h"
#include "framework/render/world/water_reflection.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// A lake at y = 0 seen from above, with a red box over it and a green one under it.
constexpr char Lake[] = R"(
    camera.Orthographic, camera.FieldOfView = false, 60
    camera.Transform.Position, camera.Transform.EulerAngles = V(0, 2, -10), V(10, 0, 0)
    water = QelUtils.CreateMaterialWithShader("Qel/Water")
    water:SetFloat("_Reflectivity", 1)
    water:SetColor("_Color", RGB(0, 0, 1, 1))
    lake = shape("Plane", water, V(0, 0, 0), V(3, 1, 3)).SceneObject
    shape("Cube", unlit(1, 0, 0), V(-2, 1, 0))
    shape("Cube", unlit(0, 1, 0), V(2, -1, 0))
    mirror = SceneObject.New("mirror"):AddComponent(WaterReflectionConfigurator))";

TEST(WaterReflection, MirrorsWhatLiesAboveTheWaterAndNothingBelowIt) {
    Stage stage;
    stage.Run(Lake);
    EXPECT_THAT(stage.Draw().At({-4.f / 3, 0, -10.f / 3}), IsColor(0, 0, 0)) << "no reflection yet";
    const Picture picture = stage.Draw("mirror:AddCameraPlane(camera, lake, 0)");
    // The red box's image lies where the line from the eye to its mirror image meets the water.
    EXPECT_THAT(picture.At({-4.f / 3, 0, -10.f / 3}), IsColor(1, 0, 0));
    // The green box lies between the mirrored eye and the water, so the near plane at the water cuts it away.
    EXPECT_THAT(picture.At({4, 0, 10}), IsColor(0, 0, 0));
    EXPECT_THAT(picture.At({-4.f / 3, 0.01f, 2}), IsColor(0, 0, 0)) << "the sky, black, and not the box";

    EXPECT_THAT(stage.Draw("Shader.GlobalMaxDetail = 250").At({-4.f / 3, 0, -10.f / 3}), IsColor(0, 0, 1))
        << "below detail 300 the water is plain";
    stage.Run("Shader.GlobalMaxDetail = 350");

    stage.Run("lake.Transform.Position = V(0, -0.9, 0)");
    EXPECT_THAT(stage.Draw().At({-4.f / 3, -0.9f, -10.f / 3}), Not(IsColor(1, 0, 0)))
        << "the image moves with the water";
}

TEST(WaterReflection, SharesATexturePerWholeHeightAndFollowsTheLastCamera) {
    Stage stage;
    stage.Run(Lake);
    stage.Run(R"(
        function pond(y) return shape("Plane", water, V(0, y, 5), V(0.1, 1, 0.1)).SceneObject end
        a, b, c, d, e = pond(1.2), pond(1.9), pond(-0.5), pond(0.5), pond(0.9)
        for _, p in ipairs({a, b, c, d, e}) do mirror:AddCameraPlane(camera, p, 4) end
        mirror:AddCameraPlane(camera, a, 9)
        function tex(p) return p:GetComponent(Renderer).Material:GetTexture("_WaterReflectTex") end)");
    stage.Draw();
    EXPECT_EQ(
        stage.Eval("tex(a) == tex(b), tex(c) == tex(d), tex(e) ~= tex(a), tex(e) == tex(c), tex(a) ~= nil"),
        "true, true, true, true, true");
    auto& component = *SceneObject::Find("mirror")->GetComponent<WaterReflectionConfigurator>();
    EXPECT_EQ(component.TargetPlanes().size(), 5) << "a plane registered twice keeps one entry";
    EXPECT_EQ(component.ReflectionCamera()->CullingMask, 1 << 4);

    // A second camera's plane, registered last, takes the reflections away from the first camera's planes.
    stage.Run(R"(
        other = QelUtils.CreateCamera("other", "Untagged"):GetComponent(Camera)
        other.Depth = -1
        far = pond(3)
        mirror:AddCameraPlane(other, far, 9))");
    EXPECT_EQ(component.ReflectionCamera()->CullingMask, 1 << 9);
    stage.Draw();
    EXPECT_EQ(stage.Eval("tex(a), tex(far) ~= nil"), "nil, true");

    // A destroyed plane is dropped at the next render; the last removal ends the reflection camera.
    stage.Run("Object.DestroyNow(far)");
    stage.Draw();
    EXPECT_EQ(component.TargetPlanes().size(), 5);
    EXPECT_EQ(stage.Eval("tex(a) ~= nil"), "true");
    stage.TakeLog();
    stage.Run("for _, p in ipairs({a, b, c, d, e}) do mirror:RemoveCameraPlane(p) end");
    EXPECT_EQ(component.ReflectionCamera(), nullptr);
    EXPECT_THAT(stage.TakeLog(), Contains(StartsWith("ClearRTPool   ")));
    EXPECT_EQ(stage.Eval("tex(a)"), "nil");
}

// The reflection camera lives in "GuiScene", which the game may unload while the configurator lives on.
constexpr char LakeWithGui[] = R"(
    gui = SceneManager.Create("GuiScene")
    for _, root in ipairs(SceneManager.ActiveScene:GetRootObjects()) do
        if root.Name == "Cube" and root.Transform.Position.x < 0 then red = root:GetComponent(Renderer).Material end
    end
    pond = shape("Plane", water, V(3.5, 0, 2.5), V(0.05, 1, 0.05)).SceneObject
    mirror:AddCameraPlane(camera, lake, 0)
    mirror:AddCameraPlane(camera, pond, 0)
    function reflectionCameras()
        local found = 0
        for _, root in ipairs(gui.IsLoaded and gui:GetRootObjects() or {}) do
            if root.Name == "ReflectionCamera" then found = found + 1 end
        end
        return found
    end
    function loseGui()
        SceneManager.UnloadAsync(gui)
        Routine.Start(function()
            Routine.Yield()
            gui = SceneManager.Create("GuiScene")
        end)
    end)";

TEST(WaterReflection, OutlivesTheSceneOfItsReflectionCamera) {
    Stage stage;
    const size_t listeners = Camera::BeginRendering.Targets().size();
    stage.Run(Lake);
    stage.Draw();
    const size_t plainPasses = stage.Passes().size();
    stage.Run(LakeWithGui);
    const Vector3 reflected{-4.f / 3, 0, -10.f / 3};
    EXPECT_THAT(stage.Draw().At(reflected), IsColor(1, 0, 0));
    const size_t passes = stage.Passes().size();
    ASSERT_GT(passes, plainPasses);

    // Drawn after the loss, the reflection camera is made anew, and shows the box as it is now.
    stage.Run("lost = gui:GetRootObjects()[1] assert(lost.Name == 'ReflectionCamera') loseGui()");
    stage.Step(2);
    EXPECT_EQ(stage.Eval("lost:IsAlive(), gui.IsLoaded"), "false, true");
    EXPECT_THAT(stage.Draw("red.Color = RGB(1, 1, 0)").At(reflected), IsColor(1, 1, 0));
    EXPECT_EQ(stage.Eval("reflectionCameras()"), "1");
    EXPECT_EQ(stage.Passes().size(), passes);

    // A plane registered after a loss, before anything is drawn, makes the camera, and its reflection is drawn
    // once, not once more for a second handler.
    stage.Run("camera.Enabled = false loseGui()");
    stage.Step(2);
    EXPECT_EQ(stage.Eval("reflectionCameras()"), "0");
    stage.Run("mirror:RemoveCameraPlane(pond) mirror:AddCameraPlane(camera, pond, 0) camera.Enabled = true");
    EXPECT_THAT(stage.Draw("red.Color = RGB(1, 0, 1)").At(reflected), IsColor(1, 0, 1));
    EXPECT_EQ(stage.Eval("reflectionCameras()"), "1");
    EXPECT_EQ(stage.Passes().size(), passes);

    // Lost again and then destroyed: rendering goes on without it.
    stage.Run("loseGui()");
    stage.Step(2);
    stage.Run("Object.DestroyNow(mirror.SceneObject)");
    EXPECT_THAT(stage.Draw().At({-2, 1, 0}), IsColor(1, 0, 1)) << "the box above the water";
    EXPECT_EQ(stage.Passes().size(), plainPasses) << "no reflection is drawn";
    EXPECT_EQ(Camera::BeginRendering.Targets().size(), listeners) << "nothing is left to call into it";
}

TEST(WaterReflection, ObliqueProjectionPutsTheNearPlaneOnTheClipPlane) {
    const Matrix4x4 projection = PerspectiveMatrix(60, 1.5f, 0.3f, 100);
    // A plane in view space: points with y > -1 are kept (the view looks down -z).
    const Vector4 plane(0, 1, 0, 1);
    const Matrix4x4 oblique = ObliqueProjection(projection, plane);
    for (const Vector3& point : {Vector3(0, -1, -5), Vector3(3, -1, -20), Vector3(-2, -1, -2)}) {
        const Vector4 clip = oblique * Vector4(point, 1);
        EXPECT_NEAR(clip.z / clip.w, -1, 1e-3) << "a point of the plane lies on the near plane";
    }
    const Vector4 above = oblique * Vector4(0, 0, -5, 1), below = oblique * Vector4(0, -2, -5, 1);
    EXPECT_GT(above.z / above.w, -1);
    EXPECT_LT(below.z / below.w, -1);
    const Matrix4x4 mirror = ReflectionMatrix({0, 1, 0, -2});
    EXPECT_EQ(Project(mirror, {1, 5, 3}), Vector3(1, -1, 3));
}

}  // namespace
}  // namespace qel::test
