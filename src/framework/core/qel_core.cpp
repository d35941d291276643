#include "framework/core/qel_core.h"

#include "engine/base/preferences.h"
#include "engine/host/screen.h"
#include "engine/widgets/widget_root.h"
#include "engine/world/application.h"
#include "engine/world/scene_object.h"
#include "framework/core/core_hooks.h"
#include "framework/core/file_utils.h"
#include "framework/core/language.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"

namespace qel {

WidgetRoot* QelCore::loadingUIRoot() {
    if (!_loadingUIRoot) {
        if (SceneObject* tagged = SceneObject::FindWithTag(LoadingRootTag)) {
            _loadingUIRoot = tagged->GetComponent<WidgetRoot>();
            if (_loadingUIRoot) _loadingUIRoot->ignoreScaleResize = false;
        }
    }
    return _loadingUIRoot.Get();
}

WidgetRoot* QelCore::FoundLoadingUIRoot() const {
    return _loadingUIRoot.Get();
}

void QelCore::Reset() {
    Application::TargetFrameRate = QelDef::FrameRate;
    GameLang.clear();
    DeviceID2Int = 0;
    DeviceID2Long = 0;
    Application::BackgroundLoadingPriority = Application::LoadingPriority::Low;
    Screen::SetNeverSleeps(true);
    CoreHooks::ResetRenderSettings();
}

void QelCore::Run() {
    CheckPkgUpdate();
    CheckResaveStreamPrefs();
    ReloadManifest();
    InitEngineConfig();
    ReloadPipeline();
    InitFontTexture();
    CheckArabic();
    LogSettings();
    RecordDeviceInfo();
}

void QelCore::ReloadManifest() {
    constexpr char Line[] =
        "=============================== RELOAD {0} MANIFEST ===============================";
    QelLog::Info("Core", Line, QelDef::GetBuildPlatformName());
    CoreHooks::ReloadManifest();
    QelLog::Info("Core", Line, QelDef::GetBuildPlatformName());
}

void QelCore::InitEngineConfig() {
    QelConf::InitConfig(FileUtils::ReadResString(CONFIG_FILE));
}

void QelCore::InitFontTexture() {
    if (CoreHooks::InitFontTexture) CoreHooks::InitFontTexture();
}

void QelCore::ReloadPipeline() {
    CoreHooks::ReloadPipeline();
}

void QelCore::CheckArabic() {
    IsArabic = Preferences::GetInt("__is_arabic__") > 0 || QelUtils::IsArabicLang();
}

void QelCore::LogSettings() {
    QelLog::Info("Core", "Platform: {0}, Language: {1}, Bundles: {2}", Application::Info.Platform,
                 QelUtils::GetGameLang(), true);
    QelLog::Info("Core", "[Resource AppRawPath]: {0}", QelDef::AppRawPath);
    QelLog::Info("Core", "[Resource AppResPath]: {0}", QelDef::AppResPath);
    QelLog::Info("Core", "[Resource AppResPathNoFileProtocol]: {0}", QelDef::AppResPathNoFileProtocol);
    QelLog::Info("Core", "[Resource DataResPath]: {0}", QelDef::DataResPath);
    QelLog::Info("Core", std::string(80, '='));
}

}  // namespace qel
