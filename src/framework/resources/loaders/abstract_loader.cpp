// The life of one loader. The tables and lists that hold them all are in loader_pools.cpp.

#include "framework/resources/loaders/abstract_loader.h"

#include "framework/core/main_thread_detect.h"
#include "framework/core/qel_log.h"
#include "framework/resources/res_module.h"

namespace qel {

void AbstractLoader::AddCallback(LoaderDelgate callback) {
    if (callback) _finishCallbacks.push_back(std::move(callback));
}

// A completed loader only runs the callbacks added since then. A running one keeps them for
// OnFinish, so one load serves every request that joins it.
void AbstractLoader::Start() {
    // Callbacks and disposal may drop the other pointers to this loader, so this one keeps it
    // alive until the call ends.
    const Pointer self = Self();
    if (_isCompleted) return DoCallbacks();
    if (_isDisposed || std::exchange(_isLoading, true)) return;
    if (_mode == LoaderMode::Async) {
        try {
            return ResModule::Host(RunInBackground(self));
        } catch (const std::exception& failure) {
            // With nothing to run the load on, it fails at once, and the next request tries again.
            QelLog::Error(ClassName(), failure.what());
            return OnFinish(nullptr);
        }
    }

    Object* result = nullptr;
    try {
        result = Load();
    } catch (const std::exception& failure) {
        QelLog::Error(ClassName(), failure.what());
    }
    OnFinish(result);
    OnLoaded();
}

// The pointer is taken by value, so the suspended routine itself keeps the loader alive.
Routine AbstractLoader::RunInBackground(Pointer loader) {
    Object* result = nullptr;
    try {
        result = co_await loader->LoadAsync();
    } catch (const std::exception& failure) {
        QelLog::Error(loader->ClassName(), failure.what());
    }
    loader->OnFinish(result);
}

void AbstractLoader::OnFinish(Object* result) {
    // A load that ends after its loader was disposed stops here, and its result is dropped.
    if (_isCompleted || _isDisposed) return;
    const auto mark = [this](int step) {
        MainThreadDetect::SetLastFuncName(ThreadDetectRecordFuncType::AssetLoaderOnFinish, step, _url);
    };
    mark(1);
    // This loader enters the cache only further down, so it cannot find itself here.
    const Pointer twin = Twin();
    if (!result) {
        mark(2);
        if (twin) {
            mark(3);
            // The failed load borrows the twin's result and counts as a success. Being abandoned
            // now, it is disposed below.
            HandOverTo(*twin);
            result = twin->ResultObject();
        }
    }

    mark(4);
    _result = result;
    _isLoading = false;
    _isCompleted = true;
    _isError = !result;

    if (_isError || _isAbandon) {
        mark(5);
        Dispose();
    } else if (mark(6); twin) {
        mark(7);
        // With 2 references here and 1 on the twin, the twin ends up with 3.
        HandOverTo(*twin);
        Dispose();
    } else {
        mark(8);
        LeavePool();
        _pool = Pool::Cache;
        GetTypeDict(_pool, typeid(*this), *_type)[_url] = Self();
    }

    mark(9);
    DoCallbacks();
    mark(10);
}

// The own count is left as it is. At zero, Release would stop at its first check and never reach
// the twin.
void AbstractLoader::HandOverTo(AbstractLoader& twin) {
    twin._refCount += _refCount;
    twin.Revive();
    _isAbandon = true;
}

void AbstractLoader::DoCallbacks() {
    // The list is emptied first, so a callback that calls Start again does not run the others
    // twice.
    for (const LoaderDelgate& callback : std::exchange(_finishCallbacks, {})) callback(IsSuccess(), _result);
}

void AbstractLoader::Release(bool gcNow) {
    if (_refCount <= 0) return QelLog::Error(ClassName(), "RefCount is Less Than 0");
    if (_isAbandon) {
        if (const Pointer twin = Twin()) twin->Release(gcNow);
    } else if (--_refCount == 0 && _isCompleted && !_isDisposed) {
        OnLastRelease(gcNow);
    }
}

AbstractLoader::Pointer AbstractLoader::Holder() {
    if (!IsSuccess()) return nullptr;
    return _isDisposed ? Twin() : Self();
}

Dependency AbstractLoader::ToDependency() const {
    if (!_isCompleted) QelLog::Error(ClassName(), "you can use it when complete.");
    return {typeid(*this), _url, _type, IsSuccess()};
}

void AbstractLoader::Dispose() {
    const Pointer self = Self();
    // First, so that nothing which the freeing sets off can find it or dispose it again.
    if (std::exchange(_isDisposed, true)) return;
    LeavePool();
    // Emptied before the loop, so that each reference is given back once.
    for (const Dependency& dependency : std::exchange(Dependencies, {})) ReleaseByDependency(dependency);
    DoDispose();
}

// With the list cleared, Dispose finds no references to give back, and a load still under way
// calls nobody.
void AbstractLoader::ForceDispose() {
    Dependencies.clear();
    _finishCallbacks.clear();
    Dispose();
}

}  // namespace qel
