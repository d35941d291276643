/*
 * Checks two components that capture a blurred picture of the cameras listed with them, and a
 * switch that decides whether depth is cleared for a render feature. Scripts run through Stage
 * build the scenes, and the C++ side then reads the same components, the names of the passes that
 * ran and the captured texture. Both capture tests start from the Cameras script and keep one
 * stage throughout, so a draw depends on the requests and camera switches made before it.
 */
#include "engine/world/time.h"
#include "framework/render/effects/blur_capture.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::Not;

/// A scene camera with a white left half, and a UI camera over it that draws the scene through a plain
/// combine material.
constexpr const char* Cameras = R"(
    shape('Quad', unlit(1, 1, 1), V(-2, 0, 0), V(4, 6, 1))
    ui = Object.Instantiate(camera.SceneObject):GetComponent(Camera)
    ui.Name, ui.Tag, ui.Depth, ui.ClearFlags = 'ui', 'Untagged', 1, ClearFlags.Depth
    ui.CullingMask, camera.CullingMask = 32, 1
    ui.SceneObject:AddComponent(CameraPipelineData).RendererIndex = 1
)";

TEST(BlurResultGather, CapturesOnceForEachRequestWhileItsCamerasAreOn) {
    Stage stage;
    stage.Run(Cameras);
    stage.Run("gather = ui.SceneObject:AddComponent(BlurResultGather) gather:AddCamera(camera)");
    auto& gather = *SceneObject::Find("ui")->GetComponent<BlurResultGather>();
    stage.Draw();
    EXPECT_THAT(stage.Passes(), Not(Contains("Custom Blit Pass")));
    // The component notes the frame in which its UI camera was drawn, even when no blur was asked
    // for.
    EXPECT_EQ(gather.GetUIRenderFrameCount(), Time::FrameCount());
    EXPECT_EQ(stage.Eval("gather:GetPassToEnqueue()"), "nil");

    // A listed camera that is off holds the request back; scripts see the pass that waits.
    stage.Draw("camera.Enabled = false gather:SetBlurEnable(true)");
    // One listed camera that is off is enough to make the component inactive, though the request
    // itself stays pending.
    EXPECT_FALSE(gather.IsActive());
    EXPECT_THAT(stage.Passes(), Not(Contains("Custom Blit Pass")));
    EXPECT_EQ(stage.Eval("gather:GetPassToEnqueue().Name"), "Custom Blit Pass");
    EXPECT_EQ(stage.Eval("gather:GetPassToEnqueue().Event"),
              std::to_string(gather.GetPassToEnqueue()->Event));

    // No second SetBlurEnable is needed: the waiting request is served in the first frame with the
    // camera on.
    stage.Draw("camera.Enabled = true");
    EXPECT_THAT(stage.Passes(), Contains("Custom Blit Pass"));
    // Serving the request also resets it, which is why the later draw captures nothing.
    EXPECT_FALSE(gather.startBlur);
    EXPECT_EQ(stage.Eval("gather:GetPassToEnqueue()"), "nil");
    RenderTexture& capture = *gather.GetTexture();
    EXPECT_EQ(capture.Name(), "ScreenShot");
    EXPECT_EQ(std::pair(capture.Width(), capture.Height()), std::pair(80, 60));
    const Picture captured(capture);
    // The blur must soften the edge in the middle of the 80 pixel wide capture, while pixels 2 and
    // 78, far from that edge, keep pure white and black.
    EXPECT_GT(captured.SoftPixels(30), 4);
    EXPECT_THAT(captured.Pixel(2, 30), IsColor(1, 1, 1));
    EXPECT_THAT(captured.Pixel(78, 30), IsColor(0, 0, 0));

    stage.Draw();
    EXPECT_THAT(stage.Passes(), Not(Contains("Custom Blit Pass")));
}

TEST(RenderResultGather, FreezesTheBlurredPictureAndSwitchesItsCamerasBackWhenDisabled) {
    Stage stage;
    stage.Run(Cameras);
    stage.Run(R"(
        holder = SceneObject.New('holder')
        other = holder:AddComponent(Camera)
        other.Enabled = false
        gather = ui.SceneObject:AddComponent(RenderResultGather)
        assert(gather:AddCamera(camera) and not gather:AddCamera(camera))
    )");
    auto& gather = *SceneObject::Find("ui")->GetComponent<RenderResultGather>();
    Camera& scene = *Camera::Main();
    // Unlike the component in the test above, this one is active without a call that asks for a
    // blur.
    EXPECT_TRUE(gather.IsActive());
    stage.Draw();
    EXPECT_THAT(stage.Passes(), Contains("Custom Blit Pass"));
    // Once the picture is captured the scene camera is no longer needed, so the component switches
    // it off.
    EXPECT_FALSE(scene.IsEnabled());
    EXPECT_GT(Picture(*gather.GetTexture()).SoftPixels(30), 4);

    // After the capture a new camera goes off at once, and removing one leaves it as it is.
    stage.Run("assert(gather:AddCamera(other)) other.Enabled = true assert(gather:RemoveCamera(other))");
    // The camera is on when it is added again, so finding it off afterwards shows that adding it
    // switched it off.
    stage.Run("assert(not gather:RemoveCamera(other)) gather:AddCamera(other)");
    EXPECT_FALSE(SceneObject::Find("holder")->GetComponent<Camera>()->IsEnabled());

    stage.Draw("gather.Enabled = false");
    // Disabling must restore every camera still on the list, including the one added after the
    // capture.
    EXPECT_TRUE(scene.IsEnabled());
    EXPECT_TRUE(SceneObject::Find("holder")->GetComponent<Camera>()->IsEnabled());
    EXPECT_THAT(stage.Passes(), Not(Contains("Custom Blit Pass")));

    stage.Draw("gather.Enabled = true");
    EXPECT_THAT(stage.Passes(), Contains("Custom Blit Pass"));

    // A request that was not served before the disable does not switch the cameras off later.
    stage.Draw("gather.Enabled = false gather.Enabled = true gather.Enabled = false");
    EXPECT_THAT(stage.Passes(), Not(Contains("Custom Blit Pass")));
    EXPECT_TRUE(scene.IsEnabled());
}

TEST(ClearDepthNotify, AnswersWithItsSwitch) {
    Stage stage;
    // The red quad stands nearer to the camera than the green one. Green is on layer 3, and the
    // feature's mask 8 is 1 << 3, so the feature draws green alone.
    stage.Run(R"(shape('Quad', unlit(1, 0, 0), V(0, 0, -1))
        shape('Quad', unlit(0, 1, 0)).SceneObject.Layer = 3
        front = RenderObjectsFeature.New()
        front.Name, front.LayerMask, front.clearDepthFlag = 'Front', 8, true
        data:AddFeature(front)
        asset:RecreateRenderer(0)
        notify = camera.SceneObject:AddComponent(ClearDepthNotify))");
    EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 0, 0));
    // With the depth cleared, the red quad no longer hides the green one, which is drawn over it.
    EXPECT_THAT(stage.Draw("notify.Clear = true assert(notify:ClearDepth())").Centre(), IsColor(0, 1, 0));
}

}  // namespace
}  // namespace qel::test
