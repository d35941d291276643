#include "engine/widgets/widget_atlas.h"

namespace qel {

const WidgetAtlas* WidgetAtlas::Final() const {
    const WidgetAtlas* atlas = this;
    // A chain that loops ends where it began.
    for (int i = 0; i < 16 && atlas->replacement && atlas->replacement.Get() != this; ++i)
        atlas = atlas->replacement;
    return atlas;
}

Material* WidgetAtlas::SpriteMaterial() const {
    return Final()->spriteMaterial;
}

void WidgetAtlas::SetSpriteMaterial(Material* material) {
    if (replacement) return replacement->SetSpriteMaterial(material);
    spriteMaterial = material;
    MarkAsChanged();
}

Texture* WidgetAtlas::GetTexture() const {
    Material* material = SpriteMaterial();
    return material ? material->Values.GetTexture(MainTextureId) : nullptr;
}

float WidgetAtlas::PixelSize() const {
    return Final()->pixelSize;
}

const WidgetSpriteData* WidgetAtlas::GetSprite(const std::string& name) {
    if (replacement && replacement.Get() != this) return replacement->GetSprite(name);
    if (_indexedCount != spriteList.size()) {
        _index.clear();
        for (size_t i = 0; i < spriteList.size(); ++i) _index[spriteList[i].name] = i;
        _indexedCount = spriteList.size();
    }
    const auto found = _index.find(name);
    if (found == _index.end() || found->second >= spriteList.size()) return nullptr;
    const WidgetSpriteData& sprite = spriteList[found->second];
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
