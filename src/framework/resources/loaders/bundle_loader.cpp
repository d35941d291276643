/*
 * Opens bundles, each after its direct dependencies, and reads the manifest that names those
 * dependencies. A BundleLoader copies the names from the manifest in Init, so the manifest must be
 * loaded before the first loader of a bundle is made. Each dependency gets a BundleLoader of its
 * own, which repeats the process further down. When a blocking and a background load of one bundle
 * overlap, they share the opening file through _bundleCreateRequest, and the background load gives
 * way to a finished blocking one.
 */
#include "framework/resources/loaders/bundle_loader.h"

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/failure.h"
#include "framework/core/main_thread_detect.h"
#include "framework/core/qel_def.h"
#include "framework/core/qel_log.h"
#include "framework/resources/download/download_calls.h"
#include "framework/resources/lazy_bundles.h"
#include "framework/resources/res_module.h"

namespace qel {
namespace {

Ref<BundleManifest> manifest;

/// The path that opens a bundle, if it is on the device.
std::optional<std::string> OpeningPath(const std::string& name) {
    const std::optional<ResInfo> info = ResModule::GetResInfo(name, false, false);
    if (!info) return std::nullopt;
    // A bundle inside the app package needs the prefix and the file protocol before its path.
    // Elsewhere the path is used as it is.
    return info->PathType == PathType::InApp ? "jar:" + QelDef::GetFileProtocol() + info->Url : info->Url;
}

Bundle& OpenBlocking(const std::string& path) {
    // Step 1 stays as the last mark while the opening hangs, or if it throws.
    MainThreadDetect::SetLastFuncName(ThreadDetectRecordFuncType::LoadFromFile, 1, path);
    Bundle& bundle = Bundle::Open(path);
    MainThreadDetect::SetLastFuncName(ThreadDetectRecordFuncType::LoadFromFile, 2, path);
    return bundle;
}

}  // namespace

std::shared_ptr<BundleLoader> BundleLoader::Loader(const std::string& url, LoaderMode loaderMode) {
    return AutoNew<BundleLoader>(url, ClassOf<Bundle>(), loaderMode);
}

std::shared_ptr<BundleLoader> BundleLoader::Cached(const std::string& url) {
    return GetCacheLoader<BundleLoader>(url, ClassOf<Bundle>());
}

bool BundleLoader::LoadManifest(bool reload) {
    if (manifest && !reload) return true;
    // The reference stays until the reset.
    const auto loader = BundleManifestLoader::Loader(QelDef::GetBuildPlatformName(), LoaderMode::Sync);
    loader->Start();
    // A failed reload returns before the assignment, so an earlier manifest stays in use.
    if (!loader->IsSuccess()) {
        QelLog::Error("BundleLoader", "Load Manifest Failed");
        return false;
    }
    manifest = loader->Res();
    return true;
}

const BundleManifest* BundleLoader::Manifest() {
    return manifest;
}

std::vector<std::string> BundleLoader::GetABDependencies(const std::string& url) {
    return manifest ? manifest->DirectDependencies(url) : std::vector<std::string>();
}

std::vector<std::string> BundleLoader::GetAllABDependencies(const std::string& url) {
    return manifest ? manifest->AllDependencies(url) : std::vector<std::string>();
}

void BundleLoader::Init() {
    // Only the direct ones are listed. If A needs B and B needs C, A holds B, and B's loader holds
    // C.
    for (std::string& name : GetABDependencies(Url()))
        Dependencies.push_back({typeid(BundleLoader), std::move(name), &Type()});
}

Object* BundleLoader::Load() {
    Mark(1);
    // Checked before any dependency is started. The load can thus fail here without having taken
    // references, and the entries rightly stay marked as unsuccessful.
    if (LazyBundles::IsPending(Url())) {
        StartLazyDownload();
        return nullptr;
    }
    const Loaders loaders = StartDependencies();
    Mark(2);
    // The flags are stored before the load can give up, so that disposal knows which references to
    // give back.
    const bool hasDependencies = RecordDependencies(loaders);
    Mark(3);
    if (!hasDependencies) return nullptr;
    const std::optional<std::string> path = Locate();
    Mark(4);
    if (!path) return nullptr;

    Bundle* bundle = nullptr;
    try {
        bundle = TakeOverOpening();
        if (!bundle) bundle = &OpenBlocking(*path);
    } catch (const Failure& failure) {
        // Caught here and not left to Start, so that the flag and step 7 below are set after a
        // failed opening too.
        QelLog::Error(ClassName(), failure.what());
    }
    _hasTriedToOpen = true;
    Mark(7);
    return bundle;
}

// Step 8 is marked only if the load got as far as the opening. Otherwise the last mark stays at
// the step where it gave up.
void BundleLoader::OnLoaded() {
    if (_hasTriedToOpen) Mark(8);
}

Task<Object*> BundleLoader::LoadAsync() {
    if (!ResCache::IsDownloadEnabled()) co_return nullptr;
    // In a circle each loader would wait for the other to complete, and neither would. The
    // exception makes the load fail instead.
    if (const auto all = GetAllABDependencies(Url()); std::ranges::count(all, Url()) > 0)
        throw Failure("the bundle '{}' depends on itself", Url());
    if (LazyBundles::IsPending(Url())) {
        const bool hasArrived = co_await DownloadLazyBundle();
        if (!hasArrived) co_return nullptr;
    }

    // All are started before the first wait, so they load side by side and the wait lasts as long
    // as the slowest.
    const Loaders loaders = StartDependencies();
    for (const auto& loader : loaders) {
        while (!loader->IsCompleted()) co_await Wait::NextFrame();
    }
    if (!RecordDependencies(loaders)) co_return nullptr;
    const std::optional<std::string> path = Locate();
    if (!path) co_return nullptr;
    co_return co_await OpenInBackground(*path);
}

void BundleLoader::DoDispose() {
    _bundleCreateRequest = nullptr;
    // The result of an abandoned loader is the bundle that its twin still uses, so it must not be
    // unloaded here.
    if (auto* bundle = GetResultObject<Bundle>(); bundle && IsTrulySuccess()) bundle->Unload();
}

void BundleLoader::Mark(int step) const {
    MainThreadDetect::SetLastFuncName(ThreadDetectRecordFuncType::BundleLoaderLoad, step, Url());
}

void BundleLoader::StartLazyDownload() const {
    const auto record = LazyBundles::CheckOut(Url());
    // No whole record means nothing to download, and the load just fails.
    if (!record) return;
    QelLog::Warning(
        ClassName(),
        "Load asset bundle sync, but is's web, try to download web res [{0}], md5 [{1}], path [{2}].",
        record->Res, record->Md5, Url());
    // Nobody waits for this download. A later request can open the bundle once it has arrived.
    LazyBundles::Download(*record, UseDownloadGroup);
}

Task<bool> BundleLoader::DownloadLazyBundle() const {
    // This check comes first because the result of CheckOut is dereferenced without a test.
    if (!LazyBundles::HasWholeRecord(Url())) co_return false;
    const auto download = LazyBundles::Download(*LazyBundles::CheckOut(Url()), UseDownloadGroup);
    while (!download->IsCompleted()) co_await Wait::NextFrame();
    co_return download->IsSuccess();
}

// The loaders come back in the order of Dependencies, and RecordDependencies matches the two by
// index. Each call of Loader takes a reference.
BundleLoader::Loaders BundleLoader::StartDependencies() const {
    Loaders loaders;
    for (const Dependency& dependency : Dependencies) {
        const auto& loader = loaders.emplace_back(Loader(dependency.Url, Mode()));
        loader->UseDownloadGroup = UseDownloadGroup;
        loader->Start();
    }
    return loaders;
}

bool BundleLoader::RecordDependencies(const Loaders& loaders) {
    // Every flag is written before the test. If the second of three failed, the flags are true,
    // false, true, and the first and third can still be given back. Without dependencies the
    // answer is true.
    for (size_t i = 0; i < loaders.size(); ++i) Dependencies[i].IsSuccess = loaders[i]->IsSuccess();
    return std::ranges::all_of(Dependencies, &Dependency::IsSuccess);
}

std::optional<std::string> BundleLoader::Locate() const {
    std::optional<std::string> path = OpeningPath(Url());
    if (!path) QelLog::Warning(ClassName(), "res info [{0}] is null.", Url());
    return path;
}

/// Takes the bundle that a background load is opening, so that no file is open twice.
Bundle* BundleLoader::TakeOverOpening() const {
    const auto other = GetTmpLoader<BundleLoader>(Url(), Pool::Async, Type());
    Mark(5);
    if (!other) return nullptr;
    // A background loader that still waits for its download or its dependencies has no opening
    // yet. Null then makes Load open the file itself.
    Bundle* bundle = other->_bundleCreateRequest ? other->_bundleCreateRequest->Take() : nullptr;
    Mark(6);
    return bundle;
}

Task<Object*> BundleLoader::OpenInBackground(std::string path) {
    // A blocking load may take the opening over meanwhile, and may even be disposed again.
    Object* bundle = nullptr;
    // Goes round again only if the opening yielded no bundle and no finished loader is cached, as
    // when a blocking load took the bundle and was disposed before this routine resumed. The file
    // is then opened anew.
    while (!bundle && !Cached(Url())) {
        _bundleCreateRequest = std::make_shared<BundleOpening>(path);
        do {
            co_await Wait::NextFrame();
        } while (!_bundleCreateRequest->IsDone());
        // Cleared before the bundle is taken, so that a later blocking load does not find a used
        // opening.
        const auto opening = std::exchange(_bundleCreateRequest, nullptr);
        // With a finished loader in the cache, its bundle is the one to use, and this opening is
        // left alone.
        if (!Cached(Url())) bundle = opening->Take();
    }
    // Without a bundle the loop ends only when a cached loader exists, and nothing is awaited in
    // between, so the pointer is not null. OnFinish then finds the same loader as the twin and
    // hands the references over.
    co_return bundle ? bundle : Cached(Url())->ResultObject();
}

std::shared_ptr<BundleManifestLoader> BundleManifestLoader::Loader(const std::string& url,
                                                                   LoaderMode loaderMode) {
    return AutoNew<BundleManifestLoader>(url, ClassOf<BundleManifest>(), loaderMode);
}

BundleManifest* BundleManifestLoader::Res() const {
    return GetResultObject<BundleManifest>();
}

Object* BundleManifestLoader::Load() {
    // Stored before the manifest is looked up, so that DoDispose can unload the bundle even if the
    // manifest is not in it.
    _manifestBundle = &Bundle::Open(Locate());
    return _manifestBundle->Load(BundleManifest::FileName, Type());
}

Task<Object*> BundleManifestLoader::LoadAsync() {
    BundleOpening opening(Locate());
    while (!opening.IsDone()) co_await Wait::NextFrame();
    _manifestBundle = opening.Take();
    const auto request = _manifestBundle->Request(BundleManifest::FileName, Type(), Bundle::Mode::Background);
    while (!request->IsDone()) co_await Wait::NextFrame();
    co_return _manifestBundle->Load(BundleManifest::FileName, Type());
}

void BundleManifestLoader::DoDispose() {
    // Goes by the bundle and not by the result. It is null when the path was not found or the
    // opening threw.
    if (_manifestBundle) _manifestBundle->Unload();
}

std::string BundleManifestLoader::Locate() const {
    const std::optional<std::string> path = OpeningPath(Url());
    // Both loads need a path to go on. The exception ends either of them, and the base class logs
    // it as a failure.
    if (!path) throw Failure("res info is null.");
    return *path;
}

}  // namespace qel
