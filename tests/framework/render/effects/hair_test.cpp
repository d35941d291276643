#include "engine/pipeline/pipeline_asset.h"
#include "framework/render/effects/hair.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::Not;

/// A face facing the camera, a hair card in front of its upper half, and a light from above and behind the
/// camera, so that the card's shadow falls on the face below it.
constexpr const char* Head = R"(
    sun = light('Directional', V(0, 5, -5), V(45, 0, 0))
    sun.Shadows = LightShadows.Hard
    -- Only the hair's own map shades the face.
    GraphicsManager.SetEnableMainLightShadow(false)
    face = shape('Quad', material('Qel/Hair Face'), V(0, 0, 0), V(6, 6, 1))
    face.SceneObject.Name = 'face'

    hair = shape('Quad', material('Qel/Hair'), V(0, 1.5, -1), V(3, 1, 1))
    hair.SceneObject.Name = 'hair'
)";

Renderer& RendererOf(const char* name) {
    return *SceneObject::Find(name)->GetComponent<Renderer>();
}

/// Puts a hair component on the named object, filled before it wakes, as content fills it.
HairRenderer& AddHair(const char* name, std::vector<Ref<Renderer>> face = {},
                      std::vector<Ref<Renderer>> casters = {}) {
    SceneObject& object = *SceneObject::Find(name);
    object.SetActive(false);
    HairRenderer& hair = object.AddComponent<HairRenderer>();
    hair.Face = std::move(face);
    hair.ShadowCasters = std::move(casters);
    object.SetActive(true);
    return hair;
}

/// The head, with the hair shadowing the face.
HairRenderer& MakeHead(Stage& stage) {
    stage.Run(Head);
    return AddHair("hair", {&RendererOf("face")});
}

TEST(HairShadows, TheHairDarkensTheFaceBelowIt) {
    Stage stage;
    HairRenderer& strands = MakeHead(stage);
    const Picture shaded = stage.Draw();
    EXPECT_THAT(stage.Passes(), Contains("Hair Depth"));
    EXPECT_THAT(stage.Passes(), Contains("Hair Shadow"));
    EXPECT_THAT(stage.Passes(), Not(Contains("Hair DeepOpacity")));
    const float below = Brightness(shaded.At({0, 0.5f, 0})), aside = Brightness(shaded.At({2.6f, 0.5f, 0}));
    EXPECT_LT(below, aside * 0.6f);
    // The hair-shadow texture is lent for the frame only.
    EXPECT_FALSE(Shader::Globals().GetTexture("_HairShadowTexture"));

    // Without the hair component the face is lit evenly, and reads no map that is gone.
    strands.SetEnabled(false);
    const Picture bare = stage.Draw();
    EXPECT_THAT(stage.Passes(), Not(Contains("Hair Depth")));
    EXPECT_NEAR(Brightness(bare.At({0, 0.5f, 0})), aside, 0.03f);
    // Nothing lies between the hair and its light, so its own shadow leaves it as bright as without one.
    EXPECT_NEAR(Brightness(shaded.At({1, 1.5f, -1})), Brightness(bare.At({1, 1.5f, -1})), 0.02f);
    EXPECT_FALSE(RendererOf("face").Block.Find("_FaceShadowmap"));
}

TEST(HairShadows, EachMethodDarkensTheHairBehindOtherHair) {
    Stage stage;
    MakeHead(stage);
    // A second hair below the first as the light sees it, with the first drawn into its map.
    stage.Run("shape('Quad', hair.SharedMaterial, V(0, 0.8, -0.3), V(3, 0.6, 1)).SceneObject.Name = 'lower'");
    AddHair("lower", {}, {&RendererOf("hair")});
    // Deep opacity counts the layers of the hair's own strands, so another hair in front shades it less.
    for (const auto& [method, most] :
         {std::pair(HairShadowType::Shadowmap, 0.8f), std::pair(HairShadowType::ExpFalloff, 0.8f),
          std::pair(HairShadowType::DeepOpacity, 0.95f)}) {
        SCOPED_TRACE(int(method));
        PipelineAsset::Active()->m_hairShadowType = method;
        const Picture picture = stage.Draw();
        EXPECT_LT(Brightness(picture.At({0, 0.8f, -0.3f})), Brightness(picture.At({0, 1.5f, -1})) * most);
    }
}

TEST(HairShadows, ChoosesTargetsAndMethodsAndGivesEachHairsFacesTheirMap) {
    Stage stage;
    HairRenderer& strands = MakeHead(stage);
    // Before the first hair: one without faces, whose slots lack the deep-opacity pass.
    stage.Run("shape('Quad', material('Qel/Lit'), V(-3, 2, -1), V(1, 1, 1)).SceneObject.Name = 'plain'");
    AddHair("plain");
    strands.SetEnabled(false);
    strands.SetEnabled(true);
    stage.Run("hair.SharedMaterials = {hair.SharedMaterial, material('Qel/Hair')}");
    stage.Draw();
    const Camera& camera = *Camera::Main();
    CameraFrame frame;
    frame.Lights.Main = SceneObject::Find("light")->GetComponent<Light>();
    frame.Camera = const_cast<Camera*>(&camera);
    const std::vector<HairTarget> targets = HairRegister::FindHairTargets(frame);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(std::pair(targets[0].submeshIndex, targets[1].submeshIndex), std::pair(0, 1));
    EXPECT_EQ(HairRegister::Hairs().size(), 2u);
    EXPECT_TRUE(RendererOf("face").Block.Find("_FaceShadowmap"));

    for (const auto& [method, deepOpacity] :
         {std::pair(HairShadowType::ExpFalloff, false), std::pair(HairShadowType::DeepOpacity, true)}) {
        SCOPED_TRACE(deepOpacity);
        PipelineAsset::Active()->m_hairShadowType = method;
        stage.Draw();
        EXPECT_EQ(std::ranges::count(stage.Passes(), "Hair DeepOpacity"), deepOpacity);
        EXPECT_TRUE(
            Shader::GlobalKeywords().Has(deepOpacity ? "_HAIRSHADOW_DEEPOPACITY" : "_HAIRSHADOW_EXPFALLOFF"));
    }

    // A spot light inside the hair's bounds: the near plane stops at 0.1.
    Light& spot = SceneObject::Create("spot").AddComponent<Light>();
    spot.Type = LightType::Spot;
    Matrix4x4 view, projection;
    Vector3 direction;
    Vector4 frustum, bias;
    HairDepthPass::CalcLightViewProjMatrix(spot, {{0.1f, 0, 0}, {1, 1, 1}}, 512, true, view, projection,
                                           direction, frustum, bias);
    EXPECT_FLOAT_EQ(frustum.z, 0.1f);
    EXPECT_LT(bias.x, 0);

    // A directional light fits its map to the hair's size, however far from the origin the hair stands.
    Light& sun = SceneObject::Create("sun").AddComponent<Light>();
    sun.Type = LightType::Directional;
    HairDepthPass::CalcLightViewProjMatrix(sun, {{10, 0, 20}, {1, 1, 1}}, 512, false, view, projection,
                                           direction, frustum, bias);
    EXPECT_NEAR(frustum.y, 2 * 1.05f, 1e-4f);
    EXPECT_NEAR(bias.x, -2 * 1.05f / 512, 1e-6f);
}

}  // namespace
}  // namespace qel::test
