#pragma once

#include "engine/widgets/arabic_type.h"
#include "engine/widgets/text/widget_text.h"
#include "engine/widgets/widget.h"

namespace qel {

enum class LabelOverflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };

/// Whether a shrunk label is drawn at its smaller size (crisp) or drawn at its own size and scaled down.
enum class LabelCrispness { Never = 0, OnDesktop = 1, Always = 2 };

enum class LabelModifier { None = 0, ToUppercase = 1, ToLowercase = 2 };

/// Text drawn with a dynamic or a bitmap font: wrapped, shrunk or cut to its rectangle, with bracket markup,
/// effects and right-to-left processing through the text-direction facade. Labels of one font batch together.
class WidgetLabel final : public Widget {
public:
    /// One no-break space.
    static constexpr char no_breaking_space[] = "\u00A0";

    /// The font material that ignores the depth offset, shared by all dynamic-font labels; made on first need.
    static inline Ref<Material> fontZOffMat;

    /// Forgets fontZOffMat, so that the next label that needs it makes it anew. The forgotten one lives on while
    /// a label still draws with it, and ends at a later call once none does.
    static void ForgetFontZOffMat();

    // Right-to-left processing and line breaking.
    bool AutoFixArabic = true;          ///< Pass the text through the text-direction facade.
    bool considerEast = true;           ///< Kept for scripts.
    bool considerZOff = false;          ///< Draw with the font material that ignores the depth offset.
    bool separateText = false;          ///< Do not break inside words of printable ASCII characters.
    bool forceChangeAlignment = false;  ///< Apply an alignment even when it is unchanged.
    ArabicType arabicType = ArabicType::None;
    bool isCustomLabel = false;  ///< Process for right-to-left even when that mode is off.

    static bool IsSelectArabicType(ArabicType nowType, ArabicType aType) {
        return qel::IsSelectArabicType(nowType, aType);
    }

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);

    LabelFont* GetFont() const { return _font; }
    void SetFont(LabelFont* font);
    int GetFontSize() const { return _fontSize; }
    /// From 1 to DynamicFont::MaxFontSize.
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);

    TextAlignment GetAlignment() const { return _alignment; }
    /// Mirrored first while the right-to-left mirroring of the alignment is on.
    void SetAlignment(TextAlignment alignment);

    LabelOverflow GetOverflow() const { return _overflow; }
    void SetOverflow(LabelOverflow overflow);
    int GetMaxLineCount() const { return _maxLines; }
    void SetMaxLineCount(int lines);
    bool GetUseEllipsis() const { return _useEllipsis; }
    void SetUseEllipsis(bool on);
    bool GetSupportEncoding() const { return _encoding; }
    void SetSupportEncoding(bool on);
    LabelModifier GetModifier() const { return _modifier; }
    void SetModifier(LabelModifier modifier);
    LabelCrispness GetCrispness() const { return _crispness; }
    void SetCrispness(LabelCrispness crispness);

    Vector2 GetSpacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    LabelEffect GetEffect() const { return _effect; }
    void SetEffect(LabelEffect effect);
    Color GetEffectColor() const { return _effectColor; }
    void SetEffectColor(Color color);
    Vector2 GetEffectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vector2 distance);
    bool GetApplyGradient() const { return _gradient; }
    void SetApplyGradient(bool on);
    Color GetGradientTop() const { return _gradientTop; }
    void SetGradientTop(Color color);
    Color GetGradientBottom() const { return _gradientBottom; }
    void SetGradientBottom(Color color);

    /// Wraps the raw text in a bold tag pair while markup is on; without markup it shows the raw text.
    bool GetBoldText() const { return mBoldText; }
    void SetBoldText(bool bold);

    /// A label that shows what is being typed keeps every character in its processed text.
    bool GetSupportInputting() const { return mSupportInputting; }
    void SetSupportInputting(bool on);

    /// The text as wrapped for display, after right-to-left processing.
    std::string ProcessedText();
    /// The direction the last processing found: 0 left to right, 1 right to left.
    int BaseLevel() {
        if (NeedsProcessing()) ProcessText();
        return mBaseLevel;
    }
    /// The size the text was printed at, after shrinking.
    int FinalFontSize() {
        if (NeedsProcessing()) ProcessText();
        return _finalFontSize;
    }
    /// Of the processed text, in pixels.
    Vector2 PrintedSize();

    /// Mirrors the rectangle once and, when it mirrors its geometry, its alignment too.
    void StartArabicInit() override;

    /// Processes the text now rather than before it is next drawn.
    void ProcessText();

    /// The "[url=...]" spans as last printed, with rectangles in the label's own space.
    const std::vector<LinkSpan>& Links();
    /// The link under a point of the world, or empty.
    std::string GetUrlAtPosition(Vector3 worldPoint);

    Material* GetMaterial() const override;
    Texture* MainTexture() const override;
    void MakePixelPerfect() override;
    void OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols) override;
    int FillSize() override;

    /// Alphas for the printed characters, in the order of the processed text, for effects that reveal it.
    void SetCharacterAlphas(std::vector<float> alphas);

    /// The geometry of the text in the label's own space, before it is copied into the panel's buffers.
    const TextGeometry& PrintedGeometry();

    /// Counts the passes of processing, for tests and figures.
    static inline int64_t ProcessCount = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Changed();
    void MaterialChanged();
    void Listen(LabelFont* font);
    bool NeedsProcessing() const;
    int Switches() const;
    WidgetText::Settings MakeSettings(int fontSize) const;
    std::u16string PrintedText() const;
    void ProcessPass(WidgetText::Settings& settings, const std::u16string& text);
    void Print();
    /// Prints again when what it printed is out of date, or, with `quads`, when it let its quads go.
    void UpdatePrint(bool quads);
    Vector2 TextOrigin(Vector2 printed) const;

    std::string _text;
    Ref<LabelFont> _font;
    int _fontSize = 20, _finalFontSize = 20;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAlignment _alignment = TextAlignment::Automatic;
    LabelOverflow _overflow = LabelOverflow::ShrinkContent;
    LabelCrispness _crispness = LabelCrispness::OnDesktop;
    LabelModifier _modifier = LabelModifier::None;
    int _maxLines = 0;
    bool _useEllipsis = false, _encoding = true;
    Vector2 _spacing{0, 0};
    LabelEffect _effect = LabelEffect::None;
    Color _effectColor{0, 0, 0, 1};
    Vector2 _effectDistance{1, 1};
    bool _gradient = false;
    Color _gradientTop{1, 1, 1, 1}, _gradientBottom{0.7f, 0.7f, 0.7f, 1};

    // The fields the toolkit's processing keeps.
    bool mBoldText = false;
    std::u16string mProcessedText, mProcessedText2;
    int mBaseLevel = 0;
    bool mSupportInputting = false;

    std::string _shownText;  ///< The raw text, or that text in a bold tag pair.
    bool _shouldProcess = true, _printed = false, _fits = true;
    bool _quadsDropped = false;  ///< The printed quads went to the widget; the size and links stay.
    uint32_t _processedGeneration = 0, _printedGeneration = 0;
    int _processedWidth = -1, _processedHeight = -1, _processedSwitches = -1;
    Ref<LabelFont> _listened;
    Ref<Material> _joinedMaterial;
    bool _joined = false;  ///< Whether _joinedMaterial was set to a material, which may have ended since.
    Delegate<LabelFont&> _listener;
    bool _filling = false;
    Color _printedTint{-1, -1, -1, -1};
    TextGeometry _geometry;
    std::vector<LinkSpan> _links;
    std::vector<float> _characterAlphas;
    Vector2 _printedSize{0, 0};
};

}  // namespace qel
