/*
 * Clones loaded templates and places the clones in the world. The calls differ in who holds the
 * loader's reference: an instance that gets it through Binding::To gives it back when it is
 * destroyed, while the cached calls leave it to the parent. Instances with a parent go through
 * AddChild, which places and then activates them.
 */
#include "framework/resources/attach/object_calls.h"

#include "engine/world/scene.h"
#include "framework/core/main_thread_detect.h"

// Instances are made detached, so that they wake in their place and with their reference bound.
namespace qel::ResCache {
namespace {

// To empties the binding, so Settle finds nothing left to give to the parent afterwards.
SceneObject* AddInstance(SceneObject& parent, SceneObject& original, Binding& binding) {
    SceneObject& instance = original.CloneDetached();
    binding.To(instance);
    return AddChild(&parent, &instance);
}

// With the binding untouched, Settle registers the reference on the parent. Three instances from
// one loader leave one reference there, as the holder gives the second and third back.
SceneObject* AddCachedInstance(SceneObject& parent, SceneObject& original, Binding&) {
    return AddChild(&parent, &original.CloneDetached());
}

}  // namespace

SceneObject* AddChild(Target<SceneObject> parent, Target<SceneObject> go, int32_t layer) {
    // A null or dying object comes back unchanged.
    if (go.IsGone()) return go;
    Transform& transform = go->GetTransform();
    transform.SetLocalPosition(Vector3(0));
    transform.SetLocalRotation(Quaternion(1, 0, 0, 0));
    transform.SetLocalScale(Vector3(1));
    if (!parent.IsGone()) {
        // With a parent on layer 5, -1 gives 5, 8 gives 8, and 40 changes nothing. Without a
        // parent the layer is not touched at all.
        if (layer >= -1 && layer <= 31) go->SetLayer(layer == -1 ? parent->Layer() : layer);
        transform.SetParent(&parent->GetTransform(), false);
    }
    // Comes last, so that the object wakes with its parent and layer already set.
    if (go) go->SetActive(true);
    return go;
}

void LoadInstanceSceneObject(const std::string& path, LoadDelegate callback) {
    const auto loader = LoadForAttaching(path, ClassOf<SceneObject>());
    // Without a target of its own, the call works on the template, which lives as long as the loader.
    const Target<SceneObject> original = loader ? loader->GetResultObject<SceneObject>() : nullptr;
    Object* result = Complete<SceneObject>(original, loader.get(), [](auto&, auto& asset, Binding& binding) {
        SceneObject& instance = asset.CloneDetached();
        binding.To(instance);
        SceneManager::ActiveScene()->Adopt({&instance});
        return &instance;
    });
    // Runs before this call returns, and also after a failure, with false, a null result and a
    // loader that may be null.
    callback(result != nullptr, result, loader.get());
}

SceneObject* AddSceneObject(Target<SceneObject> parent, const std::string& path) {
    // The marks record how far the call got. A full run gives 1, 2, 3, 4, 5, 7. A failed load with
    // a live parent gives 1, 2, 7, a loader with no parent 1, 2, 6, 7, and a clone that throws 1,
    // 2, 3, 7.
    const auto mark = [&](int step) {
        MainThreadDetect::SetLastFuncName(ThreadDetectRecordFuncType::RescacheAddSceneObject, step, path);
    };
    mark(1);
    const auto loader = LoadForAttaching(path, ClassOf<SceneObject>());
    mark(2);
    if (loader && parent.IsGone()) mark(6);
    SceneObject* result =
        Complete<SceneObject>(parent, loader.get(), [&](auto&, auto& asset, Binding& binding) {
            mark(3);
            SceneObject& instance = asset.CloneDetached();
            mark(4);
            binding.To(instance);
            mark(5);
            return AddChild(parent, &instance);
        });
    mark(7);
    return result;
}

void AddSceneObjectAsync(Target<SceneObject> parent, const std::string& path, LoadDelegate callback) {
    AttachAsync<SceneObject>(parent, path, &AddInstance, std::move(callback));
}

SceneObject* CacheSceneObject(Target<SceneObject> parent, const std::string& path) {
    return Attach<SceneObject>(parent, path, &AddCachedInstance);
}

void CacheSceneObjectAsync(Target<SceneObject> parent, const std::string& path, LoadDelegate callback) {
    AttachAsync<SceneObject>(parent, path, &AddCachedInstance, std::move(callback));
}

}  // namespace qel::ResCache
