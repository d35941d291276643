#pragma once

#include "framework/ui/windows/ui_base.h"
#include "framework/ui/windows/ui_manager.h"

namespace qel {

class WidgetSprite;

/// Waits while the native side diagnoses the network (and, in the second form, uploads the log), then closes
/// and hands the answer to Lua.
class UIAutoRepair final : public UIBase {
public:
    static constexpr int32_t PingCode = 20, UploadCode = 21;
    Ref<WidgetLabel> TitleLabel, MessageLabel;
    Ref<WidgetButton> CloseButton;

    void Init(const std::string& title, const std::string& message, const std::string& urls, bool inGame,
              bool showClose, UIManager::TextAction callback, UIManager::Action closeCallback);
    void Init(const std::string& title, const std::string& message, const std::string& urls, bool inGame,
              const std::string& playerID, const std::string& logPath, bool showClose,
              UIManager::TextAction callback, UIManager::Action closeCallback);
    void OnRepairFinish(const std::string& str);

    void OnClickClose() override;
    void OnClose() override;

private:
    void Begin(const std::string& title, const std::string& message, bool showClose,
               UIManager::TextAction callback, UIManager::Action closeCallback);
    void OnDestroy() override;

    UIManager::TextAction _callback;
    UIManager::Action _closeCallback;
    std::string _playerID, _logPath;
};

/// The result of a repair: the account's details, one or two answers and copy actions.
class UIAutoRepairRes final : public UIBase, public PlayerCardLabels {
public:
    Ref<WidgetLabel> TitleLabel, MessageLabel, MessageLabel2, MessageLabel3;
    Ref<WidgetLabel> CastleLevelLabel, CastleLevelLabel2;
    Ref<WidgetButton> YesButton, NoButton, CopyButton;

    void Init(const std::string& title, const std::string& info, UIManager::Action callback,
              UIManager::TextAction copyCallback);
    void Init(const std::string& title, const std::string& info, UIManager::Action yesCallback,
              UIManager::Action noCallback, UIManager::TextAction copyCallback);

    void OnClick(SceneObject& go) override;
    void OnClose() override;

private:
    UIManager::Action _callback, _callback2;
    UIManager::TextAction _copyCallback;
};

/// The frame around the native customer-service chat, which the native side draws below its top bar.
class UISdkChat final : public UIBase {
public:
    Ref<WidgetLabel> TitleLabel;
    Ref<WidgetSprite> spTop, spBot;
    std::string version;
    int32_t standardWidth = 1080;
    int32_t iphoneXTop = 0, iphoneXBot = 0;
    /// Whether the native view was set up in this process; nothing clears it.
    static inline bool Inited = false;

    void Init(const std::string& errorMsg);
    void Init(const std::string& errorMsg, const std::string& playerID, const std::string& playerName,
              const std::string& displayPlayerID);
    void InitWindow();

    void OnClickClose() override;

private:
    void Start() override;
};

}  // namespace qel
