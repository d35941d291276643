#include "framework/app/app_classes.h"

#include "engine/animation/animation_classes.h"
#include "engine/assets/asset_classes.h"
#include "engine/cameras/cameras_classes.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/host/device.h"
#include "engine/host/host_classes.h"
#include "engine/particles/particles_classes.h"
#include "engine/physics/physics_classes.h"
#include "engine/pipeline/pipeline_classes.h"
#include "engine/reflect/classes.h"
#include "engine/script/script_classes.h"
#include "engine/sequencer/sequencer_classes.h"
#include "engine/sound/sound_classes.h"
#include "engine/tween/tween_classes.h"
#include "engine/video/video_classes.h"
#include "engine/widgets/controls/controls_classes.h"
#include "engine/widgets/events/events_classes.h"
#include "engine/widgets/input/input_classes.h"
#include "engine/widgets/layout/layout_classes.h"
#include "engine/widgets/text/text_classes.h"
#include "engine/widgets/widget_classes.h"
#include "engine/world/application.h"
#include "engine/world/world_classes.h"
#include "framework/app/qel_app.h"
#include "framework/audio/audio_classes.h"
#include "framework/core/core_classes.h"
#include "framework/net/net_classes.h"
#include "framework/platform/platform_classes.h"
#include "framework/render/render_classes.h"
#include "framework/resources/download/download_classes.h"
#include "framework/resources/resource_classes.h"
#include "framework/scene/scene_classes.h"
#include "framework/ui/fonts/fonts_classes.h"
#include "framework/ui/html/html_classes.h"
#include "framework/ui/lists/lists_classes.h"
#include "framework/ui/text/bidi_classes.h"
#include "framework/ui/widgets/widget_hooks.h"
#include "framework/ui/windows/windows_classes.h"

namespace qel {
namespace {

void DeclareRoot(Classes& classes) {
    classes.Add<PersistentComponent, Component>("PersistentComponent");
    classes.Add<QelApp, PersistentComponent>("QelApp")
        .WithoutFactory()
        .Function<&QelApp::IsDesktopOrAndroidOnPC>("IsDesktopOrAndroidOnPC")
        .Function<&QelApp::IsPcHorizontal>("IsPcHorizontal")
        .Field<&QelApp::BatName>("BatName")
        .Field<&QelApp::BatCmd>("BatCmd")
        .Field<&QelApp::IsNewPackage>("IsNewPackage")
        .Field<&QelApp::NeedRestart>("NeedRestart")
        .Field<&QelApp::NeedCloseAndRestart>("NeedCloseAndRestart")
        .Field<&QelApp::ShowFps>("ShowFps")
        .Field<&QelApp::UseSafeSubstring>("UseSafeSubstring")
        .Field<&QelApp::NeedRefreshSolution>("NeedRefreshSolution")
        .Field<&QelApp::ScreenSizeChanged>("ScreenSizeChanged")
        .Field<&QelApp::ScreenSizeError>("ScreenSizeError")
        .Field<&Application::TargetFrameRate>("FrameRate")
        .Property<&QelApp::NeedRefreshPos>("NeedRefreshPos")
        .Property<&Device::InternetReachability>("Network");
}

}  // namespace

void DeclareAllClasses() {
    if (ClassInfo::Find("QelApp")) return;
    Classes classes;
    DeclareBaseClasses(classes);
    DeclareHierarchyClasses(classes);
    DeclareFrameClasses(classes);
    DeclareScriptClasses(classes);
    DeclareHostClasses(classes);
    DeclareScreenClasses(classes);
    DeclareDeviceClasses(classes);
    DeclareAssetClasses(classes);
    DeclareGfxClasses(classes);
    DeclarePipelineClasses(classes);
    DeclareSoundClasses(classes);
    DeclarePhysicsClasses(classes);
    DeclareVideoClasses(classes);
    DeclareWidgetClasses(classes);
    DeclareWidgetEventClasses(classes);
    DeclareWidgetControlClasses(classes);
    DeclareWidgetLayoutClasses(classes);
    DeclareAnimationClasses(classes);
    DeclareParticleClasses(classes);
    DeclareCameraClasses(classes);
    DeclareSequencerClasses(classes);
    // After the animators and the sequencer, whose frame steps go first: a tween has the last word.
    DeclareTweenClasses(classes);
    DeclareTextClasses(classes);
    DeclareInputClasses(classes);

    DeclareCoreClasses(classes);
    DeclareFileClasses(classes);
    DeclareStateClasses(classes);
    DeclareHelperClasses(classes);
    DeclarePlatformClasses(classes);
    DeclareNetClasses(classes);
    DeclareBidiClasses(classes);
    DeclareUiListClasses(classes);
    DeclareFontsClasses(classes);
    DeclareDownloadClasses(classes);
    DeclareResourceClasses(classes);
    DeclareAudioClasses(classes);
    DeclareRenderClasses(classes);
    DeclareFrameworkWidgetClasses(classes);
    DeclareHtmlClasses(classes);
    DeclareSceneClasses(classes);
    DeclareWindowClasses(classes);
    DeclareRoot(classes);
}

}  // namespace qel
