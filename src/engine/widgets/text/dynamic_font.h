#pragma once

#include "engine/widgets/text/font_faces.h"
#include "engine/widgets/text/glyph_texture.h"
#include "engine/widgets/text/label_font.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class Material;

/// A font found on the system by family name and rasterised into its glyph texture as labels ask. A glyph
/// that the font lacks comes from the first fallback family that has it. When the texture is full it doubles;
/// at its largest it is cleared and filled again with what the labels show, which `TextureChanged` asks them
/// for. Main thread only.
class DynamicFont final : public LabelFont {
public:
    static constexpr int MaxFontSize = 512;

    /// Families to use, the first installed one winning. Without any, or with none installed, the system's
    /// nearest match for the first name (or its default) serves, with a warning.
    std::vector<std::string> FontNames{"DejaVu Sans"};

    /// The size that labels take when they name none.
    int FontSize = 20;

    DynamicFont() = default;
    ~DynamicFont() override;

    /// Families asked for glyphs that the font lacks, in order. Changing them clears the texture.
    const std::vector<std::string>& FallbackNames() const { return _fallbackNames; }
    void SetFallbackNames(std::vector<std::string> names);

    /// The families actually in use, main font first, for reports and tests.
    std::vector<std::string> FamiliesInUse();

    /// Whether some face in use has the character.
    bool HasCharacter(char32_t character);

    /// The same request for UTF-8 text, for scripts and the start-up warm-up.
    void RequestCharactersInTexture(const std::string& text, int size = 0,
                                    FontStyle style = FontStyle::Normal);

    bool IsDynamic() const override { return true; }
    void RequestCharacters(std::u32string_view text, int size, FontStyle style) override;
    bool GetGlyph(char32_t character, int size, FontStyle style, GlyphInfo& glyph) override;
    LineMetrics MetricsAt(int size) override;
    Texture* GlyphTexture() override;
    Material* GetMaterial() override;

    /// The glyph texture's own bookkeeping, for tests and figures.
    qel::GlyphTexture& Glyphs() { return _glyphs; }

    /// The largest side the glyph texture may reach (at least 256).
    void SetMaxTextureSize(int size);

    Object& Clone() const override;

private:
    struct Entry {
        PixelRect Block;
        int Left = 0, Top = 0;
        float Advance = 0;
    };

    void Resolve();
    void EnsureSolid();
    FontFace& FaceFor(char32_t character);
    void Rasterise(char32_t character, int size, FontStyle style);
    bool Place(char32_t character, int size, FontStyle style, const FontFace::Bitmap& bitmap);
    /// Places glyphs in their order; false when the texture filled up before the last.
    bool PlaceAll(std::span<const char32_t> characters, int size, FontStyle style,
                  std::span<const FontFace::Bitmap> bitmaps);
    /// Draws the text's characters that are not on the texture yet, each once, into `missing` and the result.
    std::vector<FontFace::Bitmap> RenderMissing(std::u32string_view text, int size, FontStyle style,
                                                std::vector<char32_t>& missing);
    void Rebuild(std::u32string_view keep, int size, FontStyle style);
    static uint64_t Key(char32_t character, int size, FontStyle style);
    int ClampSize(int size) const;
    void OnEnd() override;

    std::vector<std::string> _fallbackNames;
    std::vector<std::string> _resolvedNames;
    std::vector<std::shared_ptr<FontFace>> _faces;  ///< Main face first, then the fallbacks.
    std::unordered_map<uint64_t, Entry> _entries;
    std::optional<PixelRect> _solid;
    qel::GlyphTexture _glyphs;
    Ref<Material> _material;
    bool _rebuilding = false;
};

}  // namespace qel
