#pragma once

#include "framework/ui/windows/ui_base.h"
#include "framework/ui/windows/ui_manager.h"

namespace qel {

class WidgetScrollView;
class WidgetSprite;
class WidgetTexture;

/// The confirm dialog (type 1, one button) and the alert (type 2, yes and no). Its background grows with
/// the message.
class UIAlert final : public UIBase {
public:
    Ref<WidgetSprite> BgSprite;
    Ref<WidgetLabel> TitleLabel, MessageLabel;
    Ref<WidgetButton> YesButton, NoButton, CloseButton;
    int32_t BaseHeight = 534, MinHeight = 184, LineHeight = 46;
    bool IgnoreClose = false;

    void Init(int32_t type, const std::string& title, const std::string& message, const std::string& yesText,
              const std::string& noText, bool showClose, UIManager::BoolAction callback,
              UIManager::Action closeCallback, bool ignoreClose = false);

    void OnClick(SceneObject& go) override;
    void OnClickClose() override;
    void OnClose() override;

private:
    UIManager::BoolAction _callback;
    UIManager::Action _closeCallback;
};

/// A message that closes itself two seconds after the last one was shown.
class UITip final : public UIBase {
public:
    static constexpr char WaitName[] = "__QEL_TIP__";
    Ref<WidgetLabel> MessageLabel;

    void ShowTip(const std::string& message);

private:
    void OnDestroy() override;
};

/// A scrolling notice with two answers; answering leaves it open.
class UIInform final : public UIBase {
public:
    Ref<WidgetLabel> TitleLabel, MessageLabel;
    Ref<WidgetScrollView> UIScroll;
    Ref<WidgetButton> YesButton, NoButton, CloseButton;

    void Init(const std::string& title, const std::string& message, const std::string& yesText,
              const std::string& noText, UIManager::BoolAction callback, UIManager::Action closeCallback);

    void OnClick(SceneObject& go) override;
    void OnClickClose() override;
    void OnClose() override;

private:
    UIManager::BoolAction _callback;
    UIManager::Action _closeCallback;
};

/// What a new version brings, with a banner picture; only its yes button answers.
class UIUpdateAnnounce final : public UIBase {
public:
    Ref<WidgetLabel> TitleLabel, MessageLabel;
    Ref<WidgetTexture> BannerTexture;
    Ref<WidgetButton> YesButton;

    void Init(const std::string& title, const std::string& message, const std::string& banner,
              const std::string& buttonText, UIManager::Action callback);

    void OnClick(SceneObject& go) override;

private:
    UIManager::Action _callback;
};

}  // namespace qel
