#pragma once

#include "engine/widgets/widget_sprite.h"

namespace qel {

/// Fills a sprite widget from an atlas named by `Url`, once, when it starts: through the scripts'
/// `qel.setUISprite` and `qel.setUISpriteAsync` while Lua runs, else by the attach calls.
class AsyncUISprite final : public Component {
public:
    std::string Url, SpriteName;
    Ref<WidgetSprite> UiSprite;
    bool ShowLoading = false;

    /// Does nothing; it acts when it starts.
    void Execute() {}

private:
    void Start() override;
};

/// The same for a texture widget, with `qel.setUITexture` and `qel.setUITextureAsync`.
class AsyncUITexture final : public Component {
public:
    std::string Url;
    Ref<WidgetTexture> UiTexture;
    bool ShowLoading = false;

    void Execute() {}

private:
    void Start() override;
};

}  // namespace qel
