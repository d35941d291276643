/*
 * Turns a label's text into wrapped lines and then into geometry for its panel, in two stages that
 * run only when needed. A setter stores its value and marks the text for processing; ProcessText
 * picks a font size, wraps the text and may resize the widget, and Print lays the result out as
 * quads and link areas. Each stage records what it relied on, such as the font's generation, the
 * size or the tint, and runs again when that differs. While `_filling` is set the panel is
 * collecting geometry, and the label reports no change to it.
 */
#include "engine/widgets/text/widget_label.h"

#include "engine/base/text.h"
#include "engine/widgets/text/dynamic_font.h"
#include "engine/widgets/text/label_hooks.h"
#include "engine/widgets/widget_hooks.h"

#include <cmath>
#include <cwctype>
#include <unordered_set>

namespace qel {
namespace {

bool operator!=(Color a, Color b) {
    return !(a == b);
}

// Works unit by unit, so the length stays the same. Surrogate halves are left alone, as neither
// half is a character that has a case.
std::string ChangeCase(const std::string& text, LabelModifier modifier) {
    if (modifier == LabelModifier::None) return text;
    std::u16string units = Text::ToUtf16(text);
    for (char16_t& unit : units) {
        if (Text::IsHighSurrogate(unit) || Text::IsLowSurrogate(unit)) continue;
        const auto wide = static_cast<wint_t>(unit);
        unit = static_cast<char16_t>(modifier == LabelModifier::ToUppercase ? std::towupper(wide)
                                                                            : std::towlower(wide));
    }
    return Text::ToUtf8(units);
}

}  // namespace

// The flag is raised even while filling, so the change is not lost: the next reader or Update
// processes it.
void WidgetLabel::Changed() {
    _shouldProcess = true;
    if (_filling) return;
    MarkAsChanged();
    // A label that takes the size of its text has that size as soon as it has its text.
    if (_font && (_overflow == LabelOverflow::ResizeFreely || _overflow == LabelOverflow::ResizeHeight))
        ProcessText();
}

void WidgetLabel::MaterialChanged() {
    // Draw calls are told apart by material and texture, so the label joins its panel anew.
    RemoveFromPanel();
    Changed();
    if (IsActiveAndEnabled()) CreatePanel();
}

// `_text` keeps what was set and `_shownText` what is processed: with bold and markup on, "Hi" is
// shown as "[b]Hi[/b]".
void WidgetLabel::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _shownText = mBoldText && _encoding ? "[b]" + text + "[/b]" : text;
    Changed();
}

void WidgetLabel::SetBoldText(bool bold) {
    // Scripts write line feeds as the two characters backslash and n.
    const std::string raw = Text::Replace(_text, "\\n", "\n");
    const std::string shown = bold && _encoding ? "[b]" + raw + "[/b]" : raw;
    mBoldText = bold;
    // Both strings are compared, since replacing the line feeds may alter the text although the
    // bold setting stays the same.
    if (shown == _shownText && raw == _text) return;
    _text = raw;
    _shownText = shown;
    Changed();
}

void WidgetLabel::SetFont(LabelFont* font) {
    if (_font.Get() == font) return;
    _font = font;
    Listen(font);
    MaterialChanged();
}

// Moves the label's handler from the font it listened to before to this one, so it hears one font
// at a time; null only stops listening. The handler is built once and kept, so that what is
// removed is what was added. It holds a reference to the label and checks it on each call, as the
// label may have ended.
void WidgetLabel::Listen(LabelFont* font) {
    if (LabelFont* old = _listened.Get()) old->TextureChanged -= _listener;
    _listened = font;
    if (!font) return;
    if (!_listener) {
        _listener = [self = Ref<WidgetLabel>(this)](LabelFont&) {
            // Glyphs moved: what the label shows is asked for again at once, and it is filled anew.
            if (WidgetLabel* label = self.Get(); label && label->IsActiveAndEnabled()) {
                WidgetText::Prepare(label->MakeSettings(label->_finalFontSize), label->PrintedText());
                label->_printed = false;
                if (!label->_filling) label->MarkAsChanged();
            }
        };
    }
    font->TextureChanged += _listener;
}

// An equal value returns early because Changed is not cheap: a label that resizes with its text
// wraps it again on the spot.
#define QEL_LABEL_SETTER(Setter, field, Type)                                                                \
    void WidgetLabel::Setter(Type value) {                                                                   \
        if (field == value) return;                                                                          \
        field = value;                                                                                       \
        Changed();                                                                                           \
    }

QEL_LABEL_SETTER(SetFontStyle, _fontStyle, FontStyle)
QEL_LABEL_SETTER(SetOverflow, _overflow, LabelOverflow)
QEL_LABEL_SETTER(SetMaxLineCount, _maxLines, int)
QEL_LABEL_SETTER(SetUseEllipsis, _useEllipsis, bool)
QEL_LABEL_SETTER(SetModifier, _modifier, LabelModifier)
QEL_LABEL_SETTER(SetCrispness, _crispness, LabelCrispness)
QEL_LABEL_SETTER(SetSpacing, _spacing, Vector2)
QEL_LABEL_SETTER(SetEffect, _effect, LabelEffect)
QEL_LABEL_SETTER(SetEffectColor, _effectColor, Color)
QEL_LABEL_SETTER(SetEffectDistance, _effectDistance, Vector2)
QEL_LABEL_SETTER(SetApplyGradient, _gradient, bool)
QEL_LABEL_SETTER(SetGradientTop, _gradientTop, Color)
QEL_LABEL_SETTER(SetGradientBottom, _gradientBottom, Color)
QEL_LABEL_SETTER(SetSupportInputting, mSupportInputting, bool)
#undef QEL_LABEL_SETTER

void WidgetLabel::SetFontSize(int size) {
    // Clamped before the comparison, so that setting 0 on a label of size 1 counts as no change.
    size = std::clamp(size, 1, DynamicFont::MaxFontSize);
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void WidgetLabel::SetSupportEncoding(bool on) {
    if (_encoding == on) return;
    _encoding = on;
    // The bold tags exist only with markup.
    _shownText = mBoldText && _encoding ? "[b]" + _text + "[/b]" : _text;
    Changed();
}

void WidgetLabel::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment && !forceChangeAlignment) return;
    // Once the label is flipped, sides are stored mirrored. Automatic takes the side opposite to
    // the one MakeSettings reads from the pivot: a pivot x of 0 gives Right, 1 gives Left, and 0.5
    // stays Automatic, which is centred.
    if (isFlipVertDone) {
        switch (alignment) {
        case TextAlignment::Left: alignment = TextAlignment::Right; break;
        case TextAlignment::Right: alignment = TextAlignment::Left; break;
        case TextAlignment::Automatic: {
            const float column = PivotOffset().x;
            alignment = column < 0.25f   ? TextAlignment::Right
                        : column > 0.75f ? TextAlignment::Left
                                         : TextAlignment::Automatic;
            break;
        }
        default: break;
        }
    }
    _alignment = alignment;
    Changed();
}

void WidgetLabel::StartArabicInit() {
    WidgetRect::StartArabicInit();
    // Runs once for a label, as a second pass would mirror the alignment back.
    if (!isflipVert || !IsWidgetRightToLeft() || isFlipVertDone) return;
    isFlipVertDone = true;
    // The present alignment is passed in again to be mirrored. Without this flag SetAlignment
    // would return at once for an equal value, and it mirrors only when isFlipVertDone is already
    // set.
    forceChangeAlignment = true;
    SetAlignment(_alignment);
    forceChangeAlignment = false;
}

std::string WidgetLabel::ProcessedText() {
    if (NeedsProcessing()) ProcessText();
    return Text::ToUtf8(mSupportInputting ? mProcessedText : mProcessedText2);
}

std::u16string WidgetLabel::PrintedText() const {
    return Text::ToUtf16(ChangeCase(_shownText, _modifier));
}

WidgetText::Settings WidgetLabel::MakeSettings(int fontSize) const {
    WidgetText::Settings settings;
    settings.Font = _font.Get();
    settings.FontSize = fontSize;
    settings.Style = _fontStyle;
    // Spacing and effect distance follow the size being tried: a spacing of 4 at font size 40
    // becomes 2 at size 20, so a shrunk text keeps its proportions.
    const float scale = _fontSize > 0 ? float(fontSize) / float(_fontSize) : 1.0f;
    settings.SpacingX = _spacing.x * scale;
    settings.SpacingY = _spacing.y * scale;
    // A region side of 0 means no bound to the wrapping code. ResizeFreely therefore breaks only
    // at line feeds, and only the two modes that must stay within the height limit the lines by
    // it.
    settings.RegionWidth = _overflow == LabelOverflow::ResizeFreely ? 0.0f : float(_width);
    settings.RegionHeight =
        _overflow == LabelOverflow::ShrinkContent || _overflow == LabelOverflow::ClampContent ? float(_height)
                                                                                              : 0.0f;
    settings.MaxLines = _maxLines;
    settings.Alignment = _alignment;
    if (_alignment == TextAlignment::Automatic) {
        const float column = PivotOffset().x;
        settings.Alignment = column < 0.25f   ? TextAlignment::Left
                             : column > 0.75f ? TextAlignment::Right
                                              : TextAlignment::Center;
    }
    settings.Encoding = _encoding;
    settings.SeparateText = separateText;
    settings.Effect = _effect;
    settings.EffectColor = _effectColor;
    settings.EffectDistance = _effectDistance * scale;
    settings.Gradient = _gradient;
    settings.GradientTop = _gradientTop;
    settings.GradientBottom = _gradientBottom;
    settings.Tint = DrawingColor();
    return settings;
}

// One attempt at the size in the settings: rearranges the text for display if needed, asks for its
// glyphs and wraps it. Each call overwrites the base level, the processed text and `_fits`, so the
// last pass is the one that counts.
void WidgetLabel::ProcessPass(WidgetText::Settings& settings, const std::u16string& printed) {
    mBaseLevel = 0;
    std::u16string text = printed;
    // The base level is read before the text is replaced by its display form. It also picks the
    // wrapping below: 0 wraps from the left, any other level from the right.
    if ((IsWidgetRightToLeft() || isCustomLabel) && AutoFixArabic && LabelHooks::GetDisplay) {
        std::string shown = Text::ToUtf8(text);
        mBaseLevel = _encoding ? LabelHooks::GetBBCodeBaseLevel(shown) : LabelHooks::GetBaseLevel(shown);
        if (IsSelectArabicType(arabicType, ArabicType::Alm)) {
            mBaseLevel = 1;
            shown = LabelHooks::AddALM(shown);
        }
        shown = _encoding ? LabelHooks::GetBBCodeDisplay(shown, mBaseLevel, arabicType)
                          : LabelHooks::GetDisplay(shown, mBaseLevel, true, arabicType);
        text = Text::ToUtf16(shown);
    }
    // Takes the text after that replacement, as its characters may differ from those in `printed`.
    WidgetText::Prepare(settings, text);
    const bool ellipsis = _useEllipsis && _overflow == LabelOverflow::ClampContent;
    // Text for input is wrapped with its characters kept: lines past the limit stay, and so do
    // further spaces at a break. Each kind has its own buffer, and readers choose by the same
    // flag.
    std::u16string& result = mSupportInputting ? mProcessedText : mProcessedText2;
    const bool fits =
        mBaseLevel == 0
            ? WidgetText::WrapText(settings, text, result, mSupportInputting, ellipsis)
            : WidgetText::WrapTextRightToLeft(settings, text, result, mSupportInputting, ellipsis);
    _fits = fits;
}

void WidgetLabel::ProcessText() {
    ++ProcessCount;
    _shouldProcess = false;
    _printed = false;
    // Without a font there is nothing to measure. NeedsProcessing then answers no until a setter
    // marks the label again.
    if (!_font) {
        mProcessedText.clear();
        mProcessedText2.clear();
        _processedWidth = _width, _processedHeight = _height;
        return;
    }
    const std::u16string printed = PrintedText();
    const auto fitsAt = [&](int size) {
        WidgetText::Settings settings = MakeSettings(size);
        ProcessPass(settings, printed);
        return _fits;
    };
    int size = std::clamp(_fontSize, 1, DynamicFont::MaxFontSize);
    if (!fitsAt(size) && _overflow == LabelOverflow::ShrinkContent && size > 1) {
        // The largest size that fits, found by halving: the passes stay few whatever the size.
        int fitting = 1, failing = size;
        // Size 1 counts as fitting without a trial, so there is always an answer. If 40 fails and
        // 22 is the largest that fits, the sizes tried are 20, 30, 25, 22 and 23, which leaves 22
        // and 23 side by side.
        while (failing - fitting > 1) {
            const int middle = (fitting + failing) / 2;
            (fitsAt(middle) ? fitting : failing) = middle;
        }
        size = fitting;
        // The last size tried may have been one that failed, 23 in that example, and its wrapping
        // would still be in the buffer.
        fitsAt(size);
    }
    _finalFontSize = size;
    if (_overflow == LabelOverflow::ResizeFreely || _overflow == LabelOverflow::ResizeHeight) {
        const Vector2 printedSize = WidgetText::CalculatePrintedSize(
            MakeSettings(_finalFontSize), mSupportInputting ? mProcessedText : mProcessedText2);
        const int width = _overflow == LabelOverflow::ResizeFreely ? int(std::ceil(printedSize.x)) : _width;
        // Rounded up, since a side rounded down would be smaller than the text: a height of 40.2
        // becomes 41.
        SetDimensions(std::max(width, MinWidth()), std::max(int(std::ceil(printedSize.y)), MinHeight()));
    }
    // Recorded after SetDimensions, so that the label's own resizing is not taken for a change
    // from outside.
    _processedWidth = _width, _processedHeight = _height;
    _processedGeneration = _font->Generation();
    _processedSwitches = Switches();
    if (!_filling) MarkAsChanged();
}

// Packs the values into one number to compare: AutoFixArabic and separateText alone, with an
// arabicType of 0, give 1 + 4 = 5. The type starts at bit 4, clear of the four flags.
int WidgetLabel::Switches() const {
    // Plain fields that scripts set, and the global mode: a change of any means processing again.
    return AutoFixArabic | isCustomLabel << 1 | separateText << 2 | IsWidgetRightToLeft() << 3 |
           static_cast<int>(arabicType) << 4;
}

bool WidgetLabel::NeedsProcessing() const {
    if (_shouldProcess) return true;
    if (!_font) return false;
    if (Switches() != _processedSwitches) return true;
    if (_font->Generation() != _processedGeneration) return true;
    // Only sides that MakeSettings passes on as a region count. A ResizeHeight label made taller
    // by hand still wraps the same way.
    const bool widthMatters = _overflow != LabelOverflow::ResizeFreely;
    const bool heightMatters =
        _overflow == LabelOverflow::ShrinkContent || _overflow == LabelOverflow::ClampContent;
    return (widthMatters && _width != _processedWidth) || (heightMatters && _height != _processedHeight);
}

Vector2 WidgetLabel::PrintedSize() {
    if (NeedsProcessing()) ProcessText();
    if (!_font) return {0, 0};
    const WidgetText::Settings settings = MakeSettings(_finalFontSize);
    return WidgetText::CalculatePrintedSize(settings, mSupportInputting ? mProcessedText : mProcessedText2);
}

void WidgetLabel::Update() {
    Widget::Update();
    // `considerZOff` and the shared material are plain fields that scripts set: a new material means a new
    // draw call.
    // A material that has ended (with its font, at a restart) is a change too: its draw call is not to go on.
    if (Material* material = GetMaterial();
        material != _joinedMaterial.Get() || (_joined && !_joinedMaterial)) {
        // `_joined` tells a material that has ended from one that was never there, as the
        // reference is null in both cases. Clearing it when there is no material keeps this branch
        // from running on every update.
        _joinedMaterial = material;
        _joined = material != nullptr;
        MaterialChanged();
    }
    // Glyphs are asked for here, before the panels fill, so that the texture holds still while they do.
    if (NeedsProcessing()) ProcessText();
}

void WidgetLabel::OnEnable() {
    Widget::OnEnable();
    Listen(_font);
}

// A font whose generation changes while the label is disabled is still noticed, as NeedsProcessing
// compares generations.
void WidgetLabel::OnDisable() {
    Listen(nullptr);
    Widget::OnDisable();
}

void WidgetLabel::OnDestroy() {
    Listen(nullptr);
    Widget::OnDestroy();
}

// The top left corner of the text, measured from the pivot with y upwards. For a 200 by 100 label
// with its pivot in the middle and text 40 high, left is -100 and top is 50 - 60 * 0.5 = 20, so
// the text runs from 20 down to -20. Rounding keeps the origin on whole units.
Vector2 WidgetLabel::TextOrigin(Vector2 printed) const {
    const Vector2 pivot = PivotOffset();
    const float left = -pivot.x * _width, top = (1 - pivot.y) * _height;
    // The pivot's row places the block of lines: at the top, in the middle or at the bottom.
    return {std::round(left), std::round(top - (_height - printed.y) * (1 - pivot.y))};
}

void WidgetLabel::Print() {
    // With crispness off, a shrunk text is laid out with the glyphs of its nominal size and then
    // scaled down: nominal 40 shrunk to 20 is laid out at 40 with a scale of 0.5.
    const bool crisp = _crispness != LabelCrispness::Never || _finalFontSize == _fontSize;
    WidgetText::Settings settings = MakeSettings(crisp ? _finalFontSize : _fontSize);
    const float scale = crisp ? 1.0f : float(_finalFontSize) / float(std::max(_fontSize, 1));
    if (!crisp) {
        // The region grows by as much as the result will shrink: a width of 200 becomes 400 at a
        // scale of 0.5, so lines align to the label's true edges. A side of 0 stays 0, without
        // bound.
        settings.RegionWidth /= scale, settings.RegionHeight /= scale;
        // Processing last asked for glyphs at the shrunk size, so those of the nominal size are
        // asked for here.
        WidgetText::Prepare(settings, mSupportInputting ? mProcessedText : mProcessedText2);
    }
    const std::u16string& text = mSupportInputting ? mProcessedText : mProcessedText2;
    settings.CharacterAlphas = _characterAlphas;
    WidgetText::Print(settings, text, _geometry, &_links);
    _printedSize = _geometry.Size * scale;
    const Vector2 origin = TextOrigin(_printedSize);
    for (Vector3& position : _geometry.Positions) position = Vector3(origin, 0) + position * scale;
    // Link areas take the same scale and origin as the quads, which lets GetUrlAtPosition compare
    // them with a point in the label's own space.
    for (LinkSpan& link : _links) {
        for (Rect& rect : link.Rects) {
            rect = {origin.x + rect.x * scale, origin.y + rect.y * scale, rect.width * scale,
                    rect.height * scale};
        }
    }
    _printed = true;
    _quadsDropped = false;
    _printedTint = settings.Tint;
    _printedGeneration = _font->Generation();
}

// Alphas do not move any character, so only the printing is undone and the wrapped text stays
// valid.
void WidgetLabel::SetCharacterAlphas(std::vector<float> alphas) {
    if (alphas == _characterAlphas) return;
    _characterAlphas = std::move(alphas);
    _printed = false;
    if (!_filling) MarkAsChanged();
}

// Brings the geometry up to date. `quads` says whether the caller needs the quads themselves:
// links outlive them, so asking for links alone does not print a dropped text again. The tint is
// part of the printed colours, so a new drawing colour means a new print.
void WidgetLabel::UpdatePrint(bool quads) {
    if (NeedsProcessing()) ProcessText();
    if (_font && (!_printed || (quads && _quadsDropped) || _printedGeneration != _font->Generation() ||
                  _printedTint != DrawingColor()))
        Print();
}

const TextGeometry& WidgetLabel::PrintedGeometry() {
    UpdatePrint(true);
    return _geometry;
}

const std::vector<LinkSpan>& WidgetLabel::Links() {
    UpdatePrint(false);
    return _links;
}

// Edges count as inside, the first link that contains the point wins, and a point outside them all
// gives an empty string.
std::string WidgetLabel::GetUrlAtPosition(Vector3 worldPoint) {
    const Vector3 local = GetTransform().WorldToLocalMatrix() * Vector4(worldPoint, 1);
    for (const LinkSpan& link : Links()) {
        for (const Rect& rect : link.Rects) {
            if (local.x >= rect.x && local.x <= rect.x + rect.width && local.y >= rect.y &&
                local.y <= rect.y + rect.height)
                return link.Url;
        }
    }
    return {};
}

int WidgetLabel::FillSize() {
    if (!_font) return 4;
    // Asking for the geometry may process and print the text. The flag keeps that from marking the
    // label as changed while its panel is being filled.
    _filling = true;
    const size_t count = PrintedGeometry().Positions.size();
    _filling = false;
    return static_cast<int>(count);
}

void WidgetLabel::OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols) {
    if (!_font) return;
    _filling = true;
    const TextGeometry& geometry = PrintedGeometry();
    _filling = false;
    const int count = static_cast<int>(geometry.Positions.size());
    verts.AddRange(geometry.Positions.data(), count);
    uvs.AddRange(geometry.Uvs.data(), count);
    cols.AddRange(geometry.Colors.data(), count);
    if (count > CachedGeometries::smallListCapacityLimit) {
        // A long text would be held twice: its widget's copy is the one that stays, and the label prints again
        // when it must fill again, which costs about what the copy did.
        _geometry = {};
        // `geometry` refers to `_geometry`, so it is empty from here on. `_printed` stays true, as
        // the links and the printed size still hold.
        _quadsDropped = true;
    }
}

// Lets go of the shared material, so that GetMaterial makes a new one when next asked, and
// destroys those that no label draws with any more. One still in use stays on the list until a
// later call.
void WidgetLabel::ForgetFontZOffMat() {
    // The ones forgotten before and still drawn with.
    static std::vector<Ref<Material>> forgotten;
    if (fontZOffMat) forgotten.emplace_back(fontZOffMat);
    fontZOffMat = nullptr;
    std::unordered_set<const Material*> drawnWith;
    for (Object* object : Objects::All()) {
        // The joined material is compared, not the one GetMaterial would give now, because the
        // label draws with it until its next Update.
        if (const auto* label = dynamic_cast<const WidgetLabel*>(object); label && !label->IsEnding())
            drawnWith.insert(label->_joinedMaterial.Get());
    }
    std::erase_if(forgotten, [&](const Ref<Material>& material) {
        if (material && drawnWith.contains(material.Get())) return false;
        DestroyNow(material.Get());
        return true;
    });
}

// The label's own material comes first. With considerZOff the font's variant follows, then for a
// dynamic font the shared one, made on first use. If its shader is not found, the font's plain
// material serves.
Material* WidgetLabel::GetMaterial() const {
    if (_material) return _material;
    LabelFont* font = _font.Get();
    if (!font) return nullptr;
    if (considerZOff) {
        if (Material* own = font->ZOffMaterial()) return own;
        if (font->IsDynamic()) {
            if (!fontZOffMat) {
                if (Shader* shader = FindWidgetShader("Unlit/Text Zoff")) {
                    fontZOffMat = &Create<Material>(shader);
                    fontZOffMat->SetName("Font Zoff");
                }
            }
            if (fontZOffMat) return fontZOffMat;
        }
    }
    return font->GetMaterial();
}

Texture* WidgetLabel::MainTexture() const {
    return _font ? _font->GlyphTexture() : nullptr;
}

void WidgetLabel::MakePixelPerfect() {
    if (!_font) return;
    const LabelOverflow overflow = _overflow;
    // Set directly, as the setter would process the text by itself. In this mode ProcessText gives
    // the widget the size of its text without wrapping to the old width.
    _overflow = LabelOverflow::ResizeFreely;
    _shouldProcess = true;
    ProcessText();
    _overflow = overflow;
    // The text was wrapped for the borrowed mode, so it must be processed again under the label's
    // own.
    _shouldProcess = true;
    Vector3 position = GetTransform().LocalPosition();
    position.x = std::round(position.x), position.y = std::round(position.y);
    GetTransform().SetLocalPosition(position);
}

}  // namespace qel
