// The whole start-up, from top to bottom: the hooks, the start scene, and the root's orders.

#include "framework/app/start_up.h"

#include "engine/http/http.h"
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"
#include "framework/app/qel_app.h"
#include "framework/core/core_hooks.h"
#include "framework/core/crash_report.h"
#include "framework/core/lua_manager.h"
#include "framework/core/qel_co.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/core/qel_reporter.h"
#include "framework/core/stream_prefs.h"
#include "framework/platform/qel_sdk.h"
#include "framework/resources/download/http_request.h"
#include "framework/resources/lua_file_utils.h"
#include "framework/resources/res_module.h"

namespace qel {

void WireHooks() {
    Lua::ErrorRaised += &QelReporter::LuaError;
    CoreHooks::ReadSDCardFile = QelSDK::ReadSDCardFile;
    CoreHooks::GetDeviceLang = QelSDK::GetDeviceLang;
    CoreHooks::GetDeviceID = QelSDK::GetDeviceID;
    CoreHooks::QuitGame = QelSDK::QuitGame;
    CoreHooks::CreateScriptFiles = [] { return std::make_unique<LuaFileUtils>(); };
    Http::OnFailure = &QelUtils::SetCrashReportLog;
}

void LoadStartScene() {
    SceneObject& root = SceneObject::CreateDetached("Qel");
    root.AddComponent<QelCore>();
    root.AddComponent<QelSDK>();
    root.AddComponent<QelScheduler>();
    root.AddComponent<ResModule>();
    root.AddComponent<LuaManager>();
    // After the script host, so that it saves on pausing and quitting what the scripts store just then.
    root.AddComponent<QelApp>().Pin();
    root.AddComponent<QelCrashReport>();

    // The root exists once, so loading the start scene again gives an empty one.
    SceneManager::Register(
        "Start.scene", [] { return std::vector<SceneObject*>(); }, 0);
    SceneManager::Load("Start", SceneLoadMode::Single)->Adopt({&root});
    root.Pin();
}

void QelApp::Start() {
    ShowFps = false;
    QelDef::InitResSetting();
    QelLog::SetIsLogFile(true);
    StartApp();
}

void QelApp::StartApp() {
    InitStreamPrefs();
    Reset();
    Run();
    StartLua();
}

void QelApp::InitStreamPrefs() {
    // The game also starts when the store's directory cannot be made.
    Log::Guard([] { StreamPrefs::Enabled = StreamPrefs::HasStreamPrefsData(); });
    if (StreamPrefs::Enabled && !StreamPrefs::Load() && !StreamPrefs::Enabled) {
        Log::Message("Load StreamPrefs failed!");
    }
    IsNewPackage = !StreamPrefs::HasKey(QelCore::VersionKey, true);
}

void QelApp::RestartApp() {
    Reset();
    Run();
    StartLua();
}

void QelApp::Reset() {
    ResModule::Reset();
    QelScheduler::Instance()->Reset();
    QelCo::Reset();
    QelCore::Instance()->Reset();
    QelSDK::Instance()->Reset();
    LuaManager::Instance()->Reset();
    HttpRequest::Reset();
}

void QelApp::Run() {
    QelScheduler::Instance()->Run();
    QelCore::Instance()->Run();
    QelSDK::Instance()->Run();
    LuaManager::Instance()->Run();
}

void QelApp::StartLua() {
    LuaManager::Instance()->StartInit();
}

}  // namespace qel
