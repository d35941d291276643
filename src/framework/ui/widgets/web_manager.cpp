#include "framework/ui/widgets/web_manager.h"

#include "engine/base/image.h"
#include "engine/world/scene_object.h"
#include "framework/core/file_utils.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

/// The picture in the given format, or null when the bytes are missing or no picture.
Texture2D* Decode(const std::string& path, const std::string& name, TextureFormat format) {
    const auto bytes = FileUtils::ReadFileBytesInData(path);
    if (!bytes) return nullptr;
    Image image;
    try {
        image = Image::Decode(*bytes);
    } catch (const std::exception&) {
        return nullptr;
    }
    Texture2D& texture =
        Create<Texture2D>(int(image.Width), int(image.Height), format, false, ToRawData(image, format));
    texture.SetName(name);
    texture.Apply();
    return &texture;
}

}  // namespace

WebAtlas* WebAtlas::LoadImage(const std::string& path, const std::string& name, TextureFormat format) {
    if (const auto found = _webAtlases.find(name); found != _webAtlases.end()) return &found->second;
    Texture2D* texture = Decode(path, name, format);
    if (!texture) return nullptr;
    WebAtlas& entry = _webAtlases[name];
    entry.mTexture = texture;
    Material& material = Create<Material>(ShaderCache::LoadShader("Unlit/Transparent Colored"));
    material.SetName(name);
    material.Values.SetTexture(MainTextureId, texture);
    entry.mMaterial = &material;
    entry.mSpriteData.name = name;
    entry.mSpriteData.width = texture->Width();
    entry.mSpriteData.height = texture->Height();
    return &entry;
}

WebTexture* WebTexture::LoadImage(const std::string& path, const std::string& name, TextureFormat format) {
    if (const auto found = _webTextures.find(name); found != _webTextures.end()) return &found->second;
    Texture2D* texture = Decode(path, name, format);
    if (!texture) return nullptr;
    WebTexture& entry = _webTextures[name];
    entry.mTexture = texture;
    return &entry;
}

namespace WebManager {
namespace {

void SetUISpriteWithFormat(const std::string& path, WidgetSprite* sprite, const std::string& name,
                           TextureFormat format) {
    if (path.empty() || !sprite || sprite->IsEnding() || name.empty()) return;
    WebAtlas* entry = WebAtlas::LoadImage(path, name, format);
    if (!entry) return;
    SceneObject& object = sprite->GetSceneObject();
    if (auto* old = object.GetComponent<WidgetAtlas>()) DestroyNow(old);
    auto& atlas = object.AddComponent<WidgetAtlas>();
    atlas.spriteMaterial = entry->mMaterial;
    atlas.spriteList = {entry->mSpriteData};
    atlas.MarkAsChanged();
    sprite->SetAtlas(&atlas);
    sprite->SetSpriteName(name);
}

void SetUITextureWithFormat(const std::string& path, WidgetTexture* widget, const std::string& name,
                            TextureFormat format) {
    if (path.empty() || !widget || widget->IsEnding() || name.empty()) return;
    if (WebTexture* entry = WebTexture::LoadImage(path, name, format))
        widget->SetMainTexture(entry->mTexture);
}

}  // namespace

void SetUISpriteRGB(const std::string& path, WidgetSprite* sprite, const std::string& name) {
    SetUISpriteWithFormat(path, sprite, name, TextureFormat::RGB24);
}
void SetUISpriteRGBA(const std::string& path, WidgetSprite* sprite, const std::string& name) {
    SetUISpriteWithFormat(path, sprite, name, TextureFormat::RGBA32);
}
void SetUITextureRGB(const std::string& path, WidgetTexture* texture, const std::string& name) {
    SetUITextureWithFormat(path, texture, name, TextureFormat::RGB24);
}
void SetUITextureRGBA(const std::string& path, WidgetTexture* texture, const std::string& name) {
    SetUITextureWithFormat(path, texture, name, TextureFormat::RGBA32);
}

void Reset() {
    WebAtlas::Clear();
    WebTexture::Clear();
}

}  // namespace WebManager
}  // namespace qel
