/*
 * Brings the engine and the framework up in the constructor and takes them down in the destructor.
 * The constructor fills Application::Info first, because the package variable, the cache directory
 * and the preferences file take their paths from it. Class declarations and hooks come next, then
 * the start scene, and sound and physics open last. Shutdown begins with the frame loop, while
 * physics, sound and the current activity are still in place.
 */
#include "framework/app/client.h"

#include "engine/assets/app_manifest.h"
#include "engine/assets/package.h"
#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/host/device.h"
#include "engine/host/local_notification.h"
#include "engine/physics/physics.h"
#include "engine/sound/sound_output.h"
#include "engine/world/application.h"
#include "engine/world/frame_loop.h"
#include "framework/app/app_classes.h"
#include "framework/app/start_up.h"

#include <filesystem>

namespace qel {
namespace {

// Makes the path absolute, so that it holds if the working directory changes later, and drops a
// trailing slash: "/data/game/" becomes "/data/game", ready for "/Cache". A lone "/" stays.
std::string FullPath(const std::string& path) {
    std::string full = std::filesystem::absolute(path).lexically_normal();
    if (full.size() > 1 && full.ends_with('/')) full.pop_back();
    return full;
}

void DescribeApplication(const Client::Options& options) {
    const AppManifest manifest =
        AppManifest::Read(Json::Parse(Package(options.PackagePath).Read(AppManifest::FileName)));
    const std::string data =
        FullPath(options.DataDirectory.empty() ? Device::DefaultDataDirectory(manifest.Identifier)
                                               : options.DataDirectory);
    Application::Info = {.Identifier = manifest.Identifier,
                         .Version = manifest.Version,
                         .ProductName = manifest.Name,
                         .CompanyName = manifest.Company,
                         .PackagePath = FullPath(options.PackagePath),
                         .PersistentDataPath = data,
                         .TemporaryCachePath = data + "/Cache"};
}

}  // namespace

Client::Client(const Options& options, Activity& activity) {
    // Checked before any process-wide state is written, so a refused client changes none of it.
    if (Application::IsQuitting()) throw Failure("a process can run the client only once");
    DescribeApplication(options);
    setenv(Package::PathVariable, Application::Info.PackagePath.c_str(), true);
    Files::CreateDirectories(Application::Info.TemporaryCachePath);
    Preferences::Open(Application::Info.PersistentDataPath + "/Preferences.bin");
    Activity::SetCurrent(&activity);

    DeclareAllClasses();
    WireHooks();
    LoadStartScene();
    SoundOutput::Open(options.UseSoundDevice);
    Physics::Open();
}

Client::~Client() {
    FrameLoop::Shutdown();
    Physics::Close();
    SoundOutput::Close();
    LocalNotification::CancelAll();
    Activity::SetCurrent(nullptr);
}

}  // namespace qel
