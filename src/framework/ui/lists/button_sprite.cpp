#include "framework/ui/lists/button_sprite.h"

#include "engine/widgets/controls/widget_button.h"
#include "framework/ui/widgets/widget_attach_calls.h"

#include <fmt/format.h>

namespace qel {

void SetButtonSprite(WidgetButton& button, const std::string& atlas, const std::string& spriteName) {
    WidgetSprite* sprite = button.GetSprite();
    if (!sprite) return;
    sprite->SetEnabled(true);
    const Ref<WidgetButton> owner(&button);
    const Ref<WidgetSprite> shown(sprite);
    ResCache::SetUISpriteAsync(
        sprite, fmt::format("Atlases/{0}/{0}", atlas), spriteName,
        [owner, shown](bool loaded, Object*, AbstractLoader*) {
            WidgetButton* button = owner;
            WidgetSprite* sprite = shown;
            if (loaded && button && sprite && button->pixelSnap) sprite->MakePixelPerfect();
        },
        false, 0, 0, 0, 1, false);
}

}  // namespace qel
