#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/reflect/object.h"

#include <string_view>

namespace qel {

class Material;
class Texture;

/// The faces that markup and `boldText` ask for.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

/// Where a glyph lies in its font's texture and how it stands on the line.
struct GlyphInfo {
    Vector2 Min, Max;      ///< The quad from the pen on the baseline, in pixels, y up.
    Vector2 UvMin, UvMax;  ///< Bottom left and top right in the texture.
    float Advance = 0;
    bool HasPixels() const { return Max.x > Min.x && Max.y > Min.y; }
};

/// Asked of a font for a block of full coverage, which underlines and strikes stretch.
constexpr char32_t SolidCharacter = 0x10FFFE;

/// What a label prints with: a font rasterised on demand, or one drawn in advance. Main thread only.
class LabelFont : public Object {
public:
    /// Whether the font has its own sizes (a bitmap font draws at one size and is scaled).
    virtual bool IsDynamic() const = 0;

    /// The size that the font was drawn at, or the label's own size for a dynamic font.
    virtual int NativeSize(int requestedSize) const { return requestedSize; }

    /// Makes sure the glyphs of `text` are in the texture at that size and style. It may rebuild the texture,
    /// which `TextureChanged` announces.
    virtual void RequestCharacters(std::u32string_view text, int size, FontStyle style) = 0;

    /// False for a glyph that is not in the texture (not asked for, or lacking in every face).
    virtual bool GetGlyph(char32_t character, int size, FontStyle style, GlyphInfo& glyph) = 0;

    struct LineMetrics {
        float Ascent = 0, Descent = 0, LineHeight = 0;
    };
    virtual LineMetrics MetricsAt(int size) = 0;

    virtual Texture* GlyphTexture() = 0;
    virtual Material* GetMaterial() = 0;
    /// The variant of its material that ignores the depth offset; none when it has no such variant.
    virtual Material* ZOffMaterial() { return nullptr; }

    /// Rises whenever glyphs already handed out have moved or gone from the texture, so that geometry made
    /// with an older value must be made again.
    uint32_t Generation() const { return _generation; }

    /// Called after the texture was grown or rebuilt. Listeners ask again for what they show.
    Delegate<LabelFont&> TextureChanged;

protected:
    void AnnounceChange();

private:
    uint32_t _generation = 1;
    bool _announcing = false;
};

}  // namespace qel
