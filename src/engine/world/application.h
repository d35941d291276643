#pragma once

#include "engine/base/delegate.h"

#include <cstdint>
#include <string>

/// The running application: who it is, where its files lie, and its life. Main thread only.
namespace qel::Application {

/// Set before the first frame and constant from then on, so any thread may read it.
struct Identity {
    std::string Identifier, Version, ProductName, CompanyName;
    std::string Platform = "Android";  ///< The desktop host runs the phone client.
    std::string PackagePath;           ///< The package file.
    std::string PersistentDataPath, TemporaryCachePath;
};
extern Identity Info;

/// The package's asset root as a URL.
std::string StreamingAssetsPath();

enum class LoadingPriority { Low, Normal, High };

/// Frames a second; 0 or less is as fast as the display allows.
extern int32_t TargetFrameRate;

/// How much of each frame background loads may take on the main thread.
extern LoadingPriority BackgroundLoadingPriority;

/// The milliseconds of each frame in which background loads may hand data to the graphics device.
extern int32_t UploadTimeSlice;

/// When off, losing the focus pauses the application.
extern bool RunInBackground;

extern Delegate<> LowMemory;
extern Delegate<bool> FocusChanged, PauseChanged;
extern Delegate<> Quitting;

/// Ends the application in order, after the current frame. From any thread, and from a signal handler.
void Quit();
bool IsQuitRequested();

/// True from the moment that the shut-down begins.
bool IsQuitting();

bool IsFocused();
bool IsPaused();

/// For the host and the frame loop.
void SetFocused(bool focused);
void SetPaused(bool paused);
void AnnounceQuit();

}  // namespace qel::Application
