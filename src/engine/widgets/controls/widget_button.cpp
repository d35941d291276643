/*
 * Adds sprites and a click event to the tinted button: SetState in the base class calls
 * OnStateChanged to swap the sprite, and OnClick runs the event while the button is interactive.
 */
#include "engine/widgets/controls/widget_button.h"

#include "engine/widgets/widget_sprite.h"
#include "engine/world/transform.h"

namespace qel {
namespace {

SceneObject* NamedChild(const SceneObject& object, std::string_view name) {
    // Looks at direct children only, and the first match wins.
    for (Transform* child = object.GetTransform().FirstChild(); child; child = child->NextSibling()) {
        if (child->GetSceneObject().Name() == name) return &child->GetSceneObject();
    }
    return nullptr;
}

}  // namespace

WidgetSprite* WidgetButton::GetSprite() const {
    SceneObject* child = NamedChild(GetSceneObject(), "button_sprite");
    return child ? child->GetComponent<WidgetSprite>() : nullptr;
}

void WidgetButton::HideSprite() {
    if (WidgetSprite* sprite = GetSprite()) sprite->SetEnabled(false);
}

void WidgetButton::OnClick() {
    if (!IsInteractive()) return;
    // Saving the old value lets a handler click another button: when the inner click ends, current
    // names the outer one again.
    const Ref<WidgetButton> before = current;
    current = this;
    _onClick->Execute();
    current = before;
}

void WidgetButton::OnStateChanged(State state, bool) {
    // The sprite of the state, or the normal one for a state that names none.
    const std::string* name = &normalSprite;
    if (state == State::Hover && !hoverSprite.empty()) name = &hoverSprite;
    if (state == State::Pressed && !pressedSprite.empty()) name = &pressedSprite;
    if (state == State::Disabled && !disabledSprite.empty()) name = &disabledSprite;
    // With no name for the state and no normal one, the sprite is left as it is.
    if (name->empty()) return;
    // The target may be another kind of widget, which is tinted but has no sprite to swap.
    auto* sprite = dynamic_cast<WidgetSprite*>(TargetWidget());
    if (!sprite) return;
    sprite->SetSpriteName(*name);
    if (pixelSnap) sprite->MakePixelPerfect();
}

}  // namespace qel
