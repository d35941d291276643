#pragma once

#include "engine/widgets/widget_atlas.h"
#include "engine/widgets/widget_basic_sprite.h"

namespace qel {

/// A sprite of an atlas, found by name. Sprites of one atlas batch together.
class WidgetSprite final : public WidgetBasicSprite {
public:
    /// Draw with the atlas's material that ignores depth offset.
    bool considerZOff = false;

    WidgetAtlas* GetAtlas() const { return _atlas; }
    void SetAtlas(WidgetAtlas* atlas);
    const std::string& GetSpriteName() const { return _spriteName; }
    void SetSpriteName(const std::string& name);

    /// The atlas's entry for the sprite's name, or null.
    const WidgetSpriteData* GetAtlasSprite() const;
    bool IsValid() const { return GetAtlasSprite() != nullptr; }

    Material* GetMaterial() const override;
    Texture* MainTexture() const override;
    Vector4 Border() const override;
    Vector4 OuterUV() const override;
    Vector2 SourceSize() const override;
    float PixelSize() const override;
    Vector4 GetDrawingDimensions() const override;
    int MinWidth() const override;
    int MinHeight() const override;
    void MakePixelPerfect() override;
    void OnFill(VaryingVector3List& verts, VaryingVector2List& uvs, VaryingColorList& cols) override;

private:
    Ref<WidgetAtlas> _atlas;
    std::string _spriteName;
    mutable const WidgetSpriteData* _sprite = nullptr;
    mutable int _spriteVersion = -1;
    mutable Ref<WidgetAtlas> _spriteAtlas;
};

/// A whole texture, or the `uvRect` of it. Each texture is a draw call of its own.
class WidgetTexture final : public WidgetBasicSprite {
public:
    Texture* GetMainTexture() const { return _texture; }
    void SetMainTexture(Texture* texture);
    Shader* GetShader() const override { return _shader; }
    void SetShader(Shader* shader);
    Rect GetUVRect() const { return _uvRect; }
    void SetUVRect(Rect rect);
    Vector4 GetBorder() const { return _border; }
    void SetBorder(Vector4 border);

    Material* GetMaterial() const override { return _material; }
    Texture* MainTexture() const override;
    Vector4 Border() const override { return _border; }
    Vector4 OuterUV() const override {
        return {_uvRect.x, _uvRect.y, _uvRect.x + _uvRect.width, _uvRect.y + _uvRect.height};
    }
    Vector2 SourceSize() const override;
    void MakePixelPerfect() override;

private:
    Ref<Texture> _texture;
    Ref<Shader> _shader;
    Rect _uvRect{0, 0, 1, 1};
    Vector4 _border{0, 0, 0, 0};
};

}  // namespace qel
