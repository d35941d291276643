/*
 * Finds, shares and retires loaders. AutoNew looks among the cached loaders, then in the pool of
 * the requested mode, makes a new one last, and adds one reference each time. When the last
 * reference is given back, OnLastRelease disposes of the loader or, except for some configured
 * bundles, puts it on a warm list, where AutoNew can still revive it. The collection trims the
 * warm lists to thresholds chosen by memory size.
 */
#include "engine/assets/bundle.h"
#include "engine/world/time.h"
#include "framework/core/qel_conf.h"
#include "framework/core/qel_log.h"
#include "framework/resources/loaders/bundle_loader.h"

#include <ranges>

namespace qel {
namespace {

struct PoolTable {
    qel::Pool Pool;
    std::type_index Kind;
    const ClassInfo* Type;
    std::unordered_map<std::string, AbstractLoader::Pointer> Loaders;
};

/// One for each pool, loader class and asset type in use, which makes a few dozen.
std::list<PoolTable> tables;

/// The finished loaders without references, oldest first.
std::list<AbstractLoader*> lruList, abLruList;

std::optional<double> lastGCTime;
uint32_t currUID = 0;

}  // namespace

AbstractLoader::Table& AbstractLoader::GetTypeDict(Pool pool, std::type_index kind, const ClassInfo& type) {
    for (PoolTable& table : tables) {
        if (table.Pool == pool && table.Type == &type && table.Kind == kind) return table.Loaders;
    }
    // A std::list does not move its elements, so a table reference handed out earlier stays valid
    // when this adds another.
    return tables.emplace_back(PoolTable{pool, kind, &type}).Loaders;
}

AbstractLoader::Pointer AbstractLoader::Find(Pool pool, std::type_index kind, const ClassInfo& type,
                                             const std::string& url) {
    const Table& table = GetTypeDict(pool, kind, type);
    const auto found = table.find(url);
    return found == table.end() ? nullptr : found->second;
}

AbstractLoader::Pointer AbstractLoader::FindCached(const Dependency& dependency) {
    if (!dependency.IsSuccess) return nullptr;
    return Find(Pool::Cache, dependency.Type, *dependency.Type2, dependency.Url);
}

AbstractLoader::Pointer AbstractLoader::AutoNew(std::type_index kind, Pointer (*create)(),
                                                const std::string& url, const ClassInfo& type,
                                                LoaderMode loaderMode) {
    if (url.empty()) {
        QelLog::Error("AutoNew", "url is null.");
        return nullptr;
    }
    const Pool pool = loaderMode == LoaderMode::Async ? Pool::Async : Pool::Sync;
    Pointer loader = Find(Pool::Cache, kind, type, url);
    // The other mode's pool is left out, so a blocking request does not join a background load of
    // the same url but gets a loader of its own.
    if (!loader) loader = Find(pool, kind, type, url);
    if (!loader) {
        loader = create();
        loader->_uid = ++currUID;
        loader->_url = url;
        loader->_type = &type;
        loader->_mode = loaderMode;
        loader->_pool = pool;
        loader->Init();
        GetTypeDict(pool, kind, type)[url] = loader;
    }
    ++loader->_refCount;
    loader->Revive();
    return loader;
}

std::vector<AbstractLoader::Pointer> AbstractLoader::All() {
    std::vector<Pointer> all;
    for (const PoolTable& table : tables)
        std::ranges::copy(table.Loaders | std::views::values, std::back_inserter(all));
    std::ranges::sort(all, {}, &AbstractLoader::UID);
    return all;
}

void AbstractLoader::OnLastRelease(bool gcNow) {
    if (gcNow) return Dispose();
    const bool isBundle = dynamic_cast<BundleLoader*>(this);
    // Such a bundle goes on no warm list, so Trim never meets it.
    if (isBundle && QelConf::CacheABs.contains(_url)) return;
    _warmList = isBundle ? &abLruList : &lruList;
    _warmPlace = _warmList->insert(_warmList->end(), this);
}

void AbstractLoader::Revive() {
    // The list pointer is cleared in the same step, so a call for a loader that is not warm does
    // nothing.
    if (_warmList) std::exchange(_warmList, nullptr)->erase(_warmPlace);
}

void AbstractLoader::LeavePool() {
    Revive();
    GetTypeDict(_pool, typeid(*this), *_type).erase(_url);
}

void AbstractLoader::ReleaseByDependency(const Dependency& dependency) {
    if (const Pointer loader = FindCached(dependency)) loader->Release();
}

void AbstractLoader::ForceDisposeByDependency(const Dependency& dependency) {
    if (const Pointer loader = FindCached(dependency)) loader->ForceDispose();
}

void AbstractLoader::InitDisposeThreshold(int memoryMegabytes) {
    struct Row {
        int From;
        int32_t Loaders, Bundles;
    };
    // Games are tuned to this table, of which the last row keeps more loaders than the one above it.
    constexpr Row Rows[] = {{4000, 300, 50}, {3000, 250, 40}, {1500, 200, 30},
                            {1050, 100, 10}, {512, 50, 3},    {INT32_MIN, 60, 3}};
    const int memory = memoryMegabytes == 0 ? 1050 : memoryMegabytes;
    // The rows run from the highest bound down and the first that fits wins: 2048 gives 200
    // loaders and 30 bundles. The last row fits any number, so the search cannot come back empty.
    const Row& row = *std::ranges::find_if(Rows, [&](const Row& r) { return memory >= r.From; });
    LoaderDisposeThreshold = row.Loaders;
    ABLoaderDisposeThreshold = row.Bundles;
    currUID = 0;
}

void AbstractLoader::CheckGCCollect() {
    if (!lastGCTime || Time::Now() - *lastGCTime >= GCIntervalTime) ForceGCCollect();
}

void AbstractLoader::ForceGCCollect() {
    // In this order, because the first makes bundles warm.
    Trim(lruList, LoaderDisposeThreshold);
    Trim(abLruList, ABLoaderDisposeThreshold);
    lastGCTime = Time::Now();
}

// Takes the oldest loaders off the list first and disposes of them afterwards, the newest of them
// first: with a threshold of 100, a list of 103 gives up three. Revive is what shortens the list,
// so the loop ends. The pointers in oldest keep the loaders alive while other disposals run.
void AbstractLoader::Trim(std::list<AbstractLoader*>& warm, int32_t threshold) {
    std::vector<Pointer> oldest;
    while (std::ssize(warm) > std::max(threshold, 0)) oldest.emplace_back(warm.front()->Self())->Revive();
    for (const Pointer& loader : oldest | std::views::reverse) {
        // What an earlier disposal set off may have asked for it again.
        if (loader->_refCount == 0) loader->Dispose();
    }
}

void AbstractLoader::DisposeUnusedLoaders() {
    ForceGCCollect();
    DroppingCaches();
    Bundle::UnloadUnusedAssets();
}

void AbstractLoader::ReleaseAll() {
    std::vector<Pointer> all = All();
    // The list comes in the order of the uids, and a stable sort keeps that order inside each
    // pool. The pools go from the highest value to the lowest.
    std::ranges::stable_sort(all, std::greater(), &AbstractLoader::_pool);
    for (const Pointer& loader : all) loader->ForceDispose();
    Bundle::UnloadUnusedAssets();
}

}  // namespace qel
