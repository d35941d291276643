/*
 * Links a window's buttons and its closing to the window manager, and fills labels from JSON.
 * Closing goes by the registered name: the manager drops its entry first and then calls Dispose on
 * the same object.
 */
#include "framework/ui/windows/ui_base.h"

#include "engine/widgets/controls/widget_button.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/world/scene_object.h"
#include "framework/core/json_utils.h"
#include "framework/ui/windows/ui_manager.h"

namespace qel {

void UIBase::Close() {
    UIManager::Close(_uiName, false);
}

void UIBase::Dispose() {
    DestroyNow(&GetSceneObject());
}

void WindowButton::OnClick() {
    // The climb starts at the button's own object and stops at the nearest window, so a window
    // further out does not hear the click. With no window above, the click is dropped.
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* window = t->GetSceneObject().GetComponent<UIBase>()) {
            if (isClose) {
                window->OnClickClose();
            } else {
                window->OnClick(GetSceneObject());
            }
            return;
        }
    }
}

void PlayerCardLabels::FillPlayerCard(const Json& info) {
    const auto fill = [&](WidgetLabel* label, const char* member) {
        WindowTools::SetTextOf(label, info, member);
    };
    fill(PlayerNameLabel, "player_name");
    fill(PlayerNameLabel2, "player_name_v");
    fill(PlayerIDLabel, "player_id");
    fill(PlayerIDLabel2, "player_id_v");
    fill(KingdomIDLabel, "kingdom_id");
    fill(KingdomIDLabel2, "kingdom_id_v");
    fill(PlayerLevelLabel, "player_level");
    fill(PlayerLevelLabel2, "player_level_v");
}

namespace WindowTools {

void SetText(WidgetLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetTextOf(WidgetLabel* label, const Json& json, const char* member) {
    SetText(label, JsonUtils::TextOf(json[member]));
}

void SetCaption(WidgetButton* button, const std::string& text) {
    if (button) button->SetText(text, true);
}

// Searches one child's whole branch before the next sibling, so a deep match under the first child
// wins over a direct second child of the same name.
SceneObject* FindNamed(SceneObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (Transform* child = root.GetTransform().FirstChild(); child; child = child->NextSibling()) {
        if (SceneObject* found = FindNamed(child->GetSceneObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace WindowTools
}  // namespace qel
