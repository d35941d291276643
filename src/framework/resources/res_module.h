#pragma once

#include "framework/core/singleton.h"
#include "framework/resources/res_delegates.h"

#include <map>
#include <optional>

namespace qel {

enum class PathType { Invalid = 0, InApp = 1, InData = 2 };

/// Where a bundle or a script was found.
struct ResInfo {
    std::string Url;
    qel::PathType PathType = PathType::Invalid;
};

/// The resource layer's component: it names and finds bundles, and hosts the layer's routines.
class ResModule final : public Singleton<ResModule> {
public:
    using Names = std::vector<std::string>;

    /// Raised by Reset once the routines have stopped and the shared material, the shaders and the rich-text
    /// device are gone, for whatever else keeps assets to let go of them.
    static inline Delegate<> Resetting;

    /// The resource layer's clean-up at a restart. Nothing is called back.
    static void Reset();
    static void Run();

    /// How often, in seconds of game time, the downloads report their progress; zero or less is ignored. It
    /// outlasts a reset.
    static void SetCheckDownloadProgressTime(float interval);

    /// Starts a routine that the next reset stops.
    static void Host(Routine routine);

    /// The bundle of an asset path, whose extension may be left out. It is remembered until the reset.
    static std::string GetBundleName(const std::string& url);

    /// With `isAB`, these take bundle names instead of asset paths. Each list holds a name once; those with
    /// "All" put each bundle's dependencies after it.
    static std::string GetABUrl(const std::string& url, bool isAB = false);
    static Names GetABUrls(const Names& urls, bool isAB = false);
    static Names GetAllABUrl(const std::string& url, bool isAB = false) { return GetAllABUrls({url}, isAB); }
    static Names GetAllABUrls(const Names& urls, bool isAB = false);

    /// The asset's name inside its bundle.
    static std::string GetResName(std::string_view url);

    /// Looks in the hot-update directory, then in the package. Scripts lie at the package's asset root, all
    /// else in its bundle directory.
    static std::optional<ResInfo> GetResInfo(const std::string& url, bool withFileProtocol, bool isLua);
    static ResInfo GetInDataResInfo(const std::string& url, bool withFileProtocol);
    static ResInfo GetInAppResInfo(const std::string& url, bool withFileProtocol, bool isLua);

    /// Whether the path is spelled in another letter case on the disk. The directories above it count, up to
    /// one named "Lua" or "HotRes".
    static bool IsFileExistsWithDifferentCase(const std::string& filePath);
    static bool IsDirExistsWithDifferentCase(const std::string& dirPath);

    /// Loads the configured bundles, one every 0.1 s, and holds them until the reset. Always reports success.
    void PreloadABsAsync(ResManager::LoadDelegate callback);

    /// Loads the bundles and holds them for the group. Does nothing while that group is held.
    void PreloadABsAsync(const std::string& group, Names abUrls, ResManager::LoadDelegate callback);
    void ReleasePreloadLoaders(const std::string& group);

    /// Downloads the lazy bundles among `abUrls`, and reports the progress every `interval` seconds. Does
    /// nothing while the group has a callback; while it runs without one, only `callback` is taken.
    void DownloadABsAsync(const std::string& group, Names abUrls, ResManager::DownloadDelegate callback,
                          ResManager::DownloadGroupProgressDelegate progressCallback, float interval);

    /// The downloads and their progress reports go on.
    void RemoveDownloadCallback(const std::string& group);

    /// It outlasts a reset.
    void SetLowMemoryCallback(ResManager::LowMemoryDelegate callback) { _lowMemoryCallback = callback; }

private:
    using Loaders = std::vector<AbstractLoader::Pointer>;

    struct DownloadGroup {
        ResManager::DownloadDelegate Callback;
        bool HasProgressCallback = false;
    };

    void Wake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void OnLowMemory() const;
    void Clear();

    Routine RunStartUpPreload(ResManager::LoadDelegate callback);
    Routine RunPreloadGroup(std::string group, Names abUrls, ResManager::LoadDelegate callback);
    Routine RunDownloadGroup(std::string group, Names abUrls,
                             ResManager::DownloadGroupProgressDelegate progressCallback, float interval);

    static inline std::unordered_map<std::string, std::string> _bundleNames;
    Loaders _preloadLoaders;
    std::map<std::string, std::shared_ptr<Loaders>> _preloadRefs;
    std::map<std::string, DownloadGroup> _downloadGroups;  ///< Those that run.
    ResManager::LowMemoryDelegate _lowMemoryCallback;
};

}  // namespace qel
