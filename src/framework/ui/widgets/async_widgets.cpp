#include "framework/ui/widgets/async_widgets.h"

#include "framework/core/lua_manager.h"
#include "framework/resources/res_manager.h"
#include "framework/ui/widgets/widget_attach_calls.h"

namespace qel {

void AsyncUISprite::Start() {
    if (Url.empty()) return;
    const bool isLocal = ResManager::IsLocalAsset(Url);
    LuaManager* host = LuaManager::Instance();
    if (!host) {
        if (isLocal)
            ResCache::SetUISprite(UiSprite.Get(), Url, SpriteName);
        else
            ResCache::SetUISpriteAsync(UiSprite.Get(), Url, SpriteName, nullptr, ShowLoading, 0, 0, 0, 1,
                                       false);
        return;
    }
    // Only the scripts get the file name alone.
    const size_t slash = Url.rfind('/');
    const std::string fileName = slash == std::string::npos ? Url : Url.substr(slash + 1);
    if (isLocal)
        host->CallFunction("qel.setUISprite", UiSprite.Get(), fileName, SpriteName);
    else
        host->CallFunction("qel.setUISpriteAsync", UiSprite.Get(), fileName, SpriteName, nullptr,
                           ShowLoading);
}

void AsyncUITexture::Start() {
    if (Url.empty()) return;
    const bool isLocal = ResManager::IsLocalAsset(Url);
    LuaManager* host = LuaManager::Instance();
    if (isLocal) {
        if (host)
            host->CallFunction("qel.setUITexture", UiTexture.Get(), Url);
        else
            ResCache::SetUITexture(UiTexture.Get(), Url);
    } else if (host) {
        host->CallFunction("qel.setUITextureAsync", UiTexture.Get(), Url, nullptr, ShowLoading);
    } else {
        ResCache::SetUITextureAsync(UiTexture.Get(), Url, nullptr, ShowLoading, 0, 0, 0, 1, false);
    }
}

}  // namespace qel
