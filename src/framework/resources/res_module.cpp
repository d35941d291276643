/*
 * Drives the resource layer from start to end: it sets the thresholds, runs the collection and the
 * progress check at each update, and tears everything down at a reset, at quitting and at
 * destruction. On a reset and on destruction the downloads go before the loaders. A reset only
 * aborts the requests in Http, while quitting shuts it down.
 */
#include "framework/resources/res_module.h"

#include "engine/base/failure.h"
#include "engine/host/system_info.h"
#include "engine/html/html_engine.h"
#include "engine/http/http.h"
#include "engine/widgets/widget_draw_call.h"
#include "engine/world/application.h"
#include "framework/core/qel_log.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/download/abstract_downloader.h"
#include "framework/resources/download/download_queue.h"
#include "framework/resources/download/http_request.h"
#include "framework/resources/lazy_bundles.h"
#include "framework/resources/shader_cache.h"

namespace qel {
namespace {

void EndNetworking() {
    DownloadQueue::ReleaseAll();
    AbstractDownloader::ReleaseAll();
    HttpRequest::Reset();
    Http::Shutdown();
}

}  // namespace

void ResModule::Reset() {
    if (Instance()) Instance()->Clear();
    WidgetDrawCall::ClearEmptyMaterial();
    ShaderCache::Clear();
    HtmlEngine::ReleaseDevice();
    Log::Guard(Resetting);
    ReleaseOnDestroy::ClearAll();
    DownloadQueue::ReleaseAll();
    AbstractDownloader::ReleaseAll();
    AbstractLoader::ReleaseAll();
    Log::Guard(AbstractLoader::DroppingCaches);
    Http::AbortAll();
}

void ResModule::Run() {
    AbstractLoader::InitDisposeThreshold(SystemInfo::MemorySize());
}

void ResModule::SetCheckDownloadProgressTime(float interval) {
    AbstractDownloader::SetCheckProgressTime(interval);
}

void ResModule::Host(Routine routine) {
    if (!Instance()) throw Failure("the resource module is not running");
    Instance()->StartRoutine(std::move(routine));
}

void ResModule::Clear() {
    // Routines stop before the lists are emptied: RunStartUpPreload indexes _preloadLoaders, and
    // RunDownloadGroup needs its entry in _downloadGroups.
    StopAllRoutines();
    _bundleNames.clear();
    // The preloaded loaders are dropped without Release, since both callers go on to
    // AbstractLoader::ReleaseAll, which calls ForceDispose on every pooled loader.
    _preloadLoaders.clear();
    _preloadRefs.clear();
    _downloadGroups.clear();
    LazyBundles::Reset();
}

void ResModule::Wake() {
    Singleton::Wake();
    Application::LowMemory += [] {
        // The module may be gone when the signal comes, so the instance is looked up each time.
        if (Instance()) Instance()->OnLowMemory();
    };
}

void ResModule::Update() {
    AbstractLoader::CheckGCCollect();
    AbstractDownloader::CheckDownloadProgress();
}

void ResModule::OnLowMemory() const {
    QelLog::Warning("ResModule", "OnLowMemory");
    _lowMemoryCallback();
}

// Before the pool is drained, which a running download would keep busy.
void ResModule::OnApplicationQuit() {
    EndNetworking();
}

// Again, for what the scripts began while quitting.
void ResModule::OnDestroy() {
    EndNetworking();
    Clear();
    AbstractLoader::ReleaseAll();
}

}  // namespace qel
