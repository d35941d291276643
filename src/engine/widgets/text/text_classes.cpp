#include "engine/widgets/text/text_classes.h"

#include "engine/base/text.h"
#include "engine/gfx/material.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"
#include "engine/widgets/text/bitmap_font.h"
#include "engine/widgets/text/dynamic_font.h"
#include "engine/widgets/text/text_markup.h"

namespace qel {
namespace {

char32_t FirstCharacter(const std::string& text) {
    const std::u16string units = Text::ToUtf16(text);
    size_t length = 0;
    return units.empty() ? 0 : WidgetText::detail::CharacterAt(units, 0, length);
}

}  // namespace

void DeclareTextClasses(Classes& classes) {
    using enum FontStyle;
    classes.Enum<FontStyle>(
        "FontStyle", {{"Normal", Normal}, {"Bold", Bold}, {"Italic", Italic}, {"BoldItalic", BoldItalic}});
    classes.Enum<TextAlignment>("TextAlignment", {{"Automatic", TextAlignment::Automatic},
                                                  {"Left", TextAlignment::Left},
                                                  {"Center", TextAlignment::Center},
                                                  {"Right", TextAlignment::Right},
                                                  {"Justified", TextAlignment::Justified}});
    classes.Enum<LabelEffect>("LabelEffect", {{"None", LabelEffect::None},
                                              {"Shadow", LabelEffect::Shadow},
                                              {"Outline", LabelEffect::Outline},
                                              {"Outline8", LabelEffect::Outline8}});

    classes.Add<LabelFont, Object>("LabelFont")
        .WithoutFactory()
        .Property<&LabelFont::IsDynamic>("IsDynamic")
        .Property<&LabelFont::Generation>("Generation")
        .Property<&LabelFont::GlyphTexture>("Texture")
        .Property<&LabelFont::GetMaterial>("Material")
        .Method<[](LabelFont& font, int size) { return font.MetricsAt(size).LineHeight; }>("GetLineHeight",
                                                                                           "size")
        .Method<[](LabelFont& font, const std::string& character, int size, FontStyle style) {
            const char32_t c = FirstCharacter(character);
            GlyphInfo glyph;
            font.RequestCharacters(std::u32string(1, c), size, style);
            return font.GetGlyph(c, size, style, glyph) ? glyph.Advance : -1.0f;
        }>("GetAdvance", "character", "size", Arg("style", Normal));

    classes.Add<DynamicFont, LabelFont>("DynamicFont")
        .Function<[](std::vector<std::string> names, std::optional<int> size) -> DynamicFont& {
            DynamicFont& font = ScriptAssets::Create<DynamicFont>();
            font.FontNames = std::move(names);
            if (size) font.FontSize = *size;
            return font;
        }>("New", "fontNames", "size")
        .Field<&DynamicFont::FontNames>("FontNames")
        .Field<&DynamicFont::FontSize>("FontSize")
        .Property<&DynamicFont::FallbackNames,
                  [](DynamicFont& font, std::vector<std::string> names) {
                      font.SetFallbackNames(std::move(names));
                  }>("FallbackNames")
        .Property<&DynamicFont::FamiliesInUse>("FamiliesInUse")
        .Property<[](DynamicFont& font) { return font.Glyphs().Width(); }>("TextureWidth")
        .Property<[](DynamicFont& font) { return font.Glyphs().Height(); }>("TextureHeight")
        .Method<&DynamicFont::SetMaxTextureSize>("SetMaxTextureSize", "size")
        .Method<[](DynamicFont& font, const std::string& character) {
            return font.HasCharacter(FirstCharacter(character));
        }>("HasCharacter", "character")
        .Method<&DynamicFont::RequestCharactersInTexture>("RequestCharactersInTexture", "text",
                                                          Arg("size", 0), Arg("style", Normal));

    classes.Add<BitmapGlyph>("BitmapGlyph")
        .Field<&BitmapGlyph::Char>("Char")
        .Field<&BitmapGlyph::X>("X")
        .Field<&BitmapGlyph::Y>("Y")
        .Field<&BitmapGlyph::Width>("Width")
        .Field<&BitmapGlyph::Height>("Height")
        .Field<&BitmapGlyph::OffsetX>("OffsetX")
        .Field<&BitmapGlyph::OffsetY>("OffsetY")
        .Field<&BitmapGlyph::Advance>("Advance");
    classes.Add<BitmapFont, LabelFont>("BitmapFont")
        .Function<[]() -> BitmapFont& { return ScriptAssets::Create<BitmapFont>(); }>("New")
        .Field<&BitmapFont::Texture>("Texture")
        .Field<&BitmapFont::Size>("Size")
        .Field<&BitmapFont::LineHeight>("LineHeight")
        .Field<&BitmapFont::Baseline>("Baseline")
        .Field<&BitmapFont::Glyphs>("Glyphs")
        .Field<&BitmapFont::Material>("OwnMaterial")
        .Field<&BitmapFont::ZOffMaterial>("zOffMaterial");
}

}  // namespace qel
