#pragma once

#include "engine/base/json.h"
#include "framework/core/singleton.h"

namespace qel {

class WidgetRoot;

/// The process-wide core state, and the core's steps of every start and restart.
class QelCore final : public Singleton<QelCore> {
public:
    static constexpr char VERSION_FILE[] = "version.json";
    static constexpr char VERSION_FILE_32[] = "version_32.json";
    static constexpr char CONFIG_FILE[] = "config.json";

    /// The preference that holds the application version which the hot-update directory matches.
    static constexpr char VersionKey[] = "__version__";

    // Empty or 0 until first used, and again after a reset.
    static inline std::string GameLang;
    static inline int32_t DeviceID2Int = 0;
    static inline int64_t DeviceID2Long = 0;

    /// Right-to-left mode.
    static inline bool IsArabic = false;

    /// The scene tag of the start scene's 2D loading root, under which the framework's windows open.
    static constexpr char LoadingRootTag[] = "LoadingUIRoot";

    /// The 2D loading root: found by its tag on first use and then kept, null while nothing carries the tag.
    /// Finding it turns its ignoreScaleResize off, so that the windows follow the screen's size.
    WidgetRoot* loadingUIRoot();

    /// What loadingUIRoot found, without looking.
    WidgetRoot* FoundLoadingUIRoot() const;

    void Reset();
    void Run();

    static bool IsSupportASTC();

    /// Writes the lazy-download record of an entry of the version list, if it is of a lazy type.
    static void SetLazyDownload(const std::string& version, Json entry);

private:
    // In package_update.cpp.
    static void CheckPkgUpdate();
    static void CheckResaveStreamPrefs();

    static void ReloadManifest();
    static void InitEngineConfig();
    static void ReloadPipeline();
    static void InitFontTexture();
    static void CheckArabic();
    static void LogSettings();

    /// In device_identity.cpp.
    static void RecordDeviceInfo();

    Ref<WidgetRoot> _loadingUIRoot;
};

}  // namespace qel
