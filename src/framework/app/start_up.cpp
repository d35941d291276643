// The whole start-up, from top to bottom: the hooks, the start scene, and the root's orders.

#include "framework/app/start_up.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_type.h"
#include "engine/assets/built_in.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/rendering.h"
#include "engine/gfx/sprite.h"
#include "engine/host/screen.h"
#include "engine/host/system_info.h"
#include "engine/html/html_compiler.h"
#include "engine/http/http.h"
#include "engine/widgets/events/event_hooks.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/input/widget_input.h"
#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/text/widget_label.h"
#include "engine/widgets/widget_hooks.h"
#include "engine/widgets/widget_root.h"
#include "engine/widgets/widget_tools.h"
#include "engine/world/application.h"
#include "engine/world/frame_loop.h"
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"
#include "engine/world/screen_keyboard.h"
#include "engine/world/time.h"
#include "framework/app/qel_app.h"
#include "framework/audio/audio_manager.h"
#include "framework/core/core_hooks.h"
#include "framework/core/crash_report.h"
#include "framework/core/device_identity.h"
#include "framework/core/language.h"
#include "framework/core/lua_manager.h"
#include "framework/core/qel_co.h"
#include "framework/core/qel_core.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/core/qel_reporter.h"
#include "framework/core/stream_prefs.h"
#include "framework/platform/keyboard_wrapper.h"
#include "framework/platform/qel_notification.h"
#include "framework/platform/qel_sdk.h"
#include "framework/render/pipeline/scene_renderer.h"
#include "framework/render/pipeline_setup.h"
#include "framework/render/world/lighting_calls.h"
#include "framework/render/world/scene_lighting.h"
#include "framework/resources/download/http_request.h"
#include "framework/resources/loaders/asset_loaders.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/lua_file_utils.h"
#include "framework/resources/res_module.h"
#include "framework/resources/scene_loading.h"
#include "framework/resources/shader_cache.h"
#include "framework/scene/events/lua_callback_events.h"
#include "framework/ui/fonts/fonts_manager.h"
#include "framework/ui/fonts/fps_counter.h"
#include "framework/ui/fonts/label_wiring.h"
#include "framework/ui/html/html_rich_label.h"
#include "framework/ui/lists/ui_event_utils.h"
#include "framework/ui/text/arabic_fixer.h"
#include "framework/ui/text/bidi_interface.h"
#include "framework/ui/widgets/qel_utils_ui.h"
#include "framework/ui/widgets/widget_hooks.h"
#include "framework/ui/windows/ui_manager.h"

namespace qel {
namespace {

// The steps of the login funnel, which are sent on a first start only.

void SendPlainStage(int32_t stageId, const std::string& desc) {
    QelUtils::LogGameLoginEvent(desc, stageId, Application::Info.Version, true);
}

void SendStageWithDevice(int32_t stageId, const std::string& desc) {
    QelUtils::LogGameLoginEvent(desc, stageId, Application::Info.Version);
}

/// The layer of the framework's windows, which no layer of the game's pipeline names.
constexpr int LoadingLayer = 30;

/// The root under which the framework's windows open: over the game's interfaces, under the frame rate.
void CreateLoadingRoot(SceneObject& parent) {
    WidgetRoot& root = WidgetTools::CreateUI(&parent, LoadingLayer, 50);
    SceneObject& object = root.GetSceneObject();
    object.SetName("LoadingUIRoot");
    object.Tag = UIManager::LoadingRootTag;
    // Away from the game's world, whose cameras may see every layer; not much further, since the interface is
    // two units tall there, and the precision of floats falls with the distance.
    object.GetTransform().SetLocalPosition({0, -1000, 0});
    if (Camera* camera = WidgetTools::FindCamera(root)) {
        // Windows stand 5000 units in front of the root, also when the root is scaled down for a PC.
        camera->NearClip = -100;
        camera->FarClip = 100;
        camera->SetEnabled(false);
    }
}

/// Windows are laid out for a portrait phone, 1080 by 1920. The landscape window of a PC shows them at 81/256 of
/// that, on a root that is as high as a portrait window so drawn; its loading layout fills a 16:9 screen there.
void LayOutLoadingRoot() {
    WidgetRoot* root = UIManager::LoadingUIRoot();
    if (!root) return;
    const bool landscape = AppFlags::IsPcHorizontal();
    root->scalingStyle = RootScaling::Constrained;
    root->fitWidth = root->fitHeight = true;
    root->manualWidth = 1080;
    root->manualHeight = landscape ? 608 : 1920;
    root->UpdateScale();
}

}  // namespace

void WireHooks() {
    Lua::ErrorRaised += &QelReporter::LuaError;
    CoreHooks::ReadSDCardFile = QelSDK::ReadSDCardFile;
    CoreHooks::GetDeviceLang = QelSDK::GetDeviceLang;
    CoreHooks::GetDeviceID = QelSDK::GetDeviceID;
    CoreHooks::QuitGame = QelSDK::QuitGame;
    CoreHooks::CallAndroidSDKResultFunc = [](auto&... args) {
        return QelSDK::Instance()->CallAndroidSDKResultFunc(args...);
    };
    CoreHooks::LogGameLoginEvent = [](auto&&... args) { QelSDK::Instance()->LogGameLoginEvent(args...); };
    CoreHooks::CreateScriptFiles = [] { return std::make_unique<LuaFileUtils>(); };
    CoreHooks::ReloadManifest = BundleLoader::ReloadManifest;
    CoreHooks::InitFontTexture = FontsManager::InitFontTexture;
    Http::OnFailure = &QelUtils::SetCrashReportLog;
    SceneManager::SceneLoaded += &SceneUtils::SceneLoaded;
    SceneManager::SceneUnloaded += &SceneUtils::SceneUnloaded;
    AssetLoader::KindsUnloadedAtOnce = {&ClassOf<RuntimeAnimatorController>(),
                                        &ClassOf<AudioClip>(),
                                        &ClassOf<Material>(),
                                        &ClassOf<SceneData>(),
                                        &ClassOf<Sprite>(),
                                        &ClassOf<TextAsset>(),
                                        &ClassOf<Texture>(),
                                        &ClassOf<AnimationClip>(),
                                        &ClassOf<RenderTexture>()};
    FrameLoop::Render += &RenderFrame;
    // Until something asks what the device can do, a headless start goes on while its driver loads.
    SystemInfo::StartGraphics = [] { GraphicsDevice::Get(); };
    PipelineAsset::RendererFactory = CreateRenderer;
    RenderObjectsPass::AllowsDepthClear = AllowsDepthClear;
    CoreHooks::ResetRenderSettings = ResetRenderSettings;
    CoreHooks::ReloadPipeline = ReloadPipeline;
    WireWidgetHooks();
    WireLabelHooks();
    ResModule::Resetting += &AudioManager::Reset;
    // Rich text lays out each line in its own direction, whatever the game's language. ASCII needs nothing.
    static constexpr auto isAscii = [](const std::string& text) {
        return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    HtmlCompiler::TextDirection = {
        [](const std::string& text) {
            return !isAscii(text) && Bidi::BidiInterface::GetBaseLevel(text) == 1;
        },
        [](const std::string& text, bool rightToLeft) {
            return isAscii(text) ? text : Bidi::BidiInterface::GetDisplay(text, rightToLeft ? 1 : 0);
        }};
    HtmlRichLabel::ResetScrollView = [](SceneObject& object) {
        if (auto* view = WidgetTools::FindInParents<WidgetScrollView>(object)) view->ResetPosition();
    };
    WidgetInput::FixArabic = [](const std::string& text) { return ArabicFixer::Fix(text, true); };
    TextKeyboard::Open = [](const TextKeyboard::Request& request) -> std::shared_ptr<TextKeyboard> {
        if (request.OnScreen)
            return std::make_shared<KeyboardWrapper>(ScreenKeyboard::Open(request.Text, request.KeyboardType,
                                                                          request.Autocorrection,
                                                                          request.Multiline, request.Secure));
        // The model lives for the process; the field only borrows it.
        return {std::shared_ptr<void>(),
                &KeyboardWrapper::Open(request.Text, request.KeyboardType, request.Autocorrection,
                                       request.Multiline, request.Secure)};
    };
    WidgetEventHooks::RecordClick = [](SceneObject& object, auto... record) {
        QelUtils::BigDataRecord(&object, record...);
    };
    WidgetEventHooks::ScreenResized = [](int32_t width, int32_t height) {
        if (LuaManager* host = LuaManager::Instance()) host->OnScreenResize(width, height);
    };
    // Without an event camera nothing runs late, so no panel waits for it.
    WidgetHooks::UICameraLateUpdateFrame = [] {
        return WidgetCamera::EventHandler() ? WidgetCamera::LateUpdateFrame() : Time::FrameCount();
    };
    WidgetEventHooks::PlaySound = [](Object& clip, float volume) {
        AudioManager::PlayWidgetSFX(dynamic_cast<AudioClip*>(&clip), volume);
    };
}

void LoadStartScene() {
    BuiltIn::Open();
    SceneObject& root = SceneObject::CreateDetached("Qel");
    root.AddComponent<QelCore>();
    root.AddComponent<QelSDK>();
    root.AddComponent<QelScheduler>();
    root.AddComponent<QelNotification>();
    root.AddComponent<ShakeTest>();
    root.AddComponent<ResModule>();
    root.AddComponent<LuaManager>();
    // After the script host, so that it saves on pausing and quitting what the scripts store just then.
    QelApp& app = root.AddComponent<QelApp>();
    app.Pin();
    app.FPSCounter = &FPSCounter::CreateInStartScene(root);
    CreateLoadingRoot(root);
    root.AddComponent<QelCrashReport>();

    // The root exists once, so loading the start scene again gives an empty one.
    SceneManager::Register(
        "Start.scene", [] { return std::vector<SceneObject*>(); }, 0);
    SceneManager::Load("Start", SceneLoadMode::Single)->Adopt({&root});
    root.Pin();
}

void QelApp::Start() {
    SendPlainStage(-14, "QelApp.Start");
    Screen::SetFullScreen(false);
    ShowFps = false;
    QelDef::InitResSetting();
    QelLog::SetIsLogFile(true);
    StartApp();
}

void QelApp::StartApp() {
    InitStreamPrefs();
    Reset();
    Run();
    SendStageWithDevice(1, "QelApp.Run");
    // The splash calls back inside this call. A game that cannot show it still starts.
    bool splashDone = false;
    const bool shown = UIManager::ShowSplash([this, &splashDone] {
        splashDone = true;
        OnSplashDone();
    });
    if (!shown && !splashDone) OnSplashDone();
}

void QelApp::OnSplashDone() {
    if (!QelUtils::IsKo()) return OnNoticeDone();
    const Ref<QelApp> self = this;
    if (!UIManager::ShowKoInform([self] {
            if (self) self->OnNoticeDone();
        })) {
        OnNoticeDone();
    }
}

void QelApp::OnNoticeDone() {
    SendStageWithDevice(4, "will startLua");
    UIManager::ShowLoading();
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
    SendPlainStage(400, "");
    Reset();
    Run();
    SendStageWithDevice(401, "QelApp");
    UIManager::CloseAll();
    SendStageWithDevice(404, "will startLua");
    UIManager::ShowLoading();
    StartLua();
}

void QelApp::Reset() {
    ResModule::Reset();
    QelScheduler::Instance()->Reset();
    QelCo::Reset();
    QelCore::Instance()->Reset();
    QelSDK::Instance()->Reset();
    QelNotification::Instance()->Reset();
    if (ShakeTest* shake = ShakeTest::Instance()) shake->Reset();
    LuaManager::Instance()->Reset();
    ScriptAssets::DestroyAll();
    HttpRequest::Reset();
    // Made again for the labels of the next run; labels kept across the restart draw with the old one until they
    // change.
    WidgetLabel::ForgetFontZOffMat();
    LightBeams::Reset();
    SceneUtils::Reset();
}

void QelApp::Run() {
    QelUtils::SetChildCameraActive(UIManager::LoadingRootTag, true);
    ResModule::Run();
    QelScheduler::Instance()->Run();
    QelCore::Instance()->Run();
    SendPlainStage(-5, "QelCore.Instance.Run");
    QelSDK::Instance()->Run();
    QelNotification::Instance()->Run();
    LuaManager::Instance()->Run();
    AudioManager::Instance().LoadSFXObj();
    ShaderCache::Initialize();
    LightBeams::Run();

    SetPcHorizontalPlayerPref();
    if (IsPcHorizontal()) {
        SendPlainStage(-4, "QelApp change horizontal start");
        SetResolutionHorizontal();
    } else {
        SendPlainStage(-3, "QelApp not change horizontal start");
        SetResolution();
    }
    LayOutLoadingRoot();
}

void QelApp::StartLua() {
    SendStageWithDevice(5, "LuaManager will run");
    LuaManager::Instance()->StartInit();
}

}  // namespace qel
