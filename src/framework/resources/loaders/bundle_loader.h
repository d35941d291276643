#pragma once

#include "framework/resources/loaders/abstract_loader.h"

namespace qel {

class Bundle;
class BundleManifest;
class BundleOpening;

/// Opens a bundle after those that it depends on. A lazy bundle is downloaded first by a background load; a
/// blocking load only starts that download, and fails.
class BundleLoader final : public AbstractLoader {
public:
    static std::shared_ptr<BundleLoader> Loader(const std::string& url, LoaderMode loaderMode);

    /// The finished loader of a bundle, held or warm. It takes no reference.
    static std::shared_ptr<BundleLoader> Cached(const std::string& url);

    /// The file is read again only after a reset.
    static bool LoadManifest(bool reload);
    static bool ReloadManifest() { return LoadManifest(true); }

    /// Null from the reset to the reload, and when it could not be loaded. No bundle has dependencies then.
    static const BundleManifest* Manifest();
    static std::vector<std::string> GetABDependencies(const std::string& url);
    static std::vector<std::string> GetAllABDependencies(const std::string& url);

private:
    using Loaders = std::vector<std::shared_ptr<BundleLoader>>;

    const char* ClassName() const override { return "BundleLoader"; }
    void Init() override;
    Object* Load() override;
    Task<Object*> LoadAsync() override;
    void OnLoaded() override;
    void DoDispose() override;

    void Mark(int step) const;
    void StartLazyDownload() const;
    Task<bool> DownloadLazyBundle() const;
    Loaders StartDependencies() const;
    bool RecordDependencies(const Loaders& loaders);
    std::optional<std::string> Locate() const;
    Bundle* TakeOverOpening() const;
    Task<Object*> OpenInBackground(std::string path);

    std::shared_ptr<BundleOpening> _bundleCreateRequest;
    bool _hasTriedToOpen = false;
};

/// Loads the dependency manifest from the bundle that is named after the platform.
class BundleManifestLoader final : public AbstractLoader {
public:
    static std::shared_ptr<BundleManifestLoader> Loader(const std::string& url, LoaderMode loaderMode);

    BundleManifest* Res() const;

private:
    const char* ClassName() const override { return "BundleManifestLoader"; }
    Object* Load() override;
    Task<Object*> LoadAsync() override;
    void DoDispose() override;

    std::string Locate() const;

    Ref<Bundle> _manifestBundle;
};

}  // namespace qel
