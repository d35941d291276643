#pragma once

#include <optional>

#include "engine/widgets/widget.h"

namespace qel {

/// What sprites and textures share: a rectangle of a texture drawn simple, sliced (the border keeps its
/// size), tiled or filled (a part of it, cut straight or round), and flipped.
class WidgetBasicSprite : public Widget {
public:
    SpriteType GetType() const { return _type; }
    void SetType(SpriteType type);
    SpriteFlip GetFlip() const { return _flip; }
    void SetFlip(SpriteFlip flip);
    FillDirection GetFillDirection() const { return _fillDirection; }
    void SetFillDirection(FillDirection direction);
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool GetFillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    bool GetInvert() const { return _invert; }
    void SetInvert(bool invert);

    /// The texture's rectangle, from 0 to 1 with v from the bottom: left, bottom, right, top.
    virtual Vector4 OuterUV() const = 0;

    /// Screen pixels for one pixel of the texture.
    virtual float PixelSize() const { return 1; }

    /// The size of the whole rectangle of the texture, in its pixels.
    virtual Vector2 SourceSize() const = 0;

    void OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols) override;
    int FillSize() override;

protected:
    void SimpleFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const;
    void SlicedFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const;
    void TiledFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const;
    void FilledFill(VaryingVector3List& v, VaryingVector2List& u, VaryingColorList& c) const;

    /// The size of one repeat of a tiled sprite on the screen; none when it is too small to repeat.
    std::optional<Vector2> TileStep() const;

    SpriteType _type = SpriteType::Simple;
    SpriteFlip _flip = SpriteFlip::Nothing;
    FillDirection _fillDirection = FillDirection::Radial360;
    float _fillAmount = 1;
    bool _fillCenter = true;
    bool _invert = false;
};

}  // namespace qel
