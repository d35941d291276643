/*
 * Answers requests for sprites, material, texture and pixel size from the atlas at the end of the
 * replacement chain. GetSprite uses a name index built on demand from that atlas's list.
 * MarkAsChanged forces a rebuild of the index and raises the version.
 */
#include "engine/widgets/widget_atlas.h"

#include "engine/base/failure.h"

namespace qel {

void WidgetAtlas::SetReplacement(WidgetAtlas* atlas) {
    // The check runs before the assignment, so a refused atlas leaves the old link in place.
    // Passing this atlas itself fails at the first step, and null skips the loop and clears the
    // link.
    for (const WidgetAtlas* next = atlas; next; next = next->_replacement) {
        if (next == this)
            throw Failure("atlas '{}' cannot be replaced by '{}': the replacements would lead back to it",
                          Name(), atlas->Name());
    }
    _replacement = atlas;
    MarkAsChanged();
}

const WidgetAtlas* WidgetAtlas::Final() const {
    // The setter keeps the chain free of loops.
    const WidgetAtlas* atlas = this;
    while (atlas->_replacement) atlas = atlas->_replacement;
    return atlas;
}

Material* WidgetAtlas::SpriteMaterial() const {
    return Final()->spriteMaterial;
}

void WidgetAtlas::SetSpriteMaterial(Material* material) {
    WidgetAtlas* atlas = const_cast<WidgetAtlas*>(Final());
    atlas->spriteMaterial = material;
    atlas->MarkAsChanged();
}

Texture* WidgetAtlas::GetTexture() const {
    Material* material = SpriteMaterial();
    return material ? material->Values.GetTexture(MainTextureId) : nullptr;
}

float WidgetAtlas::PixelSize() const {
    return Final()->pixelSize;
}

const WidgetSpriteData* WidgetAtlas::GetSprite(const std::string& name) {
    if (WidgetAtlas* replacement = _replacement) return replacement->GetSprite(name);
    // A different count reveals added or removed sprites, but an edit that keeps the count needs
    // MarkAsChanged. Among duplicate names the last one wins.
    if (_indexedCount != spriteList.size()) {
        _index.clear();
        for (size_t i = 0; i < spriteList.size(); ++i) _index[spriteList[i].name] = i;
        _indexedCount = spriteList.size();
    }
    const auto found = _index.find(name);
    if (found == _index.end() || found->second >= spriteList.size()) return nullptr;
    const WidgetSpriteData& sprite = spriteList[found->second];
    // The pointer leads into `spriteList`, so it must not be kept across changes to that list.
    return sprite.name == name ? &sprite : nullptr;
}

std::vector<std::string> WidgetAtlas::GetListOfSprites() {
    const WidgetAtlas* atlas = Final();
    std::vector<std::string> names;
    for (const WidgetSpriteData& sprite : atlas->spriteList) names.push_back(sprite.name);
    return names;
}

void WidgetAtlas::MarkAsChanged() {
    _indexedCount = SIZE_MAX;
    ++_version;
}

}  // namespace qel
