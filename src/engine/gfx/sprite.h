#pragma once

#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"

namespace qel {

/// A rectangle of a texture, as a flat shape in the x-y plane.
class Sprite final : public Object {
public:
    struct Layout {
        Ref<qel::Texture> Texture;
        qel::Rect Rect;             ///< In pixels; the whole texture when it has no area.
        Vector2 Pivot{0.5f, 0.5f};  ///< From 0 to 1 across the rectangle.
        float PixelsPerUnit = 100;
        Vector4
            Border;  ///< Left, bottom, right and top, in pixels: what keeps its size when sliced or tiled.
    };

    /// Outlines for 2D colliders, in units around the pivot.
    std::vector<std::vector<Vector2>> PhysicsShapes;

    Sprite() = default;
    explicit Sprite(const Layout& layout) { SetLayout(layout); }

    const Layout& GetLayout() const { return _layout; }

    /// Throws unless there are some pixels to the unit.
    void SetLayout(const Layout& layout);

    Rect PixelArea() const;
    Vector2 Size() const { return Vector2(PixelArea().width, PixelArea().height) / _layout.PixelsPerUnit; }

    /// Replaces the quad by triangles whose corners are pixels from the rectangle's bottom left.
    void OverrideGeometry(const std::vector<Vector2>& pixels, std::vector<uint32_t> triangles);

    /// Shared by all renderers that draw the sprite at its own size.
    Mesh& Geometry();

    /// The sprite at another size: the border keeps its width, and the rest is stretched or repeated.
    void BuildResized(MeshData& mesh, Vector2 size, bool tiled) const;

private:
    void AddVertex(MeshData& mesh, Vector2 position, Vector2 pixel) const;
    void OnEnd() override { DestroyNow(_geometry); }

    Layout _layout;
    Ref<Mesh> _geometry;
};

}  // namespace qel
