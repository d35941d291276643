#pragma once

#include <string>

namespace qel {

/// The flags through which scripts and the framework talk about the application. They are QelApp's; they
/// stand here so that everything below the root can read them.
struct AppFlags {
    /// No earlier start has left a version behind. A restart clears it.
    static inline bool IsNewPackage = false;

    /// The next frame clears it and restarts.
    static inline bool NeedRestart = false;

    static inline bool ShowFps = false;

    /// Text is cut without splitting surrogate pairs.
    static inline bool UseSafeSubstring = false;

    /// Either has the window size of a PC applied again.
    static inline bool NeedRefreshSolution = false, ScreenSizeError = false;

    /// Scripts choose the landscape window on a PC by storing its height under this preference.
    static constexpr char PcHeightKey[] = "__PC_SOLUTION_HEIGHT__";
    static bool IsDesktopOrAndroidOnPC();
    static bool IsPcHorizontal();

    // The rest is only kept for the scripts. Nothing here acts on it, and BatCmd is never run.
    static inline bool NeedCloseAndRestart = false, NeedRefreshPos = false, ScreenSizeChanged = false;
    static inline std::string BatName = "restart.bat";
    static inline std::string BatCmd = "@echo off\n"
                                       "%1(start /min cmd.exe /c %~nx0 :& exit )\n"
                                       "@echo off\n"
                                       "cd /d %~dp0\n"
                                       "taskkill /f /im ZPW.exe >nul\n"
                                       "choice /t 1 /d y /n >nul\n"
                                       "start ZPW.exe &exit";
};

}  // namespace qel
