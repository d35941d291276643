/*
 * Exercises material state through scripts and rendered frames: components that write keywords and
 * property blocks, a component that extends a renderer's material list, and the script helpers
 * that build meshes, textures and materials. Each test creates a Stage with in-memory assets,
 * builds its objects in a script, then compares values read back through Eval, through the C++
 * objects or from the drawn picture. Globals defined by a script, such as `values` and `list`,
 * live on in the same Stage, so the later calls depend on the earlier ones.
 */
#include "engine/gfx/pixel_texture.h"
#include "engine/world/time.h"
#include "framework/render/material_parameters.h"
#include "framework/render/render_helpers.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

constexpr char Unlit[] = R"({"Class": "Material", "Shader": "shaders/unlit.shader"})";

TEST(MaterialComponents, SetKeywordsAndValuesWhenEnabled) {
    // The null material slot and the empty keywords have to be passed over: '' must not read as
    // enabled afterwards, and the shared material must end up with exactly two keywords.
    Stage stage({{"assets/paint.asset", Unlit}, {"assets/fire.object", R"({"Components": [
        {"Class": "MeshRenderer", "SharedMaterials": ["paint.asset", null]},
        {"Class": "EnableGlobalKeyword", "Keywords": ["", "NIGHT"]},
        {"Class": "EnableKeyword", "Renderer": "/", "Keywords": ["GLOW", ""]},
        {"Class": "GPUEffect", "totalFrame": 16, "texWidth": 4, "frameRate": 12, "uvOffset": [0, 0.5, 1, 1]}]})"}});
    // `values` fetches the renderer's block anew at each call, so it reports what the renderer
    // holds now and not what `block` held at the last call.
    stage.Run(R"(
        fire = ResCache.AddSceneObject(SceneObject.New("hearth"), "fire")
        renderer, block = fire:GetComponent(Renderer), PropertyBlock.New()
        shared = renderer.SharedMaterial
        function values()
            renderer:GetPropertyBlock(block)
            return block:GetFloat("_AlphaScale"), block:GetVector("_UVOffset").y, block:GetFloat("_TotalFrame"),
                   block:GetFloat("_Width"), block:GetFloat("_FrameRate")
        end)");
    auto& effect = *SceneObject::Find("fire")->GetComponent<GPUEffect>();
    // SetData only stores its values. The Eval below still reads the asset's 16, 4 and 12, and the
    // new numbers reach the block when the object is next enabled.
    effect.SetData(0.5f, {0, 2, 0, 0}, 3, 4, 5);
    EXPECT_EQ(stage.Eval("Shader.IsKeywordEnabled('NIGHT'), Shader.IsKeywordEnabled(''), values()"),
              "true, false, 1, 0.5, 16, 4, 12");
    stage.Draw("fire:SetActive(false)");
    // Disabling takes the global keyword back, but GLOW and USEGPUANIM stay on the shared
    // material, so other users of that material keep them too.
    EXPECT_EQ(
        stage.Eval("Shader.IsKeywordEnabled('NIGHT'), #shared.Keywords, shared:IsKeywordEnabled('GLOW'), "
                   "shared:IsKeywordEnabled('USEGPUANIM')"),
        "false, 2, true, true");
    EXPECT_EQ(stage.Run("fire:SetActive(true) return values()"), "0.5, 2, 3, 4, 5");
    // The start time is written again on enabling. A frame stepped between the two would move the
    // clock on and break this comparison.
    EXPECT_FLOAT_EQ(effect.renderer->Block.GetFloat("_StartTime"), Time::Now());

    stage.Draw("fire:AddComponent(ShaderPropertiesUpdator)");
    stage.Draw("fire.Transform.Position = V(7, 0, 0)");
    const auto own = effect.renderer->SharedMaterial()->Values.Find("previewFrame_Object2World");
    ASSERT_TRUE(own);
    // Element 12 of a column-major 4x4 matrix is the x translation, here the 7 of the new
    // position.
    EXPECT_EQ(own->Array[12], 7);
    // The matrix went to a material of the renderer's own. The one it shared before holds no such
    // array, so other objects using it are not moved along.
    EXPECT_EQ(stage.Eval("#shared:GetMatrixArray('previewFrame_Object2World')"), "0");
}

TEST(HairMaterialMirror, AddsItsThreePassesOnce) {
    // fmt turns each doubled brace into a single one, and the lone pair takes the file name of the
    // second material.
    const auto head = [](const char* material) {
        return fmt::format(R"({{"Components": [
            {{"Class": "SkinnedMeshRenderer", "SharedMaterials": ["all.asset", "{}"]}},
            {{"Class": "HairMaterialMirror", "AllBlendPassMat": "all.asset", "BackBlendPassMat": "back.asset",
              "FrontBlendPassMat": "front.asset"}}]}})",
                           material);
    };
    Stage stage(
        {{"assets/hair.shader", "@shader My/HairShader_TransparentPass_Blend2\n@pass P\n"},
         {"assets/locks.asset", R"({"Class": "Material", "Shader": "hair.shader", "Floats": {"_Curl": 3}})"},
         {"assets/all.asset", Unlit},
         {"assets/back.asset", Unlit},
         {"assets/front.asset", Unlit},
         {"assets/head.object", head("locks.asset")},
         {"assets/bald.object", head("back.asset")}});
    stage.Draw(R"(
        head = ResCache.AddSceneObject(camera.SceneObject, "head")
        function list(object)
            local names = {}
            for i, m in ipairs(object:GetComponent(Renderer).SharedMaterials) do
                names[i] = m.Name .. m:GetFloat("_Curl")
            end
            return table.concat(names, " ")
        end)");
    stage.Draw("head:SetActive(false) head:SetActive(true) twin = Object.Instantiate(head)");
    // In each name the digit is the material's _Curl. The three added passes carry the 3 of the
    // hair material while the first "all" still reads 0, so they are copies and the shared assets
    // stay as they were. Neither switching the head off and on nor cloning it adds them again, and
    // the bald head, with no material on the hair shader, gains nothing.
    EXPECT_EQ(stage.Eval("list(head), list(twin), list(ResCache.AddSceneObject(head, 'bald'))"),
              "all0 locks3 all3 back3 front3, all0 locks3 all3 back3 front3, all0 back0");
}

TEST(RenderHelpers, BuildMeshesTexturesAndMaterials) {
    Stage stage;
    // The array setters count from 0 although script tables count from 1. For i = 0, 1, 2 the
    // corners come to (-1, -1), (0, 1) and (1, -1), a triangle that covers the centre of the
    // picture.
    stage.Run(R"(
        U = QelUtils
        plane = U.CreatePlane(2, 1, 0.5, 0, Rect.New(0.25, 0, 0.5, 1), RGB(1, 0, 0))
        local corner = V(0, 0, 0)
        vertices, uv, colors = {corner, corner, corner}, U.CreateVector2List(3), U.CreateColorList(3)
        for i = 1, 3 do uv[i], colors[i] = false, false end
        for i = 0, 2 do
            U.SetArrayVector3Value(vertices, i, i - 1, i % 2 * 2 - 1, 0)
            U.SetArrayVector2Value(uv, i, i, 0)
            U.SetArrayColorValue(colors, i, 0, 1, 0, 1)
        end
        mesh, renderer = Mesh.New(), shape("Cube", U.CreateMaterialWithShader("Qel/Unlit"))
        U.SetMeshDatas(mesh, vertices, uv, colors, {0, 1, 2})
        renderer:GetComponent(MeshFilter).SharedMesh = mesh
        texture = U.CreateTexture2D(1, 2)
        texture:SetPixel(0, 1, RGB(1, 0, 0)))");
    // The last value is the right edge of the texture rectangle, 0.25 + 0.5 = 0.75.
    EXPECT_EQ(stage.Eval(
                  "plane.Name, plane.Vertices[2].x, plane.Vertices[2].z, plane.Vertices[4].x, plane.Uv[3].x"),
              "Mesh, -2, 0.5, 0, 0.75");
    // The pixel set at y = 1 comes first in the decoded image. The untouched one at y = 0 follows
    // as four zeros, transparent black.
    EXPECT_THAT(Image::Decode(stage.Eval("U.EncodeToPNG(texture)")).Pixels,
                ElementsAre(255, 0, 0, 255, 0, 0, 0, 0));

    // The bad indices lie just outside the valid range of 0 to 2, on either side. The mesh calls
    // pass one vertex with three UVs, and a triangle index one past the last vertex.
    const std::pair<const char*, const char*> refused[] = {
        {"U.SetArrayVector3Value(vertices, 3, 0, 0, 0)", "an array of 3 has no index 3"},
        {"U.SetArrayColorValue(colors, -1, 0, 0, 0, 0)", "no index -1"},
        {"U.SetMeshDatas(mesh, {vertices[1]}, uv, {}, {})", "3 values do not match"},
        {"U.SetMeshDatas(mesh, vertices, uv, colors, {0, 1, 3})", "3"},
        {"U.CreateMaterialWithShader('Nothing')", "no shader 'Nothing'"},
    };
    for (const auto& [code, reason] : refused) EXPECT_THAT(stage.ErrorOf(code), HasSubstr(reason));
    // A refused call must leave the mesh as it was: the green triangle set up earlier is still
    // what gets drawn.
    EXPECT_THAT(stage.Draw().Centre(), IsColor(0, 1, 0));

    // The texture stays stored in the material throughout. Only the shader changes between the two
    // questions, so the answer depends on the shader as well as on the stored value.
    Material sky(Shader::Find("Qel/Skybox"));
    sky.Values.SetTexture(MainTextureId, &Texture2D::White());
    EXPECT_FALSE(MaterialExt::GetMainTexture(sky));
    sky.SetShader(Shader::Find("Qel/Lit"));
    EXPECT_TRUE(MaterialExt::GetMainTexture(sky));
}

}  // namespace
}  // namespace qel::test
