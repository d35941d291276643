/*
 * Runs scripts in a test client or a stage and compares what they return, as comma-separated text,
 * with expected values, to check shaders, sprite atlases, attached assets, captures, the device
 * record and the chat texture. Each test builds its own client, and the two tests about sprites
 * and attached assets share the files of Artwork(). Within a test the steps build on one another:
 * script globals, loader counts and logged errors left by one step are read by a later one, so
 * they cannot be reordered freely.
 */
#include "engine/base/files.h"
#include "engine/gfx/graphics_device.h"
#include "framework/core/file_utils.h"
#include "framework/resources/shader_cache.h"
#include "support/art.h"
#include "support/heraldry.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// The name in the text is what lookups go by, not the file name: blur.shader is found as
// "Hidden/Custom/Screen Blur".
std::string ShaderNamed(const std::string& name) {
    return "@shader " + name +
           "\n@include fullscreen\n@pass P\n@fragment\nvoid main() { outColor = vec4(1); }";
}

TEST(ShaderCache, ReadsTheConfiguredDirectories) {
    TestClient client(
        {.Files = {
             {"config.json", R"({"ab_dirs": ["shaders"], "shader_dirs": ["Beauty", "UI", "Gone", "Fx"]})"},
             {"assets/shaders/Beauty/skin.shader", ShaderNamed("Skin")},
             {"assets/shaders/UI/label.shader", ShaderNamed("Label")},
             {"assets/shaders/UI/blur.shader", ShaderNamed("Hidden/Custom/Screen Blur")},
             {"assets/shaders/UI/map.object", R"({"Components": [{"Class": "ShaderMap",
                               "shaderNames": ["Label", "Hidden/Custom/Screen Blur", "Lost", "Pathless"],
                               "shaderPaths": ["shaders/UI/label.shader", "blur", "lost"]}]})"},
             {"assets/shaders/Fx/hair.shader", ShaderNamed("Character/Hair/Gaussian Blur Flow")},
             {"assets/shaders/Fx/fire.shader", ShaderNamed("Fire")},
             {"assets/shaders/Fx/notes.txt", "no shader"},
         }});
    // The restart belongs to the loop step, so it also follows the second round, and Clear() below
    // meets a freshly started client.
    for (int run = 0; run < 2; ++run, client.Restart()) {
        client.Run("function has(name) return Shader.Find(name) ~= nil end load = ShaderCache.LoadShader");
        // has('Label') stands before load('Label') on purpose: the shader becomes known by being
        // loaded, while 'Fire' is there from the start.
        EXPECT_EQ(client.Eval("has('Fire'), has('Label'), load('Label').Name, load('Qel/Lit').Name"),
                  "true, false, Label, Qel/Lit");
        // 'Skin' has a file but waits for LoadShaders('Beauty') below. 'Lost' has a path that
        // leads to no file, and 'Pathless' is the fourth name beside three paths.
        EXPECT_EQ(client.Eval("load('Skin'), load('Lost'), load('Pathless')"), "nil, nil, nil");
        EXPECT_TRUE(ShaderCache::HairBlurShader && ShaderCache::ScreenBlurShader);
        EXPECT_EQ(client.Run("ShaderCache.LoadShaders('Beauty') return load('Skin').Name"), "Skin");
    }
    client.Run("ShaderCache.Clear()");
    EXPECT_TRUE(!ShaderCache::HairBlurShader && ShaderCache::ScreenBlurShader);

    // One that was freed behind the cache's back is loaded anew.
    Shader& stray = Shader::FromText(ShaderNamed("Label"), "stray");
    // Preloading makes the cache pick up the shader named "Label" that exists already, so the next
    // lookup returns stray and not the one from the file.
    client.Run("ResManager.PreloadShaders()");
    EXPECT_EQ(ShaderCache::LoadShader("Label"), &stray);
    DestroyNow(&stray);
    // Only the address of stray is compared here; the object itself is gone and must not be read.
    EXPECT_THAT(ShaderCache::LoadShader("Label"), AllOf(NotNull(), Ne(&stray)));
}

// Each letter becomes a block of 8 by 8 pixels, so first.png is 16 by 16. The rectangle of "rose"
// starts 8 pixels above the bottom and takes the row "r.": red on the left, clear on the right, 2
// by 1 units at 8 pixels per unit. "twin" is in both pictures, so that the order of the atlases
// decides which one is found.
GameFiles Artwork() {
    return {
        {"assets/first.png", Paint({"r.", "gg"}, 8).EncodePng()},
        {"assets/first.png.import", R"({"Filter": "Point", "Sprites": {
            "rose": {"Rect": [0, 8, 16, 8], "PixelsPerUnit": 8}, "twin": {}}})"},
        {"assets/second.png", Paint({"b"}).EncodePng()},
        {"assets/second.png.import", R"({"Sprites": {"twin": {}}})"},
        {"assets/paint.asset", R"({"Class": "Material", "Shader": "shaders/sprite.shader"})"},
        {"assets/clip.asset", R"({"Class": "Material", "Shader": "shaders/sprite.shader"})"},
        {"assets/arms.object", R"({"Components": [{"Class": "MulSpriteAtlas", "mAtlases": [
            {"material": "paint.asset", "clipMaterial": "clip.asset",
             "mSprites": ["first.png#rose", null, "first.png#twin"]},
            {"mSprites": ["second.png#twin"]}]}]})"},
        {"assets/plain.object", "{}"},
        {"assets/mirror.asset", R"({"Class": "RenderTexture", "Width": 32, "Height": 16})"},
        {"assets/dusk.asset", R"({"Class": "VolumeProfile", "Effects": {"ColorGrading": {"contrast": 7}}})"},
        {"assets/sky.png", Paint({"rgbwrg"}).EncodePng()},
        {"assets/sky.png.import", R"({"Cubemap": true})"},
    };
}

TEST(SpriteAtlases, GiveSpritesAndMaterialVariants) {
    Stage stage(Artwork());
    // describe() passes its arguments on after the sprite name, so each case below can vary the
    // option and the flags and see the resulting queue and depth settings.
    stage.Run(R"(
        go = SceneObject.New("go")
        atlas, renderer = ResCache.GetMulSpriteAtlas(go, "arms"), go:AddComponent(SpriteRenderer)
        function describe(...)
            local m = atlas:GetMaterial("rose", ...)
            return m.Name, m.RenderQueue, m:GetFloat("_ZWriteOp"), m:GetFloat("_ZTestOp")
        end)");
    // The cases run in order on one renderer. An unknown option such as 9 gives the same as none.
    // An unknown sprite clears the material but leaves the sorting order of the case before,
    // -9998. 'twin' comes from the second atlas, which names no material, hence the nil.
    const std::pair<const char*, const char*> cases[] = {
        {"describe()", "paint, 3000, 0, 0"},
        {"describe(1)", "clip, 3000, 0, 0"},
        {"describe(2)", "paint, 3000, 0, 0"},
        {"describe(9)", "paint, 3000, 0, 0"},
        {"describe(3, false, true)", "paint, 2450, 1, 4"},
        {"describe(3, false, false)", "paint, 2450, 1, 4"},
        {"describe(3, true)", "paint, 2450, 0, 8"},
        {"describe(4)", "paint, 2000, 0, 4"},
        {"atlas:GetSprite('twin').Texture.Name, atlas:GetMaterial('twin', 3), atlas:GetSprite('x')",
         "second, nil, nil"},
        {"ResCache.SetSprite(renderer, 'arms', 'rose', 0, -9998).Name, renderer.SortingOrder", "rose, -9998"},
        {"ResCache.SetSprite(renderer, 'arms', 'x'), renderer.SortingOrder, renderer.SharedMaterial",
         "nil, -9998, nil"},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(stage.Eval(code), expected) << code;

    // A blue quad behind the sprite shows through wherever the sprite is clear.
    stage.Run("shape('Quad', unlit(0, 0, 1), V(0, 0, 1), V(4, 4, 1))");
    // These options put the material in the queues 3000, 2450 and 2000. In each of them the clear
    // half, at x = 0.5, must still let the blue through.
    for (const int option : {0, 3, 4}) {
        const Picture picture = stage.Draw(fmt::format("atlas:SetSprite(renderer, 'rose', {}, 1)", option));
        EXPECT_THAT(picture.At({-0.5f, 0, 0}), IsColor(1, 0, 0)) << option;
        EXPECT_THAT(picture.At({0.5f, 0, 0}), IsColor(0, 0, 1)) << option;
    }

    // Assigning a new list must take effect at the next lookup. The later atlas wins for a name
    // found twice, so with the order turned round 'twin' comes from "first".
    stage.Run("atlas.mAtlases = {atlas.mAtlases[2], atlas.mAtlases[1]}");
    EXPECT_EQ(stage.Eval("atlas:GetSprite('twin').Texture.Name, atlas:GetSprite('rose').Name"),
              "first, rose");
}

TEST(GraphicsAttachCalls, HoldTheAssetForAsLongAsTheTarget) {
    Stage stage(Artwork());
    // done() notes the loader's count as well, which tells whether the target took hold of the
    // asset: 1 if it did, 0 if nothing holds it.
    stage.Run(R"(
        go = SceneObject.New("go")
        renderer = go:AddComponent(SpriteRenderer)
        function done(ok, asset, loader)
            told = ("%s %s %s"):format(ok, asset and asset.Name, loader and loader.RefCount)
        end)");
    // The order matters for 'dusk': it fails while go has no Volume, and the next case adds one
    // and repeats the call. 'plain' loads and is held, but reports failure since it has no atlas.
    const std::pair<const char*, const char*> cases[] = {
        {"ResCache.SetSpriteAsync(renderer, 'arms', 'rose', 4, done, false, 5, true)", "true rose 1"},
        {"ResCache.GetMulSpriteAtlasAsync(go, 'plain', done)", "false nil 1"},
        {"ResCache.AddPostProcessingAsync(go, 'dusk', done)", "false nil 0"},
        {"volume = go:AddComponent(Volume) ResCache.AddPostProcessingAsync(go, 'dusk', done)", "true dusk 1"},
        {"ResCache.SetCubemapAsync(go, 'sky', done)", "true sky 1"},
        {"ResCache.LoadTextureAsync(go, 'mirror', done)", "true mirror 1"},
        {"ResCache.LoadTextureAsync(nil, 'second', done)", "false nil 0"},
    };
    for (const auto& [code, expected] : cases) {
        // Without the reset, StepUntil() would be content with the answer of the case before.
        stage.Run(std::string("told = nil ") + code);
        stage.StepUntil("told");
        EXPECT_EQ(stage.Eval("told"), expected) << code;
    }
    // Reads what the cases above left on their targets, such as the order 5 given to the first
    // one.
    EXPECT_EQ(
        stage.Eval(
            "renderer.SortingOrder, renderer.SharedMaterial:GetFloat('_ZTestOp'), "
            "volume.SharedProfile:Get('ColorGrading', 'contrast'), RenderSettings.CustomReflection.Name, "
            "ResCache.LoadRenderTexture(go, 'mirror').Height"),
        "5, 8, 7, sky, 16");
    // Each call makes an instance of its own, and the renderer keeps the latest.
    stage.Run("a, b = ResCache.SetMaterial(renderer, 'paint'), ResCache.SetMaterial(renderer, 'paint')");
    EXPECT_EQ(stage.Eval("a == b, renderer.Material == b, ResCache.LoadInstanceMaterial(go, 'paint') == b"),
              "false, true, false");
    stage.Run(R"(ui = WidgetTools.CreateUI()
                 w = WidgetTools.AddContainer(ui.SceneObject, 4)
                 c, d = ResCache.SetMaterial(w, 'paint'), ResCache.SetMaterial(w, 'paint'))");
    EXPECT_EQ(stage.Eval("c ~= d and w.material == d, d ~= b and d.Name, ResCache.SetMaterial(nil, 'paint')"),
              "true, paint, nil");
    // Five successful calls asked for 'paint', yet a target counts once however often its material
    // is replaced. The spaces in the pattern keep out longer names that merely contain this one.
    EXPECT_THAT(LoaderCounts(), HasSubstr(" paint:2 ")) << "the widget holds one, the renderer one";
    stage.Run("Object.DestroyNow(ui.SceneObject)");
    EXPECT_THAT(LoaderCounts(), HasSubstr(" paint:1 "));
    EXPECT_EQ(stage.Eval("ResCache.SetSprite(renderer, 'plain', 'rose')"), "nil");
    // The list is exact, so none of the earlier cases may have logged an error, not even the
    // asynchronous one for 'plain'.
    EXPECT_THAT(stage.TakeErrors(), ElementsAre(HasSubstr("'plain' has no MulSpriteAtlas")));

    stage.Run("Object.DestroyNow(go) a, b = nil collectgarbage()");
    DisposeWarmLoaders();
    EXPECT_EQ(LoaderCounts(), "");
    stage.Restart();
    // Counted after a restart, so that the number below is compared with a client in the same
    // state.
    const size_t objects = Objects::All().size();
    // Attaches to the camera's object and destroys it in the same run, before a frame has passed;
    // the sprite and material must go with it.
    stage.Run(R"(ResCache.SetSprite(camera.SceneObject:AddComponent(SpriteRenderer), "arms", "rose", 3)
                 ResCache.LoadInstanceMaterial(camera.SceneObject, "paint")
                 Object.DestroyNow(camera.SceneObject))");
    stage.Restart();
    stage.Step();
    EXPECT_EQ(Objects::All().size(), objects);
}

TEST(Captures, SaveWhatTheCamerasSeeInsideTheTarget) {
    Stage stage;
    // The second camera sees layer 5 alone, as 32 is 1 shifted by 5, and clears just the depth, so
    // its green quad is added to the first camera's picture. The camera list has a hole, a
    // destroyed camera and a distant key, all of which must be got over.
    stage.Run(R"(
        shape("Quad", unlit(1, 0, 0), V(-2, -1.5, 0), V(4, 3, 1))
        shape("Quad", unlit(0, 1, 0), V(3, 2, 0), V(2, 2, 1)).SceneObject.Layer = 5
        over = Object.Instantiate(camera)
        camera.CullingMask, over.CullingMask, over.ClearFlags = 1, 32, ClearFlags.Depth
        over.TargetTexture = RenderTexture.New(8, 8)
        gone = Object.Instantiate(camera)
        Object.DestroyNow(gone)
        function done(...) md5, bytes = ... end
        CaptureUtils.CapturePNG(Rect.New(70, 50, 100.9, 70.2), {nil, camera, gone, [7] = over}, 24, "a/b.png", done)
        CaptureUtils.CaptureJPG(Rect.New(0, 0, 40, 40), {camera}, 0, "c.jpg"))");
    EXPECT_EQ(
        stage.Eval("md5 == QelUtils.CalcDataMD5(bytes), bytes == FileUtils.ReadFileBytesInData('a/b.png'), "
                   "over.TargetTexture"),
        "true, true, nil");
    const Image png = Image::Decode(FileUtils::ReadFileBytesInData("a/b.png").value());
    // The fractions of 100.9 and 70.2 are cut off. This is an ASSERT because the pixel offsets
    // below rely on the size.
    ASSERT_EQ(std::pair(png.Width, png.Height), std::pair(100, 70));
    // Rows run from the top, four bytes a pixel: pixel(5, 65) starts at (65 * 100 + 5) * 4 =
    // 26020.
    const auto pixel = [&](int x, int y) {
        return std::span(png.Pixels).subspan((y * png.Width + x) * 4, 4);
    };
    EXPECT_THAT(pixel(5, 65), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(pixel(85, 5), ElementsAre(0, 255, 0, 255));
    // Alpha is included, so this pixel must be wholly clear.
    EXPECT_THAT(pixel(95, 5), Each(0));
    const Image jpg = Image::Decode(FileUtils::ReadFileBytesInData("c.jpg").value());
    // JPEG is lossy, so the colour is checked by bounds.
    EXPECT_THAT(std::span(jpg.Pixels).first(3), ElementsAre(Gt(250), Lt(5), Lt(5)));

    // A width of 0.5 is cut to 0: the callback still comes, with an empty sum and no bytes, and no
    // file is written.
    stage.Run("CaptureUtils.CapturePNG(Rect.New(0, 0, 0.5, 9), {camera}, 24, 'none.png', done)");
    EXPECT_EQ(stage.Eval("#md5, bytes, FileUtils.IsFileInData('none.png')"), "0, nil, false");
    // A file stands where a directory would be needed, so writing fails, but the callback still
    // gets the picture. Bytes 2 to 4 of a PNG spell its name.
    stage.Run("CaptureUtils.CapturePNG(Rect.New(0, 0, 9, 9), {camera}, 24, 'c.jpg/blocked.png', done)");
    EXPECT_EQ(stage.Eval("#md5, bytes:sub(2, 4)"), "32, PNG");
    // A directory with something in it now holds the name, which blocks the file in another way.
    stage.Run("FileUtils.CreateFileDirectory('held/in the way')");
    stage.Run("CaptureUtils.CapturePNG(Rect.New(0, 0, 9, 9), {camera}, 24, 'held', done)");
    EXPECT_EQ(stage.Eval("#md5, bytes:sub(2, 4)"), "32, PNG");
    const std::string logged = "[FileUtils]: [ERROR]path:" + stage.DataPath();
    EXPECT_THAT(stage.TakeErrors(),
                ElementsAre(HasSubstr(logged + "/c.jpg/blocked.png\n"), HasSubstr(logged + "/held\n")));
    // Raised for the size alone, as the camera list is empty.
    EXPECT_THAT(stage.ErrorOf("CaptureUtils.CapturePNG(Rect.New(0, 0, 1e30, 9), {}, 0, 'x')"),
                HasSubstr("too many"));
}

TEST(DeviceRecord, HoldsTheDriversAnswers) {
    const GraphicsDevice& device = GraphicsDevice::Get();
    EXPECT_EQ(device.TakeError(), 0u);
    TestClient client;
    const Json record = Json::Parse(client.Eval("QelUtils.DeviceInfo"));
    EXPECT_EQ(*record["graphicsDeviceName"].AsString(), device.Name);
    EXPECT_GE(record["maxComputeWorkGroupSizeZ"].AsInteger(), 64);
    // The same format can be sampled as a texture but not be drawn into.
    EXPECT_EQ(
        client.Eval(
            "SystemInfo.SupportsComputeShaders, SystemInfo.SupportsTextureFormat(TextureFormat.Alpha8), "
            "SystemInfo.SupportsRenderTextureFormat(TextureFormat.Alpha8)"),
        "true, true, false");
}

TEST(ChatTexture, TakesTheScreenShotAndOutlastsARestart) {
    TestClient client({.Answers = {{"getScreenShot", Paint({"rgb", "w.w"}).EncodePng()}}});
    client.Run("S = QelSDK.Instance");
    // The comparison holds because the screenshot is written into the existing texture and not
    // into a new one.
    EXPECT_EQ(client.Eval("S.chatTexture.Name, S.chatTexture.Width, S:GetScreenShot() == S.chatTexture"),
              "ChatTexture, 2, true");
    // Row 0 is the bottom one: (1, 0) is the clear dot of "w.w" and (1, 1) the g of "rgb".
    EXPECT_EQ(
        client.Eval("S.chatTexture.Width, S.chatTexture:GetPixel(1, 0).a, S.chatTexture:GetPixel(1, 1).g"),
        "3, 0, 1");
    client.Run("S.chatTexture = Texture2D.New(5, 5)");
    client.Restart();
    client.Run("S = QelSDK.Instance");
    EXPECT_EQ(client.Eval("S.chatTexture.Width"), "5");
    // With its texture destroyed, the call must give nil instead of writing to a dead object.
    EXPECT_EQ(client.Run("Object.DestroyNow(S.chatTexture) return S:GetScreenShot()"), "nil");
}

}  // namespace
}  // namespace qel::test
