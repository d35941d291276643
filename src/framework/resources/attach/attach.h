#pragma once

#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "framework/resources/res_manager.h"

/// The pattern of every attach call: load an asset, put it on a target, and tie the reference to the target's
/// life. A call gives only the middle step:
///
///     Mesh* SetMesh(Target<MeshFilter> filter, const std::string& path) {
///         return Attach<Mesh>(filter, path, [](MeshFilter& target, Mesh& mesh, Binding&) {
///             target.SharedMesh = &mesh;
///             return &mesh;
///         });
///     }
///
/// That step is skipped, and the result is null, when the load fails or the target is gone by then. What it
/// throws is logged. In each of these cases no reference is left behind.
namespace qel::ResCache {

using ResManager::LoadAllDelegate;
using ResManager::LoadDelegate;

/// The scene object or component that an attach call works on. A script may pass nil or a destroyed one.
template <class T>
struct Target : Ref<T> {
    using Ref<T>::Ref;

    bool IsGone() const { return !this->Get() || this->Get()->IsEnding(); }
};

/// Decides where the reference of one attach call goes. Left alone, it goes to the target.
class Binding {
public:
    /// To another holder, at once.
    void To(SceneObject& holder);

    /// Back to the loader: nothing was attached.
    void Decline();

    /// Runs the middle step as the pattern says. The templates below are built on it.
    static void Settle(Object* target, AbstractLoader* loader, const std::function<void(Binding&)>& put);

private:
    explicit Binding(AbstractLoader& loader) : _loader(&loader) {}

    AbstractLoader* _loader;  ///< Null once the reference is placed.
};

/// The end of a load: `put(target, asset, binding)` gives the call's result, a pointer to an object.
template <class Asset, class T, class Put>
auto Complete(Target<T> target, AbstractLoader* loader, const Put& put) {
    decltype(put(*target, std::declval<Asset&>(), std::declval<Binding&>())) result = nullptr;
    Binding::Settle(target, loader, [&](Binding& binding) {
        result = put(*target, *loader->GetResultObject<Asset>(), binding);
    });
    return result && result->IsAlive() ? result : nullptr;
}

/// Calls back with whether there is a result, the result, and the loader. The loader's reference is not the
/// callback's to give back.
template <class Asset, class T, class Put>
void AttachAsync(Target<T> target, const std::string& path, Put put, LoadDelegate callback,
                 bool downloadAsGroup = false) {
    const auto finish = [=](bool, Object*, AbstractLoader* loader) {
        Object* result = Complete<Asset>(target, loader, put);
        callback(result != nullptr, result, loader);
    };
    ResManager::LoadAssetAsync<Asset>(path, finish, downloadAsGroup);
}

/// A blocking load, which gives the loader that holds the caller's reference, or null.
AbstractLoader::Pointer LoadForAttaching(const std::string& path, const ClassInfo& type);

template <class Asset, class T, class Put>
auto Attach(Target<T> target, const std::string& path, Put put) {
    return Complete<Asset>(target, LoadForAttaching(path, ClassOf<Asset>()).get(), put);
}

/// The middle step of the calls that only hand the asset back.
inline constexpr auto HandBack = [](auto& /*target*/, auto& asset, Binding&) { return &asset; };

/// These two hand back the assets of exactly `type` in one file. The target only holds the reference.
std::optional<std::vector<Object*>> AttachAll(Target<SceneObject> target, const std::string& path,
                                              const ClassInfo& type);
void AttachAllAsync(Target<SceneObject> target, const std::string& path, const ClassInfo& type,
                    LoadAllDelegate callback);

}  // namespace qel::ResCache

template <class T>
struct qel::Lua::Type<qel::ResCache::Target<T>> : Type<T*> {
    static ResCache::Target<T> Get(lua_State* L, int index) {
        const Box* box = ToBox(L, index);
        return box && !box->Instance && Type<T>::Is(L, index) ? nullptr : Type<T*>::Get(L, index);
    }
};
