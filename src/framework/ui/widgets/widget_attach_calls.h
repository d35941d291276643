#pragma once

#include "engine/widgets/widget_sprite.h"
#include "framework/resources/attach/attach.h"

/// The attach calls that fill widgets: an atlas's sprite or a texture, loaded now or in the background, and
/// the loading sprite that stands over a widget meanwhile. Each ties its loader reference to the widget.
namespace qel::ResCache {

/// The template's atlas becomes the sprite's, then `spriteName` its sprite. Gives the template, or null.
SceneObject* SetUISprite(Target<WidgetSprite> uiSprite, const std::string& path,
                         const std::string& spriteName);
void SetUISpriteAsync(Target<WidgetSprite> uiSprite, const std::string& path, const std::string& spriteName,
                      LoadDelegate callback, bool showLoading, int depth, float offsetX, float offsetY,
                      float scale, bool downloadAsGroup);

/// The texture becomes the widget's main texture. Gives it, or null.
Texture* SetUITexture(Target<WidgetTexture> uiTexture, const std::string& path);
void SetUITextureAsync(Target<WidgetTexture> uiTexture, const std::string& path, LoadDelegate callback,
                       bool showLoading, int depth, float offsetX, float offsetY, float scale,
                       bool downloadAsGroup);

/// The built-in template whose sprite is put over a widget that waits for its asset.
inline constexpr std::string_view LoadingSpriteTemplate = "DefaultRes/loading";
inline constexpr std::string_view LoadingSpriteName = "loading_sprite";

void AddLoadingSprite(Widget* widget, int depth, float offsetX, float offsetY, float scale);
void RemoveLoadingSprite(Widget* widget);

}  // namespace qel::ResCache
