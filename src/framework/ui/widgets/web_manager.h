#pragma once

#include "engine/gfx/pixel_texture.h"
#include "engine/widgets/widget_sprite.h"

#include <map>

namespace qel {

/// A picture from the data directory as a one-sprite atlas, cached by the name that the caller gives.
class WebAtlas {
public:
    Ref<Texture2D> mTexture;
    Ref<Material> mMaterial;
    WidgetSpriteData mSpriteData;

    /// The cached entry of that name, or a new one; null for a missing file or one that does not decode.
    static WebAtlas* LoadImage(const std::string& path, const std::string& name, TextureFormat format);
    static void Clear() { _webAtlases.clear(); }

private:
    static inline std::map<std::string, WebAtlas> _webAtlases;
};

/// A picture from the data directory as a texture, cached by name.
class WebTexture {
public:
    Ref<Texture2D> mTexture;

    static WebTexture* LoadImage(const std::string& path, const std::string& name, TextureFormat format);
    static void Clear() { _webTextures.clear(); }

private:
    static inline std::map<std::string, WebTexture> _webTextures;
};

/// Shows pictures of the data directory, such as head icons, on sprite and texture widgets. A second request
/// under a cached name shows the cached picture, whatever its path.
namespace WebManager {

void SetUISpriteRGB(const std::string& path, WidgetSprite* sprite, const std::string& name);
void SetUISpriteRGBA(const std::string& path, WidgetSprite* sprite, const std::string& name);
void SetUITextureRGB(const std::string& path, WidgetTexture* texture, const std::string& name);
void SetUITextureRGBA(const std::string& path, WidgetTexture* texture, const std::string& name);

/// Forgets both caches; the textures and materials go when unused assets are next unloaded.
void Reset();

}  // namespace WebManager
}  // namespace qel
