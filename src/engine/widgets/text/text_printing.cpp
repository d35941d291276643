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

struct Line {
    size_t From, To;  ///< Without its line feed.
    float Width;      ///< Without trailing spaces.
    int Spaces;       ///< Between its glyphs.
    int Glyphs;
};

std::vector<Line> SplitLines(View text, const Measured& measured, float spacingX) {
    std::vector<Line> lines;
    size_t from = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (text[i] != u'\n' || measured.InTag[i])) continue;
        Line line{from, i, 0, 0, 0};
        size_t end = i;
        while (end > from &&
               (measured.InTag[end - 1] || IsSpace(text[end - 1]) || measured.Advances[end - 1] == 0))
            --end;
        for (size_t j = from; j < end; ++j) {
            if (measured.InTag[j] || measured.Advances[j] == 0) continue;
            line.Width += measured.Advances[j];
            IsSpace(text[j]) ? ++line.Spaces : ++line.Glyphs;
        }
        if (line.Width > 0) line.Width -= spacingX;
        lines.push_back(line);
        from = i + 1;
    }
    return lines;
}

/// Where quads go while the text is printed; effects copy them afterwards.
struct Printer {
    const Settings& S;
    TextGeometry Quads;
    float Ascent, Descent;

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

void AddEffect(const Settings& settings, const TextGeometry& text, TextGeometry& geometry) {
    static constexpr Vector2 Shadow[] = {{1, -1}};
    static constexpr Vector2 Outline[] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}};
    static constexpr Vector2 Outline8[] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1},
                                           {1, 0},  {-1, 0}, {0, 1}, {0, -1}};
    std::span<const Vector2> offsets;
    switch (settings.Effect) {
    case LabelEffect::Shadow: offsets = Shadow; break;
    case LabelEffect::Outline: offsets = Outline; break;
    case LabelEffect::Outline8: offsets = Outline8; break;
    case LabelEffect::None: return;
    }
    for (const Vector2& direction : offsets) {
        const Vector3 shift(direction * settings.EffectDistance, 0);
        for (size_t v = 0; v < text.Positions.size(); ++v) {
            geometry.Positions.push_back(text.Positions[v] + shift);
            geometry.Uvs.push_back(text.Uvs[v]);
            Color color = settings.EffectColor;
            color.a *= text.Colors[v].a;
            geometry.Colors.push_back(color);
        }
    }
}

}  // namespace

void Print(const Settings& settings, View text, TextGeometry& geometry, std::vector<LinkSpan>* links) {
    geometry.Clear();
    if (links) links->clear();
    if (!settings.Font || text.empty()) return;
    LabelFont& font = *settings.Font;
    const Measured measured = Measure(settings, text);
    const LabelFont::LineMetrics metrics = font.MetricsAt(settings.FontSize);
    const float lineHeight = LineHeight(settings);
    const std::vector<Line> lines = SplitLines(text, measured, settings.SpacingX);
    float region = settings.RegionWidth;
    if (region <= 0) {
        for (const Line& line : lines) region = std::max(region, line.Width);
    }

    Printer printer{settings, {}, metrics.Ascent, metrics.Descent};
    GlyphInfo solid;
    const bool hasSolid = font.GetGlyph(SolidCharacter, settings.FontSize, FontStyle::Normal, solid);
    const float thickness = std::max(1.0f, std::round(settings.FontSize / 14.0f));

    MarkupState state;
    LinkSpan* link = nullptr;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float baseline = -std::round(metrics.Ascent + l * lineHeight);
        float x = 0, extraPerSpace = 0, extraPerGlyph = 0;
        switch (settings.Alignment) {
        case TextAlignment::Center: x = std::round((region - line.Width) / 2); break;
        case TextAlignment::Right: x = region - line.Width; break;
        case TextAlignment::Justified:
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
        if (link) link->Rects.push_back({});
        for (size_t i = line.From; i < line.To;) {
            const bool wasLink = state.Url.has_value();
            if (settings.Encoding && ReadTag(text, i, state)) {
                if (links && state.Url && !wasLink) {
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
            GlyphInfo glyph;
            const float penX = std::round(x);
            if (font.GetGlyph(c, settings.FontSize, style, glyph) && glyph.HasPixels()) {
                printer.Add({penX + glyph.Min.x, baseline + glyph.Min.y},
                            {penX + glyph.Max.x, baseline + glyph.Max.y}, glyph.UvMin, glyph.UvMax, color,
                            baseline);
            }
            const float step = advance + (IsSpace(c) ? extraPerSpace : extraPerGlyph);
            const auto line_ = [&](float y) {
                if (!hasSolid) return;
                const Vector2 uv = (solid.UvMin + solid.UvMax) * 0.5f;
                printer.Add({penX, y}, {penX + step, y + thickness}, uv, uv, color, baseline);
            };
            if (state.Underline > 0) line_(baseline - std::round(metrics.Descent * 0.5f) - thickness);
            if (state.Strike > 0) line_(baseline + std::round(metrics.Ascent * 0.3f));
            if (link) {
                Rect& rect = link->Rects.back();
                const float top = baseline + metrics.Ascent, bottom = baseline - metrics.Descent;
                if (rect.width == 0 && rect.height == 0) rect = {penX, bottom, 0, top - bottom};
                rect.width = penX + step - rect.x;
            }
            x += step;
        }
    }
    if (links) {
        for (LinkSpan& span : *links) std::erase_if(span.Rects, [](const Rect& r) { return r.width <= 0; });
    }

    AddEffect(settings, printer.Quads, geometry);
    geometry.Positions.insert(geometry.Positions.end(), printer.Quads.Positions.begin(),
                              printer.Quads.Positions.end());
    geometry.Uvs.insert(geometry.Uvs.end(), printer.Quads.Uvs.begin(), printer.Quads.Uvs.end());
    geometry.Colors.insert(geometry.Colors.end(), printer.Quads.Colors.begin(), printer.Quads.Colors.end());
}

}  // namespace qel::WidgetText
