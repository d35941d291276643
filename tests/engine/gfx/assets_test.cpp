/*
 * Packs small made-up pictures, float textures and glTF models, loads them through the game's
 * resource calls and checks the drawn colours, texels and memory. Bad input is tried at two
 * points: Pack must refuse it with a reason, and the bundle loader, given damaged records
 * directly, must return either an asset or an error. Quarters and Flag supply sound input, which
 * the failing cases alter in one place at a time. Sample points in the pictures follow from the
 * sizes and positions set up here.
 */
#include "engine/assets/bundle.h"
#include "engine/base/bytes.h"
#include "engine/base/text.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/world/application.h"
#include "framework/resources/res_manager.h"
#include "support/art.h"
#include "support/heraldry.h"
#include "support/mutation.h"
#include "support/stage.h"

namespace qel::test {
namespace {

using namespace testing;

// Each letter becomes a square of 8 pixels, so this is 16 by 16: red and green above, blue and
// white below. Later sizes and sample points depend on it.
const std::string Quarters = Paint({"rg", "bw"}, 8).EncodePng();

/// A float texture's file: the header, then the texels row by row from the bottom.
std::string FloatTexture(uint32_t width, uint32_t height, const std::vector<Color>& texels) {
    // The mark and the two sides make a header of 12 bytes, and each texel adds 16. Nothing checks
    // that the sides match the number of texels, which lets the tests build files that are wrong
    // on purpose.
    ByteWriter file{"QFTX"};
    file.Write(width);
    file.Write(height);
    for (const Color& texel : texels) file.Write(texel);
    return file.Bytes;
}

/// Two by three texels beyond what a picture holds.
const std::vector<Color> Table{{-1.5f, 0, 1e6f, 0.25f}, {2, -3, 4, 5},        {1e-7f, 7, -8, 9},
                               {10, 11, 12, 13},        {-0.5f, 255, 256, 0}, {0, 0, 0, -1e30f}};

/// A textured square that faces +z, from x = 0 to 2 and y = -1 to 1. Its top edge follows the bone "Top", and
/// the sparse morph target "lean" moves its first corner.
struct Flag {
    // PNG_SIZE and ALL_SIZE are filled in by the constructor. The turn and scale of "Top" undo
    // those of "Pole", so "Top" rests at x = 1 unturned and at scale 1. Accessor 6 has no buffer
    // view: its values are zero except for the one sparse entry.
    std::string Text = R"({
        "asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"name": "Cloth", "mesh": 0, "skin": 0},
                  {"name": "Pole", "children": [2], "matrix": [0,0,-2,0, 0,2,0,0, 2,0,0,0, 1,0,0,1]},
                  {"name": "Top", "rotation": [0, -0.707107, 0, 0.707107], "scale": [0.5, 0.5, 0.5]}],
        "skins": [{"joints": [0, 2], "inverseBindMatrices": 5}],
        "meshes": [{"name": "cloth", "extras": {"targetNames": ["lean"]}, "primitives": [{
            "attributes": {"POSITION": 0, "TEXCOORD_0": 1, "JOINTS_0": 3, "WEIGHTS_0": 4},
            "indices": 2, "material": 0, "targets": [{"POSITION": 6}]}]}],
        "materials": [{"name": "silk", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0}}],
        "textures": [{"source": 0}], "images": [{"bufferView": 2, "mimeType": "image/png"}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
            {"bufferView": 0, "byteOffset": 12, "componentType": 5123, "normalized": true, "count": 4, "type": "VEC2"},
            {"bufferView": 1, "byteOffset": 12, "componentType": 5121, "count": 6, "type": "SCALAR"},
            {"bufferView": 0, "byteOffset": 16, "componentType": 5121, "count": 4, "type": "VEC4"},
            {"bufferView": 0, "byteOffset": 20, "componentType": 5121, "normalized": true, "count": 4, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5126, "count": 2, "type": "MAT4"},
            {"componentType": 5126, "count": 4, "type": "VEC3", "sparse": {"count": 1,
                "indices": {"bufferView": 1, "byteOffset": 12, "componentType": 5121},
                "values": {"bufferView": 1}}}],
        "bufferViews": [{"buffer": 0, "byteLength": 96, "byteStride": 24},
                        {"buffer": 0, "byteOffset": 224, "byteLength": 20},
                        {"buffer": 0, "byteOffset": 244, "byteLength": PNG_SIZE},
                        {"buffer": 0, "byteOffset": 96, "byteLength": 128}],
        "buffers": [{"uri": "flag%20data.bin", "byteLength": ALL_SIZE}]})";
    std::string Buffer;

    // The order of the writes is the layout that the buffer views describe: four vertices of 24
    // bytes up to 96, two matrices up to 224, the morph offset up to 236, eight bytes of indices
    // up to 244, then the picture. Changing one write means changing the offsets in the text.
    Flag() {
        ByteWriter bytes;
        for (const auto& [right, top] : {std::pair(0, 0), {1, 0}, {1, 1}, {0, 1}}) {
            bytes.Write(Vector3(right * 2, top * 2 - 1, 0));
            // glTF counts v from the top of the picture, hence 1 - top; 65535 stands for 1 because
            // the accessor is normalized.
            bytes.Write(glm::u16vec2(right * 65535, (1 - top) * 65535));
            // The joint number is an index into the skin's list [0, 2], so 0 is the node "Cloth"
            // and 1 is "Top". The full weight of 255 lies on that one joint.
            bytes.Write(glm::u8vec4(top, 0, 0, 0));
            bytes.Write(glm::u8vec4(255, 0, 0, 0));
        }
        bytes.Write(Matrix4x4(1));
        // This is the inverse of the resting place of "Top", which is moved by 1 along x, so the
        // skin leaves the square unchanged until the bone moves.
        bytes.Write(glm::translate(Matrix4x4(1), {-1, 0, 0}));
        bytes.Write(Vector3(-1, 0, 0));
        // The length of 8 is needed because the literal contains zero bytes. Six bytes are the
        // triangles 0 1 2 and 0 2 3, and two are padding. The sparse target reads its vertex
        // number from the first of them, which is 0.
        Buffer = bytes.Bytes + std::string("\0\1\2\0\2\3\0\0", 8) + Quarters;
        // Rounds up to a multiple of 4, for example 245 to 248. It has to happen before ALL_SIZE
        // is filled in.
        Buffer.resize((Buffer.size() + 3) / 4 * 4);
        // Before the :: only types and namespaces are looked up, so the member named Text does not
        // hide the class.
        Text = Text::Replace(Text::Replace(Text, "PNG_SIZE", std::to_string(Quarters.size())), "ALL_SIZE",
                             std::to_string(Buffer.size()));
    }

    // Returns an edited copy, so one Flag can serve many cases.
    std::string With(std::string_view old, std::string_view text) const {
        return Text::Replace(Text, old, text);
    }

    // Builds the single-file form. The buffer loses its uri because its bytes now follow in the
    // file itself, and the JSON is padded with spaces, which a parser skips, to a multiple of 4.
    std::string Binary() const {
        std::string json = With(R"("uri": "flag%20data.bin",)", "");
        json.resize((json.size() + 3) / 4 * 4, ' ');
        ByteWriter file{"glTF"};
        // The first two numbers complete the file header and the other two open the JSON chunk.
        // The 28 counts the bytes around the contents: 4 for the mark, 16 here and 8 before the
        // buffer.
        file.Write(glm::uvec4(2, 28 + json.size() + Buffer.size(), json.size(), 0x4E4F534A));
        file.Bytes += json;
        file.Write(glm::uvec2(Buffer.size(), 0x004E4942));
        return file.Bytes + Buffer;
    }
};

TEST(TextureAssets, FollowTheirImportSettings) {
    Stage stage({{"assets/art/sheet.png", Quarters},
                 {"assets/art/sheet.png.import", R"({"Readable": true, "Mipmaps": false, "Filter": "Point",
                    "Sprites": {"green": {"Rect": [8, 8, 8, 8], "PixelsPerUnit": 4, "Pivot": [0, 0]}}})"},
                 {"assets/art/badge.object",
                  R"({"Components": [{"Class": "SpriteRenderer", "Sprite": "art/sheet.png#green"}]})"},
                 {"assets/art/photo.JPG", Paint({"rg", "bw"}, 32).EncodeJpg()},
                 {"assets/art/photo.JPG.import", R"({"Format": "RGB565"})"},
                 {"assets/art/box.png", Paint({"rgbw.r", "rgbwbr", "rgbwbr"}, 1).EncodePng()},
                 {"assets/art/sky.png", Paint({"rrggbbww..rg", "rrggbbww..bw"}).EncodePng()},
                 {"assets/art/sky.png.import", R"({"Cubemap": true, "Readable": true})"}});
    const Picture picture = stage.Draw(R"(
        go = SceneObject.New("go")
        ResCache.AddSceneObject(go, "art/badge")
        sheet, photo = ResCache.LoadTexture(go, "art/sheet"), ResCache.LoadTexture(go, "art/photo")
        sky = ResCache.LoadCubemap(go, "art/sky")
        shape("Quad", unlit(1, 1, 1), V(-2, 0, 0), V(2, 2, 1)).SharedMaterial.MainTexture = photo)");
    // The sprite's rectangle is counted from the bottom left, so it is the green quarter. Its 8
    // pixels at 4 per unit make 2 units, and the pivot at the corner puts it from 0 to 2: 1.9 is
    // inside and 2.1 is outside.
    EXPECT_THAT(picture.At({1.9f, 1.9f, 0}), IsColor(0, 1, 0));
    EXPECT_THAT(picture.At({2.1f, 1.9f, 0}), IsColor(0, 0, 0));
    EXPECT_THAT(picture.At({-2.5f, 0.5f, 0}), IsColor(1, 0, 0));
    EXPECT_THAT(picture.At({-2.5f, -0.5f, 0}), IsColor(0, 0, 1));
    // The photo is 64 pixels wide, which gives 7 mip levels from 64 down to 1. Pixel (0, 0) of the
    // sheet is blue, the bottom left.
    EXPECT_EQ(stage.Eval(
                  "sheet.MipCount, photo.MipCount, sheet.Filter == FilterMode.Point, sheet:GetPixel(0, 0).b"),
              "1, 7, true, 1");
    // The photo's import settings do not ask for Readable, so its texels cannot be read back.
    EXPECT_THAT(stage.ErrorOf("photo:GetPixel(0, 0)"), HasSubstr("given up"));
    // Faces count from 0 and Lua's lists from 1. The last face has four colours to show the order
    // of its rows: the third texel is blue only if the upper row comes first.
    EXPECT_EQ(stage.Eval("sky.Width, sky:GetPixels(1)[4].g, sky:GetPixels(4)[1].a, sky:GetPixels(5)[3].b"),
              "2, 1, 0, 1");
    // The box has no Cubemap setting, so it is not found as one.
    EXPECT_EQ(stage.Eval("ResCache.LoadCubemap(go, 'art/box')"), "nil");
}

TEST(FloatTextureAssets, KeepTheirTexelsAndFailThePackWithTheFileAndTheReason) {
    Stage stage({{"assets/tables/t.rgbaf", FloatTexture(2, 3, Table)},
                 {"assets/tables/t.rgbaf.import", R"({"Readable": true})"}});
    const Texture2D* table = ResManager::LoadAsset<Texture2D>("tables/t.rgbaf");
    ASSERT_TRUE(table);
    EXPECT_EQ(std::tuple(table->Width(), table->Height(), table->Format(), table->MipCount(), table->Filter),
              std::tuple(2, 3, TextureFormat::RGBAFloat, 1, FilterMode::Point));
    // The comparison is exact. Clamping to 0 to 1 would change most of these values, and a 16-bit
    // float could not hold 1e6 or -1e30.
    EXPECT_EQ(table->GetPixels(table->Area()), Table);

    // Packs into a fresh directory and wants both the file's name and the reason in the message.
    const auto packFails = [](GameFiles files, const std::string& reason) {
        SCOPED_TRACE(reason);
        EXPECT_THAT([&] { Pack(TempDirectory(), files); },
                    ThrowsMessage<Failure>(AllOf(HasSubstr("t.rgbaf: "), HasSubstr(reason))));
    };
    std::vector<Color> shortTable = Table;
    shortTable.pop_back();
    // Six texels of 16 bytes need 96; one fewer leaves 80 and one stray byte makes 97. The files
    // with bad sides have no texels either, yet the message must be about the sides, so those are
    // checked first.
    const std::pair<std::string, const char*> cases[] = {
        {FloatTexture(2, 3, {}).substr(0, 7), "its header is cut short: it needs 12 bytes, the file has 7"},
        {"PNG!" + FloatTexture(2, 3, Table).substr(4), "it does not begin with \"QFTX\""},
        {FloatTexture(0, 3, {}), "0 x 3 texels is outside 1 to 16384 a side"},
        {FloatTexture(16385, 1, {}), "16385 x 1 texels is outside"},
        {FloatTexture(2, 3, shortTable), "2 x 3 texels take 96 bytes after the header, the file has 80"},
        {FloatTexture(2, 3, Table) + "!", "the file has 97"},
    };
    for (const auto& [bytes, reason] : cases) packFails({{"assets/t.rgbaf", bytes}}, reason);
    packFails(
        {{"assets/t.rgbaf", FloatTexture(2, 3, Table)}, {"assets/t.rgbaf.import", R"({"Mipmaps": true})"}},
        "no field 'Mipmaps'");
}

TEST(ModelAssets, KeepTheirLookAndTheirSkinInBothForms) {
    const Flag flag;
    // The text form names its buffer "flag%20data.bin", which has to be decoded to find the file
    // with a space in its name.
    Stage stage({{"assets/text/flag.gltf", flag.Text},
                 {"assets/text/flag data.bin", flag.Buffer},
                 {"assets/binary/flag.glb", flag.Binary()}});
    // Full white ambient light without reflections lets the texture's own colours reach the
    // picture, so they can be compared directly.
    stage.Run("RenderSettings.AmbientSkyColor, RenderSettings.ReflectionIntensity = RGB(1, 1, 1), 0");
    for (const std::string path : {"text/flag", "binary/flag"}) {
        SCOPED_TRACE(path);
        stage.Run("go = SceneObject.New('go') flag = ResCache.AddSceneObject(go, '" + path + "').Transform");
        // A half turn about y takes x to -x, so this is the same spot of the flag that is seen as
        // red at x = 0.5 once it is turned round.
        EXPECT_THAT(stage.Draw().At({-0.5f, 0.5f, 0}), IsColor(0, 0, 0)) << "its back is culled";
        Picture picture = stage.Draw("flag.EulerAngles = V(0, 180, 0)");
        EXPECT_THAT(picture.At({0.5f, 0.5f, 0}), IsColor(1, 0, 0));
        EXPECT_THAT(picture.At({1.5f, 0.5f, 0}), IsColor(0, 1, 0));
        EXPECT_THAT(picture.At({0.5f, -0.5f, 0}), IsColor(0, 0, 1));

        // "Pole" doubles lengths, so moving "Top" by 1 lifts the upper edge by 2, from y = 1 to 3.
        // The morph pulls the lower left corner from x = 0 to -1. Both points sampled next lay
        // outside the flag before.
        picture = stage.Draw(R"(
            flag:Find("Pole/Top").LocalPosition = V(0, 1, 0)
            cloth = flag:Find("Cloth"):GetComponent(SkinnedMeshRenderer)
            cloth:SetBlendShapeWeight(cloth.SharedMesh:FindBlendShape("lean"), 100))");
        EXPECT_THAT(picture.At({0.5f, 2.5f, 0}), IsColor(1, 0, 0));
        EXPECT_THAT(picture.At({-0.4f, -0.5f, 0}), IsColor(0, 0, 1));
        EXPECT_EQ(stage.Eval("ResCache.LoadMeshes(go, '" + path + "')[1] == cloth.SharedMesh"), "true");
        // Without this the first flag would still stand in the pictures drawn for the second form.
        stage.Run("Object.DestroyNow(go)");
    }
}

TEST(ModelAssets, ShareThePicturesAndMaterialsOfOtherFiles) {
    const Flag flag;
    // The uri starts from the model's own folder, so it leads out of models to the picture beside
    // it. The material in banner's import settings is instead found from the assets folder.
    const std::string text =
        flag.With(R"("bufferView": 2, "mimeType": "image/png")", R"("uri": "../my%20art.png")");
    Stage stage({{"assets/models/flag.gltf", text},
                 {"assets/models/banner.gltf", text},
                 {"assets/models/banner.gltf.import", R"({"Materials": {"silk": "wool.asset"}})"},
                 {"assets/models/flag data.bin", flag.Buffer},
                 {"assets/wool.asset", R"({"Class": "Material", "Shader": "shaders/unlit.shader"})"},
                 {"assets/my art.png", Quarters}});
    stage.Run(R"(
        go = SceneObject.New("go")
        function materialOf(path)
            return ResCache.AddSceneObject(go, path).Transform:Find("Cloth"):GetComponent(Renderer).SharedMaterial
        end)");
    // The texture must be the very same object as the one loaded by name, not a second copy of the
    // picture.
    EXPECT_EQ(stage.Eval("materialOf('models/flag').MainTexture == ResCache.LoadTexture(go, 'my art'), "
                         "materialOf('models/banner').Name"),
              "true, wool");
}

TEST(GraphicsAssets, AreUploadedInStepsAndFreedWithTheirLoader) {
    GameFiles files;
    std::string textures;
    for (const char* name : {"a", "b", "c"}) {
        files[fmt::format("assets/{}.png", name)] = Quarters;
        textures += fmt::format(R"({0}"_{1}": "{1}.png")", textures.empty() ? "" : ",", name);
    }
    files["assets/all.object"] =
        R"({"Components": [{"Class": "MeshRenderer", "SharedMaterials": ["paint.asset"]}]})";
    files["assets/paint.asset"] = R"({"Class": "Material", "Textures": {)" + textures + "}}";
    Stage stage(files);
    // Drawing once first means that textures made for drawing itself are already part of the
    // starting count.
    stage.Draw("go = SceneObject.New('go')");
    const int64_t before = Texture::TotalMemorySize();
    // Even with no time to spend, each step must still upload something, or loading would never
    // end; the sizes below show one texture at a time.
    Application::UploadTimeSlice = 0;
    stage.Run("ResCache.AddSceneObjectAsync(go, 'all', function(ok) loaded = ok end)");
    std::set<int64_t> sizes;
    stage.StepUntil([&] {
        sizes.insert(Texture::TotalMemorySize() - before);
        return stage.Eval("loaded") == "true";
    });
    // 16 by 16 texels of four bytes are 1024 bytes, and a third more for the smaller mip levels
    // gives 1365. Every multiple up to three must be seen, so two textures arriving in one step
    // would fail.
    EXPECT_THAT(sizes, ElementsAre(0, 1365, 2730, 4095));

    stage.Run("Object.DestroyNow(go)");
    // Destroying the object is not relied on alone; warm loaders are disposed of too before the
    // memory is compared.
    DisposeWarmLoaders();
    EXPECT_EQ(Texture::TotalMemorySize(), before);
}

/// A JPG whose frame header claims a side of 20,000 pixels.
std::string HugeJpg() {
    std::string photo = Paint({"rg", "bw"}, 8).EncodeJpg();
    // In a JPG the frame marker is followed by two bytes of length and one of precision, so the
    // height begins at offset 5. 0x4E20 is 20,000. The coded pixels stay as they were.
    const size_t frame = photo.find("\xFF\xC0");
    photo.replace(frame + 5, 2, "\x4E\x20");
    return photo;
}

TEST(GraphicsAssets, FailThePackWithTheReason) {
    const Flag flag;
    // Each case replaces or adds one file and names a part of the expected message. The sprite
    // reaches from 9 to 17 in a picture 16 wide; 60 indices are asked of a view with 8 bytes left;
    // and the count of 4000000000 belongs to an accessor without a buffer view, so no file size
    // limits it.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"a.png", Quarters.substr(0, 60), "does not decode"},
        {"b.jpg", "\xFF\xD8\xFF\xC4\x02\x02\x10" + std::string(600, 17), "Bogus Huffman table definition"},
        {"c.jpg", HugeJpg(), "beyond 16384 a side"},
        {"a.png.import", R"({"Mipmap": true})", "no field 'Mipmap'"},
        {"a.png.import", R"({"Cubemap": true})", "six squares"},
        {"a.png.import", R"({"Sprites": {"x": {"Rect": [9, 0, 8, 8]}}})", "'x' does not lie inside"},
        {"m.gltf", flag.With("flag%20data", "../../app"), "does not parse"},
        {"m.gltf", flag.With(R"("children": [2])", R"("children": [2, 1])"), "in the scene twice"},
        {"m.gltf", flag.With(R"("count": 6)", R"("count": 60)"), "cut short"},
        {"m.gltf",
         flag.With(R"({"componentType": 5126, "count": 4)", R"({"componentType": 5126, "count": 4000000000)"),
         "too large"},
        {"m.gltf", flag.With(R"("scenes")", R"("extensionsRequired": ["X_zip"], "scenes")"), "X_zip"},
        {"m.gltf.import", R"({"Materials": {"wool": "a.png"}})", "no material 'wool'"},
    };
    for (const auto& [file, bytes, reason] : cases) {
        // The set is rebuilt for each case, so that the altered file is the only thing wrong.
        GameFiles files{
            {"assets/a.png", Quarters}, {"assets/m.gltf", flag.Text}, {"assets/flag data.bin", flag.Buffer}};
        files[std::string("assets/") + file] = bytes;
        EXPECT_THAT([&] { Pack(TempDirectory(), files); }, ThrowsMessage<Failure>(HasSubstr(reason)));
    }
}

/// Swaps one number of a JSON text for an awkward one, which plain damage seldom does.
std::string WithOtherNumber(std::string text, std::mt19937& random) {
    constexpr const char* Numbers[] = {"-1", "-2", "0", "1", "2", "3", "7", "5121", "2147483647", "1e39"};
    // The text must be longer than 8 characters and have a digit close to its end, or the search
    // finds nothing and replace throws. The flag's text ends in a buffer size of several digits
    // and three brackets, so a digit is found from every start.
    const size_t first = text.find_first_of("0123456789", random() % (text.size() - 8));
    // The search may land inside a number, and then only its tail is swapped: 5126 entered at the
    // second digit becomes 50 when the new number is 0.
    return text.replace(first, text.find_first_not_of("0123456789.", first) - first, Numbers[random() % 10]);
}

TEST(GraphicsAssets, LoadOrFailCleanlyWhenDamaged) {
    Stage stage;
    // Puts a length before each piece. Picture bytes are appended after it without one, while a
    // model's text, buffer name and buffer are pieces of their own.
    const auto pack = [](std::initializer_list<std::string_view> pieces) {
        ByteWriter packed;
        for (const std::string_view piece : pieces) packed.WriteSized(piece);
        return packed.Bytes;
    };
    // These lists tell the bundle which assets each file holds, so the names of the model's parts
    // must match those in Flag.
    const std::vector<BundleRecord::Asset> picture{{"a", "Texture2D"}},
        model{{"a", "SceneObject"}, {"texture0", "Texture2D"}, {"silk", "Material"}, {"cloth", "Mesh"}};
    std::mt19937 random(6);
    const Flag flag;
    const std::string photo = Paint({"rg", "bw"}, 8).EncodeJpg();
    std::map<std::string, std::set<bool>> outcomes;
    // Counted once the stage is up and before the first bundle, as the mark to which the number of
    // objects must return.
    const size_t objects = Objects::All().size();
    for (int round = 0; round < 300; ++round) {
        BundleWriter writer;
        const BundleRecord::Reference lit{"shaders/lit.shader.bytes", "shaders/lit.shader"};
        // The damaged bytes go straight into the bundle, past the checks made by Pack, so the
        // loader has to cope with them by itself.
        writer.Add({"a.png", picture}, pack({"{}"}) + Mutate(Quarters, random));
        writer.Add({"a.jpg", picture}, pack({"{}"}) + Mutate(photo, random));
        writer.Add({"a.rgbaf", picture}, pack({"{}"}) + Mutate(FloatTexture(2, 3, Table), random));
        writer.Add({"a.glb", model, {lit}}, pack({"{}", Mutate(flag.Binary(), random)}));
        writer.Add({"a.gltf", model, {lit}},
                   pack({"{}", WithOtherNumber(flag.Text, random), "flag data.bin", flag.Buffer}));
        Bundle& bundle = Bundle::Open(stage.Directory().Write("damaged", writer.Finish("damaged")));
        for (const std::string& path : bundle.AssetPaths()) {
            const auto request = bundle.Request(path, ClassOf<Object>(), Bundle::Mode::Blocking);
            // Exactly one must hold: an empty error with an asset, or an error without one.
            EXPECT_NE(request->Error().empty(), !request->Asset());
            outcomes[path].insert(request->Error().empty());
        }
        // Each round writes its bundle under the same name, so the old one is unloaded first;
        // collecting afterwards keeps leftovers out of the final count.
        bundle.Unload();
        Objects::Collect();
    }
    // Each of the five files must have both loaded and failed at least once in the 300 rounds.
    // Damage that is too weak or too strong to test anything would show here.
    EXPECT_THAT(outcomes, AllOf(SizeIs(5), Each(Pair(_, SizeIs(2)))));
    EXPECT_EQ(Objects::All().size(), objects);
}

}  // namespace
}  // namespace qel::test
