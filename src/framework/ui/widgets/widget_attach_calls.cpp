#include "framework/ui/widgets/widget_attach_calls.h"

#include "engine/assets/built_in.h"
#include "engine/widgets/widget_container.h"
#include "engine/widgets/widget_tools.h"

namespace qel::ResCache {
namespace {

auto PutSprite(const std::string& spriteName) {
    return [=](WidgetSprite& sprite, SceneObject& original, Binding&) {
        // A template without an atlas leaves the sprite without one, and the reference bound all the same.
        sprite.SetAtlas(original.GetComponent<WidgetAtlas>());
        sprite.SetSpriteName(spriteName);
        return &original;
    };
}

Texture* PutTexture(WidgetTexture& widget, Texture& texture, Binding&) {
    widget.SetMainTexture(&texture);
    return &texture;
}

SceneObject* FindLoadingSprite(Widget& widget) {
    Transform* found = widget.GetTransform().Find(LoadingSpriteName);
    return found && !found->GetSceneObject().IsEnding() ? &found->GetSceneObject() : nullptr;
}

}  // namespace

SceneObject* SetUISprite(Target<WidgetSprite> uiSprite, const std::string& path,
                         const std::string& spriteName) {
    return Attach<SceneObject>(uiSprite, path, PutSprite(spriteName));
}

void SetUISpriteAsync(Target<WidgetSprite> uiSprite, const std::string& path, const std::string& spriteName,
                      LoadDelegate callback, bool showLoading, int depth, float offsetX, float offsetY,
                      float scale, bool downloadAsGroup) {
    if (showLoading && !uiSprite.IsGone()) AddLoadingSprite(uiSprite, depth, offsetX, offsetY, scale);
    const auto put = PutSprite(spriteName);
    AttachAsync<SceneObject>(
        uiSprite, path,
        [=](WidgetSprite& sprite, SceneObject& original, Binding& binding) {
            SceneObject* result = put(sprite, original, binding);
            if (showLoading) RemoveLoadingSprite(&sprite);
            return result;
        },
        std::move(callback), downloadAsGroup);
}

Texture* SetUITexture(Target<WidgetTexture> uiTexture, const std::string& path) {
    return Attach<Texture>(uiTexture, path, &PutTexture);
}

void SetUITextureAsync(Target<WidgetTexture> uiTexture, const std::string& path, LoadDelegate callback,
                       bool showLoading, int depth, float offsetX, float offsetY, float scale,
                       bool downloadAsGroup) {
    if (showLoading && !uiTexture.IsGone()) AddLoadingSprite(uiTexture, depth, offsetX, offsetY, scale);
    AttachAsync<Texture>(
        uiTexture, path,
        [=](WidgetTexture& widget, Texture& texture, Binding& binding) {
            Texture* result = PutTexture(widget, texture, binding);
            if (showLoading) RemoveLoadingSprite(&widget);
            return result;
        },
        std::move(callback), downloadAsGroup);
}

void AddLoadingSprite(Widget* widget, int depth, float offsetX, float offsetY, float scale) {
    if (!widget || widget->IsEnding() || FindLoadingSprite(*widget)) return;
    static Ref<SceneObject> original;
    if (!original)
        original = dynamic_cast<SceneObject*>(BuiltIn::Load(LoadingSpriteTemplate, ClassOf<SceneObject>()));
    SceneObject* made = nullptr;
    if (SceneObject* kept = original) {
        made = &kept->Instantiate(&widget->GetTransform());
    } else {
        // Without the built-in template, a plain container marks the place.
        made = &WidgetTools::AddChild(widget->GetSceneObject());
        made->AddComponent<WidgetContainer>();
    }
    made->SetName(std::string(LoadingSpriteName));
    made->SetLayer(widget->GetSceneObject().Layer());
    Transform& transform = made->GetTransform();
    transform.SetLocalPosition({offsetX, offsetY, 0});
    transform.SetLocalScale({scale, scale, scale});
    if (auto* loading = made->GetComponent<Widget>()) loading->SetDepth(widget->GetDepth() + depth + 1);
}

void RemoveLoadingSprite(Widget* widget) {
    if (!widget) return;
    if (SceneObject* loading = FindLoadingSprite(*widget)) Destroy(loading);
}

}  // namespace qel::ResCache
