#include "engine/gfx/texture_asset.h"

#include "engine/base/bytes.h"
#include "engine/gfx/import_settings.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/classes.h"

namespace qel {
namespace {

constexpr int Faces = 6;

struct SpriteSettings : Sprite::Layout {
    std::vector<std::vector<Vector2>> physicsShapes;
};

struct TextureSettings {
    bool isCubemap = false;
    TextureFormat format = TextureFormat::RGBA32;
    bool mipmaps = true, isLinear = false, isReadable = false;
    TextureWrap wrap = TextureWrap::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    int anisotropy = 1;
    float mipBias = 0;
    std::map<std::string, SpriteSettings> sprites;
};

void CheckSprite(const std::string& name, const SpriteSettings& sprite, const Image& image) {
    const auto [x, y, width, height] = sprite.rect;
    const bool isInside =
        x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= image.Width && y + height <= image.Height;
    if (!isInside && sprite.rect != Rect())
        throw Failure("the sprite '{}' does not lie inside {} x {} pixels", name, image.Width, image.Height);
    if (!(sprite.pixelsPerUnit > 0)) throw Failure("the sprite '{}' has no pixels to the unit", name);
}

/// A cubemap's faces lie side by side in the file, and one after another in memory.
Image StackFaces(const Image& strip) {
    if (strip.Width != strip.Height * Faces) {
        throw Failure("a cubemap is six squares side by side, not {} x {} pixels", strip.Width, strip.Height);
    }
    Image stack{strip.Height, strip.Width};
    const size_t rowSize = size_t{4} * stack.Width;
    for (int row = 0; row < stack.Height; ++row) {
        const uint8_t* first = &strip.Pixels[(row % strip.Height * Faces + row / strip.Height) * rowSize];
        stack.Pixels.insert(stack.Pixels.end(), first, first + rowSize);
    }
    return stack;
}

/// A picture's file with its settings, checked and in the texture's format.
struct DecodedTexture {
    TextureSettings settings;
    int width, height;
    std::string pixels;

    explicit DecodedTexture(std::string_view packed) {
        ByteReader reader(packed);
        settings = ParseImportSettings<TextureSettings>(reader.ReadSized());
        if (settings.format == TextureFormat::Depth) throw Failure("a picture cannot have the format Depth");
        if (settings.isCubemap && !settings.sprites.empty()) throw Failure("a cubemap cannot have sprites");
        Image image = Image::Decode(reader.Take(reader.Remaining()));
        for (const auto& [name, sprite] : settings.sprites) CheckSprite(name, sprite, image);
        if (settings.isCubemap) image = StackFaces(image);
        width = image.Width;
        height = image.Height;
        pixels = ToRawData(image, settings.format, !settings.isCubemap);
    }

    PixelTexture& Create(AssetBuild& build) {
        if (settings.isCubemap)
            return build.Create<Cubemap>(width, settings.format, settings.mipmaps, std::move(pixels));
        auto& flat =
            build.Create<Texture2D>(width, height, settings.format, settings.mipmaps, std::move(pixels));
        flat.Wrap = settings.wrap;
        return flat;
    }

    void operator()(AssetBuild& build) {
        PixelTexture& texture = Create(build);
        texture.IsLinear = settings.isLinear;
        texture.Filter = settings.filter;
        texture.Anisotropy = settings.anisotropy;
        texture.MipBias = settings.mipBias;
        for (auto& [name, sprite] : settings.sprites) {
            sprite.texture = &texture;
            build.Create<Sprite>(sprite).PhysicsShapes = std::move(sprite.physicsShapes);
        }
        AddUpload(build, texture, settings.isReadable);
    }
};

void Import(AssetImport& import) {
    ByteWriter packed;
    packed.WriteSized(ReadImportSettings(import));
    import.Bytes.insert(0, packed.Bytes);
    const TextureSettings settings = DecodedTexture(import.Bytes).settings;
    import.Provides(settings.isCubemap ? ClassOf<Cubemap>() : ClassOf<Texture2D>());
    for (const auto& [name, sprite] : settings.sprites) import.Provides(ClassOf<Sprite>(), name);
}

}  // namespace

void AddUpload(AssetBuild& build, PixelTexture& texture, bool keepPixels) {
    texture.Apply(keepPixels);
    build.AddUpload([&texture] { texture.Bind(Texture::ScratchUnit); });
}

void DeclareTextureAssets(Classes& classes) {
    classes.Add<SpriteSettings>("SpriteSettings")
        .WithoutGlobal()
        .Stored<&SpriteSettings::rect>("Rect")
        .Stored<&SpriteSettings::pivot>("Pivot")
        .Stored<&SpriteSettings::pixelsPerUnit>("PixelsPerUnit")
        .Stored<&SpriteSettings::border>("Border")
        .Stored<&SpriteSettings::physicsShapes>("PhysicsShapes");
    classes.Add<TextureSettings>("TextureSettings")
        .WithoutGlobal()
        .Stored<&TextureSettings::isCubemap>("Cubemap")
        .Stored<&TextureSettings::format>("Format")
        .Stored<&TextureSettings::mipmaps>("Mipmaps")
        .Stored<&TextureSettings::isLinear>("IsLinear")
        .Stored<&TextureSettings::isReadable>("Readable")
        .Stored<&TextureSettings::wrap>("Wrap")
        .Stored<&TextureSettings::filter>("Filter")
        .Stored<&TextureSettings::anisotropy>("Anisotropy")
        .Stored<&TextureSettings::mipBias>("MipBias")
        .Stored<&TextureSettings::sprites>("Sprites");
    AssetTypes::Add(
        {{".png", ".jpg", ".jpeg"}, Import, [](std::string bytes) { return DecodedTexture(bytes); }});
}

}  // namespace qel
