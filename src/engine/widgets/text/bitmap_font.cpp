/*
 * Serves labels from glyphs that already lie in a texture, so a look-up only finds the glyph and
 * scales it from the drawn size to the wanted one. Look-ups first bring a map from code point to
 * glyph up to date.
 */
#include "engine/widgets/text/bitmap_font.h"

#include "engine/gfx/material.h"
#include "engine/gfx/pixel_texture.h"

namespace qel {

void BitmapFont::OnEnd() {
    DestroyNow(_ownMaterial);
}

void BitmapFont::Index() {
    // The count starts at the largest size_t, so the first call builds the map even for an empty
    // list. Of two glyphs with the same code point the first one counts.
    if (_indexedCount == Glyphs.size()) return;
    _index.clear();
    for (size_t i = 0; i < Glyphs.size(); ++i) _index.emplace(static_cast<char32_t>(Glyphs[i].Char), i);
    _indexedCount = Glyphs.size();
}

bool BitmapFont::HasCharacter(char32_t character) {
    Index();
    return _index.contains(character);
}

bool BitmapFont::GetGlyph(char32_t character, int size, FontStyle, GlyphInfo& glyph) {
    Index();
    const auto found = _index.find(character);
    if (found == _index.end() || !Texture) return false;
    const BitmapGlyph& source = Glyphs[found->second];
    const float scale = size > 0 && Size > 0 ? static_cast<float>(size) / Size : 1;
    const float baseline = Baseline > 0 ? Baseline : Size * 0.8f;
    // Heights turn from downwards to upwards here. With Size 32, no Baseline, OffsetY 5 and Height
    // 20, the baseline is 25.6, the top 20.6 and the bottom 0.6; at size 16 those become 10.3 and
    // 0.3.
    const float top = baseline - source.OffsetY;
    glyph.Min = Vector2(source.OffsetX, top - source.Height) * scale;
    glyph.Max = Vector2(source.OffsetX + source.Width, top) * scale;
    const float width = static_cast<float>(Texture->Width()), height = static_cast<float>(Texture->Height());
    glyph.UvMin = {source.X / width, source.Y / height};
    glyph.UvMax = {(source.X + source.Width) / width, (source.Y + source.Height) / height};
    glyph.Advance = source.Advance * scale;
    return true;
}

LabelFont::LineMetrics BitmapFont::MetricsAt(int size) {
    const float scale = size > 0 && Size > 0 ? static_cast<float>(size) / Size : 1;
    const float baseline = Baseline > 0 ? Baseline : Size * 0.8f;
    const float line = LineHeight > 0 ? LineHeight : Size;
    return {baseline * scale, (line - baseline) * scale, line * scale};
}

qel::Texture* BitmapFont::GlyphTexture() {
    return Texture.Get();
}

qel::Material* BitmapFont::GetMaterial() {
    if (Material) return Material.Get();
    // The clone is made once, when a texture is there, and OnEnd destroys it.
    if (!_ownMaterial && Texture) {
        _ownMaterial = &static_cast<qel::Material&>(Material::Default("Unlit/Text").Clone());
        _ownMaterial->Values.SetTexture(MainTextureId, Texture.Get());
    }
    return _ownMaterial.Get();
}

qel::Material* BitmapFont::ZOffMaterial() {
    return zOffMaterial.Get();
}

}  // namespace qel
