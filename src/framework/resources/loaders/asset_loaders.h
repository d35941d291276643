#pragma once

#include "engine/assets/asset_request.h"
#include "framework/resources/loaders/abstract_loader.h"

namespace qel {

class Bundle;
class BundleLoader;
class SceneAsset;

/// A loader that holds the bundle of its path and takes something out of it.
class BundleContentLoader : public AbstractLoader {
public:
    /// Assets of these classes are freed with their loader. Others wait for the sweep or for their bundle's
    /// end.
    static inline std::vector<const ClassInfo*> KindsUnloadedAtOnce;

protected:
    /// Asks the open bundle for what this loader is after.
    virtual AssetRequest::Pointer Request(const Bundle& bundle, AssetRequest::Mode mode) = 0;

    /// The result, from the request that has succeeded. Null is a failure.
    virtual Object* MakeResult(const AssetRequest& request) = 0;

    virtual bool IsUnloadedAtOnce() const = 0;

    /// Leaves a step of a blocking load for the watchdog.
    virtual void Mark(int /*step*/, std::string_view /*assetName*/ = {}) const {}

    /// For a result that is no asset: it ends with this loader.
    template <class T>
    T& CreateOwnResult() {
        T& result = Create<T>();
        _ownResult = &result;
        return result;
    }

private:
    void Init() final;
    Object* Load() final;
    Task<Object*> LoadAsync() final;
    void OnLoaded() final { Mark(6); }
    void DoDispose() final;

    std::shared_ptr<BundleLoader> StartBundle() const;
    Bundle* RecordBundle(const BundleLoader& loader);
    Object* Conclude();

    AssetRequest::Pointer _request;
    Ref<Object> _ownResult;
};

/// Loads one asset.
class AssetLoader final : public BundleContentLoader {
public:
    static std::shared_ptr<AssetLoader> Loader(const std::string& url, const ClassInfo& type,
                                               LoaderMode loaderMode) {
        return AutoNew<AssetLoader>(url, type, loaderMode);
    }

private:
    const char* ClassName() const override { return "AssetLoader"; }
    AssetRequest::Pointer Request(const Bundle& bundle, AssetRequest::Mode mode) override;
    Object* MakeResult(const AssetRequest& request) override;
    bool IsUnloadedAtOnce() const override;
    void Mark(int step, std::string_view assetName) const override;
};

/// Loads the assets of exactly its type. Finding none is a success.
class AssetsLoader final : public BundleContentLoader {
public:
    /// Only those of the file that the path names, instead of the whole bundle's.
    bool IsSingleFile = false;

    static std::shared_ptr<AssetsLoader> Loader(const std::string& url, const ClassInfo& type,
                                                LoaderMode loaderMode) {
        return AutoNew<AssetsLoader>(url, type, loaderMode);
    }

private:
    const char* ClassName() const override { return "AssetsLoader"; }
    AssetRequest::Pointer Request(const Bundle& bundle, AssetRequest::Mode mode) override;
    Object* MakeResult(const AssetRequest& request) override;
    bool IsUnloadedAtOnce() const override;
};

/// Makes a scene ready to be loaded by name. Its result only marks the success.
class SceneLoader final : public BundleContentLoader {
public:
    static std::shared_ptr<SceneLoader> Loader(const std::string& url, const ClassInfo& type,
                                               LoaderMode loaderMode) {
        return AutoNew<SceneLoader>(url, type, loaderMode);
    }

    /// The whole path of its own scene when that has this name, since other open bundles may have a scene of
    /// the same name. Any other name comes back as it is.
    std::string PathOf(const std::string& sceneName) const;

private:
    const char* ClassName() const override { return "SceneLoader"; }
    AssetRequest::Pointer Request(const Bundle& bundle, AssetRequest::Mode mode) override;
    Object* MakeResult(const AssetRequest& request) override;
    bool IsUnloadedAtOnce() const override { return false; }

    Ref<SceneAsset> _scene;
};

}  // namespace qel
