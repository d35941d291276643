/*
 * Takes one asset, an array of assets or a scene out of a bundle. BundleContentLoader sets the
 * course: it starts the loader of the bundle, sends a request to the open bundle and turns the
 * finished request into the result. The subclasses choose the request, make the result and decide
 * whether disposal unloads it. The request is kept after the load because DoDispose unloads
 * through it.
 */
#include "framework/resources/loaders/asset_loaders.h"

#include "engine/assets/bundle.h"
#include "engine/assets/object_content.h"
#include "engine/base/text.h"
#include "framework/core/main_thread_detect.h"
#include "framework/core/qel_log.h"
#include "framework/resources/loaders/bundle_loader.h"
#include "framework/resources/res_module.h"

namespace qel {

void BundleContentLoader::Init() {
    // StartBundle and RecordBundle use the front entry, so there must be exactly this one.
    Dependencies = {{typeid(BundleLoader), ResModule::GetABUrl(Url()), &ClassOf<Bundle>()}};
}

Object* BundleContentLoader::Load() {
    Mark(1);
    // The bundle loader gets the same mode, so a blocking one has run its load when this returns.
    const auto loader = StartBundle();
    Mark(2);
    Object* result = nullptr;
    if (const Bundle* bundle = RecordBundle(*loader)) {
        Mark(3);
        Mark(4);
        Mark(41, ResModule::GetResName(Url()));
        _request = Request(*bundle, AssetRequest::Mode::Blocking);
        Mark(42);
        result = Conclude();
    }
    Mark(5);
    return result;
}

Task<Object*> BundleContentLoader::LoadAsync() {
    const auto loader = StartBundle();
    while (!loader->IsCompleted()) co_await Wait::NextFrame();
    // Recorded even when the bundle failed, since disposal reads the flag to give the reference
    // back.
    const Bundle* bundle = RecordBundle(*loader);
    if (!bundle) co_return nullptr;
    _request = Request(*bundle, AssetRequest::Mode::Background);
    while (!_request->IsDone()) co_await Wait::NextFrame();
    co_return Conclude();
}

void BundleContentLoader::DoDispose() {
    // An abandoned loader must leave the assets to its twin. A success of its own also means that
    // _request is set.
    if (IsTrulySuccess() && IsUnloadedAtOnce()) _request->Unload();
    _request = nullptr;
    // Not at once: an abandoned loader is disposed before it calls back with its result.
    Destroy(_ownResult);
}

std::shared_ptr<BundleLoader> BundleContentLoader::StartBundle() const {
    const auto loader = BundleLoader::Loader(Dependencies.front().Url, Mode());
    loader->UseDownloadGroup = UseDownloadGroup;
    loader->Start();
    return loader;
}

Bundle* BundleContentLoader::RecordBundle(const BundleLoader& loader) {
    Dependencies.front().IsSuccess = loader.IsSuccess();
    return loader.GetResultObject<Bundle>();
}

Object* BundleContentLoader::Conclude() {
    if (_request->Error().empty()) return MakeResult(*_request);
    QelLog::Error(ClassName(), _request->Error());
    return nullptr;
}

AssetRequest::Pointer AssetLoader::Request(const Bundle& bundle, AssetRequest::Mode mode) {
    return bundle.Request(ResModule::GetResName(Url()), Type(), mode);
}

Object* AssetLoader::MakeResult(const AssetRequest& request) {
    Object* asset = request.Asset();
    if (!asset) QelLog::Warning(ClassName(), "there is no {0} at [{1}].", Type().Name, Url());
    return asset;
}

// Looks at the class of the asset itself, so an asset of a derived class counts too.
bool AssetLoader::IsUnloadedAtOnce() const {
    const Object* asset = ResultObject();
    return asset &&
           std::ranges::any_of(KindsUnloadedAtOnce, [&](auto* kind) { return asset->Class().IsA(*kind); });
}

// Without a running watchdog the text is not even put together.
void AssetLoader::Mark(int step, std::string_view assetName) const {
    if (!MainThreadDetect::IsRunning()) return;
    MainThreadDetect::SetLastFuncName(ThreadDetectRecordFuncType::AssetLoaderLoad, step,
                                      assetName.empty() ? Url() : fmt::format("{}    {}", Url(), assetName));
}

AssetRequest::Pointer AssetsLoader::Request(const Bundle& bundle, AssetRequest::Mode mode) {
    return IsSingleFile ? bundle.RequestWithSubAssets(ResModule::GetResName(Url()), Type(), mode)
                        : bundle.RequestAll(Type(), mode);
}

Object* AssetsLoader::MakeResult(const AssetRequest& request) {
    // With no assets found the array is empty but not null, so the load still succeeds.
    auto& array = CreateOwnResult<AssetArray>();
    for (Object* asset : request.Assets()) array.Assets.emplace_back(asset);
    return &array;
}

// Compares the requested type exactly. A type that merely derives from a listed one is not
// unloaded at once.
bool AssetsLoader::IsUnloadedAtOnce() const {
    return std::ranges::count(KindsUnloadedAtOnce, &Type()) > 0;
}

AssetRequest::Pointer SceneLoader::Request(const Bundle& bundle, AssetRequest::Mode mode) {
    return bundle.Request(ResModule::GetResName(Url()), Type(), mode);
}

// An asset that is no SceneAsset leaves _scene null. The load succeeds all the same, and PathOf
// then returns names unchanged.
Object* SceneLoader::MakeResult(const AssetRequest& request) {
    _scene = dynamic_cast<SceneAsset*>(request.Asset());
    return &CreateOwnResult<Object>();
}

// For a scene named "Town", both "Town" and "town" give its path, while "Cave" comes back as
// "Cave".
std::string SceneLoader::PathOf(const std::string& sceneName) const {
    return _scene && Text::EqualsIgnoringCase(_scene->Name(), sceneName) ? _scene->Path : sceneName;
}

}  // namespace qel
