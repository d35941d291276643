/*
 * Turns a sprite's rectangle into quads, shown whole, cut into nine by its borders, repeated as
 * tiles or partly filled. OnFill picks the fill method from the type; that method appends
 * positions, UVs and colours, and flipping is a last pass over the new UVs. The setters call
 * MarkAsChanged only when a value differs. FillSize estimates the vertex count for the same
 * settings and shares TileStep with the tiled fill, so both work with one tile size.
 */
#include "engine/widgets/widget_basic_sprite.h"

#include <cmath>
#include <numbers>

namespace qel {
namespace {

// Both Vector4s hold left, bottom, right, top. The corners go bottom left, top left, top right,
// bottom right, which is clockwise with y up, and each list grows by four so that the three stay
// in step.
void AddQuad(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c, Vector4 xy, Vector4 uv,
             Color color) {
    v.Add({xy.x, xy.y, 0});
    v.Add({xy.x, xy.w, 0});
    v.Add({xy.z, xy.w, 0});
    v.Add({xy.z, xy.y, 0});
    u.Add({uv.x, uv.y});
    u.Add({uv.x, uv.w});
    u.Add({uv.z, uv.w});
    u.Add({uv.z, uv.y});
    for (int i = 0; i < 4; ++i) c.Add(color);
}

/// The UV of a point of the rectangle `xy`, which shows `uv`.
Vector2 UvAt(Vector2 p, Vector4 xy, Vector4 uv) {
    // A rectangle without width or height would divide by zero here, so that axis takes the low
    // end of its UV span.
    const float tx = xy.z != xy.x ? (p.x - xy.x) / (xy.z - xy.x) : 0;
    const float ty = xy.w != xy.y ? (p.y - xy.y) / (xy.w - xy.y) : 0;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

/// Where the ray from `c` at `degrees` leaves the rectangle.
Vector2 Exit(Vector2 c, Vector4 xy, float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180;
    const Vector2 d{std::cos(r), std::sin(r)};
    // The nearest edge in the ray's direction wins. From the middle of a rectangle 100 wide and 40
    // high, a ray at 45 degrees meets the right edge after about 70.7 and the top after about
    // 28.3, so it leaves at (20, 20) from the centre. The 1e-6 limits drop an axis whose sine or
    // cosine is only rounding noise; otherwise a centre lying on an edge could yield a distance of
    // 0 along that edge.
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (xy.z - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (xy.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (xy.w - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (xy.y - c.y) / d.y);
    return c + d * (std::isfinite(t) ? t : 0);
}

/// The part of the rectangle that a hand at `center` sweeps from `start` degrees through `sweep` degrees
/// (clockwise when positive), as a fan of triangles, each a quad whose last corner repeats.
void RadialFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c, Vector4 xy, Vector4 uv,
                Color color, Vector2 center, float start, float sweep) {
    if (std::abs(sweep) < 1e-3f) return;
    // Room for the start, at most four corners and the end. Each entry pairs the degrees swept so
    // far with a point on the outline.
    std::array<std::pair<float, Vector2>, 6> points;
    int count = 0;
    points[count++] = {0, Exit(center, xy, start)};
    const Vector2 corners[] = {{xy.x, xy.y}, {xy.x, xy.w}, {xy.z, xy.w}, {xy.z, xy.y}};
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - center;
        // A centre that sits on a corner, as with Radial90, has no direction towards it.
        if (glm::length(d) < 1e-4f) continue;
        const float angle = std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
        float along = sweep > 0 ? start - angle : angle - start;
        // Brings the angle into 0 to 360, measured from the start in the direction of the sweep.
        // With a square's centre, start 90 and sweep 180, the top right corner at 45 degrees lies
        // 45 along and the bottom right at -45 lies 135 along, so both are kept. The top left at
        // 135 gives -45, becomes 315 and is left out.
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        // The margin leaves out corners that coincide with the start or end point, which would add
        // triangles without area.
        if (along > 1e-3f && along < std::abs(sweep) - 1e-3f) points[count++] = {along, corner};
    }
    // At most four corners: an insertion sort.
    for (int i = 2; i < count; ++i)
        for (int k = i; k > 1 && points[k].first < points[k - 1].first; --k)
            std::swap(points[k], points[k - 1]);
    // Angles grow counterclockwise while a positive sweep runs clockwise, hence the subtraction.
    points[count++] = {std::abs(sweep), Exit(center, xy, start - sweep)};
    const Vector2 cuv = UvAt(center, xy, uv);
    for (int i = 0; i + 1 < count; ++i) {
        const Vector2 a = points[i].second, b = points[i + 1].second;
        // Clockwise corners face the camera; the toolkit culls nothing, but keep them consistent.
        v.Add({center, 0});
        v.Add({a, 0});
        v.Add({b, 0});
        v.Add({b, 0});
        u.Add(cuv);
        u.Add(UvAt(a, xy, uv));
        u.Add(UvAt(b, xy, uv));
        u.Add(UvAt(b, xy, uv));
        for (int k = 0; k < 4; ++k) c.Add(color);
    }
}

/// Keeps the part `f` of the span from `low` to `high`: its high end when `fromHigh`, else its low end.
void KeepPart(float& low, float& high, float f, bool fromHigh) {
    // With `f` at 0.25, a span from 0 to 100 becomes 75 to 100 or 0 to 25.
    if (fromHigh) {
        low = high - (high - low) * f;
    } else {
        high = low + (high - low) * f;
    }
}

}  // namespace

void WidgetBasicSprite::SetType(SpriteType type) {
    if (_type != type) _type = type, MarkAsChanged();
}
void WidgetBasicSprite::SetFlip(SpriteFlip flip) {
    if (_flip != flip) _flip = flip, MarkAsChanged();
}
void WidgetBasicSprite::SetFillDirection(FillDirection direction) {
    if (_fillDirection != direction) _fillDirection = direction, MarkAsChanged();
}
void WidgetBasicSprite::SetFillAmount(float amount) {
    amount = ClampOr(amount, 0, 1, 0);
    // Compares the stored value with the result of ClampOr, not with the raw argument, so an
    // argument that leads to the same amount causes no new fill.
    if (_fillAmount != amount) _fillAmount = amount, MarkAsChanged();
}
void WidgetBasicSprite::SetFillCenter(bool fill) {
    if (_fillCenter != fill) _fillCenter = fill, MarkAsChanged();
}
void WidgetBasicSprite::SetInvert(bool invert) {
    if (_invert != invert) _invert = invert, MarkAsChanged();
}

void WidgetBasicSprite::OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols) {
    // The lists may already hold vertices, so the flip below must start at the first one added
    // here.
    const int first = uvs.Count();
    switch (_type) {
    case SpriteType::Simple: SimpleFill(verts, uvs, cols); break;
    case SpriteType::Sliced:
    case SpriteType::Advanced: SlicedFill(verts, uvs, cols); break;
    case SpriteType::Tiled: TiledFill(verts, uvs, cols); break;
    case SpriteType::Filled: FilledFill(verts, uvs, cols); break;
    }
    if (_flip == SpriteFlip::Nothing) return;
    // Flipping mirrors the UVs within the texture's rectangle.
    const Vector4 outer = OuterUV();
    const bool horizontal = _flip == SpriteFlip::Horizontally || _flip == SpriteFlip::Both;
    const bool vertical = _flip == SpriteFlip::Vertically || _flip == SpriteFlip::Both;
    for (int i = first; i < uvs.Count(); ++i) {
        // Reflects about the middle of the outer rectangle: with u from 0.25 to 0.5, a value of
        // 0.25 becomes 0.5 and the reverse.
        if (horizontal) uvs[i].x = outer.x + outer.z - uvs[i].x;
        if (vertical) uvs[i].y = outer.y + outer.w - uvs[i].y;
    }
}

void WidgetBasicSprite::SimpleFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const {
    AddQuad(v, u, c, GetDrawingDimensions(), OuterUV(), DrawingColor());
}

void WidgetBasicSprite::SlicedFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const {
    const Vector4 border = Border();
    if (border == Vector4(0)) return SimpleFill(v, u, c);
    const Vector4 xy = GetDrawingDimensions(), outer = OuterUV();
    const Vector2 source = glm::max(SourceSize(), Vector2(1));
    const float size = PixelSize();
    // Border in screen pixels, squeezed when the widget is smaller than both borders together.
    float left = border.x * size, bottom = border.y * size, right = border.z * size, top = border.w * size;
    const float width = xy.z - xy.x, height = xy.w - xy.y;
    // Borders of 20 and 20 in a width of 30 give a factor of 0.75, so each becomes 15 and the
    // middle column vanishes. The UVs below still use the full border, so its picture shrinks
    // instead of being cut off.
    if (left + right > width && left + right > 0) {
        const float k = width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > height && bottom + top > 0) {
        const float k = height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float du = (outer.z - outer.x) / source.x, dv = (outer.w - outer.y) / source.y;
    const float xs[] = {xy.x, xy.x + left, xy.z - right, xy.z};
    const float ys[] = {xy.y, xy.y + bottom, xy.w - top, xy.w};
    const float us[] = {outer.x, outer.x + border.x * du, outer.z - border.z * du, outer.z};
    const float vs[] = {outer.y, outer.y + border.y * dv, outer.w - border.w * dv, outer.w};
    const Color color = DrawingColor();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !_fillCenter) continue;
            // Columns and rows without size, from a missing border or a squeezed middle, add no
            // quads.
            if (xs[x] == xs[x + 1] || ys[y] == ys[y + 1]) continue;
            AddQuad(v, u, c, {xs[x], ys[y], xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1], vs[y + 1]},
                    color);
        }
    }
}

std::optional<Vector2> WidgetBasicSprite::TileStep() const {
    const Vector4 xy = GetDrawingDimensions(), border = Border();
    const Vector2 source = glm::max(SourceSize(), Vector2(1));
    const Vector2 tile =
        Vector2(source.x - border.x - border.z, source.y - border.y - border.w) * PixelSize();
    // Tiles under two pixels on either axis are not repeated; TiledFill then draws one plain quad
    // and FillSize answers 4.
    if (tile.x < 2 || tile.y < 2) return std::nullopt;
    // A very large widget would make a mesh too big to hold; past that the tiles grow.
    const float scale = std::max(1.0f, std::sqrt((xy.z - xy.x) * (xy.w - xy.y) / (tile.x * tile.y) / 16000));
    return tile * scale;
}

int WidgetBasicSprite::FillSize() {
    switch (_type) {
    case SpriteType::Simple: return 4;
    case SpriteType::Sliced:
    // Nine quads of four at most; a hidden centre or an empty column or row makes it fewer.
    case SpriteType::Advanced: return Border() == Vector4(0) ? 4 : 36;
    // A guess, since a straight fill appends 4 vertices and a radial one 4 for each triangle of
    // its fan.
    case SpriteType::Filled: return 16;
    case SpriteType::Tiled: break;
    }
    const std::optional<Vector2> step = TileStep();
    if (!step) return 4;
    const Vector4 xy = GetDrawingDimensions();
    const float across = std::ceil((xy.z - xy.x) / step->x), down = std::ceil((xy.w - xy.y) / step->y);
    return static_cast<int>(std::clamp(across * down * 4, 4.0f, 65536.0f));
}

void WidgetBasicSprite::TiledFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const {
    const Vector4 xy = GetDrawingDimensions(), outer = OuterUV(), border = Border();
    const Vector2 source = glm::max(SourceSize(), Vector2(1));
    const float du = (outer.z - outer.x) / source.x, dv = (outer.w - outer.y) / source.y;
    // The inner rectangle repeats, at its own size.
    const Vector4 inner{outer.x + border.x * du, outer.y + border.y * dv, outer.z - border.z * du,
                        outer.w - border.w * dv};
    const std::optional<Vector2> tileStep = TileStep();
    if (!tileStep) return SimpleFill(v, u, c);
    const Vector2 step = *tileStep;
    const Color color = DrawingColor();
    // The 0.01 tolerance keeps rounding in the summed steps from adding a sliver at the far edge.
    for (float y = xy.y; y < xy.w - 0.01f; y += step.y) {
        const float y1 = std::min(y + step.y, xy.w);
        const float v1 = inner.y + (inner.w - inner.y) * (y1 - y) / step.y;
        for (float x = xy.x; x < xy.z - 0.01f; x += step.x) {
            const float x1 = std::min(x + step.x, xy.z);
            // A tile cut by the edge shows only the matching part of the picture. Steps of 30 over
            // a width of 100 leave a last tile of 10, which takes the first third of the inner UV
            // span.
            const float u1 = inner.x + (inner.z - inner.x) * (x1 - x) / step.x;
            AddQuad(v, u, c, {x, y, x1, y1}, {inner.x, inner.y, u1, v1}, color);
        }
    }
}

void WidgetBasicSprite::FilledFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const {
    if (_fillAmount < 0.001f) return;
    Vector4 xy = GetDrawingDimensions(), uv = OuterUV();
    const Color color = DrawingColor();
    const float f = _fillAmount;
    switch (_fillDirection) {
    case FillDirection::Horizontal:
        // Position and UV are cut by the same share, so the picture is cropped and not stretched.
        KeepPart(xy.x, xy.z, f, _invert);
        KeepPart(uv.x, uv.z, f, _invert);
        return AddQuad(v, u, c, xy, uv, color);
    case FillDirection::Vertical:
        KeepPart(xy.y, xy.w, f, _invert);
        KeepPart(uv.y, uv.w, f, _invert);
        return AddQuad(v, u, c, xy, uv, color);
    case FillDirection::Radial90:
        if (f >= 1) return AddQuad(v, u, c, xy, uv, color);
        // The amount is a share of the angle, not of the area. At 0.5 without `_invert`, a
        // rectangle of 200 by 100 is swept from straight up to 45 degrees, which makes one
        // triangle covering a quarter of it.
        return RadialFill(v, u, c, xy, uv, color, {xy.x, xy.y}, 90, (_invert ? -90.0f : 90.0f) * f);
    case FillDirection::Radial180:
        if (f >= 1) return AddQuad(v, u, c, xy, uv, color);
        // The hand sits at the middle of the bottom edge and passes over the top, starting from
        // the left, or from the right when inverted.
        return RadialFill(v, u, c, xy, uv, color, {(xy.x + xy.z) / 2, xy.y}, _invert ? 0.0f : 180.0f,
                          (_invert ? -180.0f : 180.0f) * f);
    case FillDirection::Radial360:
        if (f >= 1) return AddQuad(v, u, c, xy, uv, color);
        // Starts straight up from the middle and runs clockwise, or counterclockwise when
        // inverted.
        return RadialFill(v, u, c, xy, uv, color, {(xy.x + xy.z) / 2, (xy.y + xy.w) / 2}, 90,
                          (_invert ? -360.0f : 360.0f) * f);
    }
}

}  // namespace qel
