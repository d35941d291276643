/*
 * Turns a rectangle of a texture into triangles. Cut splits each axis into spans, BuildResized
 * makes a quad from each pair of spans, and AddVertex derives the texture coordinates. Geometry
 * keeps the mesh for the natural size until SetLayout destroys it.
 */
#include "engine/gfx/sprite.h"

#include "engine/base/failure.h"

namespace qel {
namespace {

constexpr float MaxTiles = 128;

/// A stretch along one axis, in units, and the pixels that it shows.
struct Span {
    float From, To, FirstPixel, LastPixel;
};

std::vector<Span> Cut(float size, float pixels, float low, float high, float pixelsPerUnit, bool tiled) {
    // Borders that do not fit shrink together.
    const float scale = std::min(1 / pixelsPerUnit, size / std::max(low + high, 1e-6f));
    const float start = low * scale, end = size - high * scale, inner = pixels - low - high;
    // Tiles grow where more than MaxTiles would be needed: 100 units in steps of 0.5 become 128
    // tiles of 0.78125.
    const float tile =
        tiled && inner > 0 ? std::max(inner / pixelsPerUnit, (end - start) / MaxTiles) : end - start;
    std::vector<Span> spans{{0, start, 0, low}, {end, size, pixels - high, pixels}};
    // The tolerance keeps rounding from adding a sliver after the last full tile.
    for (float i = 0; i < MaxTiles && start + i * tile < end - tile * 1e-4f; ++i) {
        const float from = start + i * tile, to = std::min(from + tile, end);
        spans.push_back({from, to, low, low + inner * (to - from) / tile});
    }
    // A border of 0 leaves an empty span, which would become a quad without area.
    std::erase_if(spans, [](const Span& span) { return !(span.To > span.From); });
    return spans;
}

}  // namespace

// The check comes first, so a failure leaves the old layout in place. Overridden triangles are
// lost with the geometry.
void Sprite::SetLayout(const Layout& layout) {
    if (!(layout.PixelsPerUnit > 0))
        throw Failure("a sprite cannot have {} pixels to the unit", layout.PixelsPerUnit);
    _layout = layout;
    DestroyNow(_geometry);
}

Rect Sprite::PixelArea() const {
    if (!_layout.Texture || (_layout.Rect.width > 0 && _layout.Rect.height > 0)) return _layout.Rect;
    return {0, 0, float(_layout.Texture->Width()), float(_layout.Texture->Height())};
}

void Sprite::AddVertex(MeshData& mesh, Vector2 position, Vector2 pixel) const {
    const Texture* texture = _layout.Texture;
    mesh.Vertices.emplace_back(position, 0);
    mesh.Uv.push_back(texture ? (Vector2(PixelArea().x, PixelArea().y) + pixel) /
                                    Vector2(texture->Width(), texture->Height())
                              : Vector2());
}

void Sprite::OverrideGeometry(const std::vector<Vector2>& pixels, std::vector<uint32_t> triangles) {
    MeshData mesh{.SubMeshes = {std::move(triangles)}};
    for (const Vector2& pixel : pixels)
        AddVertex(mesh, pixel / _layout.PixelsPerUnit - _layout.Pivot * Size(), pixel);
    // Checked before the geometry is touched, so if this throws, the sprite keeps its old
    // triangles.
    mesh.CheckIndices();
    Geometry().Edit() = std::move(mesh);
}

Mesh& Sprite::Geometry() {
    if (!_geometry) {
        _geometry = &Create<Mesh>();
        _geometry->Flags = HideFlags::Hidden;
        BuildResized(_geometry->Edit(), Size(), false);
    }
    return *_geometry;
}

void Sprite::BuildResized(MeshData& mesh, Vector2 size, bool tiled) const {
    const Rect area = PixelArea();
    // At the natural size nothing is stretched, so without borders one quad is enough.
    const Vector4 border = size == Size() ? Vector4() : _layout.Border;
    const Vector2 corner = -_layout.Pivot * size;
    const std::vector<Span> columns =
        Cut(size.x, area.width, border.x, border.z, _layout.PixelsPerUnit, tiled);
    mesh = {.SubMeshes = {{}}};
    for (const Span& y : Cut(size.y, area.height, border.y, border.w, _layout.PixelsPerUnit, tiled)) {
        for (const Span& x : columns) {
            // Quads share no vertices, because neighbours can show different pixels at the same
            // edge.
            for (const uint32_t index : {0, 1, 2, 2, 3, 0})
                mesh.SubMeshes[0].push_back(uint32_t(mesh.Vertices.size()) + index);
            AddVertex(mesh, corner + Vector2(x.From, y.From), {x.FirstPixel, y.FirstPixel});
            AddVertex(mesh, corner + Vector2(x.From, y.To), {x.FirstPixel, y.LastPixel});
            AddVertex(mesh, corner + Vector2(x.To, y.To), {x.LastPixel, y.LastPixel});
            AddVertex(mesh, corner + Vector2(x.To, y.From), {x.LastPixel, y.FirstPixel});
        }
    }
}

}  // namespace qel
