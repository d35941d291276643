#include "engine/gfx/texture.h"
#include "engine/host/screen.h"
#include "support/stage.h"

namespace qel::test {
namespace {

/// Every effect of the scene camera and the UI camera, each behind a switch of its own.
constexpr const char* Effects = R"(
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
    local function blurMaterial() return Material.New(Shader.Find('Hidden/Qel/Hero Blur')) end
    switches = {}
    local function add(component) switches[#switches + 1] = component end
    add(holder('blur'):AddComponent(ScreenBlurConfigurator))
    local framed = holder('framed'):AddComponent(ScreenBlurConfigurator2)
    framed.needEffect = true
    add(framed)
    local hero = holder('hero'):AddComponent(HeroAntiAliasingConfigurator)
    hero.verticalBlurMaterial, hero.horizontalBlurMaterial = blurMaterial(), blurMaterial()
    add(hero)
    local depth = holder('depth'):AddComponent(CustomDepthConfigurator)
    depth.copyDepthMat = Material.New(Shader.Find('Hidden/Qel/Copy Depth'))
    add(depth)
    local map = holder('map')
    map.Transform:SetParent(camera.Transform.Parent)
    map:AddComponent(MapRangeConfigurator).mapRangeRenderer = Object.Instantiate(data)
    add(map:GetComponent(MapRangeConfigurator))
    local filters = {}
    for _, kind in ipairs({SubpixelMorphologicalAntialiasing, FastApproximateAntiAliasing}) do
        local filter = camera.SceneObject:AddComponent(kind)
        filter.Enabled = false
        filters[#filters + 1] = filter
    end
    gather = ui.SceneObject:AddComponent(BlurResultGather)
    render = ui.SceneObject:AddComponent(RenderResultGather)
    render.Enabled = false
    render.Cameras = {camera}

    -- A round below 0 switches all on.
    function switch(on, round)
        local all = round < 0
        for i, component in ipairs(switches) do
            component.SceneObject:SetActive(on and (all or (round + i) % 3 ~= 0))
        end
        for i, filter in ipairs(filters) do filter.Enabled = on and (all or (round + i) % 2 == 0) end
        render.Enabled = on and (all or round % 4 == 0)
        gather:SetBlurEnable(on)
        asset.RenderScale = on and 1.5 or 1
    end
)";

TEST(ScreenEffects, SwitchAHundredTimesWithResizesBetweenAndLeaveNothingBehind) {
    Stage stage;
    stage.Run(Effects);
    const std::vector<std::string> plainPasses = (stage.Draw(), stage.Passes());
    const Picture plain = stage.Draw();
    // All on once, for what is made once and kept: the captures, the anti-aliasing tables, and the range
    // copy, which stays while it is published.
    const auto allOnce = [&] {
        stage.Draw("switch(true, -1)");
        stage.Draw("switch(false, -1)");
    };
    allOnce();
    stage.Step(10);
    const int64_t before = Texture::TotalMemorySize();

    for (int round = 0; round < 100; ++round) {
        if (round % 10 == 5) Screen::SetResolution(Stage::Width + round, Stage::Height + round / 2, false);
        stage.Draw("switch(true, " + std::to_string(round) + ")");
        stage.Draw("switch(false, " + std::to_string(round) + ")");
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
