#pragma once

#include "engine/reflect/class_info.h"
#include "engine/world/transform.h"

namespace qel {

/// A named node of the world: a transform and further components. Destroying it destroys its descendants.
class SceneObject final : public Object {
public:
    std::string Tag = "Untagged";
    bool IsStatic = false;  ///< Content's promise that it will not move.

    /// A new, active root of the active scene.
    static SceneObject& Create(std::string name);

    /// A root that belongs to no scene. Nothing in its hierarchy wakes until it is moved into a scene or
    /// under an object of one, so templates are kept this way, and content is put together this way before it
    /// runs.
    static SceneObject& CreateDetached(std::string name);

    /// These find active objects only. The name may be a path from any object, or with a leading "/" from a
    /// root.
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    Transform& GetTransform() const { return *_transform; }

    /// Null when detached.
    Scene* GetScene() const { return _transform->Root()._scene; }

    /// From 0 to 31.
    int32_t Layer() const { return _layer; }
    void SetLayer(int32_t layer);

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    /// Moves the hierarchy that it belongs to into the scene that is never unloaded.
    void KeepAcrossScenes();

    /// The component wakes inside this call when the object is active.
    template <class T>
    T& AddComponent() {
        RequireLiving();
        return static_cast<T&>(Attach(qel::Create<T>()));
    }
    Component& AddComponent(const ClassInfo& type);

    /// The transform comes first. Do not walk the list while callbacks can run.
    const std::vector<Component*>& Components() const { return _components; }

    /// In the templates, T may be any class or interface that components derive from.
    template <class T>
    T* GetComponent() const {
        for (Component* component : _components) {
            if (T* match = dynamic_cast<T*>(component)) return match;
        }
        return nullptr;
    }
    Component* GetComponent(const ClassInfo& type) const;

    enum class Reach { Self, Children, Parents };

    /// The object and, with a wider reach, its descendants or ancestors, nearest first. Of those, only the
    /// ones that are active themselves, or lie below such, unless `includeInactive`.
    std::vector<SceneObject*> Relatives(Reach reach, bool includeInactive);

    template <class T>
    std::vector<T*> GetComponents(Reach reach = Reach::Self, bool includeInactive = false) {
        std::vector<T*> matches;
        for (SceneObject* object : Relatives(reach, includeInactive)) {
            for (Component* component : object->_components) {
                if (T* match = dynamic_cast<T*>(component)) matches.push_back(match);
            }
        }
        return matches;
    }
    std::vector<Component*> GetComponents(const ClassInfo& type, Reach reach = Reach::Self,
                                          bool includeInactive = false);

    /// Copies the hierarchy with the stored fields of its components; references inside it point into the
    /// copy. Components that scripts and content could not create are left out. The copy is detached.
    SceneObject& CloneDetached() const;

    /// A copy with the same local placement, under `parent` or as a root of the active scene.
    SceneObject& Instantiate(Transform* parent = nullptr) const;

    Object& Clone() const override { return Instantiate(); }

private:
    friend class Component;
    friend class Scene;
    friend class Transform;
    SceneObject() = default;

    /// Updates the activity of whole hierarchies first, and only then tells their components.
    static void RefreshActivity(const std::vector<SceneObject*>& roots);

    Component& Attach(Component& component);
    SceneObject& CloneInto(CloneMap& copies) const;
    void RequireLiving() const;
    void RequireMovable() const;
    void OnEnd() override;

    Transform* _transform = nullptr;
    std::vector<Component*> _components;
    int32_t _layer = 0;
    bool _activeSelf = true, _activeInHierarchy = false;
};

}  // namespace qel
