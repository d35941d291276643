#pragma once

#include "engine/base/math.h"
#include "engine/world/component.h"
#include "framework/core/app_flags.h"

namespace qel {

/// Keeps its object across scene loads.
class PersistentComponent : public Component {
protected:
    virtual void OnAwake() {}

private:
    void Wake() final;
};

/// The root from which the framework starts and restarts. Its orders are in start_up.cpp.
class QelApp final : public PersistentComponent, public AppFlags {
public:
    /// Its object is what the five-finger gesture shows and hides.
    Ref<Component> FPSCounter;

private:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void StartApp();
    void OnSplashDone();
    void OnNoticeDone();
    void InitStreamPrefs();
    void RestartApp();
    void Reset();
    void Run();
    void StartLua();

    void CheckFiveFingers();
    void ToggleFPS();

    // In pc_window.cpp. On a phone they do nothing.
    static void SetPcHorizontalPlayerPref();
    static void SetResolutionHorizontal();
    static void SetResolution();
    static void CheckResolutionRequests();

    Vector2 _touchOrigin{-1, -1};
};

}  // namespace qel
