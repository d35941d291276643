#pragma once

#include "engine/assets/asset_request.h"
#include "engine/assets/bundle_file.h"
#include "engine/assets/pool_job.h"
#include "engine/reflect/class_info.h"

namespace qel {

/// An open bundle, whose scenes can be loaded by name. The bundles that it depends on must be open as well
/// when an asset is loaded. Main thread only.
///
/// An asset's `name` is its file's path, or the file's name without the extension, in any letter case.
class Bundle final : public Object {
public:
    using Mode = AssetRequest::Mode;

    /// See BundleFile for the path and the failures.
    static Bundle& Open(const std::string& path);

    /// Closes it, and destroys every asset that was loaded from it.
    void Unload();

    /// The paths of its files, in order.
    std::vector<std::string> AssetPaths() const;

    /// The first asset of the file that is a `type`: the main one, or else a sub-asset.
    AssetRequest::Pointer Request(std::string_view name, const ClassInfo& type, Mode mode) const;

    /// These two give the assets of exactly that class: of one file, and of all.
    AssetRequest::Pointer RequestWithSubAssets(std::string_view name, const ClassInfo& type, Mode mode) const;
    AssetRequest::Pointer RequestAll(const ClassInfo& type, Mode mode) const;

    /// A blocking load of an asset that then stays as long as the bundle. Null when there is none; throws
    /// when it is broken.
    Object* Load(std::string_view name, const ClassInfo& type);

    template <class T>
    T* Load(std::string_view name) {
        return static_cast<T*>(Load(name, ClassOf<T>()));
    }

    /// Frees the assets of all bundles that no request holds and no stored field of a live object leads to.
    static void UnloadUnusedAssets();

    /// For requests. Throws when no open bundle has it.
    static std::shared_ptr<AssetEntry> FindEntry(const BundleRecord::Reference& reference);

private:
    friend class BundleOpening;
    using Entries = std::vector<std::shared_ptr<AssetEntry>>;

    /// All that can be prepared away from the main thread.
    struct Contents {
        explicit Contents(const std::string& path);

        std::string Name;
        Entries All;
        std::unordered_map<std::string, Entries> ByName;
    };

    explicit Bundle(Contents contents) : _contents(std::move(contents)) {}

    static Bundle& Adopt(Contents contents);
    const Entries& Named(std::string_view name) const;
    void RegisterScenes() const;
    void OnEnd() override;

    Contents _contents;
    std::unordered_map<const Object*, AssetRequest::Pointer> _kept;
};

/// A bundle that is being opened on the pool. Dropping it before Take leaves nothing behind.
class BundleOpening {
public:
    explicit BundleOpening(std::string path);

    bool IsDone() const { return !_job || _job->IsDone(); }

    /// Completes it at once. Every call gives the same bundle, or null once that was unloaded. Only the first
    /// call throws a failure.
    Bundle* Take();

private:
    std::shared_ptr<PoolJob<Bundle::Contents>> _job;
    Ref<Bundle> _bundle;
};

}  // namespace qel
