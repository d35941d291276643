/*
 * Keeps loader references in maps keyed by serial number, one map for each holder component and
 * one for each UI widget, and releases them when the holder or widget is destroyed. Register picks
 * the place, and Hold keeps the count at one for each loader.
 */
#include "framework/resources/attach/release_on_destroy.h"

#include "framework/core/scene_object_ext.h"

namespace qel {

void ReleaseOnDestroy::Register(SceneObject& object, AbstractLoader* loader) {
    if (!loader) return;
    // Nothing may be added to a dying object, so the reference goes straight back.
    if (object.IsEnding()) return loader->Release();
    if (!TryRegisterUIWidget(object, loader))
        Hold(SceneObjectExt::AttachComponent<CacheNoClear>(object)._loaders, *loader);
}

void ReleaseOnDestroy::Register(Component& component, AbstractLoader* loader) {
    Register(component.GetSceneObject(), loader);
}

bool ReleaseOnDestroy::TryRegisterUIWidget(SceneObject& object, AbstractLoader* loader) {
    Component* widget = FindUIWidget ? FindUIWidget(object) : nullptr;
    if (!widget || widget->IsEnding()) return false;
    RegisterUIWidget(widget, loader);
    return true;
}

void ReleaseOnDestroy::RegisterUIWidget(Component* widget, AbstractLoader* loader) {
    if (widget && !widget->IsEnding() && loader) Hold(_uiLoaders[widget], *loader);
}

void ReleaseOnDestroy::OnDestroyUIWidget(const Component& widget) {
    // The entry leaves the table before the releases, so a later widget at the same address cannot
    // inherit it.
    if (auto entry = _uiLoaders.extract(&widget)) ReleaseEach(std::move(entry.mapped()));
}

void ReleaseOnDestroy::ClearAll() {
    // The references are dropped here without a Release.
    _uiLoaders.clear();
    // Serial numbers begin again after a reset, so a holder that outlives it would mistake new loaders for
    // old.
    for (Object* object : Objects::All()) {
        if (auto* holder = dynamic_cast<ReleaseOnDestroy*>(object)) holder->_loaders.clear();
    }
}

void ReleaseOnDestroy::UnCache(AbstractLoader* loader) {
    if (loader) loader->Release();
}

void ReleaseOnDestroy::Hold(Loaders& loaders, AbstractLoader& loader) {
    const auto [entry, isNew] = loaders.try_emplace(
        loader.UID(), std::static_pointer_cast<AbstractLoader>(loader.shared_from_this()));
    // The first call for a serial number stores the loader. A second finds the entry and gives its
    // extra reference back, so one Release in ReleaseEach settles the account.
    if (!isNew) entry->second->Release();
}

void ReleaseOnDestroy::ReleaseEach(Loaders loaders) {
    for (const auto& [uid, loader] : loaders) loader->Release();
}

void ReleaseOnDestroy::OnDestroy() {
    // The map is emptied before the first Release, so code that runs during a release cannot
    // disturb the loop.
    ReleaseEach(std::exchange(_loaders, {}));
}

}  // namespace qel
