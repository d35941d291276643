/*
 * Imports and loads textures of four 32-bit floats a texel. Import puts the settings in front of
 * the file's bytes and decodes the result once as a check; loading decodes the same packed bytes
 * again and then builds the texture from them. Both go through one constructor, so whatever
 * imports also passes the checks on loading.
 */
#include "engine/base/bytes.h"
#include "engine/gfx/import_settings.h"
#include "engine/gfx/texture_asset.h"
#include "engine/reflect/classes.h"

namespace qel {
namespace {

constexpr std::string_view Magic = "QFTX";
// The header is the 4 bytes of the magic, then width and height at 4 bytes each.
constexpr size_t HeaderSize = 12, TexelSize = 16;

struct FloatTextureSettings {
    bool IsReadable = false;
};

/// A float texture's file with its settings, checked.
struct DecodedFloatTexture {
    FloatTextureSettings Settings;
    int Width, Height;
    std::string Texels;

    explicit DecodedFloatTexture(std::string_view packed) {
        ByteReader reader(packed);
        Settings = ParseImportSettings<FloatTextureSettings>(reader.ReadSized());
        const std::string_view file = reader.Take(reader.Remaining());
        if (file.size() < HeaderSize)
            throw Failure("its header is cut short: it needs {} bytes, the file has {}", HeaderSize,
                          file.size());
        if (file.substr(0, Magic.size()) != Magic) throw Failure("it does not begin with \"{}\"", Magic);
        ByteReader header(file.substr(Magic.size()));
        const auto width = header.Read<uint32_t>(), height = header.Read<uint32_t>();
        // Checked while still unsigned, so a huge value cannot turn negative in the conversion to
        // int.
        if (width < 1 || height < 1 || width > uint32_t(Texture::MaxSize) ||
            height > uint32_t(Texture::MaxSize)) {
            throw Failure("its size of {} x {} texels is outside 1 to {} a side", width, height,
                          Texture::MaxSize);
        }
        // Widened before multiplying, so the product does not wrap at 32 bits. 2 x 3 texels take
        // 96 bytes, in a file of 108.
        const size_t expected = size_t{width} * height * TexelSize, given = file.size() - HeaderSize;
        if (given != expected) {
            throw Failure("{} x {} texels take {} bytes after the header, the file has {}", width, height,
                          expected, given);
        }
        Width = int(width);
        Height = int(height);
        Texels = file.substr(HeaderSize);
    }

    // Moves the texels out, so it can run only once for each decoded file.
    void operator()(AssetBuild& build) {
        auto& texture =
            build.Create<Texture2D>(Width, Height, TextureFormat::RGBAFloat, false, std::move(Texels));
        // Devices need not filter float textures; a table is read texel by texel anyway.
        texture.Filter = FilterMode::Point;
        texture.Wrap = TextureWrap::Clamp;
        texture.IsLinear = true;
        AddUpload(build, texture, Settings.IsReadable);
    }
};

void Import(AssetImport& import) {
    ByteWriter packed;
    packed.WriteSized(ReadImportSettings(import));
    import.Bytes.insert(0, packed.Bytes);
    // Decoded only for its exceptions: a bad file fails at import, not at loading.
    DecodedFloatTexture{import.Bytes};
    import.Provides(ClassOf<Texture2D>());
}

}  // namespace

void DeclareFloatTextureAssets(Classes& classes) {
    classes.Add<FloatTextureSettings>("FloatTextureSettings")
        .WithoutGlobal()
        .Stored<&FloatTextureSettings::IsReadable>("Readable");
    AssetTypes::Add({{".rgbaf"}, Import, [](std::string bytes) { return DecodedFloatTexture(bytes); }});
}

}  // namespace qel
