#pragma once

#include "engine/gfx/material.h"
#include "engine/world/component.h"

#include <unordered_map>

namespace qel {

/// One sprite of an atlas, in pixels of its texture, counted from the top left as image editors do.
struct WidgetSpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    bool HasPadding() const { return paddingLeft | paddingRight | paddingTop | paddingBottom; }
};

/// Named rectangles of one texture, drawn with one material, so that all sprites of an atlas batch into one
/// draw call. It sits on the root of an object template, which content and the attach calls load. An atlas may
/// hand everything over to a `replacement`.
class WidgetAtlas final : public Component {
public:
    Ref<Material> spriteMaterial;
    std::vector<WidgetSpriteData> spriteList;
    float pixelSize = 1;  ///< Screen pixels for one pixel of the texture.

    WidgetAtlas* GetReplacement() const { return _replacement; }
    /// Throws, and keeps the one it has, when the chain of replacements would lead back to this atlas.
    void SetReplacement(WidgetAtlas* atlas);

    Ref<Material> zOffMatMaterial;   ///< The variant that ignores depth offset.
    Ref<Material> combinedMaterial;  ///< The combined variant, while `isCombineMat` is on.
    int matIndex = 0;
    static inline bool isCombineMat = false;

    /// After the replacements.
    Material* SpriteMaterial() const;
    void SetSpriteMaterial(Material* material);
    Texture* GetTexture() const;
    float PixelSize() const;

    /// Null when it has none of that name.
    const WidgetSpriteData* GetSprite(const std::string& name);
    std::vector<std::string> GetListOfSprites();

    /// Call after `spriteList` changed, so the sprites that show it fill again.
    void MarkAsChanged();

    /// Grows whenever MarkAsChanged is called.
    int Version() const { return _version; }

private:
    const WidgetAtlas* Final() const;

    Ref<WidgetAtlas> _replacement;
    std::unordered_map<std::string, size_t> _index;
    size_t _indexedCount = SIZE_MAX;
    int _version = 0;
};

}  // namespace qel
