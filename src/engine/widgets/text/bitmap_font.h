#pragma once

#include "engine/widgets/text/label_font.h"

#include <unordered_map>
#include <vector>

namespace qel {

class Texture2D;

/// One glyph of a bitmap font: its pixels in the texture (rows from the bottom up) and how it stands.
struct BitmapGlyph {
    int Char = 0;  ///< The code point.
    int X = 0, Y = 0, Width = 0, Height = 0;
    int OffsetX = 0;  ///< From the pen to the glyph's left edge.
    int OffsetY = 0;  ///< From the top of the line down to the glyph's top edge.
    int Advance = 0;
};

/// A font drawn in advance into a texture, from content. It has one size and is scaled to the label's.
class BitmapFont final : public LabelFont {
public:
    Ref<Texture2D> Texture;
    int Size = 32;       ///< The size it was drawn at.
    int LineHeight = 0;  ///< 0 takes `Size`.
    int Baseline = 0;    ///< From the top of the line to the baseline; 0 takes four fifths of `Size`.
    std::vector<BitmapGlyph> Glyphs;
    Ref<qel::Material> Material;      ///< Without one, a plain text material over the texture is made.
    Ref<qel::Material> zOffMaterial;  ///< The variant that ignores the depth offset; may be none.

    bool IsDynamic() const override { return false; }
    int NativeSize(int) const override { return Size; }
    void RequestCharacters(std::u32string_view, int, FontStyle) override {}
    bool GetGlyph(char32_t character, int size, FontStyle style, GlyphInfo& glyph) override;
    LineMetrics MetricsAt(int size) override;
    qel::Texture* GlyphTexture() override;
    qel::Material* GetMaterial() override;
    qel::Material* ZOffMaterial() override;

    bool HasCharacter(char32_t character);

private:
    void Index();
    void OnEnd() override;

    std::unordered_map<char32_t, size_t> _index;
    size_t _indexedCount = static_cast<size_t>(-1);
    Ref<qel::Material> _ownMaterial;
};

}  // namespace qel
