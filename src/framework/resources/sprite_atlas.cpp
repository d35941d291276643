/*
 * Looks up sprites by name in one atlas or across several, and supplies the material to draw them
 * with. Each atlas indexes its own sprites, and the component merges those names into a table that
 * leads to the atlas, which then answers for the sprite or material. Indexes are built on first
 * need; material variants are cloned once and belong to the atlas that made them.
 */
#include "framework/resources/sprite_atlas.h"

#include "framework/resources/shader_cache.h"

namespace qel {

// Only the four clones are destroyed; the base, clip and z-off materials were assigned from
// outside.
SpriteAtlas::~SpriteAtlas() {
    for (Material* variant :
         {_alphaTestMaterial, _geometryMaterial, _alphaTestZOffMaterial, _geometryZOffMaterial})
        Destroy(variant);
}

void SpriteAtlas::IndexSprites() {
    mSpriteIndices.clear();
    for (size_t i = 0; i < mSprites.size(); ++i) {
        // Empty slots are skipped but still counted, so A, null, B gives A index 0 and B index 2.
        if (mSprites[i]) mSpriteIndices[mSprites[i]->Name()] = i;
    }
}

void SpriteAtlas::Init(NameIndex& names, size_t atlasIndex) {
    IndexSprites();
    // Overwrites earlier entries, which is how later atlases win: a name in atlases 0 and 2 ends
    // up with 2.
    for (const auto& [name, index] : mSpriteIndices) names[name] = atlasIndex;
}

Sprite* SpriteAtlas::GetSprite(const std::string& name) {
    if (mSpriteIndices.size() != mSprites.size()) IndexSprites();
    const auto found = mSpriteIndices.find(name);
    return found == mSpriteIndices.end() ? nullptr : mSprites[found->second].Get();
}

Material* SpriteAtlas::Variant(Ref<Material>& kept, std::string_view shaderName, int queue, bool zoff,
                               bool zwrite) const {
    // Without a base material the slot stays null, so a later request can still make the variant.
    if (kept || !material) return kept;
    kept = &material->Clone();
    kept->SetShader(ShaderCache::LoadShader(shaderName));
    kept->QueueOverride = queue;
    kept->Values.SetFloat("_ZWriteOp", zwrite);
    kept->Values.SetFloat("_ZTestOp", float(zoff ? CompareFunction::Always : CompareFunction::LessEqual));
    return kept;
}

// The zoff and zwrite arguments matter only to ALPHA_TEST and GEOMETRY; the other options ignore
// them.
Material* SpriteAtlas::GetMaterial(SpriteOption option, bool zoff, bool zwrite) {
    switch (option) {
    case SpriteOption::CLIP: return clipMaterial ? clipMaterial : material;
    case SpriteOption::ZOFF: return zOffMaterial ? zOffMaterial : material;
    case SpriteOption::ALPHA_TEST:
        return Variant(zoff ? _alphaTestZOffMaterial : _alphaTestMaterial, "Custom/Sprites Alpha Test Shader",
                       RenderQueue::AlphaTest, zoff, zwrite);
    case SpriteOption::GEOMETRY:
        return Variant(zoff ? _geometryZOffMaterial : _geometryMaterial, "Custom/Sprites Default Shader",
                       RenderQueue::Geometry, zoff, zwrite);
    default: return material;
    }
}

void MulSpriteAtlas::SetAtlases(Atlases atlases) {
    mAtlases = std::move(atlases);
    // An empty table is the signal for GetSpriteAtlas to index the new list.
    mAtlasIndices.clear();
}

SpriteAtlas* MulSpriteAtlas::GetSpriteAtlas(const std::string& name) {
    if (mAtlasIndices.empty()) {
        for (size_t i = 0; i < mAtlases.size(); ++i) {
            if (mAtlases[i]) mAtlases[i]->Init(mAtlasIndices, i);
        }
    }
    const auto found = mAtlasIndices.find(name);
    // Null atlases never enter their names, so an index found here leads to an existing atlas.
    return found == mAtlasIndices.end() ? nullptr : mAtlases[found->second].get();
}

Sprite* MulSpriteAtlas::GetSprite(const std::string& name) {
    SpriteAtlas* atlas = GetSpriteAtlas(name);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

Material* MulSpriteAtlas::GetMaterial(const std::string& name, SpriteOption option, bool zoff, bool zwrite) {
    SpriteAtlas* atlas = GetSpriteAtlas(name);
    return atlas ? atlas->GetMaterial(option, zoff, zwrite) : nullptr;
}

void MulSpriteAtlas::SetSprite(SpriteRenderer& renderer, const std::string& name, SpriteOption option,
                               int32_t sortingOrder, bool zoff, bool zwrite) {
    renderer.DrawnSprite = GetSprite(name);
    renderer.SetSharedMaterial(GetMaterial(name, option, zoff, zwrite));
    // The default of -9999 is not above itself and changes nothing; 40000 is cut to 32767, the
    // largest 16-bit value.
    if (sortingOrder > KeepSortingOrder) renderer.SortingOrder = std::min<int32_t>(sortingOrder, INT16_MAX);
}

}  // namespace qel
