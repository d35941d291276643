#include "engine/gfx/graphics.h"
#include "engine/gfx/renderer.h"
#include "engine/host/screen.h"
#include "engine/world/scene_object.h"
#include "framework/render/effects/blur_capture.h"
#include "framework/render/effects/camera_copies.h"
#include "framework/render/effects/hair.h"
#include "framework/render/effects/ocean.h"
#include "support/benchmark.h"
#include "support/stage.h"

#include <fmt/format.h>

#include <functional>
#include <map>

namespace qel::bench {
namespace {

/// A scene camera over a plate, each effect behind a switch that takes effect in the next frame.
constexpr char Scene[] = R"(
    shape('Quad', unlit(0.8, 0.6, 0.3), V(0, 0, 0), V(6, 12, 1)).Transform.EulerAngles = V(0, 0, 20)
    camera.Tag = 'GSBlurCamera'
    camera.SceneObject:AddComponent(CameraPipelineData)
    local function held(name, kind)
        local object = SceneObject.New(name)
        object:SetActive(false)
        return object:AddComponent(kind)
    end
    local framed = held('framed', ScreenBlurConfigurator2)
    framed.needEffect = true
    local objects = {
        blur = held('blur', ScreenBlurConfigurator).SceneObject,
        framed = framed.SceneObject,
    }

    -- The sample's packaged ocean, whose configurator waits on an inactive child.
    local sea = ResCache.AddSceneObject(SceneObject.New('sea'), 'effects/sea/ocean')
    objects.ocean = sea.Transform:Find('waves').SceneObject
    local sun = light('Directional', V(0, 5, -5), V(45, 0, 0))
    sun.Shadows = LightShadows.Hard
    local face = shape('Quad', material('Qel/Hair Face'), V(0, 0, 1), V(4, 4, 1))
    -- The hair component itself is content's; it is added from the program below.
    local hair = SceneObject.New('hair')
    hair:AddComponent(MeshFilter).SharedMesh = face.SceneObject:GetComponent(MeshFilter).SharedMesh
    hair:AddComponent(MeshRenderer).SharedMaterial = material('Qel/Hair')
    hair.Transform.Position, face.SceneObject.Name = V(0, 1, 0.5), 'hair face'
    objects.hair = hair

    camera:EnablePostProcessing(true)
    local profile = SceneObject.New('volume'):AddComponent(Volume).Profile
    function switch(name, on)
        if name == 'taa' then return GraphicsManager.SetTAAEnable(on) end
        if name == 'radial' then return profile:Set('RadialBlur', 'intensity', on and 0.8 or 0) end
        objects[name]:SetActive(on)
    end
)";

/// The effects that content sets up: the hero blur and the depth copy on inactive objects, and the two
/// filters off on the camera. Gives their switches by name.
std::map<std::string, std::function<void(bool)>> AddContentEffects() {
    const auto held = [](const char* name) -> SceneObject& {
        SceneObject& object = SceneObject::Create(name);
        object.SetActive(false);
        return object;
    };
    const auto material = [](const char* shader) { return &Create<Material>(Shader::Find(shader)); };
    auto& hero = held("hero").AddComponent<HeroAntiAliasingConfigurator>();
    hero.verticalBlurMaterial = material("Hidden/Qel/Hero Blur");
    hero.horizontalBlurMaterial = material("Hidden/Qel/Hero Blur");
    auto& depth = held("depth").AddComponent<CustomDepthConfigurator>();
    depth.copyDepthMat = material("Hidden/Qel/Copy Depth");
    SceneObject& camera = *SceneObject::FindWithTag("GSBlurCamera");
    Component& smaa = camera.AddComponent<SubpixelMorphologicalAntialiasing>();
    Component& fxaa = camera.AddComponent<FastApproximateAntiAliasing>();
    smaa.SetEnabled(false), fxaa.SetEnabled(false);
    return {{"hero", [&object = hero.GetSceneObject()](bool on) { object.SetActive(on); }},
            {"depth", [&object = depth.GetSceneObject()](bool on) { object.SetActive(on); }},
            {"SMAA", [&smaa](bool on) { smaa.SetEnabled(on); }},
            {"FXAA", [&fxaa](bool on) { fxaa.SetEnabled(on); }}};
}

/// The sample's ocean with its butterfly tables and materials.
test::GameFiles OceanFiles() {
    test::GameFiles files;
    for (const char* name :
         {"ocean.object", "butterfly64.rgbaf", "butterfly128.rgbaf", "spectrum.asset", "transform.asset"})
        files[fmt::format("assets/effects/sea/{}", name)] =
            test::SourceFile(fmt::format("examples/siege/assets/effects/sea/{}", name));
    return files;
}

constexpr int Frames = 20;

double FrameSeconds(test::Stage& stage) {
    stage.Step(3);
    return Seconds([&] {
               for (int i = 0; i < Frames; ++i) stage.Step();
               Graphics::Finish();
           }) /
           Frames;
}

double CopySeconds() {
    const TargetDescription screen{Screen::Width(), Screen::Height()};
    const TemporaryTexture from(screen), to(screen);
    Graphics::Blit(from, to);
    Graphics::Finish();
    return Seconds([&] {
               for (int i = 0; i < Frames; ++i) Graphics::Blit(i % 2 ? to : from, i % 2 ? from : to);
               Graphics::Finish();
           }) /
           Frames;
}

QEL_BENCHMARK(ScreenEffectCostInFullScreenCopies) {
    test::Stage stage(OceanFiles());
    Screen::SetResolution(1280, 720, false);
    stage.Run(Scene);
    const auto switches = AddContentEffects();
    SceneObject& hairObject = *SceneObject::Find("hair");
    hairObject.SetActive(false);
    hairObject.AddComponent<HairRenderer>().Face = {SceneObject::Find("hair face")->GetComponent<Renderer>()};
    // The sample moves its waves sideways too; this case has always measured the heights alone.
    SceneObject& waves = SceneObject::Find("sea")->GetTransform().Find("ocean/waves")->GetSceneObject();
    waves.GetComponent<OceanConfigurator>()->calcDisplacement = false;
    stage.Step(3);
    struct Effect {
        const char* Name;
        const char* Shown;
        double AtMost;
    };
    const Effect effects[] = {
        // What each reads and writes at full size, in copies: the blur takes the picture down and brings it
        // back; the window effect adds a pass of many taps; the hero blur works at 1.5 times the size in each
        // direction, three blits an iteration; the filters copy the picture out and draw their last pass back
        // over it.
        // On the software driver SMAA's search for line ends costs about 45 copies, in the pipeline's own SMAA
        // too, and the pipeline's FXAA about 5.
        {"blur", "screen blur", 4},
        {"framed", "screen blur with its window effect", 10},
        {"hero", "hero blur (render scale 1.5, 2 iterations)", 30},
        {"depth", "custom depth copy", 3},
        {"SMAA", "SMAA filter", 48},
        {"FXAA", "FXAA filter", 8},
        // The resolve reads nine texels and the history, after the depth copy that it follows pixels by.
        {"taa", "temporal anti-aliasing", 6},
        {"radial", "radial blur", 4},
        // The heights alone: one transform of 14 passes over 128 x 128 texels, and two derived textures with
        // their mips.
        {"ocean", "ocean waves", 4},
        // Four small depth maps and a half-size shadow texture with its blur.
        {"hair", "hair shadows", 4},
    };
    for (const Effect& effect : effects) {
        const bool scaled = std::string_view(effect.Name) == "hero";
        stage.Run(scaled ? "asset.RenderScale = 1.5" : "");
        double off = 1e9, on = 1e9, copy = 1e9;
        const auto found = switches.find(effect.Name);
        const auto turn = [&](bool enable) {
            if (found != switches.end()) return found->second(enable);
            stage.Run(fmt::format("switch('{}', {})", effect.Name, enable));
        };
        for (int round = 0; round < 5; ++round) {
            off = std::min(off, FrameSeconds(stage));
            turn(true);
            on = std::min(on, FrameSeconds(stage));
            turn(false);
            copy = std::min(copy, CopySeconds());
        }
        stage.Run("asset.RenderScale = 1");
        fmt::print("  {}: {:.3f} ms a frame more, a full-screen copy {:.3f} ms\n", effect.Shown,
                   (on - off) * 1000, copy * 1000);
        ReportAmount(fmt::format("{} in full-screen copies at 1280x720", effect.Shown),
                     std::max(on - off, 0.0) / copy, effect.AtMost);
    }
}

}  // namespace
}  // namespace qel::bench
