/*
 * Turns prepared text into coloured quads, link rectangles and a printed size. Print measures the
 * text, splits it into lines, reserves room, places each glyph from a pen that moves along the
 * line, and lastly adds the effect's copies. The origin is the top of the first line with y up, so
 * baselines are negative. Measurements and lines live in static buffers, so printing must not be
 * nested, and glyphs must already be in the font's texture to get a quad.
 */
#include "engine/widgets/text/text_markup.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace qel::WidgetText {
namespace {

using namespace detail;
using View = std::u16string_view;

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Offsets are in UTF-16 units. To still covers trailing spaces and tags, while the width and the
// counts stop at the last visible glyph.
struct Line {
    size_t From, To;  ///< Without its line feed.
    float Width;      ///< Without trailing spaces.
    int Spaces;       ///< Between its glyphs.
    int Glyphs;
};

const std::vector<Line>& SplitLines(View text, const Measured& measured, float spacingX) {
    static std::vector<Line> lines;
    lines.clear();
    size_t from = 0;
    // Runs one step past the end to close the last line, so "a\n" gives two lines, the second
    // empty.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (text[i] != u'\n' || measured.InTag[i])) continue;
        Line line{from, i, 0, 0, 0};
        size_t end = i;
        // Tags are skipped as well, since a trailing space can stand before one, as in "a [/b]".
        // Only the measuring stops here: Print still reads tags up to To, or their effect on later
        // lines would be lost.
        while (end > from &&
               (measured.InTag[end - 1] || IsSpace(text[end - 1]) || measured.Advances[end - 1] == 0))
            --end;
        for (size_t j = from; j < end; ++j) {
            if (measured.InTag[j] || measured.Advances[j] == 0) continue;
            line.Width += measured.Advances[j];
            IsSpace(text[j]) ? ++line.Spaces : ++line.Glyphs;
        }
        // Each advance includes the letter spacing, and the one after the last glyph doesn't
        // belong to the line.
        if (line.Width > 0) line.Width -= spacingX;
        lines.push_back(line);
        from = i + 1;
    }
    return lines;
}

/// Where quads go while the text is printed: straight into the geometry, which effects then extend.
struct Printer {
    const Settings& S;
    TextGeometry& Quads;
    float Ascent, Descent;

    // Corners go bottom left, top left, top right, bottom right, and positions, texture
    // coordinates and colours must keep that same order. The gradient spans the line and not the
    // quad: with an ascent of 15 and a descent of 5, a corner 5 above the baseline gets t = 10 /
    // 20 = 0.5.
    void Add(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color, float baseline) {
        const auto colorAt = [&](float y) {
            if (!S.Gradient) return color;
            const float t =
                std::clamp((y - (baseline - Descent)) / std::max(Ascent + Descent, 1.0f), 0.0f, 1.0f);
            return color * Lerp(S.GradientBottom, S.GradientTop, t);
        };
        Quads.Positions.insert(Quads.Positions.end(),
                               {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}});
        Quads.Uvs.insert(Quads.Uvs.end(), {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}});
        const Color bottom = colorAt(min.y), top = colorAt(max.y);
        Quads.Colors.insert(Quads.Colors.end(), {bottom, top, top, bottom});
    }
};

// Offsets are multiples of the effect distance. The arrays are static, so the returned span stays
// valid; no effect gives an empty one.
std::span<const Vector2> EffectOffsets(LabelEffect effect) {
    static constexpr Vector2 Shadow[] = {{1, -1}};
    static constexpr Vector2 Outline[] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}};
    static constexpr Vector2 Outline8[] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1},
                                           {1, 0},  {-1, 0}, {0, 1}, {0, -1}};
    switch (effect) {
    case LabelEffect::Shadow: return Shadow;
    case LabelEffect::Outline: return Outline;
    case LabelEffect::Outline8: return Outline8;
    case LabelEffect::None: break;
    }
    return {};
}

/// Puts a shifted copy of the printed quads in front of them for each offset of the effect, in place: the text
/// moves to the end, so that it is drawn over its effect.
void AddEffect(const Settings& settings, TextGeometry& geometry) {
    const std::span<const Vector2> offsets = EffectOffsets(settings.Effect);
    // Two quads with Outline make count 8 and text 32: the copies fill vertices 0 to 31 and the
    // text moves to 32 to 39. As text is at least count, the move never overlaps its source.
    const size_t count = geometry.Positions.size(), text = offsets.size() * count;
    if (offsets.empty() || count == 0) return;
    geometry.Positions.resize(text + count);
    geometry.Uvs.resize(text + count);
    geometry.Colors.resize(text + count);
    std::copy_n(geometry.Positions.begin(), count, geometry.Positions.begin() + text);
    std::copy_n(geometry.Uvs.begin(), count, geometry.Uvs.begin() + text);
    std::copy_n(geometry.Colors.begin(), count, geometry.Colors.begin() + text);
    for (size_t o = 0; o < offsets.size(); ++o) {
        const Vector3 shift(offsets[o] * settings.EffectDistance, 0);
        for (size_t v = 0; v < count; ++v) {
            geometry.Positions[o * count + v] = geometry.Positions[text + v] + shift;
            geometry.Uvs[o * count + v] = geometry.Uvs[text + v];
            Color color = settings.EffectColor;
            // The glyph's alpha carries over so that a faded character fades its effect too; its
            // colour doesn't.
            color.a *= geometry.Colors[text + v].a;
            geometry.Colors[o * count + v] = color;
        }
    }
}

/// Room for a quad of every character, and the effect's copies, so that printing grows no array on the way.
void Reserve(const Settings& settings, View text, const Measured& measured, TextGeometry& geometry) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) characters += !measured.InTag[i] && measured.Advances[i] > 0;
    // Ten visible characters with a shadow need 4 * 10 * 2 = 80 vertices.
    const size_t vertices = 4 * characters * (1 + EffectOffsets(settings.Effect).size());
    geometry.Positions.reserve(vertices);
    geometry.Uvs.reserve(vertices);
    geometry.Colors.reserve(vertices);
}

}  // namespace

// Old output is cleared before the early return, so a missing font or empty text leaves nothing
// behind.
void Print(const Settings& settings, View text, TextGeometry& geometry, std::vector<LinkSpan>* links) {
    geometry.Clear();
    geometry.Size = {0, 0};
    if (links) links->clear();
    if (!settings.Font || text.empty()) return;
    LabelFont& font = *settings.Font;
    const Measured& measured = Measure(settings, text);
    const LabelFont::LineMetrics metrics = font.MetricsAt(settings.FontSize);
    const float lineHeight = LineHeight(settings);
    const std::vector<Line>& lines = SplitLines(text, measured, settings.SpacingX);
    float region = settings.RegionWidth;
    // Without a region, lines are aligned within the widest of them.
    if (region <= 0) {
        for (const Line& line : lines) region = std::max(region, line.Width);
    }

    Reserve(settings, text, measured, geometry);
    Printer printer{settings, geometry, metrics.Ascent, metrics.Descent};
    GlyphInfo solid;
    const bool hasSolid = font.GetGlyph(SolidCharacter, settings.FontSize, FontStyle::Normal, solid);
    // Grows with the font but never falls below a pixel: size 28 gives 2.
    const float thickness = std::max(1.0f, std::round(settings.FontSize / 14.0f));

    // Declared outside the loop over lines, so styles, colours and links run on across line
    // breaks.
    MarkupState state;
    LinkSpan* link = nullptr;
    size_t ordinal = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        // Rounds the sum, not the line height, so errors don't build up from line to line.
        const float baseline = -std::round(metrics.Ascent + l * lineHeight);
        float x = 0, extraPerSpace = 0, extraPerGlyph = 0;
        switch (settings.Alignment) {
        case TextAlignment::Center: x = std::round((region - line.Width) / 2); break;
        case TextAlignment::Right: x = region - line.Width; break;
        case TextAlignment::Justified:
            // The last line and lines under 65% of the region stay ragged. In a region of 200, a
            // line of 180 with 4 spaces gets 5 more per space; without spaces the rest is shared
            // among the gaps between glyphs.
            if (l + 1 < lines.size() && line.Width >= region * 0.65f && line.Width < region) {
                if (line.Spaces > 0) {
                    extraPerSpace = (region - line.Width) / line.Spaces;
                } else if (line.Glyphs > 1) {
                    extraPerGlyph = (region - line.Width) / (line.Glyphs - 1);
                }
            }
            break;
        default: break;
        }
        // A link still open from the line above gets a new rectangle for this line.
        if (link) link->Rects.push_back({});
        for (size_t i = line.From; i < line.To;) {
            const bool wasLink = state.Url.has_value();
            if (settings.Encoding && ReadTag(text, i, state)) {
                if (links && state.Url && !wasLink) {
                    // Adding a span may move the others in memory, but link is set anew right
                    // here, so it doesn't point at an old place. The span starts with one empty
                    // rectangle for the current line.
                    link = &links->emplace_back(LinkSpan{*state.Url, {{}}});
                } else if (!state.Url) {
                    link = nullptr;
                }
                continue;
            }
            size_t units = 1;
            const char32_t c = CharacterAt(text, i, units);
            const float advance = measured.Advances[i];
            i += units;
            if (c < 0x20) continue;
            const FontStyle style = state.StyleOver(settings.Style);
            Color color = state.Colors.empty() ? Color{1, 1, 1, 1} : state.Colors.back();
            if (state.IgnoreTint == 0) color = color * settings.Tint;
            // The ordinal counts the same characters as CountCharacters, spaces included and tags
            // excluded. Those beyond the end of the list keep their alpha.
            if (ordinal < settings.CharacterAlphas.size()) color.a *= settings.CharacterAlphas[ordinal];
            ++ordinal;
            GlyphInfo glyph;
            // Only the drawn position is rounded; x keeps its fraction. Advances of 7.4 thus put
            // pens at 0, 7 and 15.
            const float penX = std::round(x);
            if (font.GetGlyph(c, settings.FontSize, style, glyph) && glyph.HasPixels()) {
                printer.Add({penX + glyph.Min.x, baseline + glyph.Min.y},
                            {penX + glyph.Max.x, baseline + glyph.Max.y}, glyph.UvMin, glyph.UvMax, color,
                            baseline);
            }
            const float step = advance + (IsSpace(c) ? extraPerSpace : extraPerGlyph);
            const auto line_ = [&](float y) {
                if (!hasSolid) return;
                // Samples the middle of the solid block at all four corners, away from its edges.
                // The quad is as long as the step, so the line also covers letter spacing and
                // justification.
                const Vector2 uv = (solid.UvMin + solid.UvMax) * 0.5f;
                printer.Add({penX, y}, {penX + step, y + thickness}, uv, uv, color, baseline);
            };
            if (state.Underline > 0) line_(baseline - std::round(metrics.Descent * 0.5f) - thickness);
            if (state.Strike > 0) line_(baseline + std::round(metrics.Ascent * 0.3f));
            if (link) {
                Rect& rect = link->Rects.back();
                const float top = baseline + metrics.Ascent, bottom = baseline - metrics.Descent;
                // The first character on the line fixes the left edge and height, and the
                // following ones move the right edge.
                if (rect.width == 0 && rect.height == 0) rect = {penX, bottom, 0, top - bottom};
                rect.width = penX + step - rect.x;
            }
            x += step;
        }
    }
    if (links) {
        // A rectangle stays empty when its link closes before printing anything on that line. The
        // span itself is kept.
        for (LinkSpan& span : *links) std::erase_if(span.Rects, [](const Rect& r) { return r.width <= 0; });
    }

    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.Width);
    geometry.Size = {widest, lines.size() * lineHeight - settings.SpacingY};

    // Comes last so that underlines and strikes get their copies too. The size set above leaves
    // the effect's offset out.
    AddEffect(settings, geometry);
}

// Line feeds and other control characters aren't counted, which matches the ones Print skips.
int CountCharacters(const Settings& settings, View text) {
    MarkupState state;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        if (settings.Encoding && text[i] == u'[' && ReadTag(text, i, state)) continue;
        size_t units = 1;
        if (CharacterAt(text, i, units) >= 0x20) ++count;
        i += units;
    }
    return count;
}

}  // namespace qel::WidgetText
