/*
 * Describes textures, render textures and sprites to the scripting side by registering their
 * names, fields and functions with Classes. Small lambdas adapt C++ signatures where scripts need
 * optional arguments, other argument orders or two forms of one name. Objects made for scripts go
 * through ScriptAssets. Parts of a layout or a description are reached through the getter and
 * setter of the whole, so the checks in those setters still apply.
 */
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/gfx/sprite.h"

namespace qel {
namespace {

// Gives one member of the description as if it were a field of the render texture. A write goes
// through SetDescription, as the description cannot be changed in place.
template <auto Member>
using DescriptionPart =
    PartOf<RenderTexture, &RenderTexture::Description, &RenderTexture::SetDescription, Member>;

// The same for a sprite's layout. Since SetLayout runs for each write, assigning even just the
// pivot discards the geometry, including triangles from OverrideGeometry, and a PixelsPerUnit of 0
// throws.
template <auto Member>
using LayoutPart = PartOf<Sprite, &Sprite::GetLayout, &Sprite::SetLayout, Member>;

// Part comes first so that callers can name it alone, while T is deduced from the builder.
template <class Part, class T>
void AddPart(ClassBuilder<T>& builder, const char* name) {
    // The builder's type depends on T, so the word `template` is needed for the compiler to read
    // the angle brackets as template arguments.
    builder.template Field<&Part::Get, &Part::Set>(name);
}

// The colour is in the template arguments, so each colour is a function without parameters that
// can serve as a property's getter. 128 becomes 128 / 255, about 0.502. For a normal map, 128,
// 128, 255 is a direction of nearly (0, 0, 1), which leaves a surface flat.
template <int Red, int Green, int Blue>
Texture2D& Solid() {
    return Texture2D::Solid({Red / 255.f, Green / 255.f, Blue / 255.f, 1});
}

void DeclareEnumerations(Classes& classes) {
    using enum TextureFormat;
    // Each name is tied to its value explicitly, so the order here does not matter, but a new
    // format has to be added by hand before scripts can name it.
    classes.Enum<TextureFormat>("TextureFormat", {{"RGBA32", RGBA32},
                                                  {"RGB24", RGB24},
                                                  {"RGB565", RGB565},
                                                  {"RG16", RG16},
                                                  {"R8", R8},
                                                  {"Alpha8", Alpha8},
                                                  {"RGBAHalf", RGBAHalf},
                                                  {"RGHalf", RGHalf},
                                                  {"RHalf", RHalf},
                                                  {"RGBAFloat", RGBAFloat},
                                                  {"RGFloat", RGFloat},
                                                  {"RFloat", RFloat},
                                                  {"RG11B10Float", RG11B10Float},
                                                  {"Depth", Depth}});
    classes.Enum<TextureWrap>(
        "TextureWrap",
        {{"Repeat", TextureWrap::Repeat}, {"Clamp", TextureWrap::Clamp}, {"Mirror", TextureWrap::Mirror}});
    classes.Enum<FilterMode>("FilterMode", {{"Point", FilterMode::Point},
                                            {"Bilinear", FilterMode::Bilinear},
                                            {"Trilinear", FilterMode::Trilinear}});
}

void DeclareTexture(Classes& classes) {
    // Size, format and memory are given with getters only, because changing them means new
    // storage. The sampling members can be plain fields, as the next Bind compares them with what
    // was applied.
    classes.Add<Texture, Object>("Texture")
        .Property<&Texture::Width>("Width")
        .Property<&Texture::Height>("Height")
        .Property<&Texture::Format>("Format")
        .Property<&Texture::MipCount>("MipCount")
        .Property<&Texture::MemorySize>("MemorySize")
        .Property<&Texture::TotalMemorySize>("TotalMemorySize")
        .Field<&Texture::Wrap>("Wrap")
        .Field<&Texture::Filter>("Filter")
        .Field<&Texture::Anisotropy>("Anisotropy")
        .Field<&Texture::MipBias>("MipBias");
    // What flat textures and cubemaps have in common. Apply keeps the pixels unless told
    // otherwise, whereas an imported texture keeps them only if its settings say Readable.
    classes.Add<PixelTexture, Texture>("PixelTexture")
        .WithoutGlobal()
        .Field<&PixelTexture::IsLinear>("IsLinear")
        .Method<&PixelTexture::RawData>("GetRawData")
        .Method<&PixelTexture::LoadRawData>("LoadRawData", "bytes")
        .Method<&PixelTexture::Apply>("Apply", Arg("keepPixels", true))
        .Method<&PixelTexture::Compress>("Compress");
}

void DeclarePixelTextures(Classes& classes) {
    // Shared by both New functions below. Textures made by scripts have no mipmaps by default,
    // unlike imported ones.
    const Arg format("format", TextureFormat::RGBA32), mipmaps("mipmaps", false);
    classes.Add<Texture2D, PixelTexture>("Texture2D")
        .Function<[](int width, int height, TextureFormat format, bool mipmaps) -> Texture2D& {
            return ScriptAssets::Create<Texture2D>(width, height, format, mipmaps);
        }>("New", "width", "height", format, mipmaps)
        .Property<&Solid<255, 255, 255>>("White")
        .Property<&Solid<0, 0, 0>>("Black")
        .Property<&Solid<128, 128, 128>>("Grey")
        .Property<&Solid<128, 128, 255>>("Normal")
        .Method<&Texture2D::GetPixel>("GetPixel", "x", "y")
        .Method<&Texture2D::SetPixel>("SetPixel", "x", "y", "color")
        .Method<[](const Texture2D& texture, int x, int y, int width, int height) {
            // The four numbers become one area. A second GetPixels without arguments takes the
            // whole texture, and SetPixels has the same two forms.
            return texture.GetPixels({x, y, width, height});
        }>("GetPixels", "x", "y", "width", "height")
        .Method<[](const Texture2D& texture) { return texture.GetPixels(texture.Area()); }>("GetPixels")
        .Method<[](Texture2D& texture, int x, int y, int width, int height,
                   const std::vector<Color>& colors) {
            texture.SetPixels({x, y, width, height}, colors);
        }>("SetPixels", "x", "y", "width", "height", "colors")
        .Method<[](Texture2D& texture, const std::vector<Color>& colors) {
            texture.SetPixels(texture.Area(), colors);
        }>("SetPixels", "colors")
        .Method<[](Texture2D& texture, int width, int height, std::optional<TextureFormat> format,
                   std::optional<bool> mipmaps) {
            // What is left out stays as it is: an R8 texture with mipmaps that is resized to 64 x
            // 64 by its sides alone remains R8 with mipmaps.
            texture.Resize(width, height, format.value_or(texture.Format()),
                           mipmaps.value_or(texture.HasMipmaps()));
        }>("Resize", "width", "height", "format", "mipmaps")
        .Method<[](Texture2D& texture, Rect area, int x, int y) {
            // Reads from the active render target, or from the screen when none is active, so a
            // script chooses the source by setting RenderTexture's Active first.
            texture.ReadPixels(Graphics::ActiveTarget() ? *Graphics::ActiveTarget() : Graphics::Screen(),
                               area, x, y);
        }>("ReadPixels", "area", Arg("x", 0), Arg("y", 0))
        .Method<&Texture2D::Pack>("Pack", "textures", Arg("padding", 0), Arg("maxSize", 2048));
    // One size is enough, since the faces are square. Pixels are read and written a face at a
    // time.
    classes.Add<Cubemap, PixelTexture>("Cubemap")
        .Function<[](int size, TextureFormat format, bool mipmaps) -> Cubemap& {
            return ScriptAssets::Create<Cubemap>(size, format, mipmaps);
        }>("New", "size", format, mipmaps)
        .Method<&Cubemap::GetPixels>("GetPixels", "face")
        .Method<[](Cubemap& cubemap, int face, const std::vector<Color>& colors) {
            cubemap.SetPixels(face, colors);
        }>("SetPixels", "face", "colors");
}

void DeclareRenderTexture(Classes& classes) {
    // Shared by New and GetTemporary, so that both have the same defaults.
    const Arg depthBits("depthBits", 0), format("format", TextureFormat::RGBA32), samples("samples", 1);
    // Kept in a variable because AddPart is a free function and cannot be part of the chain of
    // calls.
    auto builder = classes.Add<RenderTexture, Texture>("RenderTexture");
    AddPart<DescriptionPart<&TargetDescription::Width>>(builder, "Width");
    AddPart<DescriptionPart<&TargetDescription::Height>>(builder, "Height");
    AddPart<DescriptionPart<&TargetDescription::Format>>(builder, "Format");
    AddPart<DescriptionPart<&TargetDescription::DepthBits>>(builder, "DepthBits");
    AddPart<DescriptionPart<&TargetDescription::Samples>>(builder, "Samples");
    AddPart<DescriptionPart<&TargetDescription::Mipmaps>>(builder, "Mipmaps");
    builder.Field<&RenderTexture::AutoGenerateMips>("AutoGenerateMips")
        .Function<[](int width, int height, int depthBits, TextureFormat format,
                     int samples) -> RenderTexture& {
            // Scripts give the depth bits before the format, but TargetDescription has the format
            // first. Mipmaps are no argument here; a script sets them afterwards through the
            // field, which goes through SetDescription.
            return ScriptAssets::Create<RenderTexture>(
                TargetDescription{width, height, format, depthBits, samples});
        }>("New", "width", "height", depthBits, format, samples)
        .Function<[](int width, int height, int depthBits, TextureFormat format,
                     int samples) -> RenderTexture& {
            RenderTexture& texture = RenderTexture::GetTemporary({width, height, format, depthBits, samples});
            // Pairs with the Remove in ReleaseTemporary below. Both are needed because this
            // texture comes from GetTemporary and not from ScriptAssets::Create.
            ScriptAssets::Add(texture);
            return texture;
        }>("GetTemporary", "width", "height", depthBits, format, samples)
        .Function<[](RenderTexture* texture) {
            // The pointer is followed only after ReleaseTemporary has returned true, so that
            // function must return false for null. A texture it does not accept stays registered.
            if (RenderTexture::ReleaseTemporary(texture)) ScriptAssets::Remove(*texture);
        }>("ReleaseTemporary", "texture")
        .Property<&Graphics::ActiveTarget, [](RenderTexture* target) { Graphics::SetTarget(target); }>(
            "Active")
        .Property<&RenderTexture::IsCreated>("IsCreated")
        .Method<&RenderTexture::Create>("Create")
        .Method<&RenderTexture::Release>("Release")
        .Method<&RenderTexture::GenerateMips>("GenerateMips");
}

// Arguments left out keep the defaults of Layout: the whole texture, a pivot in the middle and no
// border. The sprite's constructor calls SetLayout, so a pixelsPerUnit that is not above 0 throws
// here too.
Sprite& NewSprite(Texture& texture, const std::optional<Rect>& rect, const std::optional<Vector2>& pivot,
                  float pixelsPerUnit, const std::optional<Vector4>& border) {
    Sprite::Layout layout{.Texture = &texture, .PixelsPerUnit = pixelsPerUnit};
    if (rect) layout.Rect = *rect;
    if (pivot) layout.Pivot = *pivot;
    if (border) layout.Border = *border;
    return ScriptAssets::Create<Sprite>(layout);
}

void DeclareSprite(Classes& classes) {
    auto builder = classes.Add<Sprite, Object>("Sprite");
    AddPart<LayoutPart<&Sprite::Layout::Texture>>(builder, "Texture");
    AddPart<LayoutPart<&Sprite::Layout::Pivot>>(builder, "Pivot");
    AddPart<LayoutPart<&Sprite::Layout::PixelsPerUnit>>(builder, "PixelsPerUnit");
    AddPart<LayoutPart<&Sprite::Layout::Border>>(builder, "Border");
    // Reading and writing differ on purpose: a write sets the layout's rectangle, while a read
    // gives the area really used. For a texture of 256 x 128 and an empty rectangle, that is 0, 0,
    // 256, 128. The geometry properties below build the mesh if there is none yet and return
    // copies, so changing those has no effect on the sprite; OverrideGeometry does that.
    builder.Field<&Sprite::PixelArea, &LayoutPart<&Sprite::Layout::Rect>::Set>("Rect")
        .Field<&Sprite::PhysicsShapes>("PhysicsShapes")
        .Function<&NewSprite>("New", "texture", "rect", "pivot", Arg("pixelsPerUnit", 100), "border")
        .Property<[](Sprite& sprite) { return sprite.Geometry().Data().Vertices; }>("Vertices")
        .Property<[](Sprite& sprite) { return sprite.Geometry().Data().Uv; }>("Uv")
        .Property<[](Sprite& sprite) { return sprite.Geometry().Data().SubMeshes.at(0); }>("Triangles")
        .Method<&Sprite::OverrideGeometry>("OverrideGeometry", "pixels", "triangles");
}

}  // namespace

// The enumerations and the base class Texture are declared ahead of the classes that refer to
// them. A new texture class belongs after DeclareTexture.
void DeclareTextureClasses(Classes& classes) {
    DeclareEnumerations(classes);
    DeclareTexture(classes);
    DeclarePixelTextures(classes);
    DeclareRenderTexture(classes);
    DeclareSprite(classes);
}

}  // namespace qel
