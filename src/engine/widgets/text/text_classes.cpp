/*
 * Registers the text enums, fonts, links and labels with the reflection registry, under the names
 * given as strings. Base classes are added ahead of those that name them, so LabelFont precedes
 * DynamicFont and BitmapFont. Small lambdas bridge the places where a C++ signature doesn't suit
 * the registered one: they turn UTF-8 strings into code points, fill in omitted arguments, or
 * split a vector into its parts.
 */
#include "engine/widgets/text/text_classes.h"

#include "engine/base/text.h"
#include "engine/gfx/material.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"
#include "engine/widgets/text/bitmap_font.h"
#include "engine/widgets/text/dynamic_font.h"
#include "engine/widgets/text/text_markup.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_tools.h"

namespace qel {
namespace {

// Goes through UTF-16 so that CharacterAt can join a surrogate pair into one code point. Anything
// after the first character is ignored, and an empty string gives 0, which callers pass on as a
// character like any other. The unit count is needed for the call alone.
char32_t FirstCharacter(const std::string& text) {
    const std::u16string units = Text::ToUtf16(text);
    size_t length = 0;
    return units.empty() ? 0 : WidgetText::detail::CharacterAt(units, 0, length);
}

}  // namespace

// The registered names stand apart from the C++ ones: GetOverflow and SetOverflow appear as
// "overflowMethod", GetCrispness as "keepCrispWhenShrunk". Renaming a C++ member therefore means
// changing its pointer here, while changing a string changes what users of the registry must ask
// for.
void DeclareTextClasses(Classes& classes) {
    using enum FontStyle;
    // The FontStyle values are in scope unqualified, which the default style arguments further
    // down use too. The other enums stay qualified, since LabelEffect and LabelModifier both have
    // a None.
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

    // LabelFont has pure virtual methods and can't be constructed, hence no factory. What is
    // registered here works through those virtuals, so it gives the answer of whichever font is
    // behind the reference.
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
            // The request must come before the lookup, because GetGlyph gives false for a glyph
            // that isn't in the texture yet. It may also rebuild the texture, so reading an
            // advance can set off TextureChanged. A missing glyph gives -1, which keeps it apart
            // from a real glyph with an advance of 0.
            font.RequestCharacters(std::u32string(1, c), size, style);
            return font.GetGlyph(c, size, style, glyph) ? glyph.Advance : -1.0f;
        }>("GetAdvance", "character", "size", Arg("style", Normal));

    // FontNames is exposed as the plain member, while writing FallbackNames goes through
    // SetFallbackNames. The texture sizes are read from the font's glyph texture at each access,
    // so they follow its growth.
    classes.Add<DynamicFont, LabelFont>("DynamicFont")
        .Function<[](std::vector<std::string> names, std::optional<int> size) -> DynamicFont& {
            DynamicFont& font = ScriptAssets::Create<DynamicFont>();
            font.FontNames = std::move(names);
            // With no size given, the font keeps the size it was created with.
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
            // Tests the first character alone: for "ab" the answer is about "a".
            return font.HasCharacter(FirstCharacter(character));
        }>("HasCharacter", "character")
        .Method<&DynamicFont::RequestCharactersInTexture>("RequestCharactersInTexture", "text",
                                                          Arg("size", 0), Arg("style", Normal));

    // A plain record of fields, added without a base class and, unlike the two fonts, without a
    // New function.
    classes.Add<BitmapGlyph>("BitmapGlyph")
        .Field<&BitmapGlyph::Char>("Char")
        .Field<&BitmapGlyph::X>("X")
        .Field<&BitmapGlyph::Y>("Y")
        .Field<&BitmapGlyph::Width>("Width")
        .Field<&BitmapGlyph::Height>("Height")
        .Field<&BitmapGlyph::OffsetX>("OffsetX")
        .Field<&BitmapGlyph::OffsetY>("OffsetY")
        .Field<&BitmapGlyph::Advance>("Advance");
    // New takes no arguments, so the fields are filled in afterwards. The font's own material is
    // registered as "OwnMaterial" because LabelFont already uses "Material" for the result of
    // GetMaterial, and the two needn't be the same object.
    classes.Add<BitmapFont, LabelFont>("BitmapFont")
        .Function<[]() -> BitmapFont& { return ScriptAssets::Create<BitmapFont>(); }>("New")
        .Field<&BitmapFont::Texture>("Texture")
        .Field<&BitmapFont::Size>("Size")
        .Field<&BitmapFont::LineHeight>("LineHeight")
        .Field<&BitmapFont::Baseline>("Baseline")
        .Field<&BitmapFont::Glyphs>("Glyphs")
        .Field<&BitmapFont::Material>("OwnMaterial")
        .Field<&BitmapFont::zOffMaterial>("zOffMaterial");
    classes.Enum<LabelOverflow>("LabelOverflow", {{"ShrinkContent", LabelOverflow::ShrinkContent},
                                                  {"ClampContent", LabelOverflow::ClampContent},
                                                  {"ResizeFreely", LabelOverflow::ResizeFreely},
                                                  {"ResizeHeight", LabelOverflow::ResizeHeight}});
    classes.Enum<LabelCrispness>("LabelCrispness", {{"Never", LabelCrispness::Never},
                                                    {"OnDesktop", LabelCrispness::OnDesktop},
                                                    {"Always", LabelCrispness::Always}});
    classes.Enum<LabelModifier>("LabelModifier", {{"None", LabelModifier::None},
                                                  {"ToUppercase", LabelModifier::ToUppercase},
                                                  {"ToLowercase", LabelModifier::ToLowercase}});
    // Printing fills these spans: one for a link, with a rectangle for each line on which the link
    // has visible width.
    classes.Add<LinkSpan>("LinkSpan").Field<&LinkSpan::Url>("Url").Field<&LinkSpan::Rects>("Rects");
    classes.Static("WidgetText").Function<[](const std::string& text) {
        // The tag reader works on UTF-16 units, so the text is converted on the way in and back to
        // UTF-8 on the way out.
        return Text::ToUtf8(WidgetText::StripSymbols(Text::ToUtf16(text)));
    }>("StripSymbols", "text");

    // Fields with a getter and setter pair send an assignment through the label's setter, whereas
    // members such as considerEast or separateText are written directly. Choose the pair for a new
    // field whose change the label has to notice. Properties such as processedText or printedSize
    // are registered with a getter alone.
    classes.Add<WidgetLabel, Widget>("WidgetLabel")
        .Field<&WidgetLabel::GetText, &WidgetLabel::SetText>("text")
        .Field<&WidgetLabel::GetFont, &WidgetLabel::SetFont>("font")
        .Field<&WidgetLabel::GetFontSize, &WidgetLabel::SetFontSize>("fontSize")
        .Field<&WidgetLabel::GetFontStyle, &WidgetLabel::SetFontStyle>("fontStyle")
        .Field<&WidgetLabel::GetAlignment, &WidgetLabel::SetAlignment>("alignment")
        .Field<&WidgetLabel::GetOverflow, &WidgetLabel::SetOverflow>("overflowMethod")
        .Field<&WidgetLabel::GetMaxLineCount, &WidgetLabel::SetMaxLineCount>("maxLineCount")
        .Field<&WidgetLabel::GetUseEllipsis, &WidgetLabel::SetUseEllipsis>("useEllipsis")
        .Field<&WidgetLabel::GetSupportEncoding, &WidgetLabel::SetSupportEncoding>("supportEncoding")
        .Field<&WidgetLabel::GetModifier, &WidgetLabel::SetModifier>("modifier")
        .Field<&WidgetLabel::GetCrispness, &WidgetLabel::SetCrispness>("keepCrispWhenShrunk")
        .Field<[](const WidgetLabel& l) { return l.GetSpacing().x; },
               [](WidgetLabel& l, float x) {
                   // The label sets both spacings together, so the other one is read back and
                   // passed along: writing 3 to spacingX on a spacing of (1, 2) gives (3, 2).
                   l.SetSpacing({x, l.GetSpacing().y});
               }>("spacingX")
        .Field<[](const WidgetLabel& l) { return l.GetSpacing().y; },
               [](WidgetLabel& l, float y) {
                   // Mirrors spacingX, keeping the horizontal part.
                   l.SetSpacing({l.GetSpacing().x, y});
               }>("spacingY")
        .Field<&WidgetLabel::GetEffect, &WidgetLabel::SetEffect>("effectStyle")
        .Field<&WidgetLabel::GetEffectColor, &WidgetLabel::SetEffectColor>("effectColor")
        .Field<&WidgetLabel::GetEffectDistance, &WidgetLabel::SetEffectDistance>("effectDistance")
        .Field<&WidgetLabel::GetApplyGradient, &WidgetLabel::SetApplyGradient>("applyGradient")
        .Field<&WidgetLabel::GetGradientTop, &WidgetLabel::SetGradientTop>("gradientTop")
        .Field<&WidgetLabel::GetGradientBottom, &WidgetLabel::SetGradientBottom>("gradientBottom")
        .Field<&WidgetLabel::GetBoldText, &WidgetLabel::SetBoldText>("boldText")
        .Field<&WidgetLabel::GetSupportInputting, &WidgetLabel::SetSupportInputting>("supportInputting")
        .Field<&WidgetLabel::AutoFixArabic>("AutoFixArabic")
        .Field<&WidgetLabel::considerEast>("considerEast")
        .Field<&WidgetLabel::considerZOff>("considerZOff")
        .Field<&WidgetLabel::separateText>("separateText")
        .Field<&WidgetLabel::forceChangeAlignment>("forceChangeAlignment")
        .Field<&WidgetLabel::arabicType>("arabicType")
        .Field<&WidgetLabel::isCustomLabel>("isCustomLabel")
        .Field<&WidgetLabel::fontZOffMat>("fontZOffMat")
        .Property<[] { return std::string(WidgetLabel::no_breaking_space); }>("no_breaking_space")
        .Property<&WidgetLabel::ProcessedText>("processedText")
        .Property<&WidgetLabel::BaseLevel>("baseLevel")
        .Property<&WidgetLabel::FinalFontSize>("finalFontSize")
        .Property<&WidgetLabel::PrintedSize>("printedSize")
        .Property<[](WidgetLabel& label) { return label.Links(); }>("links")
        .Function<&WidgetLabel::IsSelectArabicType>("IsSelectArabicType", "nowType", "aType")
        .Method<&WidgetLabel::ProcessText>("ProcessText")
        .Method<&WidgetLabel::GetUrlAtPosition>("GetUrlAtPosition", "worldPoint");
    // Depth and text are optional, falling back to 0 and an empty string. The font is a pointer
    // and is handed to SetFont as it comes, with no check for null here.
    classes.Static("WidgetTools")
        .Function<[](SceneObject& parent, LabelFont* font, std::optional<std::string> text,
                     std::optional<int> depth) -> WidgetLabel& {
            auto& label = WidgetTools::AddWidget<WidgetLabel>(parent, "Label", depth.value_or(0));
            label.SetFont(font);
            label.SetText(text.value_or(""));
            return label;
        }>("AddLabel", "parent", "font", "text", "depth");
}

}  // namespace qel
