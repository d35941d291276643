/*
 * Supplies the basic sprite with its picture: material, texture, UV rectangle, border and natural
 * size, taken either from a named atlas entry or from a texture of its own. Setters that can
 * change the material, texture or shader take the widget off its panel and create the panel link
 * again, while the others only mark it as changed. The atlas entry is looked up lazily and cached,
 * and nearly every query of the atlas sprite goes through that lookup.
 */
#include "engine/widgets/widget_sprite.h"

#include "engine/widgets/widget_panel.h"

namespace qel {

void WidgetSprite::SetAtlas(WidgetAtlas* atlas) {
    if (_atlas.Get() == atlas) return;
    // Leaves the panel while the old atlas is still set, since the answers of GetMaterial and
    // MainTexture change with the next line.
    RemoveFromPanel();
    _atlas = atlas;
    _sprite = nullptr, _spriteVersion = -1;
    // A sprite without a name takes the first entry of the atlas; a name already set is kept, even
    // if the new atlas has no such entry.
    if (atlas && _spriteName.empty() && !atlas->spriteList.empty()) _spriteName = atlas->spriteList[0].name;
    MarkAsChanged();
    if (IsActiveAndEnabled()) CreatePanel();
}

void WidgetSprite::SetSpriteName(const std::string& name) {
    if (_spriteName == name) return;
    _spriteName = name;
    _sprite = nullptr, _spriteVersion = -1;
    MarkAsChanged();
}

const WidgetSpriteData* WidgetSprite::GetAtlasSprite() const {
    WidgetAtlas* atlas = _atlas;
    if (!atlas || _spriteName.empty()) return nullptr;
    // The cached pointer belongs to one atlas at one version, so both are compared: two atlases
    // may share a version number. A name that was not found leaves the pointer null and is looked
    // up again on every call.
    if (_spriteVersion != atlas->Version() || _spriteAtlas.Get() != atlas || !_sprite) {
        _sprite = atlas->GetSprite(_spriteName);
        _spriteVersion = atlas->Version();
        _spriteAtlas = atlas;
    }
    return _sprite;
}

Material* WidgetSprite::GetMaterial() const {
    // The first match wins: the widget's own material, then the combined one, then the one for
    // considerZOff, then the atlas's ordinary material.
    if (_material) return _material;
    WidgetAtlas* atlas = _atlas;
    if (!atlas) return nullptr;
    if (WidgetAtlas::isCombineMat && atlas->combinedMaterial) return atlas->combinedMaterial;
    if (considerZOff && atlas->zOffMatMaterial) return atlas->zOffMatMaterial;
    return atlas->SpriteMaterial();
}

Texture* WidgetSprite::MainTexture() const {
    Material* material = GetMaterial();
    if (material) return material->Values.GetTexture(MainTextureId);
    WidgetAtlas* atlas = _atlas;
    return atlas ? atlas->GetTexture() : nullptr;
}

Vector4 WidgetSprite::Border() const {
    const WidgetSpriteData* sprite = GetAtlasSprite();
    if (!sprite) return {};
    return {float(sprite->borderLeft), float(sprite->borderBottom), float(sprite->borderRight),
            float(sprite->borderTop)};
}

// A sprite at x 20, y 50, 30 wide and 40 high in a 100 by 200 texture gives left 0.2, bottom 1 -
// 90 / 200 = 0.55, right 0.5 and top 1 - 50 / 200 = 0.75. Without an entry or a texture the result
// is the whole picture.
Vector4 WidgetSprite::OuterUV() const {
    const WidgetSpriteData* sprite = GetAtlasSprite();
    Texture* texture = MainTexture();
    if (!sprite || !texture) return {0, 0, 1, 1};
    const float w = float(std::max(1, texture->Width())), h = float(std::max(1, texture->Height()));
    // Sprite rows count from the top of the picture; texture rows from its bottom.
    return {sprite->x / w, 1 - (sprite->y + sprite->height) / h, (sprite->x + sprite->width) / w,
            1 - sprite->y / h};
}

Vector2 WidgetSprite::SourceSize() const {
    const WidgetSpriteData* sprite = GetAtlasSprite();
    return sprite ? Vector2(sprite->width, sprite->height) : Vector2(1, 1);
}

float WidgetSprite::PixelSize() const {
    WidgetAtlas* atlas = _atlas;
    return atlas ? atlas->PixelSize() : 1;
}

Vector4 WidgetSprite::GetDrawingDimensions() const {
    Vector4 xy = Widget::GetDrawingDimensions();
    const WidgetSpriteData* sprite = GetAtlasSprite();
    if (!sprite || !sprite->HasPadding() || (_type != SpriteType::Simple && _type != SpriteType::Filled))
        return xy;
    // Trimmed transparent edges: the sprite draws inside the rectangle of the untrimmed picture.
    const float fullW = float(sprite->width + sprite->paddingLeft + sprite->paddingRight);
    const float fullH = float(sprite->height + sprite->paddingTop + sprite->paddingBottom);
    // A sprite 80 wide with 10 of padding on each side has a full width of 100; in a rectangle
    // from 0 to 200 the factor is 2, so it draws from 20 to 180.
    const float sx = (xy.z - xy.x) / std::max(fullW, 1.0f), sy = (xy.w - xy.y) / std::max(fullH, 1.0f);
    return {xy.x + sprite->paddingLeft * sx, xy.y + sprite->paddingBottom * sy,
            xy.z - sprite->paddingRight * sx, xy.w - sprite->paddingTop * sy};
}

int WidgetSprite::MinWidth() const {
    if (_type != SpriteType::Sliced && _type != SpriteType::Advanced) return Widget::MinWidth();
    const Vector4 border = Border() * PixelSize();
    // The left and right borders must fit side by side: borders of 8 and 12 at a pixel size of 2
    // need at least 40.
    return std::max(Widget::MinWidth(), int(std::lround(border.x + border.z)));
}

int WidgetSprite::MinHeight() const {
    if (_type != SpriteType::Sliced && _type != SpriteType::Advanced) return Widget::MinHeight();
    const Vector4 border = Border() * PixelSize();
    return std::max(Widget::MinHeight(), int(std::lround(border.y + border.w)));
}

void WidgetSprite::MakePixelPerfect() {
    Widget::MakePixelPerfect();
    const WidgetSpriteData* sprite = GetAtlasSprite();
    // Tiled and sliced sprites can fill any size, so they keep what the base call gave them.
    if (!sprite || _type == SpriteType::Tiled || _type == SpriteType::Sliced) return;
    const float size = PixelSize();
    // The padding counts towards the size because GetDrawingDimensions takes it off again when
    // drawing.
    SetDimensions(int(std::lround((sprite->width + sprite->paddingLeft + sprite->paddingRight) * size)),
                  int(std::lround((sprite->height + sprite->paddingTop + sprite->paddingBottom) * size)));
}

void WidgetSprite::OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols) {
    // Without an entry or a texture nothing is added to the lists, so the sprite draws no
    // geometry.
    if (!GetAtlasSprite() || !MainTexture()) return;
    WidgetBasicSprite::OnFill(verts, uvs, cols);
}

void WidgetTexture::SetMainTexture(Texture* texture) {
    if (_texture.Get() == texture) return;
    RemoveFromPanel();
    _texture = texture;
    MarkAsChanged();
    if (IsActiveAndEnabled()) CreatePanel();
}

void WidgetTexture::SetShader(Shader* shader) {
    if (_shader.Get() == shader) return;
    RemoveFromPanel();
    _shader = shader;
    MarkAsChanged();
    if (IsActiveAndEnabled()) CreatePanel();
}

void WidgetTexture::SetUVRect(Rect rect) {
    if (_uvRect == rect) return;
    _uvRect = rect;
    // The UV rectangle affects neither texture nor material, so the widget can stay on its panel.
    MarkAsChanged();
}

void WidgetTexture::SetBorder(Vector4 border) {
    if (_border == border) return;
    _border = border;
    MarkAsChanged();
}

Texture* WidgetTexture::MainTexture() const {
    // The widget's own texture goes before the one in its material.
    if (_texture) return _texture;
    Material* material = _material;
    return material ? material->Values.GetTexture(MainTextureId) : nullptr;
}

Vector2 WidgetTexture::SourceSize() const {
    Texture* texture = MainTexture();
    if (!texture) return {1, 1};
    // Half the width of a 256 by 128 texture, at full height, counts as 128 by 128.
    return {texture->Width() * _uvRect.width, texture->Height() * _uvRect.height};
}

void WidgetTexture::MakePixelPerfect() {
    Widget::MakePixelPerfect();
    if (_type == SpriteType::Tiled || _type == SpriteType::Sliced) return;
    if (Texture* texture = MainTexture())
        SetDimensions(int(std::lround(texture->Width() * _uvRect.width)),
                      int(std::lround(texture->Height() * _uvRect.height)));
}

}  // namespace qel
