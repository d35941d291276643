#pragma once

#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"

namespace qel {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

/// A renderer that is a Mask shows nothing itself. Its opaque pixels mark the inside for those drawn after
/// it.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask, Mask };

/// Draws a sprite, at first with the default sprite material and without a shadow.
class SpriteRenderer final : public Renderer {
public:
    static constexpr std::string_view DefaultShader = "Qel/Sprite";

    Ref<Sprite> DrawnSprite;
    Color Tint{1, 1, 1, 1};
    bool FlipX = false, FlipY = false;
    SpriteDrawMode DrawMode = SpriteDrawMode::Simple;
    Vector2 Size{1, 1};  ///< When sliced or tiled.
    MaskInteraction Masking = MaskInteraction::None;

    SpriteRenderer();

    Mesh* Shape() override;
    Matrix4x4 DrawMatrix() const override;
    void BeforeDraw(const Camera*) override;

private:
    void OnDestroy() override;

    Ref<Mesh> _resized;
    std::tuple<int64_t, SpriteDrawMode, Vector2> _resizedFor;
};

}  // namespace qel
