#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/html/html_engine.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_core.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/res_manager.h"
#include "framework/ui/html/html_clock.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/html/html_sprite_animation.h"
#include "framework/ui/html/html_widget_device.h"
#include "framework/ui/widgets/widget_attach_calls.h"

namespace qel {
namespace {

int32_t EvenUp(int32_t size) {
    return size + (size & 1);
}

}  // namespace

bool HtmlWidgetImage::NamesAtlas(const std::string& source) {
    const size_t slash = source.rfind('/');
    if (slash == std::string::npos || slash == 0) return false;
    // Sources come from the server: none may climb out of the atlases.
    for (const std::string_view part : Text::Split(source, "/\\"))
        if (part == "..") return false;
    return true;
}

HtmlWidgetImage::HtmlWidgetImage(const std::string& source, int32_t framesPerSecond) {
    if (Text::EqualsIgnoringCase(source, "#time")) {
        isTime = true;
        if (const auto& device = HtmlEngine::Device()) timeFont = device->LoadFont("code", 16, false, false);
        return;
    }
    const size_t slash = source.rfind('/');
    spriteName = slash == std::string::npos ? source : source.substr(slash + 1);
    isAnim = framesPerSecond >= 0;
    FPS = framesPerSecond;
    if (!NamesAtlas(source)) return;
    const std::string atlasName = source.substr(0, slash);
    _atlasPath = "Atlases/" + atlasName + "/" + atlasName;
    if (ResManager::IsLocalAsset(_atlasPath)) {
        LoadAtlas();
        return;
    }
    // Shown once it is there: every rich label lays out again then.
    const std::weak_ptr<bool> alive = _alive;
    ResManager::TryLoadAsset(_atlasPath, [this, alive](bool success, Object*, AbstractLoader*) {
        if (!success || alive.expired()) return;
        // A released device holds no atlas any more; the labels lay out again through the device now in use.
        if (!_released) LoadAtlas();
        if (uiAtlas || _released) HtmlWidgetDevice::ImageArrived();
    });
}

void HtmlWidgetImage::LoadAtlas() {
    AbstractLoader::Pointer loaded;
    ResManager::Load(_atlasPath, ClassOf<SceneObject>(), LoaderMode::Sync,
                     [&](bool success, Object*, AbstractLoader* loader) {
                         if (success && loader) loaded = loader->Holder();
                     });
    if (!loaded) return;
    if (_loader) ReleaseOnDestroy::UnCache(_loader.get());
    _loader = loaded;
    ReleaseOnDestroy::Cache(_loader.get());
    auto* atlasObject = _loader->GetResultObject<SceneObject>();
    uiAtlas = atlasObject ? atlasObject->GetComponent<WidgetAtlas>() : nullptr;
}

void HtmlWidgetImage::OnRelease() {
    _released = true;
    if (_loader) ReleaseOnDestroy::UnCache(_loader.get());
    _loader = nullptr;
}

const WidgetSpriteData* HtmlWidgetImage::Measured() {
    WidgetAtlas* atlas = uiAtlas;
    if (!atlas) return nullptr;
    if (!isAnim) return atlas->GetSprite(spriteName);
    for (const WidgetSpriteData& sprite : atlas->spriteList)
        if (sprite.name.starts_with(spriteName)) return &sprite;
    return nullptr;
}

int32_t HtmlWidgetImage::Width() {
    if (isTime) return 120;
    const WidgetSpriteData* sprite = Measured();
    return sprite ? EvenUp(sprite->width) : 1;
}

int32_t HtmlWidgetImage::Height() {
    if (isTime) return 20;
    const WidgetSpriteData* sprite = Measured();
    return sprite ? EvenUp(sprite->height) : 1;
}

void HtmlWidgetImage::Draw(const std::string& id, HtmlRect rect, HtmlColor color, const std::string& link,
                           HtmlUserData userData) {
    if (isTime) {
        if (timeFont)
            timeFont->Draw("time", rect, color, HtmlClock::Now(), false, HtmlEffect::None, {}, 0, link,
                           userData);
        return;
    }
    WidgetAtlas* atlas = uiAtlas;
    if (!atlas) return;
    auto* root = static_cast<Transform*>(userData);
    if (!root) return Log::Error("Can't draw without root.");
    const std::string name = id.empty() ? "image" : id;
    SceneObject& piece = HtmlPieces::Take(*root, HtmlPieces::Sprite, name);
    piece.SetName(name);
    piece.GetTransform().SetLocalPosition(Vector3(rect.X + rect.W / 2, -rect.Y - rect.H / 2, -1));
    auto& sprite = *piece.GetComponent<WidgetSprite>();
    HtmlPieces::Mirror(sprite, *root);
    sprite.SetPivot(WidgetPivot::Center);
    // The piece holds the atlas too, so that it shows as long as it lives, whatever becomes of the device.
    ResCache::SetUISprite(&sprite, _atlasPath, isAnim ? std::string() : spriteName);
    if (sprite.GetAtlas() != atlas) sprite.SetAtlas(atlas);
    sprite.SetColor(HtmlPieces::ToColor(color));
    sprite.SetDepth(2);
    sprite.SetDimensions(rect.W, rect.H);
    if (isAnim) {
        auto& animation = piece.AddComponent<HtmlSpriteAnimation>();
        animation.framesPerSecond = FPS;
        animation.namePrefix = spriteName;
    } else {
        sprite.SetSpriteName(spriteName);
    }
    HtmlPieces::SetLink(piece, link, sprite.GetColor(), rect.W, rect.H);
}

}  // namespace qel
