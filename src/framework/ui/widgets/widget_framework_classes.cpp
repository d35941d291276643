#include "engine/reflect/classes.h"
#include "framework/ui/widgets/async_widgets.h"
#include "framework/ui/widgets/qel_utils_ui.h"
#include "framework/ui/widgets/ui_blit_mat_holder.h"
#include "framework/ui/widgets/web_manager.h"
#include "framework/ui/widgets/widget_attach_calls.h"
#include "framework/ui/widgets/widget_files.h"
#include "framework/ui/widgets/widget_hooks.h"

namespace qel {

void DeclareFrameworkWidgetClasses(Classes& classes) {
    using namespace ResCache;
    // Camera content for the UI renderer, which asks it for its material in C++.
    classes.Add<UIBlitMatHolder, Component>("UIBlitMatHolder")
        .WithoutGlobal()
        .Stored<&UIBlitMatHolder::UIBlitMaterial>("UIBlitMaterial");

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

    classes.Add<AsyncUISprite, Component>("AsyncUISprite")
        .WithoutGlobal()
        .Stored<&AsyncUISprite::Url>("Url")
        .Stored<&AsyncUISprite::SpriteName>("SpriteName")
        .Stored<&AsyncUISprite::UiSprite>("UiSprite")
        .Stored<&AsyncUISprite::ShowLoading>("ShowLoading");
    classes.Add<AsyncUITexture, Component>("AsyncUITexture")
        .WithoutGlobal()
        .Stored<&AsyncUITexture::Url>("Url")
        .Stored<&AsyncUITexture::UiTexture>("UiTexture")
        .Stored<&AsyncUITexture::ShowLoading>("ShowLoading");

    classes.Static("WebManager")
        .Function<&WebManager::SetUISpriteRGB>("SetUISpriteRGB", "path", "sprite", "name")
        .Function<&WebManager::SetUISpriteRGBA>("SetUISpriteRGBA", "path", "sprite", "name")
        .Function<&WebManager::SetUITextureRGB>("SetUITextureRGB", "path", "texture", "name")
        .Function<&WebManager::SetUITextureRGBA>("SetUITextureRGBA", "path", "texture", "name");

    classes.Static("WidgetTools")
        .Function<&WidgetTools::Save>("Save", "fileName", Arg("bytes", nullptr))
        .Function<&WidgetTools::Load>("Load", "fileName");

    const Arg inactive("includeInactive", false);
    classes.Static("QelUtils")
        .Function<&QelUtils::GetPanelSorted>("GetPanelSorted", "go", inactive)
        .Function<&QelUtils::GetParentPanelSorted>("GetParentPanelSorted", "go", inactive)
        .Function<&QelUtils::SetTargetMinPanel>("SetTargetMinPanel", "go", "depth")
        .Function<&QelUtils::GetMaxTargetDepth>("GetMaxTargetDepth", "go", inactive)
        .Function<&QelUtils::GetPanelDepthMaxMin>("GetPanelDepthMaxMin", "go", "max", inactive)
        .Function<&QelUtils::GetParentPanelDepthMaxMin>("GetParentPanelDepthMaxMin", "go", "max", inactive)
        .Function<&QelUtils::SetHeadIcon>("SetHeadIcon", "sprite", "path", "spriteName")
        .Function<&QelUtils::SetHeadTexture>("SetHeadTexture", "texture", "path", "textureName")
        .Function<&QelUtils::SetChildCameraActive>("SetChildCameraActive", "tag", "active")
        .Function<&QelUtils::GetUICameraLateUpdateFrameCount>("GetUICameraLateUpdateFrameCount");
}

}  // namespace qel
