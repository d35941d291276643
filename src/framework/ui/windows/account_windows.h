#pragma once

#include "framework/ui/windows/ui_base.h"
#include "framework/ui/windows/ui_manager.h"

namespace qel {

class WidgetGrid;
class WidgetSprite;

/// Lists the login providers for the game language and starts the chosen one's login. It closes when a
/// login has been answered, and keeps a small record of its use.
class UILogin final : public UIBase {
public:
    struct Config {
        int32_t tpIndex = 0;
        std::string tp, name, icon;
        std::string version;  ///< Empty for every version; else the application's must be above it.
    };
    struct Lang2Key {
        std::string lang, key, extraKey, extraKeyVersion;
    };
    /// Of one opening: what the player did with the window.
    struct RecordInfo {
        int32_t playerID = 0, openTimes = 0, closeTimes = 0;
        std::vector<std::string> clickedTps;

        static RecordInfo Load();
        void OpenWindow() { ++openTimes; }
        void ClickTp(const std::string& tp) { clickedTps.push_back(tp); }
        void CloseWindow();
    };

    static constexpr char RecordKey[] = "__RECORD_LOGIN_INFO__";
    static constexpr char LoginInfoKey[] = "__sdk_login_info__";
    static constexpr int32_t DismissedOpCode = 100003;

    std::vector<Config> TPConfig;
    std::vector<Lang2Key> AndroidLang2Keys, iOSLang2Keys, WindowsLang2Keys, OSXLang2Keys;
    static inline std::vector<Lang2Key> TargetLang2Keys;
    static inline int32_t BaseHeight = 220;
    Ref<WidgetGrid> UiGrid;
    Ref<SceneObject> UiItem;
    Ref<WidgetSprite> BgWindow;
    Ref<WidgetButton> CloseButton;
    Ref<WidgetLabel> TitleLabel, DescLabel;
    RecordInfo CurrRecord;

    UILogin();

    void Init();
    void InitWindow();
    void InitRecord();
    static bool CheckConfigEnabled(const Config& conf);
    void SdkCallback(const std::string& jsonStr);

    void OnClick(SceneObject& go) override;
    void OnClickClose() override;
    void OnClose() override;

private:
    void StopListening();
    void OnDestroy() override;
    Delegate<const std::string&> _listener;
};

/// The desktop's login choices, named by a JSON configuration; it reports the chosen one and stays open.
class UIPcLogin final : public UIBase {
public:
    static inline int32_t BaseHeight = 200;
    Ref<WidgetGrid> uiGrid;
    Ref<SceneObject> uiItem;
    Ref<WidgetSprite> spBg;
    Ref<WidgetButton> btnNormal;
    std::string loginConfig;

    /// A second call puts its rows in place of the first's.
    void Init(const std::string& normalBtnText, const std::string& config, UIManager::TextAction callback);
    void InitWindow();
    void OnClick(SceneObject& go) override;

private:
    std::string _normalBtnText;
    UIManager::TextAction _callback;
    std::vector<Ref<SceneObject>> _rows;
};

/// Tells the player of a ban, with a live countdown to its end or a text for a permanent one.
class UIAccountBanned final : public UIBase, public PlayerCardLabels {
public:
    Ref<WidgetLabel> TitleLabel, MessageLabel, MessageLabel2, MessageLabel3, MessageLabel4;
    Ref<WidgetLabel> BanReasonLabel, BanReasonLabel2;
    Ref<WidgetButton> YesButton, NoButton;

    /// A second call keeps one countdown, on the new time.
    void Init(const std::string& title, const std::string& info, UIManager::BoolAction callback,
              UIManager::TextAction copyCallback);
    Routine CountDownRoutine();
    static std::string SecondsToTimeString(int32_t seconds);

    int32_t BannedTime() const { return _bannedTime; }
    void OnClick(SceneObject& go) override;

private:
    int32_t _bannedTime = 0;
    std::string _bannedDesc = "{1}";
    UIManager::BoolAction _callback;
    UIManager::TextAction _copyCallback;
};

}  // namespace qel
