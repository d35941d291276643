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
    static bool looked = false;
    // A missing template is looked for once.
    if (!std::exchange(looked, true))
        original = dynamic_cast<SceneObject*>(BuiltIn::Load(LoadingSpriteTemplate, ClassOf<SceneObject>()));
    SceneObject* made = nullptr;
    if (SceneObject* kept = original) {
        made = &kept->Instantiate(&widget->GetTransform());
        made->SetLayer(widget->GetSceneObject().Layer());
        made->SetActive(true);
    } else {
        made = &WidgetTools::AddChild(widget->GetSceneObject());
        made->AddComponent<WidgetContainer>();
    }
    made->SetName(std::string(LoadingSpriteName));
    // From the widget's pivot to its centre; halves round down, as a shift does.
    const int hw = widget->GetWidth() >> 1, hh = widget->GetHeight() >> 1;
    const int column = static_cast<int>(widget->GetPivot()) % 3,
              row = static_cast<int>(widget->GetPivot()) / 3;
    const float x = column == 0 ? float(hw) : column == 2 ? -float(hw) : 0.0f;
    const float y = row == 0 ? -float(hh) : row == 2 ? float(hh) : 0.0f;
    Transform& transform = made->GetTransform();
    transform.SetLocalRotation(Quaternion(1, 0, 0, 0));
    transform.SetLocalPosition({x + offsetX, y + offsetY, widget->GetTransform().LocalPosition().z});
    transform.SetLocalScale({scale, scale, 1});
    if (auto* loading = made->GetComponent<Widget>())
        loading->SetDepth(depth != 0 ? depth : widget->GetDepth() + 1);
}

void RemoveLoadingSprite(Widget* widget) {
    if (!widget) return;
    if (SceneObject* loading = FindLoadingSprite(*widget)) Destroy(loading);
}

}  // namespace qel::ResCache
