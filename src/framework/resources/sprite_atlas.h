#pragma once

#include "engine/gfx/sprite_renderer.h"

#include <unordered_map>

namespace qel {

enum class SpriteOption { NORMAL = 0, CLIP = 1, ZOFF = 2, ALPHA_TEST = 3, GEOMETRY = 4 };

/// Sprites that are drawn with one material, or with a variant of it.
class SpriteAtlas final : public Shared {
public:
    using NameIndex = std::unordered_map<std::string, size_t>;

    Ref<Material> material, clipMaterial, zOffMaterial;
    std::vector<Ref<Sprite>> mSprites;

    /// Destroys the variants that it made.
    ~SpriteAtlas() override;

    /// Of several with one name, the last.
    Sprite* GetSprite(const std::string& name);

    /// The base material stands in for a missing variant. ALPHA_TEST and GEOMETRY make theirs once for each
    /// `zoff`, so only the first request's `zwrite` counts.
    Material* GetMaterial(SpriteOption option, bool zoff, bool zwrite);

    /// Builds its own index, and enters its sprites' names into `names`.
    void Init(NameIndex& names, size_t atlasIndex);

private:
    void IndexSprites();
    Material* Variant(Ref<Material>& kept, std::string_view shaderName, int queue, bool zoff,
                      bool zwrite) const;

    Ref<Material> _alphaTestMaterial, _geometryMaterial, _alphaTestZOffMaterial, _geometryZOffMaterial;
    NameIndex mSpriteIndices;
};

/// Finds sprites by name in several atlases, of which later ones win. Each look-up gives null for a name that
/// none has.
class MulSpriteAtlas final : public Component {
public:
    using Atlases = std::vector<std::shared_ptr<SpriteAtlas>>;

    /// This sorting order, and any lower, leaves the renderer's alone.
    static constexpr int32_t KeepSortingOrder = -9999;

    const Atlases& GetAtlases() const { return mAtlases; }
    void SetAtlases(Atlases atlases);

    SpriteAtlas* GetSpriteAtlas(const std::string& name);
    Sprite* GetSprite(const std::string& name);
    Material* GetMaterial(const std::string& name, SpriteOption option = SpriteOption::NORMAL,
                          bool zoff = false, bool zwrite = false);

    void SetSprite(SpriteRenderer& renderer, const std::string& name,
                   SpriteOption option = SpriteOption::NORMAL, int32_t sortingOrder = KeepSortingOrder,
                   bool zoff = false, bool zwrite = false);

private:
    void OnDestroy() override { SetAtlases({}); }

    Atlases mAtlases;
    SpriteAtlas::NameIndex mAtlasIndices;
};

}  // namespace qel
