/*
 * Creates scene objects together with their transforms, searches them by walking the scenes, and
 * ends whole subtrees. Each object caches whether it is active in the hierarchy. RefreshActivity
 * recomputes that flag after a change of activity, scene or lifetime, and then lets the affected
 * components react. Ending an object claims everything below it first, and runs the callbacks
 * before anything is taken apart.
 */
#include "engine/world/scene_object.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/world/scene.h"

#include <ranges>

namespace qel {
namespace {

bool IsFindable(const SceneObject& object) {
    return object.IsActiveInHierarchy() && object.Flags != HideFlags::Hidden;
}

/// Visits the findable objects of all scenes until `visit` returns true.
template <class Visit>
void Search(Visit visit) {
    // A copy of shared pointers, which stays valid if `visit` changes the list of scenes. The
    // persistent scene is not in that list and comes last.
    std::vector<std::shared_ptr<Scene>> scenes = SceneManager::LoadedScenes();
    scenes.push_back(SceneManager::PersistentScene());
    bool done = false;
    for (const auto& scene : scenes) {
        for (Transform* root = scene->FirstRoot(); root && !done; root = root->NextSibling()) {
            root->Walk([&](Transform& node) {
                SceneObject& object = node.GetSceneObject();
                // Walk may still reach siblings after a match, so `done` is tested before `visit`
                // is called again.
                done = done || (IsFindable(object) && visit(object));
                // Below an inactive object nothing is active, so the walk skips that part. A
                // hidden object is passed over itself, but its children are still searched.
                return !done && object.IsActiveInHierarchy();
            });
        }
    }
}

}  // namespace

SceneObject& SceneObject::Create(std::string name) {
    SceneObject& object = CreateDetached(std::move(name));
    // The object turns active here and not sooner, because a root without a scene counts as
    // inactive.
    SceneManager::ActiveScene()->Adopt({&object});
    return object;
}

SceneObject& SceneObject::CreateDetached(std::string name) {
    std::unique_ptr<SceneObject> newObject(new SceneObject());
    std::unique_ptr<Transform> newTransform(new Transform());
    SceneObject& object = *newObject;
    Transform& transform = *newTransform;
    // The transform is the older of the two, so that ending objects newest first takes it with its object.
    Objects::Adopt(std::move(newTransform));
    Objects::Adopt(std::move(newObject));
    object.SetName(std::move(name));
    object._transform = &transform;
    transform.Pin();
    transform.SkipAllCallbacks();
    // The transform is thereby the first entry among the components.
    object.Attach(transform);
    return object;
}

SceneObject* SceneObject::Find(std::string_view name) {
    const bool fromRoot = name.starts_with('/');
    // Removes one character or none, as the bool converts to 1 or 0. "/Level/Door/Knob" is then
    // split into "Level" and "Door/Knob"; for a plain "Door" the min keeps the start of the rest
    // within the text, and the rest is empty.
    name.remove_prefix(fromRoot);
    const std::string_view first = name.substr(0, name.find('/'));
    const std::string_view rest = name.substr(std::min(first.size() + 1, name.size()));
    SceneObject* found = nullptr;
    Search([&](SceneObject& object) {
        if (object.Name() != first || (fromRoot && object._transform->Parent())) return false;
        const Transform* end = object._transform->Find(rest);
        if (end && IsFindable(end->GetSceneObject())) found = &end->GetSceneObject();
        // An object that matches the first name but lacks the rest of the path does not end the
        // search; a later one of the same name may have it.
        return found != nullptr;
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    Search([&](SceneObject& object) {
        if (object.Tag == tag) found = &object;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    Search([&](SceneObject& object) {
        if (object.Tag == tag) found.push_back(&object);
        return false;
    });
    return found;
}

void SceneObject::SetLayer(int32_t layer) {
    if (layer < 0 || layer > 31) throw Failure("a layer must be from 0 to 31, got {}", layer);
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    // Setting the same value again does nothing, so components are not refreshed without a change.
    if (std::exchange(_activeSelf, active) != active) RefreshActivity({this});
}

void SceneObject::KeepAcrossScenes() {
    // Moves the whole tree that this object belongs to, since Adopt takes root objects and refuses
    // others.
    SceneManager::PersistentScene()->Adopt({&_transform->Root().GetSceneObject()});
}

Component& SceneObject::AddComponent(const ClassInfo& type) {
    // Both checks come before Create, so that a refused call leaves no component without an
    // object.
    RequireLiving();
    if (!type.IsA(ClassOf<Component>())) throw Failure("{} is not a component", type.Name);
    return Attach(static_cast<Component&>(type.Create()));
}

Component* SceneObject::GetComponent(const ClassInfo& type) const {
    const auto found = std::ranges::find_if(_components, [&](Component* c) { return c->Class().IsA(type); });
    return found == _components.end() ? nullptr : *found;
}

std::vector<SceneObject*> SceneObject::Relatives(Reach reach, bool includeInactive) {
    std::vector<SceneObject*> objects;
    const auto take = [&](Transform& node) {
        SceneObject& object = node.GetSceneObject();
        // The object itself is taken even when it is inactive. Only each object's own switch
        // counts here, not its state in the hierarchy.
        const bool taken = includeInactive || object._activeSelf || &object == this;
        if (taken) objects.push_back(&object);
        // False stops the walk from going further down. An inactive child thus hides its whole
        // subtree, while in the loop over the parents an inactive one is merely left out and the
        // climb goes on.
        return taken && reach == Reach::Children;
    };
    _transform->Walk(take);
    for (Transform* node = _transform->Parent(); node && reach == Reach::Parents; node = node->Parent())
        take(*node);
    return objects;
}

std::vector<Component*> SceneObject::GetComponents(const ClassInfo& type, Reach reach, bool includeInactive) {
    std::vector<Component*> matches = GetComponents<Component>(reach, includeInactive);
    std::erase_if(matches, [&](Component* component) { return !component->Class().IsA(type); });
    return matches;
}

// Works in two passes: first the flags of all the trees are settled, then the components are
// refreshed, so that none of them sees a half-updated hierarchy.
void SceneObject::RefreshActivity(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> affected;
    for (SceneObject* root : roots) {
        root->_transform->Walk([&](Transform& node) {
            SceneObject& object = node.GetSceneObject();
            // The walk reaches a parent before its children, so the parent's flag is already the
            // new one.
            const bool above =
                node._parent ? node._parent->GetSceneObject()._activeInHierarchy : node._scene != nullptr;
            const bool active = above && object._activeSelf && !object.IsEnding();
            // An unchanged object ends the descent, as nothing below it can change either. With A
            // on, B below it off and C below B, switching A off changes A, finds B still inactive
            // and never visits C.
            if (std::exchange(object._activeInHierarchy, active) == active) return false;
            affected.insert(affected.end(), object._components.begin(), object._components.end());
            return true;
        });
    }
    for (Component* component : affected) component->Refresh();
}

Component& SceneObject::Attach(Component& component) {
    component._object = this;
    _components.push_back(&component);
    // Comes last, when the component knows its object and the object lists it.
    component.Refresh();
    return component;
}

void SceneObject::RequireLiving() const {
    if (IsEnding()) throw Failure("'{}' is being destroyed", Name());
}

void SceneObject::RequireMovable() const {
    RequireLiving();
    if (IsPinned()) throw Failure("'{}' must stay where it is", Name());
}

void SceneObject::OnEnd() {
    // Claim everything first: from here on no callback can add to the hierarchy or take from it.
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    _transform->Walk([&](Transform& node) {
        SceneObject& object = node.GetSceneObject();
        // An object that is already ending is left out with all that is below it, since its own
        // OnEnd has claimed that part.
        if (&object != this && !Objects::BeginEnd(object)) return false;
        objects.push_back(&object);
        for (Component* component : object._components) {
            if (Objects::BeginEnd(*component)) components.push_back(component);
        }
        return true;
    });

    RefreshActivity({this});
    // Objects that were inactive before did not change above, so their components are told here.
    for (Component* component : components) component->Refresh();
    // Guarded one by one, so that a failure in one does not keep the others from their OnDestroy.
    for (Component* component : components) Log::Guard([&] { component->OnDestroy(); });

    // Finished after the last OnDestroy, so that each of those can still reach the other
    // components.
    for (Component* component : components) Objects::FinishEnd(*component);
    // The walk listed parents first; in reverse, children are unlinked and finished before their
    // parents. This object's own FinishEnd is left to the caller.
    for (SceneObject* object : objects | std::views::reverse) {
        object->_transform->Relink(nullptr, nullptr);
        object->_components.clear();
        if (object != this) Objects::FinishEnd(*object);
    }
}

}  // namespace qel
