/*
 * Chooses the mesh for a sprite and passes its texture, tint and mask state to the shader. Simple
 * sprites borrow the mesh that the sprite owns, while sliced and tiled ones get a private mesh,
 * rebuilt when its key changes. BeforeDraw writes to the renderer's own values, so renderers with
 * the same material can differ.
 */
#include "engine/gfx/sprite_renderer.h"

namespace qel {
namespace {

const ShaderId TintId = "_RendererColor", CompareId = "_SpriteMaskCompare",
               OperationId = "_SpriteMaskOperation", ColorMaskId = "_SpriteColorMask";

}  // namespace

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(&Material::Default(DefaultShader));
    ShadowCasting = ShadowCastingMode::Off;
}

Mesh* SpriteRenderer::Shape() {
    if (!DrawnSprite) return nullptr;
    Mesh& geometry = DrawnSprite->Geometry();
    if (DrawMode == SpriteDrawMode::Simple) return &geometry;
    // A sprite with a new layout has a new geometry.
    const std::tuple wanted{geometry.Id(), DrawMode, Size};
    // The exchange stores the new key on each call, so the next call compares with this one.
    if (std::exchange(_resizedFor, wanted) != wanted || !_resized) {
        if (!_resized) _resized = &Create<Mesh>();
        _resized->Flags = HideFlags::Hidden;
        DrawnSprite->BuildResized(_resized->Edit(), Size, DrawMode == SpriteDrawMode::Tiled);
    }
    return _resized;
}

Matrix4x4 SpriteRenderer::DrawMatrix() const {
    return glm::scale(Renderer::DrawMatrix(), {FlipX ? -1 : 1, FlipY ? -1 : 1, 1});
}

void SpriteRenderer::BeforeDraw(const Camera*) {
    // Indexed by MaskInteraction, so both must keep the same order.
    constexpr CompareFunction Compares[] = {CompareFunction::Disabled, CompareFunction::Equal,
                                            CompareFunction::NotEqual, CompareFunction::Always};
    const bool isMask = Masking == MaskInteraction::Mask;
    RendererValues.SetTexture(MainTextureId, DrawnSprite ? DrawnSprite->GetLayout().Texture.Get() : nullptr);
    RendererValues.SetColor(TintId, Tint);
    RendererValues.SetFloat(CompareId, static_cast<float>(Compares[static_cast<int>(Masking)]));
    RendererValues.SetFloat(OperationId,
                            static_cast<float>(isMask ? StencilOperation::Replace : StencilOperation::Keep));
    RendererValues.SetFloat(ColorMaskId, isMask ? 0 : 15);
}

void SpriteRenderer::OnDestroy() {
    Renderer::OnDestroy();
    DestroyNow(_resized);
}

}  // namespace qel
