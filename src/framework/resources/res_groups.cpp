// The routines that work on lists of bundles: the start-up preload, preload groups and download groups.

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "framework/core/qel_conf.h"
#include "framework/resources/lazy_bundles.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/res_module.h"

namespace qel {
namespace {

using Downloads = std::vector<std::shared_ptr<ResDownloader>>;

AbstractLoader::Pointer StartInBackground(const std::string& bundle) {
    const auto loader = BundleLoader::Loader(bundle, LoaderMode::Async);
    loader->Start();
    return loader;
}

Downloads StartDownloads(const ResModule::Names& bundles, bool isSilent) {
    Downloads downloads;
    for (const std::string& bundle : bundles) {
        // A bundle that is not pending, or has no record, is passed over, so the list can be
        // shorter than the names given, or empty.
        const auto record = LazyBundles::IsPending(bundle) ? LazyBundles::CheckOut(bundle) : std::nullopt;
        if (record) downloads.push_back(LazyBundles::Download(*record, true, isSilent));
    }
    return downloads;
}

/// Reports the progress, and answers whether all had ended.
bool Poll(const Downloads& downloads, const ResManager::DownloadGroupProgressDelegate& report) {
    int64_t downloaded = 0, length = 0;
    bool isComplete = true;
    for (const auto& download : downloads) {
        downloaded += download->Downloaded();
        length += download->DownloadSize();
        isComplete &= download->IsCompleted();
    }
    // Sizes are summed before dividing, so large files weigh more: 30 of 100 bytes and 50 of 300
    // give 80 / 400 = 0.2. A total of zero reports 0 instead of dividing by it.
    report(length > 0 ? float(downloaded) / float(length) : 0, float(downloaded));
    return isComplete;
}

}  // namespace

void ResModule::PreloadABsAsync(ResManager::LoadDelegate callback) {
    StartRoutine(RunStartUpPreload(std::move(callback)));
}

Routine ResModule::RunStartUpPreload(ResManager::LoadDelegate callback) {
    const Names bundles = GetABUrls(QelConf::PreloadABs, true);
    for (const std::string& bundle : bundles) {
        _preloadLoaders.push_back(StartInBackground(bundle));
        co_await Wait::Seconds(0.1);
    }
    // Another start-up preload may append during a wait and move the vector's storage, so this
    // goes by index and only as far as the count taken here.
    for (size_t i = 0, count = _preloadLoaders.size(); i < count; ++i) {
        while (!_preloadLoaders[i]->IsCompleted()) co_await Wait::NextFrame();
    }
    // Scripts go on to their first screen on this, and meet a missing bundle when they need it.
    callback(true, nullptr, nullptr);
}

void ResModule::PreloadABsAsync(const std::string& group, Names abUrls, ResManager::LoadDelegate callback) {
    if (!_preloadRefs.contains(group)) StartRoutine(RunPreloadGroup(group, std::move(abUrls), callback));
}

// The parameters are taken by value because the routine outlives the call that starts it.
Routine ResModule::RunPreloadGroup(std::string group, Names abUrls, ResManager::LoadDelegate callback) {
    // It expires when the group is released, even if another group takes the name.
    const std::weak_ptr<Loaders> held = _preloadRefs[group] = std::make_shared<Loaders>();
    Loaders loaders;
    for (const std::string& bundle : GetABUrls(abUrls, true)) loaders.push_back(StartInBackground(bundle));

    // An empty name makes the group report failure, even if every loader succeeds.
    bool success = std::ranges::none_of(abUrls, &std::string::empty);
    for (const auto& loader : loaders) {
        while (!loader->IsCompleted()) co_await Wait::NextFrame();
        success &= loader->IsSuccess();
        // If the group was released during the wait, nobody else would give this reference back,
        // so it is released here.
        if (loader->IsSuccess()) held.expired() ? loader->Release() : held.lock()->push_back(loader);
    }
    callback(success, nullptr, nullptr);
}

void ResModule::ReleasePreloadLoaders(const std::string& group) {
    // The extracted entry owns the list until the return, and then the weak pointer in
    // RunPreloadGroup expires.
    const auto entry = _preloadRefs.extract(group);
    if (!entry) return;
    for (const auto& loader : *entry.mapped()) loader->Release();
}

void ResModule::DownloadABsAsync(const std::string& group, Names abUrls,
                                 ResManager::DownloadDelegate callback,
                                 ResManager::DownloadGroupProgressDelegate progressCallback, float interval) {
    // isNew tells an unknown group from one whose callbacks were removed while it runs; the second
    // must not get another routine.
    const auto [entry, isNew] = _downloadGroups.try_emplace(group);
    if (entry->second.Callback || entry->second.HasProgressCallback) return;
    entry->second = {callback, bool(progressCallback)};
    if (isNew) StartRoutine(RunDownloadGroup(group, std::move(abUrls), progressCallback, interval));
}

void ResModule::RemoveDownloadCallback(const std::string& group) {
    // The entry is emptied, not erased, because RunDownloadGroup still extracts it at its end.
    if (const auto entry = _downloadGroups.find(group); entry != _downloadGroups.end()) entry->second = {};
}

Routine ResModule::RunDownloadGroup(std::string group, Names abUrls,
                                    ResManager::DownloadGroupProgressDelegate progressCallback,
                                    float interval) {
    Downloads downloads;
    bool hasStarted = false;
    Log::Guard([&] {
        downloads = StartDownloads(GetABUrls(abUrls, true), Text::Contains(group, "__silence_download__"));
        hasStarted = true;
    });
    for (bool isComplete = false; !isComplete;) {
        // The poll comes before the wait, so a group with nothing to download still reports once.
        isComplete = Poll(downloads, progressCallback);
        co_await Wait::Seconds(std::max(interval, 0.0f));
    }
    co_await Wait::NextFrame();
    // If the start threw, the list of downloads is empty, and all_of alone would call that a
    // success.
    const bool success = hasStarted && std::ranges::all_of(downloads, &ResDownloader::IsSuccess);
    // The callback is read only now, so one that was set during the downloads is used. The entry
    // leaves the map before the call, so the callback may start the same group again.
    _downloadGroups.extract(group).mapped().Callback(success ? DownloadStatus::Success
                                                             : DownloadStatus::Failed);
}

}  // namespace qel
