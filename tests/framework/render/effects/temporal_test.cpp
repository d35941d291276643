#include "engine/gfx/lifetime.h"
#include "engine/pipeline/pipeline_asset.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "engine/pipeline/temporal.h"
#include "framework/render/world/water_reflection.h"
#include "support/paths.h"
#include "support/stage.h"

#include <fmt/format.h>

namespace qel::test {
namespace {

using testing::Contains;
using testing::Not;

constexpr const char* SlantedEdge = R"(
    plate = shape('Quad', unlit(1, 1, 1), V(3, 0, 0), V(6, 12, 1))
    plate.Transform.EulerAngles = V(0, 0, 20)
    camera.SceneObject:AddComponent(CameraPipelineData)
)";

/// A resolve shader whose pass 0 paints red and pass 1 white; `moved` is pass 2's state and fragment stage.
Shader& ProbeResolve(const std::string& name, std::string_view moved) {
    return Shader::FromText(fmt::format(R"(@shader {}
@cull off
@ztest always
@zwrite off
@vertex
void main() {{
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 2 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}}
@pass Resolve
@fragment
void main() {{ outColor = vec4(1.0, 0.0, 0.0, 1.0); }}
@pass Copy
@fragment
void main() {{ outColor = vec4(1.0); }}
@pass Moved
{})",
                                        name, moved),
                            name + ".shader");
}

/// Its pass 2 paints a quarter of blue for each draw of the motion-vector pass.
Shader& CountingProbe() {
    return ProbeResolve("Probe/Count", R"(@fragment
uniform float _MotionVectorObjects;
void main() { outColor = vec4(0.0, 0.0, _MotionVectorObjects * 0.25, 1.0); })");
}

/// The shipped resolve shader under another name, with every `from` in its text made `to`.
Shader& ShippedVariant(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = SourceFile("content/shaders/effects/temporal_antialiasing.shader");
    const std::string shipped = "Hidden/Qel/Temporal Antialiasing";
    text.replace(text.find(shipped), shipped.size(), name);
    EXPECT_NE(text.find(from), std::string::npos) << from;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return Shader::FromText(text, name + ".shader");
}

TEST(TemporalAntialiasing, ConvergesOnAStillEdgeAndLeavesFlatAreasAlone) {
    Stage stage;
    stage.Run(SlantedEdge);
    const std::vector<Color> truth = Supersampled(stage);
    const Picture plain = stage.Draw();
    EXPECT_THAT(stage.Passes(), Not(Contains("MotionVector")));
    EXPECT_FALSE(Shader::GlobalKeywords().Has("JITTERED_PROJ"));

    stage.Draw("GraphicsManager.SetTAAEnable(true)");
    EXPECT_THAT(stage.Passes(), Contains("MotionVector"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("JITTERED_PROJ"));
    stage.Step(24);
    const Picture settled = stage.Draw();
    EXPECT_LT(SquaredError(settled, truth), SquaredError(plain, truth) * 0.6);
    for (const auto& [x, y] : {std::pair(10, 60), std::pair(150, 60), std::pair(80, 5), std::pair(40, 100)})
        EXPECT_NEAR(Brightness(settled.Pixel(x, y)), Brightness(plain.Pixel(x, y)), 1.5 / 255);

    // Off, the projection is the camera's own again.
    EXPECT_EQ(stage.Draw("GraphicsManager.SetTAAEnable(false)").CountDifferences(plain), 0);
    EXPECT_THAT(stage.Passes(), Not(Contains("MotionVector")));
    EXPECT_FALSE(Shader::GlobalKeywords().Has("JITTERED_PROJ"));
}

TEST(TemporalAntialiasing, LeavesNoTrailBehindAMovingObjectAndSeedsANewHistory) {
    Stage stage;
    stage.Run(R"(
        block = shape('Quad', unlit(1, 1, 1), V(-3, 0, 0), V(1, 1, 1))
        camera.SceneObject:AddComponent(CameraPipelineData)
        GraphicsManager.SetTAAEnable(true)
        asset.RenderScale = 0.75
    )");
    // The first frame seeds the history with its own picture, so nothing starts dark.
    const Picture first = stage.Draw();
    EXPECT_THAT(first.At({-3, 0, 0}), IsColor(1, 1, 1));
    stage.Draw();
    auto* history = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_ColorHistory"));
    ASSERT_TRUE(history);
    EXPECT_EQ(std::pair(history->Width(), history->Height()), std::pair(120, 90));

    for (int step = 1; step <= 10; ++step) {
        const Picture moving =
            stage.Draw("block.Transform.Position = V(-3 + " + std::to_string(step * 0.5) + ", 0, 0)");
        if (step < 4) continue;
        SCOPED_TRACE(step);
        // Where the block stood two steps ago is black again, and where it stands is white.
        EXPECT_LT(Brightness(moving.At({-3 + (step - 2) * 0.5f, 0, 0})), 0.05f);
        EXPECT_GT(Brightness(moving.At({-3 + step * 0.5f, 0, 0})), 0.9f);
    }
    EXPECT_EQ(Shader::Globals().GetTexture("_ColorHistory"), history);

    // A new size makes a new history, which is seeded too.
    const Picture resized = stage.Draw("asset.RenderScale = 0.5");
    EXPECT_NE(Shader::Globals().GetTexture("_ColorHistory"), history);
    EXPECT_GT(Brightness(resized.At({2, 0, 0})), 0.9f);
}

TEST(TemporalAntialiasing, ResolvesWithTwoPassesOfAQuadAgainstTheCamerasDepth) {
    Stage stage;
    stage.Run(SlantedEdge);
    // Pass 0 paints red, pass 2 blue where nothing of the scene lies nearer than the middle of the depth range;
    // pass 1 is not to be drawn.
    Shader& probe = ProbeResolve("Probe/Resolve", R"(@ztest less
@fragment
void main() { outColor = vec4(0.0, 0.0, 1.0, 1.0); })");
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    data.PostProcessing->TAAPass = &probe;
    PipelineAsset::Active()->RecreateRenderer(0);
    stage.Draw("GraphicsManager.SetTAAEnable(true)");
    // Into the window, into a texture of the camera's own, and into one of several samples.
    for (const char* target : {"nil", "RenderTexture.New(160, 120, 24)",
                               "RenderTexture.New(160, 120, 24, TextureFormat.RGBA32, 4)"}) {
        SCOPED_TRACE(target);
        stage.Draw(std::string("camera.TargetTexture = ") + target);
        const Picture drawn = stage.Draw();
        const Picture resolved =
            Camera::Main()->TargetTexture ? Picture(*Camera::Main()->TargetTexture) : drawn;
        EXPECT_THAT(resolved.At({3, 0, 0}), IsColor(1, 0, 0)) << "the plate, nearer than the quad of pass 2";
        for (const Vector3& corner : {Vector3(-3.9f, -2.9f, 0), Vector3(-3.9f, 2.9f, 0), Vector3(-1, 0, 0)})
            EXPECT_THAT(resolved.At(corner), IsColor(0, 0, 1)) << "the empty background, over the whole quad";
    }
}

TEST(TemporalAntialiasing, TellsItsResolveHowManyObjectsDrewTheirMotion) {
    Stage stage;
    stage.Run(R"(
        camera.SceneObject:AddComponent(CameraPipelineData)
        function layered(x)
            local block = shape('Quad', material('Qel/Lit'), V(x, 0, 0), V(1, 1, 1))
            block.SceneObject.Layer = 8
            return block
        end
    )");
    Shader& probe = CountingProbe();
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    data.PostProcessing->TAAPass = &probe;
    PipelineAsset::Active()->RecreateRenderer(0);
    stage.Draw("GraphicsManager.SetTAAEnable(true)");
    // Objects of other layers have no motion of their own to follow.
    EXPECT_THAT(stage.Draw("shape('Quad', material('Qel/Lit'), V(-2, 2, 0), V(1, 1, 1))").At({0, 0, 0}),
                IsColor(0, 0, 0));
    EXPECT_THAT(stage.Draw("first, second = layered(-2), layered(2)").At({0, 0, 0}), IsColor(0, 0, 0.5f));
    EXPECT_THAT(stage.Draw("second.SceneObject:SetActive(false)").At({0, 0, 0}), IsColor(0, 0, 0.25f));
    // A camera without a motion-vector pass of its own, such as a reflection's, is not told of another's.
    stage.Run(R"(
        other = SceneObject.New('other'):AddComponent(Camera)
        other.SceneObject:AddComponent(CameraPipelineData)
        other.CullingMask = 1
        other.TargetTexture = RenderTexture.New(160, 120, 24)
        other.Depth = camera.Depth + 1
    )");
    Camera& other = *SceneObject::Find("other")->GetComponent<Camera>();
    other.Type = CameraType::Reflection;
    stage.Draw();
    EXPECT_THAT(stage.Passes(), Contains("MotionVector").Times(1));
    const Picture seen(*other.TargetTexture);
    EXPECT_THAT(seen.At({0, 0, 0}), IsColor(0, 0, 0));
}

TEST(TemporalAntialiasing, KeepsResolvingWhileCamerasWithoutItDrawThroughTheSameRenderer) {
    Stage stage;
    stage.Run(R"(
        camera.SceneObject:AddComponent(CameraPipelineData)
        block = shape('Quad', material('Qel/Lit'), V(-2, 2, 0), V(1, 1, 1))
        block.SceneObject.Layer = 8
        water = QelUtils.CreateMaterialWithShader("Qel/Water")
        lake = shape("Plane", water, V(0, -2, 0), V(3, 1, 3)).SceneObject
        mirror = SceneObject.New("mirror"):AddComponent(WaterReflectionConfigurator)
        preview = SceneObject.New('preview'):AddComponent(Camera)
        preview.SceneObject:AddComponent(CameraPipelineData)
        preview.TargetTexture = RenderTexture.New(160, 120, 24)
        preview.Depth = camera.Depth + 1
        preview.Enabled = false
    )");
    SceneObject::Find("preview")->GetComponent<Camera>()->Type = CameraType::Preview;
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    data.PostProcessing->TAAPass = &CountingProbe();
    PipelineAsset::Active()->RecreateRenderer(0);
    stage.Draw("GraphicsManager.SetTAAEnable(true)");
    ASSERT_THAT(stage.Draw().At({0, 0, 0}), IsColor(0, 0, 0.25f)) << "resolved, by both passes";
    // The water's reflection camera, drawn as the main camera begins, and a preview camera have no temporal
    // step of their own: the main camera's history is not seeded again for them.
    for (const char* other : {"mirror:AddCameraPlane(camera, lake, -2)", "preview.Enabled = true"}) {
        SCOPED_TRACE(other);
        stage.Draw(other);
        EXPECT_THAT(stage.Draw().At({0, 0, 0}), IsColor(0, 0, 0.25f));
    }
    EXPECT_THAT(stage.Passes(), Contains("Opaques").Times(3));
}

TEST(TemporalAntialiasing, RedoesWhatMovedByItsMotionAndSkipsThatPassWhenNothingDid) {
    Stage stage;
    stage.Run(R"(
        block = shape('Quad', material('Qel/Lit'), V(-2, 0, 0), V(1.5, 1.5, 1))
        light('Directional', V(0, 0, -5), V(0, 0, 0))
        camera.SceneObject:AddComponent(CameraPipelineData)
        GraphicsManager.SetTAAEnable(true)
    )");
    // The shipped shader, and copies of it whose pass 2 is never skipped, or always.
    Shader& taa = *Shader::Find("Hidden/Qel/Temporal Antialiasing");
    Shader &never = ShippedVariant("Probe/Never Skipped", "_MotionVectorObjects == 0.0", "false"),
           &always = ShippedVariant("Probe/Always Skipped", "_MotionVectorObjects == 0.0", "true");
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    // Eight frames, a whole round of the jitter, from the seed to the block's seventh step.
    const auto resolve = [&](Shader& shader, int layer) {
        data.PostProcessing->TAAPass = &shader;
        PipelineAsset::Active()->RecreateRenderer(0);
        stage.Run(fmt::format("block.SceneObject.Layer = {} block.Transform.Position = V(-2, 0, 0)", layer));
        for (int step = 1; step < 8; ++step)
            stage.Draw(fmt::format("block.Transform.Position = V(-2 + {}, 0, 0)", step * 0.5));
        return stage.Draw("block.Transform.Position = V(2, 0, 0)");
    };
    // On the layer that draws its motion, pass 2 follows the block by it where pass 0 would not.
    const Picture followed = resolve(taa, 8);
    EXPECT_EQ(followed.CountDifferences(resolve(never, 8)), 0);
    EXPECT_GT(followed.CountDifferences(resolve(always, 8)), 20);
    // Elsewhere nothing has a motion vector, and skipping pass 2 changes nothing.
    EXPECT_EQ(resolve(taa, 0).CountDifferences(resolve(never, 0)), 0);
}

TEST(TemporalAntialiasing, ReadsTheNeighbourhoodAroundEachPixelAtAnyRenderScale) {
    Stage stage;
    stage.Run(SlantedEdge);
    stage.Run(
        "block = shape('Quad', unlit(1, 0.5, 0.2), V(-2, 0, 0), V(1.5, 1.5, 1)) data.WorksWithUI = true");
    // The shipped shader, and a copy of it that reads each neighbour filtered, half a texel around the pixel.
    Shader &taa = *Shader::Find("Hidden/Qel/Temporal Antialiasing"),
           &filtered = ShippedVariant(
               "Probe/Filtered", "texelFetch(_SourceTex, clamp(centre + ivec2(x, y), ivec2(0), last), 0)",
               "texture(_SourceTex, uv + vec2(x, y) * _SourceTex_TexelSize.xy)");
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    const auto resolve = [&](Shader& shader, float scale) {
        data.PostProcessing->TAAPass = &shader;
        PipelineAsset::Active()->RecreateRenderer(0);
        stage.Run(fmt::format("asset.RenderScale = {} GraphicsManager.SetTAAEnable(true)", scale));
        // Eight frames, a whole round of the jitter.
        for (int step = 0; step < 7; ++step)
            stage.Draw(fmt::format("block.Transform.Position = V(-2 + {}, 0, 0)", step * 0.25));
        return stage.Draw("block.Transform.Position = V(0, 0, 0)");
    };
    // The resolve draws straight into the window, whose pixels need not be the source's texels.
    for (const float scale : {1.f, 0.75f, 1.5f}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(resolve(taa, scale).CountDifferences(resolve(filtered, scale)), 0);
    }
}

TEST(TemporalAntialiasing, KeepsEachResolvedFrameThroughTheBlitMaterial) {
    Stage stage;
    stage.Run(SlantedEdge);
    // Content's blit shader, which marks what it copies by a blue channel of its own.
    Shader& blit = Shader::FromText(R"(@shader Probe/Blit
@pass Blit
@include fullscreen
@fragment
uniform sampler2D _SourceTex;
void main() { outColor = vec4(texture(_SourceTex, uv).rg, 0.5, 1.0); }
)",
                                    "probe_blit.shader");
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    data.PostProcessing->BlitPS = &blit;
    PipelineAsset::Active()->RecreateRenderer(0);
    stage.Draw("GraphicsManager.SetTAAEnable(true)");
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const Picture resolved = stage.Draw();
        auto* history = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_ColorHistory"));
        ASSERT_TRUE(history);
        const Picture kept(*history);
        for (const Vector3& at : {Vector3(3, 0, 0), Vector3(-3, 0, 0)}) {
            const Color drawn = resolved.At(at), copied = kept.At(at);
            EXPECT_NEAR(copied.r, drawn.r, 0.02f);
            EXPECT_NEAR(copied.b, 0.5f, 0.02f) << "copied by the blit material";
        }
    }
}

/// Keeps what the motion-vector pass drew in the last frame.
class MotionVectorCopy final : public RendererFeature {
public:
    std::optional<Picture> vectors;

    void AddPasses(PipelineRenderer& renderer, CameraFrame&) override { renderer.Enqueue(*_pass); }

private:
    struct Keep final : RenderPass {
        MotionVectorCopy& owner;
        explicit Keep(MotionVectorCopy& copy) : RenderPass("Keep", PassEvent::AfterOpaques), owner(copy) {}
        void Execute(CameraFrame&) override {
            if (auto* drawn = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_MotionVectorRT")))
                owner.vectors.emplace(*drawn);
        }
    };
    void CreatePasses() override { _pass = std::make_unique<Keep>(*this); }
    std::unique_ptr<Keep> _pass;
};

TEST(TemporalAntialiasing, DrawsHowEachObjectOfItsLayerMovedOnTheScreen) {
    Stage stage;
    stage.Run(R"(
        moving = shape('Quad', material('Qel/Lit'), V(-1, 0, 0), V(2, 2, 1))
        moving.SceneObject.Layer = 8
        still = shape('Quad', material('Qel/Lit'), V(2.5, 0, 0), V(1, 1, 1))
        still.SceneObject.Layer = 8
        shape('Quad', material('Qel/Lit'), V(-2.5, 2, 0), V(1, 1, 1))
        camera.SceneObject:AddComponent(CameraPipelineData)
        GraphicsManager.SetTAAEnable(true)
    )");
    auto& data = dynamic_cast<ForwardRendererData&>(*PipelineAsset::Active()->GetRenderData(0));
    MotionVectorCopy& copy = CreatePermanent<MotionVectorCopy>();
    copy.SetName("keep");
    data.AddFeature(copy);
    PipelineAsset::Active()->RecreateRenderer(0);
    stage.Draw();
    stage.Draw("moving.Transform.Position = V(-0.5, 0, 0)");
    ASSERT_TRUE(copy.vectors);
    // Half a unit of the 8 across is 1/16 of the screen, give or take the two frames' jitter.
    const Color moved = copy.vectors->At({-0.5f, 0, 0});
    EXPECT_NEAR(moved.r, 1 / 16.f, 0.01f);
    EXPECT_NEAR(moved.g, 0, 0.01f);
    for (const Vector3& point : {Vector3(2.5f, 0, 0), Vector3(-2.5f, 2, 0)}) {
        const Color still = copy.vectors->At(point);
        EXPECT_LT(std::abs(still.r) + std::abs(still.g), 0.02f);
    }
    data.RemoveFeature(copy);
}

TEST(TemporalJitter, RepeatsEveryEightPipelineFramesForAllCameras) {
    Stage stage;
    stage.Run(R"(
        other = Object.Instantiate(camera.SceneObject):GetComponent(Camera)
        other.Tag, other.Depth = 'Untagged', 1
    )");
    std::vector<std::pair<Camera*, int>> seen;
    const Delegate<Camera*> note = [&](Camera* camera) {
        seen.emplace_back(camera, TemporalJitter::taaFrameIndex);
    };
    Camera::BeginRendering += note;
    stage.Step(16);
    Camera::BeginRendering -= note;
    ASSERT_EQ(seen.size(), 32u);
    std::vector<Vector2> offsets;
    for (size_t i = 0; i < seen.size(); i += 2) {
        EXPECT_EQ(seen[i].second, seen[i + 1].second);
        EXPECT_EQ(seen[i].second, (seen[0].second + int(i / 2)) % 8);
        TemporalJitter::taaFrameIndex = seen[i].second;
        const Vector2 offset = TemporalJitter::Offset();
        EXPECT_LE(glm::abs(offset.x), 0.5f);
        EXPECT_LE(glm::abs(offset.y), 0.5f);
        offsets.push_back(offset);
    }
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(offsets[i], offsets[i + 8]);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(offsets[i], offsets[j]);
    }
}

TEST(PostEffects, RadialBlurAndDistortionActOnlyWhileTheirVolumesSaySo) {
    Stage stage;
    stage.Run(R"(
        shape('Quad', unlit(1, 1, 1), V(-2, 0, 0), V(4, 6, 1))
        camera:EnablePostProcessing(true)
        volume = SceneObject.New('volume'):AddComponent(Volume)
        profile = volume.Profile
    )");
    const Picture plain = stage.Draw();
    EXPECT_EQ(
        stage.Draw("profile:Set('RadialBlur', 'intensity', 0) profile:Set('RadialBlur', 'downSample', 3)")
            .CountDifferences(plain),
        0);
    EXPECT_GT(stage.Draw("profile:Set('RadialBlur', 'intensity', 1)").CountDifferences(plain), 50);

    // A distorting object is drawn only into the distortion texture, and only while a volume has it on.
    const Picture before = stage.Draw(R"(
        profile:Set('RadialBlur', 'intensity', 0)
        lens = shape('Sphere', unlit(1, 0, 0), V(0.6, 0, -1), V(2, 2, 2))
        lens.SharedMaterial:SetFloat('_Distortion_ON', 1)
        lens.SharedMaterial:SetFloat('_DistortionPower', 1)
        lens.SceneObject:AddComponent(DistortionRender)
    )");
    EXPECT_EQ(before.CountDifferences(plain), 0);
    // The lens bends the edge behind it.
    const Picture bent = stage.Draw("profile:Set('Distortion', 'on', true)");
    EXPECT_GT(bent.CountDifferences(plain), 100);
    EXPECT_EQ(bent.CountDifferences(stage.Draw()), 0);
    EXPECT_EQ(stage
                  .Draw("lens.SceneObject:GetComponent(DistortionRender).Enabled = false "
                        "profile:Set('Distortion', 'on', false)")
                  .At({0.6f, 0, 0}),
              Color(1, 0, 0, 1));

    // Hidden behind the scene's objects, the lens bends nothing.
    const Picture walled = stage.Draw(R"(
        shape('Quad', unlit(0.2, 0.2, 0.2), V(2, 0, 0), V(4, 6, 1))
        lens.Transform.Position = V(0.5, 0, 3)
        lens.SceneObject:GetComponent(DistortionRender).Enabled = true
    )");
    EXPECT_EQ(stage.Draw("profile:Set('Distortion', 'on', true)").CountDifferences(walled), 0);
}

}  // namespace
}  // namespace qel::test
