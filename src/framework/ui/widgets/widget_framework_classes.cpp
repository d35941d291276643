#include "engine/reflect/classes.h"
#include "framework/ui/widgets/ui_blit_mat_holder.h"
#include "framework/ui/widgets/widget_attach_calls.h"
#include "framework/ui/widgets/widget_hooks.h"

namespace qel {

void DeclareFrameworkWidgetClasses(Classes& classes) {
    using namespace ResCache;
    classes.Add<UIBlitMatHolder, Component>("UIBlitMatHolder")
        .Field<&UIBlitMatHolder::UIBlitMaterial>("UIBlitMaterial")
        .Method<&UIBlitMatHolder::GetProperMaterial>("GetProperMaterial");

    const Arg callback("callback", nullptr), showLoading("showLoading", false), depth("depth", 0),
        offsetX("offsetX", 0.0f), offsetY("offsetY", 0.0f), scale("scacale", 1.0f),
        asGroup("downloadAsGroup", false);
    classes.Static("ResCache")
        .Function<&SetUISprite>("SetUISprite", "uiSprite", "path", "spriteName")
        .Function<&SetUISpriteAsync>("SetUISpriteAsync", "uiSprite", "path", "spriteName", callback,
                                     showLoading, depth, offsetX, offsetY, scale, asGroup)
        .Function<&SetUITexture>("SetUITexture", "uiTexture", "path")
        .Function<&SetUITextureAsync>("SetUITextureAsync", "uiTexture", "path", callback, showLoading, depth,
                                      offsetX, offsetY, scale, asGroup)
        .Function<&AddLoadingSprite>("AddLoadingSprite", "widget", depth, offsetX, offsetY,
                                     Arg("scale", 1.0f))
        .Function<&RemoveLoadingSprite>("RemoveLoadingSprite", "widget");
}

}  // namespace qel
