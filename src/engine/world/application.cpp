/*
 * Holds the application's global settings and the state of its focus, pause and shut-down. The
 * host and the frame loop report changes through SetFocused, SetPaused and AnnounceQuit, which
 * update the state first and then tell the delegates and, for pause and quit, the components.
 */
#include "engine/world/application.h"

#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/world/component.h"

#include <atomic>

namespace qel::Application {
namespace {

// Atomic because Quit may be called from any thread, unlike the focus and pause state below.
std::atomic<bool> quitRequested = false, quitting = false;
bool isFocused = true, isPaused = false;

}  // namespace

Identity Info;
int32_t TargetFrameRate = 0;
LoadingPriority BackgroundLoadingPriority = LoadingPriority::Normal;
int32_t UploadTimeSlice = 2;
bool RunInBackground = true;
Delegate<> LowMemory;
Delegate<bool> FocusChanged, PauseChanged;
Delegate<> Quitting;

std::string StreamingAssetsPath() {
    return "jar:file://" + Info.PackagePath + "!/assets";
}

void Quit() {
    quitRequested = true;
}

bool IsQuitRequested() {
    return quitRequested;
}

bool IsQuitting() {
    return quitting;
}

bool IsFocused() {
    return isFocused;
}

bool IsPaused() {
    return isPaused;
}

void SetFocused(bool focused) {
    // A repeated report changes nothing, so listeners hear only real changes.
    if (std::exchange(isFocused, focused) == focused) return;
    Log::Guard([=] { FocusChanged(focused); });
    // Gaining the focus ends a pause whatever RunInBackground says; losing it pauses only when
    // that is off.
    if (focused || !RunInBackground) SetPaused(!focused);
}

void SetPaused(bool paused) {
    if (std::exchange(isPaused, paused) == paused) return;
    Log::Guard([=] { PauseChanged(paused); });
    Component::AnnouncePause(paused);
    // A paused application may be ended without another word.
    if (paused) Preferences::Save();
}

void AnnounceQuit() {
    // Set before the callbacks, so that IsQuitting is already true inside them.
    quitting = true;
    Log::Guard(Quitting);
    Component::AnnounceQuit();
    Preferences::Save();
}

}  // namespace qel::Application
