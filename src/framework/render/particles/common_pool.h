#pragma once

#include "engine/base/log.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <typeindex>

/// A small pool of reusable items keyed by type, for records that come and go with emitters. Main thread only.
namespace qel::GPUParticles {

/// Hooks of a pooled item, in this order of slots.
class IRecyleItem {
public:
    virtual void OnRecyle() = 0;   ///< Returned to its pool.
    virtual void OnCreate() = 0;   ///< Made new by its pool.
    virtual void OnReuse() = 0;    ///< Handed out again.
    virtual void OnDestroy() = 0;  ///< Never called by the pools.

protected:
    ~IRecyleItem() = default;
};

class CommonPoolBase {
public:
    virtual ~CommonPoolBase() = default;
};

template <class T>
class CommonPool final : public CommonPoolBase {
public:
    std::deque<std::shared_ptr<T>> queue;  ///< Returned items, oldest first.

    std::shared_ptr<T> Get() {
        std::shared_ptr<T> item;
        if (queue.empty()) {
            item = std::make_shared<T>();
            if constexpr (std::is_base_of_v<IRecyleItem, T>) item->OnCreate();
        } else {
            item = std::move(queue.front());
            queue.pop_front();
            if constexpr (std::is_base_of_v<IRecyleItem, T>) item->OnReuse();
        }
        return item;
    }

    /// An item that is already queued is reported and stays queued once, so that two callers never get it.
    void Put(std::shared_ptr<T> item) {
        if (!item) return;
        if (std::ranges::find(queue, item) != queue.end()) {
            Log::Error("同一个item回收了多次");
            return;
        }
        if constexpr (std::is_base_of_v<IRecyleItem, T>) item->OnRecyle();
        queue.push_back(std::move(item));
    }
};

class CommonPoolMgr {
public:
    template <class T>
    static std::shared_ptr<T> Get() {
        auto& pool = poolDic()[typeid(T)];
        if (!pool) pool = std::make_unique<CommonPool<T>>();
        return static_cast<CommonPool<T>&>(*pool).Get();
    }

    /// Without a pool of that type yet, the item is dropped.
    template <class T>
    static void Put(std::shared_ptr<T> item) {
        const auto found = poolDic().find(typeid(T));
        if (found != poolDic().end()) static_cast<CommonPool<T>&>(*found->second).Put(std::move(item));
    }

    template <class T>
    static CommonPool<T>* Find() {
        const auto found = poolDic().find(typeid(T));
        return found == poolDic().end() ? nullptr : static_cast<CommonPool<T>*>(found->second.get());
    }

    static std::map<std::type_index, std::unique_ptr<CommonPoolBase>>& poolDic() {
        static std::map<std::type_index, std::unique_ptr<CommonPoolBase>> pools;
        return pools;
    }
};

}  // namespace qel::GPUParticles
