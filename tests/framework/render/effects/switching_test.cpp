#include "engine/gfx/texture.h"
#include "engine/host/screen.h"
#include "engine/pipeline/pipeline_asset.h"
#include "framework/render/effects/blur_capture.h"
#include "framework/render/effects/camera_copies.h"
#include "support/stage.h"

#include <fmt/format.h>

namespace qel::test {
namespace {

/// The scene camera and the UI camera, with the effects that scripts set up, each behind a switch of its own.
constexpr const char* Cameras = R"(
    shape('Quad', unlit(1, 1, 1), V(-2, 0, 0), V(4, 6, 1))
    camera.Tag = 'GSBlurCamera'
    ui = Object.Instantiate(camera.SceneObject):GetComponent(Camera)
    ui.Name, ui.Tag, ui.Depth, ui.ClearFlags = 'ui', 'Untagged', 1, ClearFlags.Depth
    ui.CullingMask, camera.CullingMask = 32, 1
    ui.SceneObject:AddComponent(CameraPipelineData).RendererIndex = 1
    camera.SceneObject:AddComponent(CameraPipelineData)
    camera.Transform:SetParent(SceneObject.New('rig').Transform)

    local function holder(name)
        local object = SceneObject.New(name)
        object:SetActive(false)
        return object
    end
    local blur, framed = holder('blur'), holder('framed')
    blur:AddComponent(ScreenBlurConfigurator)
    framed:AddComponent(ScreenBlurConfigurator2).needEffect = true
    switches = {blur, framed}
    gather = ui.SceneObject:AddComponent(BlurResultGather)
    render = ui.SceneObject:AddComponent(RenderResultGather)
    render.Enabled = false
    render.Cameras = {camera}

    -- A round below 0 switches all on.
    function switch(on, round)
        local all = round < 0
        for i, object in ipairs(switches) do object:SetActive(on and (all or (round + i) % 3 ~= 0)) end
        render.Enabled = on and (all or round % 4 == 0)
        gather:SetBlurEnable(on)
        asset.RenderScale = on and 1.5 or 1
    end
)";

/// The effects that content sets up: each configurator on an inactive object of its own, and the filters off
/// on the scene camera.
struct ContentEffects {
    std::vector<SceneObject*> Holders;
    std::vector<Component*> Filters;
};

ContentEffects AddContentEffects() {
    ContentEffects effects;
    const auto held = [&](const char* name) -> SceneObject& {
        SceneObject& object = SceneObject::Create(name);
        object.SetActive(false);
        return *effects.Holders.emplace_back(&object);
    };
    const auto material = [](const char* shader) { return &Create<Material>(Shader::Find(shader)); };
    auto& hero = held("hero").AddComponent<HeroAntiAliasingConfigurator>();
    hero.verticalBlurMaterial = material("Hidden/Qel/Hero Blur");
    hero.horizontalBlurMaterial = material("Hidden/Qel/Hero Blur");
    held("depth").AddComponent<CustomDepthConfigurator>().copyDepthMat = material("Hidden/Qel/Copy Depth");
    SceneObject& camera = *SceneObject::FindWithTag("GSBlurCamera");
    SceneObject& map = held("map");
    map.GetTransform().SetParent(camera.GetTransform().Parent());
    map.AddComponent<MapRangeConfigurator>().mapRangeRenderer =
        &dynamic_cast<ForwardRendererData&>(PipelineAsset::Active()->GetRenderData(0)->Clone());
    effects.Filters = {&camera.AddComponent<SubpixelMorphologicalAntialiasing>(),
                       &camera.AddComponent<FastApproximateAntiAliasing>()};
    for (Component* filter : effects.Filters) filter->SetEnabled(false);
    return effects;
}

TEST(ScreenEffects, SwitchAHundredTimesWithResizesBetweenAndLeaveNothingBehind) {
    Stage stage;
    stage.Run(Cameras);
    const ContentEffects effects = AddContentEffects();
    // The holders take their turns after the two of the script.
    const auto switchAll = [&](bool on, int round) {
        const bool all = round < 0;
        for (size_t i = 0; i < effects.Holders.size(); ++i)
            effects.Holders[i]->SetActive(on && (all || (round + int(i) + 3) % 3 != 0));
        for (size_t i = 0; i < effects.Filters.size(); ++i)
            effects.Filters[i]->SetEnabled(on && (all || (round + int(i) + 1) % 2 == 0));
        stage.Draw(fmt::format("switch({}, {})", on, round));
    };
    const std::vector<std::string> plainPasses = (stage.Draw(), stage.Passes());
    const Picture plain = stage.Draw();
    // All on once, for what is made once and kept: the captures, the anti-aliasing tables, and the range
    // copy, which stays while it is published.
    const auto allOnce = [&] {
        switchAll(true, -1);
        switchAll(false, -1);
    };
    allOnce();
    stage.Step(10);
    const int64_t before = Texture::TotalMemorySize();

    for (int round = 0; round < 100; ++round) {
        if (round % 10 == 5) Screen::SetResolution(Stage::Width + round, Stage::Height + round / 2, false);
        switchAll(true, round);
        switchAll(false, round);
    }
    Screen::SetResolution(Stage::Width, Stage::Height, false);
    allOnce();
    // What is off adds no pass, and the picture is as before.
    const Picture after = stage.Draw();
    EXPECT_EQ(stage.Passes(), plainPasses);
    EXPECT_EQ(after.CountDifferences(plain), 0);
    // The pool gives back what lay unused.
    stage.Step(10);
    EXPECT_LE(Texture::TotalMemorySize(), before);
}

}  // namespace
}  // namespace qel::test
