#pragma once

#include "engine/assets/asset_type.h"
#include "engine/assets/bundle_file.h"
#include "engine/assets/pool_job.h"

#include <list>

namespace qel {

/// One source file of an open bundle, and the assets that were made of it. They are loaded and unloaded
/// together, and are pinned in between. Only bundles and requests deal with it. Main thread only.
class AssetEntry {
public:
    using Pointer = std::shared_ptr<AssetEntry>;
    using Decoding = PoolJob<AssetType::Finish>;

    AssetEntry(std::shared_ptr<const BundleFile> file, const BundleRecord& record);

    const BundleRecord Record;
    int Holders = 0;  ///< The requests that include it.
    int Users = 0;    ///< The loaded entries that refer to it.

    /// The class of its asset number `index`; null when this program has none of that name.
    const ClassInfo* ClassOfAsset(size_t index) const;

    /// Whether its assets exist, though their uploads may still be waiting.
    bool IsBuilt() const { return !_assets.empty(); }
    bool HasUploads() const { return !_uploads.empty(); }
    const std::vector<Ref<Object>>& Assets() const { return _assets; }
    const std::vector<Pointer>& Needs() const { return _needs; }

    /// Reading and decoding, which the requests that want it at the same time share.
    std::shared_ptr<Decoding> Decode(bool inBackground);

    /// These two throw, and then leave it unloaded. `needs` are the entries that it refers to, all loaded.
    void Build(std::vector<Pointer> needs);
    void UploadNext();

    void Unload();

    /// Its bundle is gone, so it cannot be loaded again.
    void Close();

private:
    class Builder;

    void RequireOpen() const;

    std::shared_ptr<const BundleFile> _file;
    std::weak_ptr<Decoding> _decoding;
    std::vector<Ref<Object>> _assets;
    std::vector<Pointer> _needs;
    std::list<std::function<void()>> _uploads;
};

}  // namespace qel
