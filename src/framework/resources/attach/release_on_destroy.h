#pragma once

#include "engine/world/component.h"
#include "framework/resources/loaders/abstract_loader.h"

#include <functional>
#include <map>

namespace qel {

/// Ties loader references to the life of scene objects. An object with a UI widget gets no component for
/// that: its references are kept under the widget. A holder keeps one reference on each loader, and gives a
/// further one back at once. Main thread only.
class ReleaseOnDestroy : public Component {
public:
    /// The object's first UI widget, or null. Whoever sets it also calls OnDestroyUIWidget.
    static inline std::function<Component*(SceneObject&)> FindUIWidget;

    /// Takes over the caller's reference. An object that is being destroyed gives it back at once.
    static void Register(SceneObject& object, AbstractLoader* loader);
    static void Register(Component& component, AbstractLoader* loader);

    static bool TryRegisterUIWidget(SceneObject& object, AbstractLoader* loader);
    static void RegisterUIWidget(Component* widget, AbstractLoader* loader);
    static void OnDestroyUIWidget(const Component& widget);

    /// For the reset: every holder forgets its references.
    static void ClearAll();

    /// Components that keep references in tables of their own mark where they take one and where they let go.
    static void Cache(AbstractLoader*) {}
    static void UnCache(AbstractLoader* loader);

private:
    /// By serial number.
    using Loaders = std::map<uint32_t, AbstractLoader::Pointer>;

    static void Hold(Loaders& loaders, AbstractLoader& loader);
    static void ReleaseEach(Loaders loaders);
    void OnDestroy() override;

    static inline std::unordered_map<const Component*, Loaders> _uiLoaders;
    Loaders _loaders;
};

/// The holder that the attach calls add. Copies of its object leave it out.
class CacheNoClear final : public ReleaseOnDestroy {};

}  // namespace qel
