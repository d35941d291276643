/*
 * Does the root's work for each frame and saves the stream preferences on pausing and quitting. A
 * pending restart takes the place of the frame's other checks.
 */
#include "framework/app/qel_app.h"

#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "framework/core/main_thread_detect.h"
#include "framework/core/stream_prefs.h"
#include "framework/ui/windows/ui_manager.h"

namespace qel {

void PersistentComponent::Wake() {
    GetSceneObject().KeepAcrossScenes();
    OnAwake();
}

void QelApp::Update() {
    // Cleared before the restart runs, so a request raised meanwhile waits for the next frame.
    if (std::exchange(NeedRestart, false)) {
        IsNewPackage = false;
        return RestartApp();
    }
    CheckFiveFingers();
    CheckResolutionRequests();
    UIManager::FitLoadingUIRoot();
}

void QelApp::OnApplicationPause(bool paused) {
    if (paused) StreamPrefs::Save();
}

void QelApp::OnApplicationQuit() {
    MainThreadDetect::EndThread();
    StreamPrefs::Save();
}

// Toggles once per gesture: the last of exactly five touches must begin and later end. An origin
// with x at -1 means no beginning was seen.
void QelApp::CheckFiveFingers() {
    const std::vector<Touch>& touches = Input::Current().Touches;
    if (touches.size() != 5) return;
    const Touch& fifth = touches.back();
    if (fifth.Phase == TouchPhase::Began) {
        _touchOrigin = fifth.Position;
    } else if (fifth.Phase == TouchPhase::Ended && _touchOrigin.x >= 0) {
        _touchOrigin = {-1, -1};
        ToggleFPS();
    }
}

void QelApp::ToggleFPS() {
    ShowFps = !ShowFps;
    if (FPSCounter) FPSCounter->GetSceneObject().SetActive(ShowFps);
}

}  // namespace qel
