/*
 * Copies a scene object with everything below it in two passes: first it creates all objects and
 * components and records which copy stands for which original, then it copies the fields with that
 * map at hand. CloneInto does the work; the other methods decide where the finished copy goes.
 */
#include "engine/base/failure.h"
#include "engine/reflect/content.h"
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"

namespace qel {
namespace {

bool CanBeCopied(const Component& component) {
    // The exact type must match the registered one, or the factory would create a base class in
    // place of an unregistered subclass.
    return component.Class().Factory && *component.Class().Type == typeid(component) && !component.IsEnding();
}

}  // namespace

SceneObject& SceneObject::CloneInto(CloneMap& copies) const {
    RequireLiving();
    std::vector<std::pair<const Object*, Object*>> pairs;
    const auto record = [&](const Object& original, Object& copy) {
        pairs.emplace_back(&original, &copy);
        copies[&original] = &copy;
    };
    _transform->Walk([&](Transform& node) {
        const SceneObject& original = node.GetSceneObject();
        if (original.IsEnding()) return false;
        SceneObject& copy = CreateDetached(original.Name());
        // The parent's copy must already be in the map, so the walk has to reach parents before
        // children. The root has no copied parent and stays detached.
        if (&original != this)
            copy._transform->Relink(static_cast<Transform*>(copies[node.Parent()]), nullptr);
        record(original, copy);
        record(node, *copy._transform);
        for (const Component* component : original._components) {
            if (CanBeCopied(*component)) record(*component, copy.AddComponent(component->Class()));
        }
        return true;
    });

    auto& root = static_cast<SceneObject&>(*copies[this]);
    try {
        // Waits until every copy exists, so a reference to an object later in the hierarchy can
        // also be found in the map.
        for (const auto& [original, copy] : pairs) CopyFields(*original, *copy, copies);
    } catch (const std::exception&) {
        // A failure leaves no half-filled copy behind.
        DestroyNow(&root);
        throw;
    }
    return root;
}

SceneObject& SceneObject::CloneDetached() const {
    CloneMap copies;
    return CloneInto(copies);
}

SceneObject& SceneObject::Instantiate(Transform* parent) const {
    if (parent) parent->GetSceneObject().RequireLiving();
    SceneObject& copy = CloneDetached();
    parent ? copy._transform->SetParent(parent, false) : SceneManager::ActiveScene()->Adopt({&copy});
    return copy;
}

Object& Component::Clone() const {
    // The transform is let through because CloneInto records it apart from the other components.
    // For the rest this check ensures that the map has an entry for this component at the end.
    if (this != &GetTransform() && !CanBeCopied(*this)) throw Failure("a {} cannot be copied", Class().Name);
    CloneMap copies;
    SceneManager::ActiveScene()->Adopt({&_object->CloneInto(copies)});
    return *copies[this];
}

}  // namespace qel
