/*
 * Runs Lua snippets in a Stage, draws a frame and compares the colours at world positions of the
 * picture, so that a check covers the whole way from a script call to a pixel. Lua globals and
 * scene objects stay alive between the calls on one Stage, so later steps build on earlier ones
 * and must keep their order. The camera looks along +z, which makes a smaller z nearer. Other
 * checks read script values, the number of draw calls or the text of errors instead of colours.
 */
#include "engine/gfx/renderer.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A texture of two by two pixels: red and green below, blue and white above.
constexpr const char* Checker = R"(
    checker = Texture2D.New(2, 2)
    checker.Filter = FilterMode.Point
    checker:SetPixels({RGB(1, 0, 0), RGB(0, 1, 0), RGB(0, 0, 1), RGB(1, 1, 1)})
    checker:Apply()
)";

// Scripts may create primitives, textures and render targets freely: as long as no camera draws,
// none of this may leave a live GpuObject behind, not even Apply or two whole steps.
TEST(Drawing, ARunWithoutACameraNeverStartsTheDriver) {
    TestClient client;
    client.Run("SceneObject.CreatePrimitive(PrimitiveType.Cube) Texture2D.New(4, 4):Apply() "
               "RenderTexture.New(8, 8)");
    client.Step(2);
    EXPECT_EQ(GpuObject::LiveCount(), 0);
}

TEST(Drawing, EveryPrimitiveShowsItsOutsideAlsoWhenMirrored) {
    Stage stage;
    // A macro is not expanded again inside its own expansion, so the vertex code still calls the
    // real ObjectToClip and then also sets the normal. A surface facing the camera has a normal
    // with z = -1, which the fragment code turns into white; an inner side would come out black.
    Stage::AddShader("Normals",
                     "varying vec3 normal;\n#define ObjectToClip(p) ObjectToClip(p); normal = "
                     "normalize(NormalToWorld(inNormal))",
                     "vec4(-normal.zzz, 1.0)");
    for (const std::string name : {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"}) {
        // The plane is turned by -90 degrees about x because its outside points up and would
        // otherwise be seen edge-on.
        stage.Run(
            "r = shape('" + name +
            "', material('Normals')) if r.Name == 'Plane' then r.Transform.EulerAngles = V(-90, 0, 0) end");
        EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 1, 1)) << name;
        // A negative scale on one axis reverses the winding of the triangles as seen on screen, so
        // culling has to take the mirroring into account or the inside would show.
        EXPECT_THAT(stage.Draw("r.Transform.LocalScale = V(-1, 1, 1)").Centre(), IsColor(1, 1, 1)) << name;
        stage.Run("Object.DestroyNow(r.SceneObject)");
    }
}

TEST(Drawing, TexturesLieTheRightWayUpAndChangeOnApply) {
    Stage stage;
    stage.Run(Checker);
    // The quad is scaled to 4 by 4 units, so each of the four pixels covers a square of 2 units,
    // and the points at 1 and -1 lie in the middle of these squares.
    const Picture picture =
        stage.Draw("m = unlit(1, 1, 1) m.MainTexture = checker shape('Quad', m, nil, V(4, 4, 1))");
    EXPECT_THAT(picture.At({-1, -1, 0}), IsColor(1, 0, 0));
    EXPECT_THAT(picture.At({1, -1, 0}), IsColor(0, 1, 0));
    EXPECT_THAT(picture.At({-1, 1, 0}), IsColor(0, 0, 1));
    // SetPixel changes only the copy that scripts read and write. The picture stays red until
    // Apply hands the pixels on, which the next step shows.
    EXPECT_THAT(stage.Draw("checker:SetPixel(0, 0, RGB(1, 1, 0))").At({-1, -1, 0}), IsColor(1, 0, 0));
    EXPECT_THAT(stage.Draw("checker:Apply()").At({-1, -1, 0}), IsColor(1, 1, 0));
    // At x = 1 the quad's texture coordinate is 0.75; the offset makes it 1.25, which wraps round
    // to 0.25 and so to the lower left pixel, now yellow.
    EXPECT_THAT(stage.Draw("m.MainTextureOffset = Vector2.New(0.5, 0)").At({1, -1, 0}), IsColor(1, 1, 0));

    // The rectangle reaches far beyond the screen and the copy. Only what fits is taken: writing
    // starts at pixel (1, 1), so (0, 0) keeps its alpha of 0 while (3, 3) receives a pixel of the
    // quad.
    EXPECT_EQ(stage.Run(R"(local copy = Texture2D.New(4, 4)
        copy:ReadPixels(Rect.New(99, 39, 1000, 1000), 1, 1)
        return copy:GetPixel(0, 0).a, copy:GetPixel(3, 3))"),
              "0, (1, 1, 0, 1)");
}

TEST(Drawing, EveryPixelFormatKeepsItsColour) {
    Stage stage;
    stage.Run("m = unlit(1, 1, 1) shape('Quad', m)");
    for (const auto& [name, value] : ClassOf<TextureFormat>().Values) {
        if (name == "Depth" || name == "Alpha8") continue;
        // The raw string begins with a bracket that closes the call of Texture2D.New. Each format
        // is checked twice: by reading a pixel back in the script, and by blitting into a render
        // target of the same format that the quad then shows. With a width of 3, the bytes of a
        // row need not be a multiple of four.
        const Picture picture = stage.Draw("t = Texture2D.New(3, 1, TextureFormat." + name + R"()
            t:SetPixels({RGB(0.5, 0, 0), RGB(0.5, 0, 0), RGB(0.5, 0, 0)})
            assert(math.abs(t:GetPixel(2, 0).r - 0.5) < 0.02)
            m.MainTexture = RenderTexture.New(3, 1, 0, t.Format)
            Graphics.Blit(t, m.MainTexture))");
        EXPECT_THAT(picture.Centre(), IsColor(0.5, 0, 0)) << name;
    }
}

TEST(Drawing, MipSettingsAndCompressionActOnATexture) {
    Stage stage;
    stage.Run(R"(t, m = Texture2D.New(8, 8, TextureFormat.RGBA32, true), unlit(1, 1, 1)
        for i = 0, 63 do t:SetPixel(i % 8, i / 8, RGB(i % 2, 0, 0)) end
        t.Filter, m.MainTexture = FilterMode.Point, t
        shape('Quad', m, nil, V(4, 4, 1)))");
    // The quad spans x from -2 to 2, so 0.75 becomes 0.6875 of its width, or 5.5 of 8 pixels: the
    // middle of column 5, which is odd and therefore red.
    const Vector3 stripe(0.75, 0.2, 0);
    EXPECT_THAT(stage.Draw().At(stripe), IsColor(1, 0, 0));
    // A large bias selects the smallest mip level, where red and black columns have been averaged
    // to about 0.5. A texture limit of 1 likewise leaves out the full-sized level, so the stripe
    // loses its pure red there too.
    EXPECT_NEAR(stage.Draw("t.MipBias = 8").At(stripe).r, 0.5, 0.05);
    EXPECT_LT(stage.Draw("t.MipBias = 0 whole = t.MemorySize QualitySettings.TextureLimit = 1").At(stripe).r,
              0.8);
    EXPECT_THAT(stage.Draw("QualitySettings.TextureLimit = 0 t:Compress()").At(stripe), IsColor(1, 0, 0));
    // The variable whole was stored before compressing, so the quotient tells how many times
    // smaller the texture became; the 0.5 rounds it to the nearest whole number.
    EXPECT_EQ(stage.Eval("math.floor(whole / t.MemorySize + 0.5)"), "4");

    stage.Run(Checker);
    // Pack returns one area for each texture, as fractions of the atlas, and index 2 is the
    // checker because Lua counts from 1. Multiplying by the atlas size gives pixels, and the added
    // 1 leads to the lower right pixel of the checker, which is green.
    EXPECT_EQ(stage.Run(R"(local atlas = Texture2D.New(1, 1)
        local area = atlas:Pack({t, checker}, 1)[2]
        return atlas.Width * atlas.Height, atlas:GetPixel(area.x * atlas.Width + 1, area.y * atlas.Height))"),
              "128, (0, 1, 0, 1)");
}

TEST(Drawing, TransparentThingsGoBySortingOrderThenQueueThenDistance) {
    Stage stage;
    // Depth writing is off, so whichever pane is drawn last covers the other. With it on, the near
    // pane would hide the far one even when drawn first, and the picture would not reveal the
    // order.
    stage.Run(R"(local function pane(r, g, z)
            local m = unlit(r, g, 0)
            m.RenderQueue = 3000
            m:SetFloat('_ZWrite', 0)
            return shape('Quad', m, V(0, 0, z))
        end
        near, far = pane(1, 0, -1), pane(0, 1, 1))");
    // Each step lets a stronger rule overturn the result before it: the distance puts the near red
    // pane last, the higher queue 3001 the far one, the sorting order the near one again, and the
    // sorting layer, listed after the default, the far one.
    EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 0, 0));
    EXPECT_THAT(stage.Draw("far.SharedMaterial.RenderQueue = 3001").Centre(), IsColor(0, 1, 0));
    EXPECT_THAT(stage.Draw("near.SortingOrder = 1").Centre(), IsColor(1, 0, 0));
    EXPECT_THAT(
        stage.Draw("RenderSettings.SortingLayers = {'Default', 'Front'} far.SortingLayerName = 'Front'")
            .Centre(),
        IsColor(0, 1, 0));
}

TEST(Drawing, RenderersShareADrawUnlessASharedValueDiffers) {
    Stage stage;
    // The quads stand in three columns, and a higher i is nearer to the camera. At x = -1 the
    // front one is i = 3000 with (0, 1, 0), at x = 1 it is i = 2999 with practically (1, 1, 0).
    // The cube at x = 50 is out of view and must not add a draw.
    stage.Run(R"(local materials, block = {unlit(1, 1, 1), unlit(1, 1, 1)}, PropertyBlock.New()
        quads = {}
        for i = 1, 3000 do
            quads[i] = shape('Quad', materials[i % 2 + 1], V(i % 3 - 1, 0, -i / 1000))
            block:SetColor('_Color', RGB(i % 3 / 2, i / 3000, 0))
            quads[i]:SetPropertyBlock(block)
        end
        shape('Cube', unlit(1, 1, 1), V(50, 0, 0)))");
    const Picture picture = stage.Draw();
    EXPECT_EQ(stage.DrawCalls(), 2);
    EXPECT_THAT(picture.At({-1, 0, 0}), IsColor(0, 1, 0));
    // The one block is refilled for every quad, so SetPropertyBlock has to keep the values of that
    // moment. If it only kept a reference, this quad would show the colour set last, which is
    // green.
    EXPECT_THAT(picture.At({1, 0, 0}), IsColor(1, 1, 0));
    // Colours may differ within a shared draw, but a texture may not, so this quad takes a third
    // draw. The new block holds no colour either, which brings back the material's white,
    // multiplied by the grey texture.
    EXPECT_THAT(stage
                    .Draw("b = PropertyBlock.New() b:SetTexture('_MainTex', Texture2D.Grey) "
                          "quads[3000]:SetPropertyBlock(b)")
                    .At({-1, 0, 0}),
                IsColor(0.5, 0.5, 0.5));
    EXPECT_EQ(stage.DrawCalls(), 3);
}

TEST(Drawing, ScriptsBuildMeshesWithSeveralMaterials) {
    Stage stage;
    // Triangle indices count from 0, so no triangle uses the first vertex at (9, 9, 9). Optimize
    // has to remove it and renumber the others: 4 vertices remain, and the bounds shrink to
    // extents of (2, 2, 0). The two triangles split the square along its diagonal, red above on
    // the left and green below on the right.
    const Picture picture = stage.Draw(R"(r = shape('Cube')
        mesh = r:GetComponent(MeshFilter).Mesh
        mesh:Clear()
        mesh.Vertices = {V(9, 9, 9), V(-2, -2, 0), V(-2, 2, 0), V(2, 2, 0), V(2, -2, 0)}
        mesh.SubMeshCount = 2
        mesh:SetTriangles({1, 2, 3}, 0)
        mesh:SetTriangles({3, 4, 1}, 1)
        mesh:Optimize()
        mesh:RecalculateNormals()
        r.SharedMaterials = {unlit(1, 0, 0), unlit(0, 1, 0)})");
    EXPECT_THAT(picture.At({-1, 1, 0}), IsColor(1, 0, 0));
    EXPECT_THAT(picture.At({1, -1, 0}), IsColor(0, 1, 0));
    EXPECT_EQ(stage.Eval("mesh.VertexCount, mesh.Normals[1].z, r.Bounds.extents"), "4, -1, (2, 2, 0)");
    // The Mesh property gave the renderer a mesh of its own, so a new cube still has the 24
    // vertices of the shared one.
    EXPECT_EQ(stage.Eval("shape('Cube', nil, V(0, 50, 0)):GetComponent(MeshFilter).SharedMesh.VertexCount"),
              "24");

    // With a single vertex left, the old triangles point outside the mesh. It must not be drawn at
    // all, and the fault is reported once although two frames meet it.
    EXPECT_THAT(stage.Draw("mesh.Vertices = {V(0, 0, 0)}").At({-1, 1, 0}), IsColor(0, 0, 0));
    stage.Draw();
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("lies outside the 1 vertices")));
}

TEST(Drawing, ASkinnedMeshFollowsItsBonesAndBlendShapes) {
    Stage stage;
    // The mesh is a copy, so the quad shared by other objects stays as it is. Bone indices count
    // from 0: every vertex hangs with its whole weight on index 1, the object named bone. The
    // renderer's own place at x = 100 therefore has no influence on where the mesh appears.
    stage.Run(
        R"(local mesh, second, whole = Object.Instantiate(shape('Quad', nil, V(0, 50, 0)):GetComponent(MeshFilter).SharedMesh), Vector4.New(1, 0, 0, 0), Vector4.New(1, 0, 0, 0)
        local rest = Matrix4x4.Compose(V(0, 0, 0), Quaternion.Euler(0, 0, 0), V(1, 1, 1))
        mesh.BindPoses = {rest, rest}
        mesh.BoneIndices, mesh.BoneWeights = {second, second, second, second}, {whole, whole, whole, whole}
        mesh.BlendShapes = {{Name = 'up', Normals = {}, Vertices = {V(0, 2, 0), V(0, 2, 0), V(0, 2, 0), V(0, 2, 0)}}}
        bone = SceneObject.New('bone').Transform
        skin = SceneObject.New('skin'):AddComponent(SkinnedMeshRenderer)
        skin.Transform.Position = V(100, 0, 0)
        skin.SharedMesh, skin.Bones, skin.SharedMaterial = mesh, {skin.Transform, bone}, unlit(1, 0, 0))");
    EXPECT_THAT(stage.Draw().Centre(), IsColor(1, 0, 0));
    // A weight of 50 is a percentage and applies half of the shape's offset of 2, so the quad
    // moves up by 1 while the bone takes it to x = 3.
    const Picture moved = stage.Draw("bone.Position = V(3, 0, 0) skin:SetBlendShapeWeight(0, 50)");
    EXPECT_THAT(moved.Centre(), IsColor(0, 0, 0));
    EXPECT_THAT(moved.At({3, 1, 0}), IsColor(1, 0, 0));
    // Baked vertices are relative to the renderer: 3 - 100 gives -97. The result is a plain mesh
    // without bind poses.
    EXPECT_EQ(
        stage.Run("local baked = Mesh.New() skin:Bake(baked) return baked.Bounds.center, #baked.BindPoses"),
        "(-97, 1, 0), 0");
}

TEST(Drawing, SpritesAreTintedFlippedSlicedTiledAndMasked) {
    Stage stage;
    stage.Run(Checker);
    stage.Run(R"(function sprite(source)
            local r = SceneObject.New('sprite'):AddComponent(SpriteRenderer)
            r.Sprite = source
            return r
        end
        r = sprite(Sprite.New(checker, nil, nil, 1)))");
    // At one pixel to the unit the sprite is 2 by 2 units around the origin, so this point lies in
    // the red pixel; half opaque over black, it gives 0.5.
    EXPECT_THAT(stage.Draw("r.Color = RGB(1, 1, 1, 0.5)").At({-0.5, -0.5, 0}), IsColor(0.5, 0, 0));
    EXPECT_THAT(stage.Draw("r.Color = RGB(1, 1, 1) r.FlipX = true").At({-0.5, -0.5, 0}), IsColor(0, 1, 0));
    // Tiled over 6 units, the sprite starts at x = -3 and repeats every 2. The point 1.5 is 4.5
    // from the start, or 0.5 into the third tile, and so red; stretching would have made it green.
    EXPECT_THAT(stage.Draw("r.FlipX = false r.DrawMode = SpriteDrawMode.Tiled r.Size = Vector2.New(6, 2)")
                    .At({1.5, -0.5, 0}),
                IsColor(1, 0, 0));
    // The left border of one pixel keeps its width of one unit, from -3 to -2, and only the green
    // rest is stretched. Without the border, red would reach as far as 0.
    const Picture sliced =
        stage.Draw("r.DrawMode = SpriteDrawMode.Sliced r.Sprite.Border = Vector4.New(1, 0, 0, 0)");
    EXPECT_THAT(sliced.At({-2.5, -0.5, 0}), IsColor(1, 0, 0));
    EXPECT_THAT(sliced.At({-1.5, -0.5, 0}), IsColor(0, 1, 0));

    // The sorting order of -1 puts the mask before the sprite, which then shows only outside the
    // area that the mask covers: it is gone at 0.5 and still there at 1.5.
    const Picture masked = stage.Draw(R"(local mask = sprite(Sprite.New(Texture2D.White, nil, nil, 0.5))
        mask.MaskInteraction, mask.SortingOrder = MaskInteraction.Mask, -1
        r.MaskInteraction = MaskInteraction.VisibleOutsideMask)");
    EXPECT_THAT(masked.At({0.5, -0.5, 0}), IsColor(0, 0, 0));
    EXPECT_THAT(masked.At({1.5, -0.5, 0}), IsColor(0, 1, 0));
}

TEST(Drawing, CommandBuffersQueuedMeshesAndDebugLines) {
    Stage stage;
    // With identity matrices the quad covers only the middle half of the target in each direction,
    // and the cleared blue remains around it. The centre thus tells whether the mesh was drawn.
    stage.Run(R"(quad = shape('Quad', nil, V(0, 50, 0)):GetComponent(MeshFilter).SharedMesh
        function at(x) return Matrix4x4.Compose(V(x, 0, 0), Quaternion.Euler(0, 0, 0), V(1, 1, 1)) end
        target, green, commands = RenderTexture.New(8, 8), unlit(0, 1, 0), CommandBuffer.New()
        commands:SetTarget(target)
        commands:ClearTarget(RGB(0, 0, 1))
        commands:SetViewProjection(at(0), at(0))
        commands:DrawMesh(quad, at(0), green, 0, 0)
        shown = unlit(1, 1, 1)
        shown.MainTexture = target)");
    // The assertion checks that Execute leaves no render target active. A queued mesh lasts for
    // one frame, so this snippet has to run again before each draw that should show it.
    const char* show =
        "commands:Execute() assert(RenderTexture.Active == nil) Graphics.QueueMesh(quad, at(2), shown)";
    EXPECT_THAT(stage.Draw(show).At({2, 0, 0}), IsColor(0, 1, 0));
    // The command buffer still refers to the destroyed material. Executing it must skip that draw
    // and keep the clear, which leaves blue.
    stage.Run("Object.DestroyNow(green)");
    EXPECT_THAT(stage.Draw(show).At({2, 0, 0}), IsColor(0, 0, 1));
    EXPECT_THAT(stage.Draw().At({2, 0, 0}), IsColor(0, 0, 0));

    EXPECT_THAT(stage.Draw("Debug.DrawRay(V(-1, 0.025, 0), V(2, 0, 0), RGB(1, 1, 0))").Centre(),
                IsColor(1, 1, 0));
    EXPECT_THAT(stage.Draw().Centre(), IsColor(0, 0, 0));
}

TEST(Drawing, AnObjectIsToldWhenItIsFirstSeenAndWhenNoCameraSeesIt) {
    struct Watcher : Component, VisibilityListener {
        std::string heard;
        void OnVisibilityChanged(bool visible) override { heard += visible ? '+' : '-'; }
    };
    Stage stage;
    stage.Run("r = shape('Cube', unlit(1, 1, 1))");
    const auto& watcher = SceneObject::Find("Cube")->AddComponent<Watcher>();
    // The text grows by one sign per change, and steps without a change add none. At x = 4 the
    // cube counts as seen again, unlike at 9. A culling mask of 2 leaves out the cube's layer, 1
    // includes it.
    const std::pair<const char*, const char*> steps[] = {
        {"", "+"},
        {"assert(r.IsVisible)", "+"},
        {"r.Transform.Position = V(9, 0, 0)", "+-"},
        {"r.Transform.Position = V(4, 0, 0)", "+-+"},
        {"camera.CullingMask = 2", "+-+-"},
        {"camera.CullingMask = 1", "+-+-+"},
        {"r.Enabled = false assert(not r.IsVisible)", "+-+-+-"}};
    for (const auto& [code, heard] : steps) {
        stage.Draw(code);
        EXPECT_EQ(watcher.heard, heard) << code;
    }
}

TEST(Drawing, CameraPointsGoThereAndBack) {
    Stage stage;
    stage.Run(
        R"(camera.Orthographic, camera.FieldOfView, camera.Viewport = false, 90, Rect.New(0.25, 0, 0.75, 1)
        function round(...)
            local numbers = {...}
            for i, number in ipairs(numbers) do numbers[i] = math.floor(number * 100 + 0.5) / 100 end
            return unpack(numbers)
        end)");
    // The camera stands at z = -10, and with 90 degrees it sees 10 units up and sideways at that
    // distance. The viewport covers pixels 40 to 160 of the width, so x = 5, at three quarters of
    // it, falls on 40 + 90 = 130, and y = 10 on the upper edge at 120.
    EXPECT_EQ(stage.Eval("round(camera:WorldToScreenPoint(5, 10, 0))"), "130, 120, 10");
    EXPECT_EQ(stage.Eval("round(camera:WorldToViewportPoint(5, 10, 0))"), "0.75, 1, 10");
    EXPECT_EQ(stage.Eval("round(camera:ScreenToWorldPoint(130, 120, 10))"), "5, 10, 0");
    // The six numbers are the ray's origin and its direction. It starts on the near plane, 0.3 in
    // front of the camera, and at the right edge it leans by 45 degrees, hence 0.71 for x and z.
    EXPECT_EQ(stage.Eval("round(camera:ScreenPointToRay(160, 60, 0))"), "0.3, 0, -9.7, 0.71, 0, 0.71");
    EXPECT_EQ(stage.Eval("round(camera:WorldToScreenPoint(V(5, 10, 0)).x), Camera.Main == camera"),
              "130, true");
}

TEST(Drawing, WrongArgumentsRaise) {
    // Sizes are multiplied out before they are accepted: 4096 x 4096 pixels on 6 faces at 16 bytes
    // make 1536 MiB. The Resize inside pcall fails and must leave the texture at 2 x 2, as the
    // following message shows. A height of 2147483647 added to a start of 1 would overflow 32
    // bits, so the range check has to cope with that.
    const std::pair<const char*, const char*> cases[] = {
        {"Texture2D.New(0, 4)", "cannot be 0 x 4"},
        {"RenderTexture.New(4, 100000)", "cannot be 4 x 100000"},
        {"RenderTexture.New(16384, 16384)", "more than 512 MiB"},
        {"Cubemap.New(4096, TextureFormat.RGBAFloat)", "more than 512 MiB"},
        {"local t = Texture2D.New(2, 2) pcall(t.Resize, t, 16384, 16384) t:GetPixels(0, 0, 3, 3)",
         "of 2 x 2"},
        {"Screen.SetResolution(16384, 16384)", "must be 1 to 8192 pixels"},
        {"Graphics.QueueMesh(Mesh.New(), camera.ProjectionMatrix, unlit(1, 1, 1), 0, 1)", "no sub-mesh 1"},
        {"local c = CommandBuffer.New() c:DrawRenderer(shape('Quad'), unlit(1, 1, 1), -1) c:Execute()",
         "no sub-mesh -1"},
        {"Texture2D.New(2, 2):GetPixels(1, 1, 2, 2147483647)", "do not lie inside"},
        {"Texture2D.New(2, 2):SetPixels({RGB(0, 0, 0)})", "from 1 colours"},
        {"Texture2D.New(2, 2):LoadRawData('abc')", "needs 16 bytes, got 3"},
        {"local t = Texture2D.New(2, 2) t:Apply(false) t:GetPixel(0, 0)", "were given up"},
        {"Texture2D.New(1, 1):Pack({Texture2D.New(9, 9)}, 0, 8)", "do not fit"},
        {"Cubemap.New(1):GetPixels(6)", "no face 6"},
        {"Mesh.New().Triangles = {0, 1, 2}", "the index 0 lies outside"},
        {"Mesh.New().Normals = {V(0, 0, 1)}", "do not match the 0 vertices"},
        {"Sprite.New(Texture2D.White, nil, nil, 0)", "0 pixels to the unit"},
        {"Graphics.Blit(nil, nil, unlit(1, 1, 1), 7)", "has no pass 7"},
        {"Shader.Globals:SetFloat(987654, 1)", "no shader property id"},
        {"ComputeBuffer.New(1, 3)", "1 records of 3 bytes"},
        {"QualitySettings.Level = 3", "no quality level 3"},
        {"Object.Destroy(Texture2D.White)", "cannot be destroyed"},
    };
    Stage stage;
    for (const auto& [code, message] : cases) EXPECT_THAT(stage.ErrorOf(code), HasSubstr(message)) << code;
}

}  // namespace
}  // namespace qel::test
