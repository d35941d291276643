/*
 * Carries out the attach pattern: Settle runs the caller's step on a live target, and the Binding
 * then places the loader's one reference with a holder or gives it back. Blocking loads come in
 * through Finished, async ones through a ResManager callback, and both end in Settle.
 */
#include "framework/resources/attach/attach.h"

#include "engine/base/log.h"
#include "framework/resources/attach/release_on_destroy.h"
#include "framework/resources/loaders/asset_loaders.h"

namespace qel::ResCache {
namespace {

using Assets = std::optional<std::vector<Object*>>;

Assets CompleteAll(Target<SceneObject> target, AbstractLoader* loader) {
    Assets assets;
    Binding::Settle(target, loader, [&](Binding&) { assets = loader->GetResultObjects<Object>(); });
    return assets;
}

/// A blocking loader that is asked for again from inside its own load has no result yet.
AbstractLoader::Pointer Finished(AbstractLoader::Pointer loader) {
    if (!loader) return nullptr;
    loader->Start();
    if (!loader->IsCompleted()) loader->Release();
    return loader->Holder();
}

}  // namespace

// The exchange empties the binding first, so the reference is placed once and a later To or
// Decline does nothing.
void Binding::To(SceneObject& holder) {
    ReleaseOnDestroy::Register(holder, std::exchange(_loader, nullptr));
}

void Binding::Decline() {
    ReleaseOnDestroy::UnCache(std::exchange(_loader, nullptr));
}

void Binding::Settle(Object* target, AbstractLoader* loader, const std::function<void(Binding&)>& put) {
    if (!loader) return;
    Binding binding(*loader);
    if (target && !target->IsEnding() && loader->ResultObject()) {
        const auto* component = dynamic_cast<Component*>(target);
        // A target that is no component must be a scene object, or this cast throws.
        SceneObject& holder = component ? component->GetSceneObject() : dynamic_cast<SceneObject&>(*target);
        Log::Guard([&] {
            put(binding);
            // Has no effect when `put` has already called To or Decline.
            binding.To(holder);
        });
    }
    // Gives the reference back if the step was skipped or threw. After a placement the loader is
    // null.
    binding.Decline();
}

AbstractLoader::Pointer LoadForAttaching(const std::string& path, const ClassInfo& type) {
    return Finished(AssetLoader::Loader(path, type, LoaderMode::Sync));
}

Assets AttachAll(Target<SceneObject> target, const std::string& path, const ClassInfo& type) {
    const auto loader = AssetsLoader::Loader(path, type, LoaderMode::Sync);
    // Set before Finished calls Start, so that the load sees it.
    if (loader) loader->IsSingleFile = true;
    return CompleteAll(target, Finished(loader).get());
}

void AttachAllAsync(Target<SceneObject> target, const std::string& path, const ClassInfo& type,
                    LoadAllDelegate callback) {
    // The outcome passed in is ignored: the target may have gone during the load, so CompleteAll
    // decides again.
    const auto finish = [=](bool, const Assets&, AbstractLoader* loader) {
        const Assets assets = CompleteAll(target, loader);
        callback(assets.has_value(), assets, loader);
    };
    ResManager::LoadAll(path, type, LoaderMode::Async, finish, false, true);
}

}  // namespace qel::ResCache
