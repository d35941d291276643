/*
 * Starts a client whose Lua sets up an orthographic camera and some helpers, then draws frames and
 * reads them back as pictures. Draw runs the caller's code, steps one frame and measures it, while
 * a pass listener fills the list behind Passes. Supersampled and SquaredError build on that: the
 * first makes a reference image, the second scores a picture against it.
 */
#include "support/stage.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/render_texture.h"
#include "engine/host/screen.h"
#include "engine/pipeline/pipeline_renderer.h"

namespace qel::test {
namespace {

constexpr const char* Script = R"(
    V = Vector3.New
    function RGB(r, g, b, a) return Color.New(r, g, b, a or 1) end

    function material(shaderName, color)
        local made = Material.New(Shader.Find(shaderName))
        if color then made.Color = color end
        return made
    end
    function unlit(r, g, b) return material("Qel/Unlit", RGB(r, g, b)) end

    function shape(typeName, drawnWith, position, scale)
        local object = SceneObject.CreatePrimitive(PrimitiveType[typeName])
        object.Transform.Position = position or V(0, 0, 0)
        object.Transform.LocalScale = scale or V(1, 1, 1)
        local renderer = object:GetComponent(MeshRenderer)
        if drawnWith then renderer.SharedMaterial = drawnWith end
        return renderer
    end

    function light(typeName, position, eulerAngles)
        local made = SceneObject.New("light"):AddComponent(Light)
        made.Type = LightType[typeName]
        made.Transform.Position = position
        made.Transform.EulerAngles = eulerAngles or V(0, 0, 0)
        return made
    end

    function main()
        camera = QelUtils.CreateCamera("camera", "MainCamera"):GetComponent(Camera)
        camera.Transform.Position = V(0, 0, -10)
        camera.Orthographic, camera.OrthographicSize = true, 3
        camera.BackgroundColor = RGB(0, 0, 0)
        asset = RenderPipeline.Active
        data = asset:GetRenderData(0)
    end
)";

// Evaluated as the argument of the base constructor, so the screen is already 160 by 120 when the
// client starts. The script replaces any src/main.lua among the caller's files.
TestClient::Setup WithSmallScreen(GameFiles files) {
    Screen::SetResolution(Stage::Width, Stage::Height, false);
    files["src/main.lua"] = Script;
    return {.Files = std::move(files)};
}

}  // namespace

Stage::Stage(GameFiles files) : TestClient(WithSmallScreen(std::move(files))) {
    PipelineRenderer::PassBegins += [this](const RenderPass* pass) { _passes.push_back(pass->Name); };
    StepUntil("camera");
}

Stage::~Stage() {
    // The listener captures this stage, so it goes before the list it writes to. The base
    // destructor quits the client only after this body, so the client still runs when the device
    // is asked.
    PipelineRenderer::PassBegins = nullptr;
    EXPECT_EQ(GraphicsDevice::Get().TakeError(), 0u);
}

Picture Stage::Draw(const std::string& code) {
    Run(code);
    // Cleared after the code and just before the step, so that the list holds this frame's passes
    // alone.
    _passes.clear();
    const int64_t before = Graphics::Counters.Draws;
    Step();
    _drawCalls = Graphics::Counters.Draws - before;
    return Picture::OfScreen();
}

// The doubled braces are format escapes that come out single. `color` may use screenUv as well as
// what `declarations` adds.
void Stage::AddShader(const std::string& name, const std::string& declarations, const std::string& color) {
    Shader::FromText(
        fmt::format(
            "@shader {}\n@pass Only\n{}\n@vertex\nvoid main() {{ gl_Position = ObjectToClip(inPosition); }}\n"
            "@fragment\nvoid main() {{ vec2 screenUv = gl_FragCoord.xy * qel_TargetSize.zw; outColor = {}; "
            "}}",
            name, declarations, color),
        name + ".shader");
}

std::vector<Color> Supersampled(Stage& stage) {
    constexpr int Factor = 4;
    stage.Run("camera.TargetTexture = RenderTexture.New(640, 480, 24)");
    stage.Draw();
    const Picture large(*Camera::Main()->TargetTexture);
    stage.Run("camera.TargetTexture = nil");
    std::vector<Color> averaged;
    for (int y = 0; y < Stage::Height; ++y) {
        for (int x = 0; x < Stage::Width; ++x) {
            Color sum{0, 0, 0, 0};
            for (int i = 0; i < Factor * Factor; ++i) {
                // Walks the 4 by 4 block behind one screen pixel, row by row: for x = 1, y = 0 and
                // i = 6 the sample is (4 + 2, 0 + 1).
                const Color sample = large.Pixel(x * Factor + i % Factor, y * Factor + i / Factor);
                sum = {sum.r + sample.r, sum.g + sample.g, sum.b + sample.b, 1};
            }
            averaged.push_back({sum.r / 16, sum.g / 16, sum.b / 16, 1});
        }
    }
    return averaged;
}

double SquaredError(const Picture& picture, const std::vector<Color>& reference) {
    double sum = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // The reference lies row by row at the picture's width, as Supersampled fills it: at
            // width 160, pixel (3, 2) is entry 323.
            const double difference =
                Brightness(picture.Pixel(x, y)) - Brightness(reference[size_t(y) * picture.Width() + x]);
            sum += difference * difference;
        }
    }
    return sum;
}

}  // namespace qel::test
