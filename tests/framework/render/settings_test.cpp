/*
 * Checks rendering settings by what they do to a picture. The parameterized test runs one scripted
 * scene, draws it after a row's setup, draws it again after the row's change on the same stage,
 * and hands both pictures and both lists of pass names to the row's checks. Those checks are
 * closures built by the small factory functions, so a row states points of the scene and what must
 * happen there. The last test looks at stored values instead of pixels; its cases share one stage
 * and some rest on what earlier ones left behind.
 */
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// A white floor under a cube, whose shadow the sun throws to the right; and a far cube with its own.
constexpr const char* Scene = R"(
    G = GraphicsManager
    camera.Orthographic = false
    camera.Transform.Position = V(0, 9, -9)
    camera.Transform:LookAt(V(0, 0, 0))
    RenderSettings.AmbientSkyColor = RGB(0.2, 0.2, 0.2)
    floor = shape('Plane', material('Qel/Lit'), nil, V(8, 1, 8))
    cube = shape('Cube', material('Qel/Lit', RGB(1, 0, 0)), V(0, 3, 0), V(2, 2, 2))
    cube.SceneObject.Layer = 4
    shape('Cube', nil, V(0, 3, 12), V(2, 2, 2))
    sun = light('Directional', V(0, 0, 0), V(45, 90, 0))
    sun.Shadows = LightShadows.Hard
    G.SetShadowDistance(40)
    G.SetShadowResolution(1024)
    G.SetShadowCascadeCount(1, V(0, 0, 0))

    function lamp(typeName, color, position)
        local made = light(typeName, position or V(-3, 6, 0), V(45, 90, 0))
        made.Color, made.Range, made.SpotAngle, made.InnerSpotAngle = color, 40, 100, 90
        made.Shadows, sun.Enabled = LightShadows.Hard, false
        return made
    end
    function pane(shaderName)
        local r = shape('Plane', material(shaderName), V(0, 0.01, 0))
        r.SharedMaterial.RenderQueue, r.ShadowCasting = 3000, ShadowCastingMode.Off
        return r
    end
    function feature(name, event)
        local made = RenderObjectsFeature.New()
        made.Name, made.Event, made.OverrideMaterial = name, event, unlit(0, 1, 0)
        data:AddFeature(made)
        asset:RecreateRenderer(0)
        return made
    end
    function volume(effect, settings)
        local made = SceneObject.New('volume'):AddComponent(Volume)
        for name, value in pairs(settings) do made.Profile:Set(effect, name, value) end
        camera:EnablePostProcessing(true)
        return made
    end
)";

// World positions that the checks look up in both pictures. The sun points 45 degrees down towards
// +x, so the cube centred at height 3 shades the floor around x = 3, and Shade at 3.2 lies inside
// that shadow; FarShade does the same for the cube at z = 12. CubeTop is the cube's centre height
// 3 plus half its size 2. InCone lies about 36 degrees off the axis of a lamp at (-3, 6, 0):
// inside the 100 degree cone, whose half is 50, but outside one of 30. Moving the camera, sun or
// cubes means working these out again.
const Vector3 Lit(-4, 0, 0), Shade(3.2, 0, 0), FarShade(3.2, 0, 12), CubeTop(0, 4, 0), InCone(-1, 0, -3);

// The two draws of one row. DropsPass fills this by position, so the order of the members must
// stay as it is or that swap breaks.
struct Change {
    Picture before, after;
    std::vector<std::string> passesBefore, passesAfter;
};
using Check = std::function<void(const Change&)>;

// The point is captured by value because the closure is stored in the table and runs long after
// this call has returned. The margin of 0.1 keeps small rounding differences from counting as a
// change.
Check Darkens(Vector3 point) {
    return [=](const Change& c) {
        EXPECT_LT(Brightness(c.after.At(point)), Brightness(c.before.At(point)) - 0.1);
    };
}

Check Brightens(Vector3 point) {
    return [=](const Change& c) {
        EXPECT_GT(Brightness(c.after.At(point)), Brightness(c.before.At(point)) + 0.1);
    };
}

// Between this tolerance of 0.02 and the margin of 0.1 above lies a gap on purpose of neither: a
// point going from 0.50 to 0.45 fails Darkens, Brightens and Keeps alike.
Check Keeps(Vector3 point) {
    return [=](const Change& c) {
        EXPECT_NEAR(Brightness(c.after.At(point)), Brightness(c.before.At(point)), 0.02);
    };
}

// The colour must also be absent before the change, so a setting that does nothing cannot pass.
// Expected colours are worked out from the scene: with saturation at -100 the red cube's top, lit
// to 0.2 ambient plus 0.71 from the sun at 45 degrees, turns into grey of 0.91 times red's
// luminance weight 0.2126, which is 0.19.
Check Becomes(Vector3 point, float red, float green, float blue) {
    return [=](const Change& c) {
        EXPECT_THAT(c.before.At(point), testing::Not(IsColor(red, green, blue)));
        EXPECT_THAT(c.after.At(point), IsColor(red, green, blue));
    };
}

/// Only outlines change: some pixels, but not many.
Check Redraws(int atLeast, int atMost) {
    // Both bounds are inclusive. Redraws(0, 0) therefore demands no counted difference at all,
    // which suits rows where the list of passes changes but the picture must not, such as
    // WorksWithUI.
    return [=](const Change& c) {
        EXPECT_GE(c.after.CountDifferences(c.before), atLeast);
        EXPECT_LE(c.after.CountDifferences(c.before), atMost);
    };
}

// Looks for the whole name, not a part of it, and wants it missing from the first draw. A pass
// that runs in both draws fails here, since the setting did not bring it in.
Check AddsPass(std::string name) {
    return [=](const Change& c) {
        EXPECT_THAT(c.passesBefore, testing::Not(Contains(name)));
        EXPECT_THAT(c.passesAfter, Contains(name));
    };
}

Check DropsPass(std::string name) {
    // Swaps before and after and reuses AddsPass: a pass that goes away is one that would be added
    // if time ran backwards. Failures are thus reported from inside AddsPass with the two lists
    // exchanged.
    return [=](const Change& c) { AddsPass(name)({c.after, c.before, c.passesAfter, c.passesBefore}); };
}

// One setting under test. The scripts are std::string rather than plain pointers so that rows can
// put the shared snippets below in front of their own code.
struct Row {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there: letters, digits and underscores.
    const char* name;
    // Lua code. The change runs in the state that setUp left, not in a fresh scene, so a setUp
    // must first move a setting away from the value that the change gives it. An empty setUp draws
    // the plain scene.
    std::string setUp, change;
    std::vector<Check> checks;
};

// Takes a pane on layer 7 out of the ordinary transparent drawing and lets a render feature at
// event 600 draw it instead, late enough to sample the copy of the transparent colour. The mask
// 128 is 1 shifted left by 7, so it picks that layer alone. The override is cleared because
// feature() sets a green material that would hide the pane's own shader. This and the next two
// strings must stay above Rows, which copies them while it is initialized.
const std::string LateShows = "shows = pane('Shows') shows.SceneObject.Layer = 7 G.RemoveLayerMasks(0, {7}) "
                              "late = feature('Late', 600) late.Transparent, late.LayerMask, "
                              "late.OverrideMaterial = true, 128, nil late:Refresh() ";
// A floor brighter than 1 tells HDR from clamped colour. With exposure -2, a factor of 0.25, (4,
// 2, 1) ends as (1, 0.5, 0.25); clamped to 1 beforehand, its three channels would come out equal.
const std::string Overbright = "floor.SharedMaterial = unlit(4, 2, 1) ";
// A single red texel multiplies the whole light. The sun keeps its red, so the floor shows 0.2 +
// 0.71 = 0.91 in red and just the ambient 0.2 in green and blue; a cyan spot has no red to keep
// and leaves 0.2 in all three.
const std::string RedCookie = "cookie = Texture2D.New(1, 1) cookie:SetPixel(0, 0, RGB(1, 0, 0)) ";

// Several numbers are chosen to fall between two points. Lit and Shade are about 13 units from the
// camera and FarShade about 23, so a shadow distance of 17 or linear fog from 14 to 18 reaches one
// group and not the other. The layer calls take 1 for the opaque mask, and removing a layer flips
// its bit: in RemovingFlips the mask starts at 0, layer 4 flips on, and layer 0 flips on and off
// again, so the cube appears while the floor stays hidden.
const Row Rows[] = {
    {"DepthTexture",
     "pane('Depth')",
     "G.SetEnableDepthTexture(true)",
     {AddsPass("Copy Depth"), Becomes(Lit, 0.5, 0.5, 0.5)}},
    {"DepthTextureOfSamples",
     "pane('Depth') G.SetMsaaSampleCount(4)",
     "G.SetEnableDepthTexture(true)",
     {Becomes(Lit, 0.5, 0.5, 0.5)}},
    {"OpaqueTexture",
     "floor.SharedMaterial = unlit(1, 0.5, 0) pane('Opaque')",
     "G.SetEnableOpaqueTexture(true)",
     {Becomes(Lit, 0, 0.5, 1)}},
    {"OpaqueOverride",
     "G.SetEnableOpaqueTexture(true)",
     "camera:EnablePostProcessing(false) camera:GetComponent(CameraPipelineData).OpaqueTextureOption = 0",
     {DropsPass("Copy Opaque Color")}},
    {"TransparentTexture",
     LateShows + "floor.SharedMaterial = unlit(1, 0.5, 0)",
     "G.SetSupportsCameraTransparentTexture(1, 0)",
     {Becomes(Lit, 1, 0.5, 1)}},
    {"TransparentHalved",
     LateShows + "floor.SharedMaterial = unlit(1, 0.5, 0)",
     "G.SetSupportsCameraTransparentTexture(1, 1)",
     {Becomes(Lit, 1, 0.5, 0.5)}},
    {"TransparentBoxed",
     LateShows + "floor.SharedMaterial = unlit(1, 0.5, 0)",
     "QelUtils.SetSupportsCameraTransparentTexture(1, 2)",
     {Becomes(Lit, 1, 0.5, 0.25)}},
    {"UITransparentTexture",
     "camera:EnablePostProcessing(false) camera:GetComponent(CameraPipelineData).RendererIndex = 1",
     "G.SetSupportsCameraTransparentTexture(2, 3)",
     {AddsPass("UI Copy Transparent Color"), Redraws(0, 0)}},
    {"HDR",
     Overbright + "volume('ColorGrading', {exposure = -2})",
     "G.SetEnableHDR(true)",
     {Becomes(Lit, 1, 0.5, 0.25)}},
    {"RenderScale", "", "G.SetRenderScale(0.5)", {AddsPass("Final Blit"), Redraws(100, 1500), Keeps(Shade)}},
    {"MainLightShadow",
     "",
     "G.SetEnableMainLightShadow(false)",
     {DropsPass("Main Light Shadows"), Brightens(Shade), Keeps(Lit)}},
    {"ShadowResolution", "", "G.SetShadowResolution(256)", {Redraws(15, 400), Keeps(Shade), Keeps(Lit)}},
    {"ShadowDistance", "", "G.SetShadowDistance(17)", {Brightens(FarShade), Keeps(Shade)}},
    {"TwoCascades",
     "G.SetShadowResolution(256)",
     "G.SetShadowCascadeCount(2, V(0.4, 0, 0))",
     {Redraws(10, 800), Keeps(Shade), Keeps(FarShade), Keeps(Lit)}},
    {"ThreeCascades",
     "G.SetShadowResolution(256)",
     "G.SetShadowCascadeCount(3, V(0.1, 0.4, 0))",
     {Redraws(10, 800), Keeps(Shade), Keeps(FarShade), Keeps(Lit)}},
    {"CascadeSplits",
     "G.SetShadowResolution(256) G.SetShadowCascadeCount(4, V(0.01, 0.02, 0.03))",
     "G.SetShadowCascadeCount(4, V(0.2, 0.4, 0.7))",
     {Redraws(10, 800), Keeps(Shade), Keeps(FarShade)}},
    {"ScreenSpaceShadow",
     "",
     "G.SetEnableScreenSpaceShadow(true)",
     {AddsPass("Screen Space Shadows"), Redraws(0, 20)}},
    {"ScreenSpaceShadowIsSampled",
     "G.SetEnableScreenSpaceShadow(true)",
     "data.ScreenSpaceShadowShader = Shader.Find('Opaque')",
     {Darkens(Lit)}},
    {"TransparentReceiveShadow",
     "pane('Qel/Lit')",
     "G.SetTransparentReceiveShadow(false)",
     {Brightens(Shade), Keeps(FarShade)}},
    {"SoftShadows",
     "G.SetShadowResolution(256)",
     "sun.Shadows = LightShadows.Soft",
     {Redraws(30, 600), Keeps(Lit)}},
    {"QualityLevel",
     "",
     "QualitySettings.DecreaseLevel() QualitySettings.DecreaseLevel()",
     {Brightens(Shade)}},
    {"ShadowStrength", "", "sun.ShadowStrength = 0.5", {Brightens(Shade), Keeps(Lit)}},
    {"CastingOff", "", "cube.ShadowCasting = ShadowCastingMode.Off", {Brightens(Shade), Keeps(FarShade)}},
    {"ShadowsOnly",
     "",
     "cube.ShadowCasting = ShadowCastingMode.ShadowsOnly",
     {Brightens(CubeTop), Keeps(Shade)}},
    {"CasterOutsideTheView", "", "cube.Transform.Position = V(-64, 60, 0)", {Darkens(Lit)}},
    {"ReceiveShadows", "", "floor.ReceiveShadows = false", {Brightens(Shade)}},
    {"LightMask", "", "sun.CullingMask = 16", {Darkens(Lit), Keeps(CubeTop)}},
    {"MainCookie", RedCookie, "sun.Cookie = cookie", {Becomes(Lit, 0.91, 0.2, 0.2)}},
    {"SpotCookie",
     RedCookie + "spot = lamp('Spot', RGB(0, 1, 1))",
     "spot.Cookie = cookie",
     {Becomes(Shade, 0.2, 0.2, 0.2)}},
    {"SpotAngle",
     "spot = lamp('Spot', RGB(1, 1, 1))",
     "spot.SpotAngle, spot.InnerSpotAngle = 30, 25",
     {Darkens(InCone), Keeps(Shade)}},
    {"NoAdditionalLights",
     "lamp('Point', RGB(1, 1, 1))",
     "G.SetMaxAdditionalLightsCount(0)",
     {Becomes(Lit, 0.2, 0.2, 0.2)}},
    {"TheStrongestLightStays",
     "lamp('Point', RGB(0.5, 0, 0)) lamp('Point', RGB(0, 2, 0))",
     "G.SetMaxAdditionalLightsCount(1)",
     {Becomes(Lit, 0.2, 1, 0.2)}},
    {"EightLights",
     "for i = 1, 8 do lamp('Point', RGB(0.1, 0.1, 0.1)) end G.SetMaxAdditionalLightsCount(4)",
     "G.SetMaxAdditionalLightsCount(99)",
     {Brightens(Lit)}},
    {"SpotShadow",
     "lamp('Spot', RGB(1, 1, 1))",
     "G.SetEnableAdditionalLightsShadow(true)",
     {Darkens(Shade), Keeps(InCone)}},
    {"PointShadow",
     "lamp('Point', RGB(1, 1, 1))",
     "G.SetEnableAdditionalLightsShadow(true)",
     {Darkens(Shade), Darkens({2, 0, 0}), Keeps(Lit), Keeps({3, 0, -5})}},
    {"OpaqueMask", "", "G.SetLayerMask(1, 0)", {Becomes(Lit, 0, 0, 0)}},
    {"TransparentMask", "pane('Qel/Unlit')", "G.SetLayerMask(-3, 0)", {Darkens(Shade)}},
    {"RemoveLayer", "", "G.RemoveLayerMasks(1, {4})", {Brightens(CubeTop), Keeps(Lit)}},
    {"RemovingFlips",
     "G.SetLayerMask(1, 0)",
     "G.RemoveLayerMasks(1, {4, 0, 0})",
     {Brightens(CubeTop), Keeps(Lit)}},
    {"AddLayer",
     "G.SetLayerMask(1, 0)",
     "G.AddLayerMasks(1, {4, 4, 32, -1}) G.SetLayerMask(1, 1)",
     {Brightens(CubeTop), Keeps(Lit)}},
    {"FeatureLayers",
     "feature('Outline', 300)",
     "G.AddFeatureLayerMasks('Outline', {4}) G.AddFeatureLayerMasks('None', {0})",
     {Becomes(CubeTop, 0, 1, 0), Keeps(Lit)}},
    {"FeatureLayersFlip",
     "feature('Outline', 300)",
     "G.RemoveFeatureLayerMasks('Outline', {4})",
     {Becomes(CubeTop, 0, 1, 0)}},
    {"FeatureSwitch",
     "feature('Outline', 300)",
     "G.SetFeaturesEnable({'None', 'Outline'}, false)",
     {DropsPass("Outline")}},
    {"TerrainInfo",
     "camera:EnablePostProcessing(false) pane('Terrain') shape('Plane', "
     "material('Weights')).SceneObject.Layer = math.log(asset:LayerMask('Ground')) / math.log(2) + 0.5",
     "G.SetTerrainInfoEnable(true)",
     {AddsPass("TerrainInfoPass"), Becomes(Lit, 1, 0.5, 0.5)}},
    {"ColorGrading",
     "",
     "volume('ColorGrading', {saturation = -100})",
     {AddsPass("Post-processing"), Becomes(CubeTop, 0.19, 0.19, 0.19), Keeps(Lit)}},
    {"GradingMode",
     Overbright + "G.SetEnableHDR(true) volume('ColorGrading', {colorFilter = RGB(0.2, 0.2, 0.2)})",
     "G.SetColorGradingMode(1)",
     {Becomes(Lit, 0.8, 0.4, 0.2)}},
    {"GradingLutSize",
     "floor.SharedMaterial = unlit(0.86, 0.86, 0.86) G.SetColorGradingMode(1) volume('ColorGrading', "
     "{toneMapping = 2, contrast = 100}) G.SetColorGradingLutSize(65)",
     "G.SetColorGradingLutSize(0)",
     {Redraws(1000, 20000)}},
    {"PostProcessingSwitch",
     "volume('ColorGrading', {exposure = -1})",
     "camera:EnablePostProcessing(false)",
     {Brightens(Lit), DropsPass("Post-processing")}},
    {"WorksWithUI",
     "volume('ColorGrading', {exposure = -1}) data.WorksWithUI = false",
     "data.WorksWithUI = true",
     {DropsPass("Final Blit"), Redraws(0, 0)}},
    {"Fog",
     "RenderSettings.FogColor, RenderSettings.FogMode, RenderSettings.FogStartDistance, "
     "RenderSettings.FogEndDistance = RGB(0, 0, 1), FogMode.Linear, 14, 18",
     "RenderSettings.Fog = true",
     {Becomes(FarShade, 0, 0, 1), Keeps(Lit)}},
    {"ExponentialFog",
     "RenderSettings.FogColor = RGB(0, 0, 0) RenderSettings.FogDensity = 0.06",
     "RenderSettings.Fog = true",
     {Darkens(Lit)}},
    {"Trilight",
     "RenderSettings.AmbientEquatorColor = RGB(1, 1, 1)",
     "RenderSettings.AmbientMode = AmbientMode.Trilight",
     {Brightens({0, 3, -1}), Keeps(Shade)}},
    {"Skybox",
     "floor.Enabled = false sky = material('Qel/Skybox') sky:SetColor('_GroundColor', RGB(0, 1, 0)) "
     "sky:SetColor('_HorizonColor', RGB(0, 1, 0))",
     "RenderSettings.Skybox = sky",
     {Becomes(Lit, 0, 1, 0), Keeps(CubeTop)}},
    {"Reflections",
     "floor.SharedMaterial:SetFloat('_Metallic', 1) sun.Enabled = false cubemap = Cubemap.New(1) for face = "
     "0, 5 do cubemap:SetPixels(face, {RGB(0, 0, 1)}) end",
     "RenderSettings.ReflectionMode, RenderSettings.CustomReflection = ReflectionMode.Custom, cubemap",
     {Becomes(Lit, 0, 0, 1)}},
    {"LightCommands",
     "commands = CommandBuffer.New() commands:ClearTarget(nil, true)",
     "sun:AddCommandBuffer(LightEvent.AfterShadowMap, commands)",
     {Brightens(Shade)}},
};

class Setting : public testing::TestWithParam<Row> {};

// Runs once per row on a stage of its own. The checks use EXPECT macros, so one failing check does
// not keep the later ones from running.
TEST_P(Setting, ActsOnThePicture) {
    Stage stage;
    // Shows world height as grey, 0.5 plus a tenth of y. The floor at y = 0 must give exactly 0.5,
    // which proves that the texture holds usable depth and not merely that it exists. The shaders
    // are added before the scripts run, since pane() and material() ask for them by name.
    Stage::AddShader("Depth", "uniform sampler2D _CameraDepthTexture;",
                     "vec4(0.5 + DepthToWorld(screenUv, texture(_CameraDepthTexture, screenUv).r).y * 0.1)");
    // Swaps red and blue, so that a floor of (1, 0.5, 0) reads (0, 0.5, 1) through the pane and
    // cannot be mistaken for the floor itself.
    Stage::AddShader("Opaque", "uniform sampler2D _CameraOpaqueTexture;",
                     "texture(_CameraOpaqueTexture, screenUv).bgra");
    // Red and green come from the copied colour, while blue reports the copy's size: a texel-size
    // z of 160 gives 1, 80 gives 0.5 and 40 gives 0.25. One colour thus checks both content and
    // downsampling.
    Stage::AddShader(
        "Shows",
        "uniform sampler2D _CameraTransparentTexture;\nuniform vec4 _CameraTransparentTexture_TexelSize;",
        "vec4(texture(_CameraTransparentTexture, screenUv).rg, _CameraTransparentTexture_TexelSize.z / "
        "160.0, 1.0)");
    // Writes known weights of 1 and 0.5 for the terrain pass. The Terrain shader below reads them
    // back as red and green, and its blue of 0.5 in the table stands for a texture 80 texels in
    // size.
    Stage::AddShader("Weights", "@tag TerrainWeight", "vec4(1.0, 0.5, 0.0, 1.0)");
    Stage::AddShader(
        "Terrain", "uniform sampler2D _GlobalTerrainInfo;\nuniform vec4 _GlobalTerrainInfo_TexelSize;",
        "vec4(texture(_GlobalTerrainInfo, screenUv).rg, _GlobalTerrainInfo_TexelSize.z / 160.0, 1.0)");
    stage.Run(Scene);
    const Picture before = stage.Draw(GetParam().setUp);
    // Taken between the two draws and kept as a copy, because the same call after the second draw
    // has to describe that one.
    const std::vector<std::string> passes = stage.Passes();
    // Braces evaluate their elements from left to right, so the second draw is finished before
    // Passes() is read again. Plain function arguments would not promise that order.
    const Change change{before, stage.Draw(GetParam().change), passes, stage.Passes()};
    for (const Check& check : GetParam().checks) check(change);
}

INSTANTIATE_TEST_SUITE_P(Pipeline, Setting, testing::ValuesIn(Rows),
                         [](const auto& row) { return row.param.name; });

// The cases run in order on one stage. Cascade count 5 raises an error, yet the split (1, 2, 3) is
// already stored, and the count is still the 1 set by the case before. Transparent mode 5 is
// ignored, and switching off with (0, 3) keeps the downsampling of 1 from the previous case. For
// the custom projection, a 90 degree field of view gives 1 / tan(45) = 1, and dividing by the
// aspect of 2 gives 0.5; the second call, without a camera, leaves the weight at 0.25.
TEST(GraphicsManager, KeepsValuesInRangeAndIgnoresWhatItDoesNotKnow) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"G.SetShadowResolution(1000)", "asset.MainShadowResolution, asset.AdditionalShadowResolution",
         "1024, 1024"},
        {"G.SetShadowResolution(-5) G.SetRenderScale(9)", "asset.MainShadowResolution, asset.RenderScale",
         "256, 4"},
        {"G.SetShadowDistance(-1) G.SetColorGradingLutSize(99)",
         "QualitySettings.ShadowDistance, asset.ColorGradingLutSize", "0, 65"},
        {"G.SetShadowCascadeCount(2, V(0.5, 1, 1)) G.SetShadowCascadeCount(1, V(1, 1, 1))",
         "asset.Cascade2Split", "0.25"},
        {"ok, why = pcall(G.SetShadowCascadeCount, 5, V(1, 2, 3))",
         "why:match('Value.*'), asset.Cascade4Split, asset.CascadeCount",
         "Value (5) needs to be between 1 and 4., (1, 2, 3), 1"},
        {"G.SetSupportsCameraTransparentTexture(2, 1) G.SetSupportsCameraTransparentTexture(5, 3)",
         "asset.supportsUICameraTransparentTexture", "true"},
        {"G.SetSupportsCameraTransparentTexture(0, 3)",
         "asset.supportsUICameraTransparentTexture, asset.UITransparentDownsampling", "false, 1"},
        {"m = unlit(1, 1, 1) camera.Aspect = 2 G.SetCustomFOVToOneMaterial(m, camera, 0.25, 90) "
         "G.SetCustomFOVToOneMaterial(m, nil, 1, 1)",
         "m:GetFloat('_CusProjMat00'), m:GetFloat('_CusProjMat11'), m:GetFloat('_CustomFOVWeight')",
         "0.5, 1, 0.25"},
        {"G.SetMsaaSampleCount(-3) G.SetColorGradingMode(7) camera:SetAntialiasing(2, 9) G.SetRenderScale(1)",
         "asset.MsaaSampleCount", "-3"},
        {"", "QelUtils.IsSupportARGB32(), QelUtils.IsSupportARGBHalf(), QelUtils.IsSupportARGBHalf()",
         "true, true, true"},
    };
    Stage stage;
    // The shared scene is not loaded here, so the short name the cases use has to be defined
    // first.
    stage.Run("G = GraphicsManager");
    for (const auto& [code, expressions, expected] : cases) {
        stage.Draw(code);
        EXPECT_EQ(stage.Eval(expressions), expected) << code;
    }
    // The last case asks for ARGBHalf support twice, but the message may appear just once.
    EXPECT_EQ(std::ranges::count(stage.TakeLog(), "RenderTexture Support ARGBHalf Success"), 1);
    // Comes last because it leaves the stage without a pipeline. Both the default and the quality
    // level's pipeline are cleared, so that neither can stand in for the other.
    EXPECT_THAT(
        stage.ErrorOf("RenderPipeline.Default, QualitySettings.Pipeline = nil, nil G.SetEnableHDR(true)"),
        HasSubstr("no pipeline asset is active"));
}

}  // namespace
}  // namespace qel::test
