/*
 * Builds small scenes by script on a Stage and samples single points of the drawn picture: the
 * wall must be black where a shadow falls and white beside it. Tests of the shadow itself run Yard
 * on a Stage made from Sun, which gives one receiver, one caster and the shadow camera with its
 * control. They then move the caster or change what is registered, and the next draw must show it.
 * The remaining tests make their own objects and question the components directly.
 */
#include "engine/gfx/shader.h"
#include "framework/render/world/projector_shadows.h"
#include "support/paths.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// The shadow camera looks along +z, turned 20 degrees, so a box's shadow falls 0.73 to its right on a wall 2
// behind it. Casters are on layer 3, the only one that it renders.
const GameFiles Sun = {
    {"assets/sun.object",
     R"({"Components": [{"Class": "Camera", "OrthographicSize": 3, "FarClip": 20, "CullingMask": 8},
                   {"Class": "ShadowCameraCtrl", "_shadowColor": [0, 0, 0, 255]}]})"}};

// Tags alone mark the wall as receiver and the box as caster. The box has to be on layer 3,
// because the camera's CullingMask of 8 is 1 << 3.
constexpr char Yard[] = R"(
    wall = shape("Quad", unlit(1, 1, 1), V(0, 0, 2), V(8, 6, 1)).SceneObject
    wall.Tag = "ShadowReciver"
    box = shape("Cube", unlit(1, 0, 0), V(0, 0, 0)).SceneObject
    box.Tag, box.Layer = "ShadowProjector", 3
    sun = ResCache.AddSceneObject(SceneObject.New("sky"), "sun")
    sun.Transform.Position, sun.Transform.EulerAngles = V(0, 0, -5), V(0, 20, 0))";

TEST(ProjectorShadows, FallBehindTheirCasterAndFollowIt) {
    Stage stage(Sun);
    stage.Run(Yard);
    Picture picture = stage.Draw();
    // The unit box spans -0.5 to 0.5 in x and z, and the light moves right by tan 20 = 0.364 per
    // unit of depth. On the wall at z = 2 the shadow runs from -0.5 + 1.5 * 0.364 = 0.05 to 0.5 +
    // 2.5 * 0.364 = 1.41, so x = 1 is in it and x = -1 is not.
    EXPECT_THAT(picture.At({1, 0, 2}), IsColor(0, 0, 0)) << "in the shadow";
    EXPECT_THAT(picture.At({-1, 0, 2}), IsColor(1, 1, 1)) << "beside it";
    EXPECT_THAT(picture.At({0, 0, 0}), IsColor(1, 0, 0)) << "the caster itself";

    // The light has no tilt up or down, so the shadow rises with the box, from y -0.5 to 0.5 up to
    // 0.5 to 1.5. The point at y = -0.2 was in the old shadow and must be white again.
    picture = stage.Draw("box.Transform.Position = V(0, 1, 0)");
    EXPECT_THAT(picture.At({1, 1, 2}), IsColor(0, 0, 0));
    EXPECT_THAT(picture.At({1, -0.2f, 2}), IsColor(1, 1, 1));

    const ShaderValues::Value* color = Shader::Globals().Find("_ShadowColor");
    ASSERT_TRUE(color);
    EXPECT_EQ(color->Vector, Vector4(0, 0, 0, 255)) << "the bytes as they are";
}

TEST(ProjectorShadows, FindTheCastersShaderInAShaderBundleNotLoadedYet) {
    GameFiles files = Sun;
    files["config.json"] = R"({"ab_dirs": ["shaders"], "shader_dirs": ["Fx"]})";
    files["assets/shaders/Fx/shadow.shader"] = SourceFile("content/shaders/hidden_shadow.shader");
    files["assets/shaders/Fx/map.object"] = R"({"Components": [{"Class": "ShaderMap",
        "shaderNames": ["Hidden/Shadow"], "shaderPaths": ["shaders/Fx/shadow.shader"]}]})";
    // The pipeline's own copy is taken away, so that only the bundle has it.
    files["assets/shaders/hidden_shadow.shader"] =
        "@shader Hidden/Unused\n@pass P\n@vertex\nvoid main() { gl_Position = vec4(0.0); }\n"
        "@fragment\nvoid main() { outColor = vec4(1.0); }";
    Stage stage(files);
    // Without this check the test could pass on a copy of the shader that was already loaded.
    ASSERT_EQ(Shader::Find("Hidden/Shadow"), nullptr);
    stage.Run(Yard);
    // Drawn with its own shader, this caster would leave the shadow texture's alpha clear.
    stage.Run("box:GetComponent(MeshRenderer).SharedMaterial.Color = RGB(1, 0, 0, 0)");
    const Picture picture = stage.Draw();
    EXPECT_THAT(picture.At({1, 0, 2}), IsColor(0, 0, 0)) << "in the shadow";
    EXPECT_THAT(picture.At({-1, 0, 2}), IsColor(1, 1, 1)) << "beside it";
}

TEST(ProjectorShadows, RenderWhileThereAreCasters) {
    Stage stage(Sun);
    stage.Run(Yard);
    stage.Draw();
    auto& control = *SceneObject::Find("sun")->GetComponent<ShadowCameraCtrl>();
    EXPECT_EQ(control.ProjectorCount(), 1);
    EXPECT_EQ(control.ReceiverCount(), 1);
    EXPECT_TRUE(control.ProjectorCamera()->IsEnabled());
    MeshFilter* box = SceneObject::Find("Cube")->GetComponent<MeshFilter>();
    control.RemoveProjector(box);
    EXPECT_FALSE(control.ProjectorCamera()->IsEnabled());
    EXPECT_THAT(stage.Draw().At({1, 0, 2}), IsColor(1, 1, 1));
    control.AddProjector(box);
    // Adding the same filter twice must count once, or the count would no longer match the
    // casters.
    control.AddProjector(box);
    EXPECT_EQ(control.ProjectorCount(), 1);
    EXPECT_TRUE(control.ProjectorCamera()->IsEnabled());

    // Without receivers the shadow camera still renders, and nothing is drawn over the wall.
    control.RemoveReceiver(SceneObject::Find("Quad")->GetComponent<MeshFilter>());
    EXPECT_THAT(stage.Draw().At({1, 0, 2}), IsColor(1, 1, 1));
}

TEST(ShadowProjector, GivesItsRendererItsOwnCopyOfTheMaterial) {
    Stage stage;
    stage.Run(R"(
        blob = shape("Quad", unlit(0, 0, 1), V(-2, 0, 0), V(2, 2, 1))
        red = shape("Quad", unlit(1, 0, 0), V(2, 0, 0), V(2, 2, 1))
        blob.SceneObject.Name, red.SceneObject.Name = "blob", "red"
        blob.SceneObject:AddComponent("ShadowProjector")
        SceneObject.New("bare"):AddComponent("ShadowProjector"))");
    auto& projector = *SceneObject::Find("blob")->GetComponent<ShadowProjector>();
    Material* material = SceneObject::Find("red")->GetComponent<MeshRenderer>()->SharedMaterial();
    SceneObject::Find("bare")->GetComponent<ShadowProjector>()->SetRenderMaterial(material);
    projector.SetRenderMaterial(material);
    EXPECT_THAT(stage.Draw().At({-2, 0, 0}), IsColor(0, 0, 1)) << "no renderer of its own yet";

    // Adding the component does not fill in _Renderer, which is why the call above left the blob
    // blue. From here on SetRenderMaterial has a renderer to act on.
    projector._Renderer = projector.GetSceneObject().GetComponent<MeshRenderer>();
    projector.SetRenderMaterial(material);
    EXPECT_THAT(stage.Draw().At({-2, 0, 0}), IsColor(1, 0, 0));
    // The blob's shared material is a copy by now. Were it red's own material, this line would
    // turn both quads green.
    const Picture picture = stage.Draw("blob.SharedMaterial.Color = RGB(0, 1, 0)");
    EXPECT_THAT(picture.At({-2, 0, 0}), IsColor(0, 1, 0));
    EXPECT_THAT(picture.At({2, 0, 0}), IsColor(1, 0, 0)) << "the original is left alone";
}

TEST(ShadowReceivers, TakeTheirMeshAndTheHolderLinksItsChildrenByNumber) {
    Stage stage;
    // The holder is inactive while its children are made and named, so its component wakes with
    // all of them in place. GetChild counts from 0: the cubes are 0 to 4, and child 5 is the empty
    // object, which gets a number for a name but has no mesh.
    stage.Run(R"(
        ground = shape("Plane", unlit(1, 1, 1), V(0, -1, 0)).SceneObject
        ground:AddComponent("ShadowReceiver")
        SceneObject.New("bare"):AddComponent("ShadowReceiver")
        holder = SceneObject.New("holder")
        holder:SetActive(false)
        for _, name in ipairs({"7", "12", "3b", "walls", "-2"}) do
            local child = shape("Cube", unlit(1, 1, 1)).SceneObject
            child.Name = name
            child.Transform:SetParent(holder.Transform, false)
        end
        SceneObject.New("empty").Transform:SetParent(holder.Transform, false)
        holder.Transform:GetChild(5).SceneObject.Name = "5"
        holder:AddComponent("ProjectorStaticMeshHolder")
        holder:SetActive(true))");
    stage.Draw();
    const auto meshOf = [](const char* name) {
        return SceneObject::Find(name)->GetComponent<MeshFilter>()->SharedMesh.Get();
    };
    const auto& ground = *SceneObject::Find("Plane")->GetComponent<ShadowReceiver>();
    EXPECT_EQ(ground.GetMesh(), meshOf("Plane"));
    EXPECT_EQ(ground._meshRenderer.Get(), SceneObject::Find("Plane")->GetComponent<MeshRenderer>());
    EXPECT_EQ(SceneObject::Find("bare")->GetComponent<ShadowReceiver>()->GetMesh(), nullptr);

    const ProjectorStaticMeshHolder* holder = ProjectorStaticMeshHolder::Get();
    ASSERT_EQ(holder, SceneObject::Find("holder")->GetComponent<ProjectorStaticMeshHolder>());
    EXPECT_EQ(holder->GetMesh(7), meshOf("7"));
    EXPECT_EQ(holder->GetMesh(12), meshOf("12"));
    EXPECT_EQ(holder->GetMesh(-2), meshOf("-2"));
    // Reading just the leading digit of "3b" would have linked that cube under 3.
    EXPECT_EQ(holder->GetMesh(3), nullptr) << "a name that is not wholly a number links nothing";
    EXPECT_EQ(holder->GetMesh(5), nullptr) << "a child without a mesh filter";
    EXPECT_EQ(holder->GetMesh(8), nullptr);
    stage.Run("Object.DestroyNow(holder)");
    EXPECT_EQ(ProjectorStaticMeshHolder::Get(), nullptr);
}

TEST(ProjectorRootFollower, FollowsTheRootAcrossButNotUp) {
    Stage stage;
    // The root is a sibling of the blob's parent, not one of its ancestors. Unit and body stay
    // unmoved at the origin, so the local positions of blob and root can be compared directly.
    stage.Run(R"(
        local unit = SceneObject.New("unit")
        local body = SceneObject.New("body")
        body.Transform:SetParent(unit.Transform, false)
        root = SceneObject.New("Bip001")
        root.Transform:SetParent(unit.Transform, false)
        blob = SceneObject.New("blob")
        blob.Transform:SetParent(body.Transform, false)
        blob.Transform.LocalPosition = V(0, 0.1, 0)
        blob:AddComponent("ProjectorRootFollower"))");
    stage.Step();
    stage.Run("root.Transform.LocalPosition = V(2, 5, 3)");
    stage.Step();
    EXPECT_EQ(stage.Eval("blob.Transform.LocalPosition.x, blob.Transform.LocalPosition.z"), "2, 3");
    // Rounded to one decimal, since 0.1 has no exact binary form.
    EXPECT_EQ(stage.Eval("string.format('%.1f', blob.Transform.LocalPosition.y)"), "0.1");
}

}  // namespace
}  // namespace qel::test
