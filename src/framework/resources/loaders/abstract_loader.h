#pragma once

#include "engine/base/delegate.h"
#include "engine/reflect/class_info.h"
#include "engine/reflect/object.h"
#include "engine/world/routine.h"

#include <list>
#include <typeindex>

namespace qel {

enum class LoaderMode { Sync = 0, Async = 1 };

/// Where a loader is kept: once it has succeeded, and until then by its mode.
enum class Pool { Cache = 0, Sync = 1, Async = 2 };

/// The key of a loader on which another one holds a reference. The reference is given back by key, so that it
/// reaches a twin that took over.
struct Dependency {
    std::type_index Type;
    std::string Url;
    const ClassInfo* Type2;
    bool IsSuccess = false;  ///< A loader that failed took the reference with it.
};

/// The result of a load of several assets.
class AssetArray final : public Object {
public:
    std::vector<Ref<Object>> Assets;
};

/// The base of the shared loaders: one for each loader class, asset type and path, with a reference count.
///
/// A request takes the loader from its class's `Loader` function, adds a callback, starts it, and calls
/// Release once when it is done with the result. A finished loader without references stays warm until a trim
/// disposes the oldest. A blocking and a background loader of one key may run side by side; the second to
/// finish is abandoned, and its references pass to the first. Main thread only.
class AbstractLoader : public Shared {
public:
    using Pointer = std::shared_ptr<AbstractLoader>;
    using LoaderDelgate = Delegate<bool, Object*>;

    /// In seconds of game time.
    static constexpr double GCIntervalTime = 600;

    /// How many warm loaders a trim leaves: of bundles, and of everything else.
    static inline int32_t ABLoaderDisposeThreshold = 15, LoaderDisposeThreshold = 100;

    /// Finds or creates the loader, and takes a reference. An empty path is logged and gives null.
    template <class T>
    static std::shared_ptr<T> AutoNew(const std::string& url, const ClassInfo& type, LoaderMode loaderMode) {
        const auto create = []() -> Pointer { return std::make_shared<T>(); };
        return std::static_pointer_cast<T>(AutoNew(typeid(T), create, url, type, loaderMode));
    }

    /// These two take no reference.
    template <class T>
    static std::shared_ptr<T> GetCacheLoader(const std::string& url, const ClassInfo& type) {
        return GetTmpLoader<T>(url, Pool::Cache, type);
    }
    template <class T>
    static std::shared_ptr<T> GetTmpLoader(const std::string& url, Pool pool, const ClassInfo& type) {
        return std::static_pointer_cast<T>(Find(pool, typeid(T), type, url));
    }

    /// The loaders of all pools, oldest first.
    static std::vector<Pointer> All();

    static void ReleaseByDependency(const Dependency& dependency);

    /// Whatever its count. The next request for its key loads anew.
    static void ForceDisposeByDependency(const Dependency& dependency);

    /// Chooses the thresholds, and lets the serial numbers begin again.
    static void InitDisposeThreshold(int memoryMegabytes);

    /// Call it every frame: trims in the first, and then after each interval.
    static void CheckGCCollect();
    static void ForceGCCollect();

    /// Trims, and frees the assets that nothing uses.
    static void DisposeUnusedLoaders();

    /// Raised by DisposeUnusedLoaders before the assets are swept, for caches to let go.
    static inline Delegate<> DroppingCaches;

    /// Disposes every loader, once the routines of background loads are stopped. Nothing is called back.
    static void ReleaseAll();

    /// A lazy download that this load starts is queued as one of a group.
    bool UseDownloadGroup = false;

    uint32_t UID() const { return _uid; }
    const std::string& Url() const { return _url; }
    const ClassInfo& Type() const { return *_type; }
    LoaderMode Mode() const { return _mode; }
    int32_t RefCount() const { return _refCount; }

    bool IsCompleted() const { return _isCompleted; }
    bool IsError() const { return _isError; }
    bool IsDisposed() const { return _isDisposed; }
    bool IsSuccess() const { return _isCompleted && !_isError; }
    bool IsTrulySuccess() const { return IsSuccess() && !_isAbandon; }

    Object* ResultObject() const { return _result; }

    template <class T>
    T* GetResultObject() const {
        return dynamic_cast<T*>(ResultObject());
    }

    /// Nothing unless the result is an array. What is no T becomes null.
    template <class T>
    std::optional<std::vector<T*>> GetResultObjects() const {
        const auto* array = GetResultObject<AssetArray>();
        if (!array) return std::nullopt;
        std::vector<T*> assets;
        for (Object* asset : array->Assets) assets.push_back(dynamic_cast<T*>(asset));
        return assets;
    }

    void AddCallback(LoaderDelgate callback);

    /// Begins the load, or joins it. When it has completed, the callbacks run inside this call.
    void Start();

    /// With `gcNow`, the last reference disposes it instead of leaving it warm.
    void Release(bool gcNow = false);

    /// The loader that carries its references now: itself or a twin. Null unless it has succeeded.
    Pointer Holder();

    Dependency ToDependency() const;

protected:
    /// The loaders that it holds. Loading fills in their success.
    std::vector<Dependency> Dependencies;

    /// The tag of its log lines.
    virtual const char* ClassName() const = 0;

    /// Once, before it enters its pool: lists the dependencies.
    virtual void Init() {}

    /// These two give the result, or null for a failure. What they throw is logged and is a failure too.
    virtual Object* Load() = 0;
    virtual Task<Object*> LoadAsync() = 0;

    /// After a blocking load's callbacks.
    virtual void OnLoaded() {}

    /// Frees what it loaded. The result may be a twin's unless IsTrulySuccess.
    virtual void DoDispose() {}

    /// Disposes it, finished or not, and gives back no reference.
    void ForceDispose();

private:
    using Table = std::unordered_map<std::string, Pointer>;

    static Pointer AutoNew(std::type_index kind, Pointer (*create)(), const std::string& url,
                           const ClassInfo& type, LoaderMode loaderMode);
    static Pointer Find(Pool pool, std::type_index kind, const ClassInfo& type, const std::string& url);
    static Pointer FindCached(const Dependency& dependency);
    static Table& GetTypeDict(Pool pool, std::type_index kind, const ClassInfo& type);
    static Routine RunInBackground(Pointer loader);
    static void Trim(std::list<AbstractLoader*>& warm, int32_t threshold);

    Pointer Self() { return std::static_pointer_cast<AbstractLoader>(shared_from_this()); }
    Pointer Twin() const { return Find(Pool::Cache, typeid(*this), *_type, _url); }
    void OnFinish(Object* result);
    void HandOverTo(AbstractLoader& twin);
    void DoCallbacks();
    void OnLastRelease(bool gcNow);
    void Revive();
    void LeavePool();
    void Dispose();

    std::vector<LoaderDelgate> _finishCallbacks;
    std::string _url;
    const ClassInfo* _type = nullptr;
    Ref<Object> _result;
    uint32_t _uid = 0;
    int32_t _refCount = 0;
    LoaderMode _mode = LoaderMode::Sync;
    Pool _pool = Pool::Sync;
    bool _isLoading = false, _isCompleted = false, _isError = false, _isAbandon = false, _isDisposed = false;
    std::list<AbstractLoader*>* _warmList = nullptr;  ///< Null unless it is warm.
    std::list<AbstractLoader*>::iterator _warmPlace;
};

}  // namespace qel
