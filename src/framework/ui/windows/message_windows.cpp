/*
 * Fills the message dialogs with texts and callbacks, then turns button presses into calls back.
 * Init must come before a press, because the handlers call the stored callbacks. Where a handler
 * both closes and answers, it copies the callback, closes, then calls the copy, so the call needs
 * nothing more from the window. The tip has no buttons and closes through a named wait.
 */
#include "framework/ui/windows/message_windows.h"

#include "engine/widgets/controls/widget_button.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_sprite.h"
#include "engine/world/scene_object.h"
#include "framework/core/qel_co.h"
#include "framework/ui/widgets/widget_attach_calls.h"

namespace qel {
namespace {

// Changes only x, so the button keeps its height in the layout. An empty active leaves its
// visibility alone.
void PlaceAt(WidgetButton* button, float x, std::optional<bool> active) {
    if (!button) return;
    if (active) button->GetSceneObject().SetActive(*active);
    Transform& transform = button->GetTransform();
    Vector3 position = transform.LocalPosition();
    position.x = x;
    transform.SetLocalPosition(position);
}

}  // namespace

void UIAlert::Init(int32_t type, const std::string& title, const std::string& message,
                   const std::string& yesText, const std::string& noText, bool showClose,
                   UIManager::BoolAction callback, UIManager::Action closeCallback, bool ignoreClose) {
    WindowTools::SetText(TitleLabel, title);
    if (WidgetLabel* label = MessageLabel) {
        label->SetText(message);
        // Lays out the new text first, so that the height read next belongs to this message.
        label->ProcessText();
        const int height = label->GetHeight();
        // With the default sizes, a message 46 high is centred and one 92 high is left-aligned. At
        // 230 the background becomes 534 + (230 - 184) = 580; up to 184 it stays 534.
        label->SetAlignment(height <= LineHeight ? TextAlignment::Center : TextAlignment::Left);
        if (BgSprite)
            BgSprite->SetHeight(height > MinHeight ? BaseHeight + (height - MinHeight) : BaseHeight);
    }
    WindowTools::SetCaption(YesButton, yesText);
    WindowTools::SetCaption(NoButton, noText);
    if (CloseButton) CloseButton->GetSceneObject().SetActive(showClose);
    _callback = std::move(callback);
    _closeCallback = std::move(closeCallback);
    // Type 1 centres yes and hides no, so type 2 must place and show both again if the window is
    // reused. Other types leave the buttons as they are.
    if (type == 2) {
        PlaceAt(YesButton, -225, true);
        PlaceAt(NoButton, 225, true);
    } else if (type == 1) {
        PlaceAt(YesButton, 0, true);
        if (NoButton) NoButton->GetSceneObject().SetActive(false);
    }
    IgnoreClose = ignoreClose;
}

void UIAlert::OnClick(SceneObject& go) {
    // Anything but btn_yes counts as no.
    const bool answer = go.Name() == "btn_yes";
    const UIManager::BoolAction callback = _callback;
    if (!IgnoreClose) Close();
    callback(answer);
}

void UIAlert::OnClickClose() {
    const UIManager::Action callback = _closeCallback;
    Close();
    callback();
}

void UIAlert::OnClose() {
    // Closing here answers no; the close callback runs only when no answer callback was given.
    _callback ? _callback(false) : _closeCallback();
}

void UITip::ShowTip(const std::string& message) {
    // Tips share one wait name, so the earlier wait is dropped: shown at 0 and again at 1.5
    // seconds, the tip closes at 3.5, not at 2.
    QelCo::StopWait(WaitName);
    WindowTools::SetText(MessageLabel, message);
    const Ref<UITip> self = this;
    QelCo::WaitForTime(
        2,
        [self] {
            if (self) self->Close();
        },
        WaitName);
}

void UITip::OnDestroy() {
    // Its close must not reach a tip that opens later under the same name.
    QelCo::StopWait(WaitName);
}

void UIInform::Init(const std::string& title, const std::string& message, const std::string& yesText,
                    const std::string& noText, UIManager::BoolAction callback,
                    UIManager::Action closeCallback) {
    WindowTools::SetText(TitleLabel, title);
    WindowTools::SetText(MessageLabel, message);
    if (UIScroll) UIScroll->ResetPosition();
    WindowTools::SetCaption(YesButton, yesText);
    WindowTools::SetCaption(NoButton, noText);
    _callback = std::move(callback);
    _closeCallback = std::move(closeCallback);
}

void UIInform::OnClick(SceneObject& go) {
    _callback(go.Name() == "btn_yes");
}

void UIInform::OnClickClose() {
    const UIManager::Action callback = _closeCallback;
    Close();
    callback();
}

void UIInform::OnClose() {
    _callback ? _callback(false) : _closeCallback();
}

void UIUpdateAnnounce::Init(const std::string& title, const std::string& message, const std::string& banner,
                            const std::string& buttonText, UIManager::Action callback) {
    WindowTools::SetText(TitleLabel, title);
    WindowTools::SetText(MessageLabel, message);
    ResCache::SetUITextureAsync(BannerTexture.Get(), banner, nullptr, true, 0, 0, 0, 1, false);
    WindowTools::SetCaption(YesButton, buttonText);
    _callback = std::move(callback);
}

void UIUpdateAnnounce::OnClick(SceneObject& go) {
    if (go.Name() != "btn_yes") return;
    const UIManager::Action callback = _callback;
    Close();
    callback();
}

}  // namespace qel
