/*
 * Imports pictures as textures, cubemaps and sprites. Import puts the settings in front of the
 * file's bytes and decodes the result once as a trial. When the asset is loaded, DecodedTexture
 * reads the same bytes again, and its call operator creates the texture, then its sprites, and
 * adds the upload step.
 */
#include "engine/gfx/texture_asset.h"

#include "engine/base/bytes.h"
#include "engine/gfx/import_settings.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/classes.h"

namespace qel {
namespace {

constexpr int Faces = 6;

// Being a Layout, it can be handed straight to a Sprite. The texture is filled in only when the
// asset is built.
struct SpriteSettings : Sprite::Layout {
    std::vector<std::vector<Vector2>> PhysicsShapes;
};

struct TextureSettings {
    bool IsCubemap = false;
    TextureFormat Format = TextureFormat::RGBA32;
    bool Mipmaps = true, IsLinear = false, IsReadable = false;
    TextureWrap Wrap = TextureWrap::Repeat;
    FilterMode Filter = FilterMode::Bilinear;
    int Anisotropy = 1;
    float MipBias = 0;
    // By name, so names are unique and the order is the same at import and at build.
    std::map<std::string, SpriteSettings> Sprites;
};

// A default rectangle passes, since it stands for the whole picture; any other without area is
// refused. In a picture 256 pixels wide, x = 200 allows a width of 56 but not 57.
void CheckSprite(const std::string& name, const SpriteSettings& sprite, const Image& image) {
    const auto [x, y, width, height] = sprite.Rect;
    const bool isInside =
        x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= image.Width && y + height <= image.Height;
    if (!isInside && sprite.Rect != Rect())
        throw Failure("the sprite '{}' does not lie inside {} x {} pixels", name, image.Width, image.Height);
    if (!(sprite.PixelsPerUnit > 0)) throw Failure("the sprite '{}' has no pixels to the unit", name);
}

/// A cubemap's faces lie side by side in the file, and one after another in memory.
Image StackFaces(const Image& strip) {
    if (strip.Width != strip.Height * Faces) {
        throw Failure("a cubemap is six squares side by side, not {} x {} pixels", strip.Width, strip.Height);
    }
    // Width and height swap: a strip of 12 x 2 becomes a stack of 2 x 12.
    Image stack{strip.Height, strip.Width};
    const size_t rowSize = size_t{4} * stack.Width;
    for (int row = 0; row < stack.Height; ++row) {
        // The first factor picks the row in the strip, the second the face. With faces of 2 x 2,
        // row 3 of the stack is row 1 of face 1: (1 * 6 + 1) * 8 = byte 56, which is one strip row
        // of 48 bytes and one face row of 8.
        const uint8_t* first = &strip.Pixels[(row % strip.Height * Faces + row / strip.Height) * rowSize];
        stack.Pixels.insert(stack.Pixels.end(), first, first + rowSize);
    }
    return stack;
}

/// A picture's file with its settings, checked and in the texture's format.
struct DecodedTexture {
    TextureSettings Settings;
    int Width, Height;
    std::string Pixels;

    // The layout must match what Import writes: the settings with their size, then the picture up
    // to the end. Settings that contradict each other fail before the costly decoding.
    explicit DecodedTexture(std::string_view packed) {
        ByteReader reader(packed);
        Settings = ParseImportSettings<TextureSettings>(reader.ReadSized());
        if (Settings.Format == TextureFormat::Depth) throw Failure("a picture cannot have the format Depth");
        if (Settings.IsCubemap && !Settings.Sprites.empty()) throw Failure("a cubemap cannot have sprites");
        Image image = Image::Decode(reader.Take(reader.Remaining()));
        for (const auto& [name, sprite] : Settings.Sprites) CheckSprite(name, sprite, image);
        if (Settings.IsCubemap) image = StackFaces(image);
        Width = image.Width;
        Height = image.Height;
        Pixels = ToRawData(image, Settings.Format, !Settings.IsCubemap);
    }

    // Moves the pixels out, so one decoded texture can be built only once.
    PixelTexture& Create(AssetBuild& build) {
        if (Settings.IsCubemap)
            return build.Create<Cubemap>(Width, Settings.Format, Settings.Mipmaps, std::move(Pixels));
        auto& flat =
            build.Create<Texture2D>(Width, Height, Settings.Format, Settings.Mipmaps, std::move(Pixels));
        // Only flat textures take the wrap mode; a cubemap ignores the setting.
        flat.Wrap = Settings.Wrap;
        return flat;
    }

    void operator()(AssetBuild& build) {
        PixelTexture& texture = Create(build);
        texture.IsLinear = Settings.IsLinear;
        texture.Filter = Settings.Filter;
        texture.Anisotropy = Settings.Anisotropy;
        texture.MipBias = Settings.MipBias;
        for (auto& [name, sprite] : Settings.Sprites) {
            // Must be set before the sprite is created, because the sprite copies its layout then.
            sprite.Texture = &texture;
            // The constructor takes only the Layout part, so the shapes are handed over
            // separately.
            build.Create<Sprite>(sprite).PhysicsShapes = std::move(sprite.PhysicsShapes);
        }
        AddUpload(build, texture, Settings.IsReadable);
    }
};

void Import(AssetImport& import) {
    ByteWriter packed;
    packed.WriteSized(ReadImportSettings(import));
    import.Bytes.insert(0, packed.Bytes);
    // Decoding everything here makes a broken picture or a bad sprite fail at import rather than
    // at loading.
    const TextureSettings settings = DecodedTexture(import.Bytes).Settings;
    import.Provides(settings.IsCubemap ? ClassOf<Cubemap>() : ClassOf<Texture2D>());
    for (const auto& [name, sprite] : settings.Sprites) import.Provides(ClassOf<Sprite>(), name);
}

}  // namespace

// Binding is what makes the texture refresh itself on the device. The step holds a reference, so
// the texture must still exist when it runs.
void AddUpload(AssetBuild& build, PixelTexture& texture, bool keepPixels) {
    texture.Apply(keepPixels);
    build.AddUpload([&texture] { texture.Bind(Texture::ScratchUnit); });
}

// These names are the keys of the import settings, and some differ from the members, such as
// Readable for IsReadable. A sprite's Texture is not stored, as the build supplies it.
void DeclareTextureAssets(Classes& classes) {
    classes.Add<SpriteSettings>("SpriteSettings")
        .WithoutGlobal()
        .Stored<&SpriteSettings::Rect>("Rect")
        .Stored<&SpriteSettings::Pivot>("Pivot")
        .Stored<&SpriteSettings::PixelsPerUnit>("PixelsPerUnit")
        .Stored<&SpriteSettings::Border>("Border")
        .Stored<&SpriteSettings::PhysicsShapes>("PhysicsShapes");
    classes.Add<TextureSettings>("TextureSettings")
        .WithoutGlobal()
        .Stored<&TextureSettings::IsCubemap>("Cubemap")
        .Stored<&TextureSettings::Format>("Format")
        .Stored<&TextureSettings::Mipmaps>("Mipmaps")
        .Stored<&TextureSettings::IsLinear>("IsLinear")
        .Stored<&TextureSettings::IsReadable>("Readable")
        .Stored<&TextureSettings::Wrap>("Wrap")
        .Stored<&TextureSettings::Filter>("Filter")
        .Stored<&TextureSettings::Anisotropy>("Anisotropy")
        .Stored<&TextureSettings::MipBias>("MipBias")
        .Stored<&TextureSettings::Sprites>("Sprites");
    // The bytes end with this function, so the decoded texture must not keep a view into them.
    AssetTypes::Add(
        {{".png", ".jpg", ".jpeg"}, Import, [](std::string bytes) { return DecodedTexture(bytes); }});
}

}  // namespace qel
