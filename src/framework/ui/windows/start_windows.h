#pragma once

#include "framework/ui/windows/ui_base.h"
#include "framework/ui/windows/ui_manager.h"

#include "engine/base/math.h"

namespace qel {

class AudioSource;
class ParticleSystem;
class Widget;
class WidgetLabel;
class WidgetProgressBar;
class WidgetSprite;

/// The first window: hands control back inside Init, and closes itself in its first frame.
class UISplash final : public UIBase {
public:
    int32_t waitCloseFrame = 1;
    int32_t waitCount = 0;

    void Init(UIManager::Action callback);

private:
    void Update() override;
};

/// The Korean start-up notice: calls its continuation in its 91st frame, and closes in the 92nd.
class UIKoInform final : public UIBase {
public:
    Ref<Widget> TopWidget, CenterWidget;
    int32_t waitCount = 0;
    int32_t waitCallbackFrame = 90;
    int32_t waitCloseFrame = 91;

    void Init(UIManager::Action callback);

private:
    void Update() override;
    UIManager::Action _waitCallback;
};

/// The loading window, which Lua drives through the window manager. Its theme (background, bar, logo and
/// music) is chosen per application and per player.
class UILoading final : public UIBase {
public:
    struct LoadingConfig {
        std::string PackageName;  ///< An application identifier.
        std::string LoadingDir;   ///< Its theme directory below "Loading/".
    };

    Ref<WidgetLabel> VersionLabel, MessageLabel, ProgressLabel, AccountLabel;
    Ref<WidgetProgressBar> ProgressSlider;
    Ref<Widget> AnchorWidget, AnchorLogo, BottomProgress;
    Ref<WidgetSprite> IconAccount;
    std::vector<LoadingConfig> NewConfigs;

    static constexpr char DefaultDir[] = "AssetEN";
    static constexpr char PlayerIdKey[] = "__player_id_key__";

    /// A second call puts a new theme and music in place of the first.
    void Init();

    void SetVersionLabel(const std::string& text);
    void SetMessageLabel(const std::string& text);
    void SetProgressLabel(const std::string& text);
    void SetProgress(float progress, bool notify);
    void SetProgress(float progress, float step, bool notify);
    void SetBottomActive(bool active);
    void SetIconAccountActive(bool active);
    /// Plays, or stops, every particle system below the window, the inactive ones too.
    void PlayParticleAll(bool play);
    void OnIconAccountClick(SceneObject* clicked);

    float Progress() const { return _progress; }
    float ProgressStep() const { return _progressStep; }
    const std::string& BgmPath() const { return _bgmPath; }

private:
    struct Theme {
        std::string Dir;
        int32_t Bar = 0, Logo = 0;
        bool OnDiskButRecorded = false;  ///< Its background's bundle is here, but has a download record.
    };

    Theme ChooseTheme();
    void ClearTheme();
    void ApplyAnchorRule();
    void PlayMusic(const std::string& dir);
    void Update() override;
    void OnDestroy() override;

    float _progress = 0, _progressStep = 0;
    bool _progressNotify = false;
    std::string _bgmPath;
    // What one Init added, which the next one takes away.
    Ref<SceneObject> _background, _bar, _logo;
    Ref<WidgetProgressBar> _packagedSlider;
    Ref<AudioSource> _music;
};

/// Moves a background, a figure and its pendants against the device's tilt.
class LoadingAnimation final : public Component {
public:
    Ref<SceneObject> BackGround, LoadingMan;
    std::vector<Ref<SceneObject>> Pendants;

    Vector3 BackPosition() const;
    void SetBackPosition(Vector3 position);
    Vector3 ManPosition() const;
    void SetManPosition(Vector3 position);
    void AddPendant(SceneObject* pendant);

private:
    void Update() override;
    Vector3 _finalBackPosition{}, _finalManPosition{};
};

/// A light that sweeps across the layout: every `timeInterval` seconds its particles run from where they
/// start, rightwards at `moveSpeed`, until they are `deltaX` short of `reachTransform`.
class LoadingFlash final : public Component {
public:
    Vector3 startPos_{};
    float timeInterval = 1;
    Ref<ParticleSystem> particleSys;
    Ref<Transform> reachTransform;
    float moveSpeed = 500;
    float passTime = 0;
    float deltaX = 25;

private:
    void Start() override;
    void Update() override;
};

/// Stretches a widget, keeping its aspect, until it covers the screen.
class ResizeToFullScreen final : public Component {
public:
    Ref<Widget> widget;

    static constexpr char MainRootTag[] = "UIRoot";

private:
    void Start() override;
};

}  // namespace qel
