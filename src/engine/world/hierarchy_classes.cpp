/*
 * Makes scene objects, components, transforms and scenes reachable by name. Component lookups are
 * written once as templates and declared for both scene objects and components, with ObjectOf
 * leading from either to the scene object that does the search. Copying is offered on Object in
 * three forms, which differ in where the copy ends up. Lambdas and small functions adapt engine
 * calls whose signature doesn't fit, for example to supply a default or to turn a reference into
 * shared ownership. DeclareHierarchyClasses runs the three parts, base classes before Transform.
 */
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"
#include "engine/world/scene.h"
#include "engine/world/scene_object.h"
#include "engine/world/world_classes.h"

namespace qel {
namespace {

using Reach = SceneObject::Reach;

// Together with the overload below, lets the lookup templates take a scene object or a component
// without telling them apart.
SceneObject& ObjectOf(SceneObject& object) {
    return object;
}

// The component must already be attached, because GetSceneObject dereferences its object pointer
// without a test.
SceneObject& ObjectOf(Component& component) {
    return component.GetSceneObject();
}

// The reach is a template argument and not a parameter, so that each declared name gets a function
// of its own that takes just the type and the flag.
template <class T, Reach Where>
std::vector<Component*> AllComponents(T& self, const ClassInfo& type, bool includeInactive) {
    return ObjectOf(self).GetComponents(type, Where, includeInactive);
}

// Collects the full list and takes its front, so it costs as much as asking for all of them. The
// order is that of GetComponents, and an empty list gives null.
template <class T, Reach Where>
Component* FirstComponent(T& self, const ClassInfo& type, bool includeInactive) {
    const std::vector<Component*> all = AllComponents<T, Where>(self, type, includeInactive);
    return all.empty() ? nullptr : all.front();
}

// Looks on the object itself, not at its children or parents. The flag is derived from the
// pointer, so the two agree: a missing component gives {false, nullptr}.
template <class T>
std::tuple<bool, Component*> TryGetComponent(T& self, const ClassInfo& type) {
    Component* component = ObjectOf(self).GetComponent(type);
    return {component != nullptr, component};
}

/// What scene objects and components both offer.
template <class T>
void DeclareLookups(ClassBuilder<T> builder) {
    // Shared by the four lookups that search a hierarchy. It is their last argument and defaults
    // to false, so inactive objects are left out unless a caller asks for them.
    const Arg inactive("includeInactive", false);
    // The builder's type depends on T, so each call needs the word template; without it the
    // compiler would read the following < as a comparison.
    builder.template Method<&TryGetComponent<T>>("TryGetComponent", "type")
        .template Method<[](T& self, const ClassInfo& type) { return ObjectOf(self).GetComponents(type); }>(
            "GetComponents", "type")
        .template Method<&FirstComponent<T, Reach::Children>>("GetComponentInChildren", "type", inactive)
        .template Method<&FirstComponent<T, Reach::Parents>>("GetComponentInParent", "type", inactive)
        .template Method<&AllComponents<T, Reach::Children>>("GetComponentsInChildren", "type", inactive)
        .template Method<&AllComponents<T, Reach::Parents>>("GetComponentsInParent", "type", inactive)
        .template Method<[](T& self, std::string_view tag) { return ObjectOf(self).Tag == tag; }>(
            "CompareTag", "tag");
}

// Clone is virtual, so the copy has the original's actual type. For a component it copies the
// whole scene object and returns the counterpart there, which is why components are tested below
// along with scene objects. Other copies belong to no scene and are registered with ScriptAssets
// instead.
Object& Instantiate(const Object& original) {
    Object& copy = original.Clone();
    // What stands in a scene ends with that scene.
    if (!dynamic_cast<SceneObject*>(&copy) && !dynamic_cast<Component*>(&copy)) ScriptAssets::Add(copy);
    return copy;
}

// Copies an object into the active scene at a given pose. Position and rotation are set as local
// values.
SceneObject& InstantiateAt(SceneObject& original, Vector3 position, Quaternion rotation) {
    // The copy is posed before the scene adopts it, so whatever the adoption sets off already
    // finds it in place. Adopting first would let that code see the original's pose.
    SceneObject& copy = original.CloneDetached();
    copy.GetTransform().SetLocalPosition(position);
    copy.GetTransform().SetLocalRotation(rotation);
    SceneManager::ActiveScene()->Adopt({&copy});
    return copy;
}

// Declares Object's additions, SceneObject and Component. The lookups are added last, by passing
// the finished builder on to DeclareLookups.
void DeclareObjects(Classes& classes) {
    // The three forms share a name and differ in their number of arguments: one, two or three. The
    // form with a pose takes a scene object, while the first takes any Object.
    classes.Extend<Object>()
        .Function<&Instantiate>("Instantiate", "original")
        .Function<&SceneObject::Instantiate>("Instantiate", "original", "parent")
        .Function<&InstantiateAt>("Instantiate", "original", "position", "rotation");

    DeclareLookups(
        classes.Add<SceneObject, Object>("SceneObject")
            .Function<&SceneObject::Create>("New", Arg("name", "SceneObject"))
            .Function<&SceneObject::Find>("Find", "name")
            .Function<&SceneObject::FindWithTag>("FindWithTag", "tag")
            .Function<&SceneObject::FindAllWithTag>("FindAllWithTag", "tag")
            .Field<&SceneObject::Tag>("Tag")
            .Field<&SceneObject::Layer, &SceneObject::SetLayer>("Layer")
            .Field<&SceneObject::IsStatic>("IsStatic")
            .Stored<&SceneObject::IsActiveSelf, &SceneObject::SetActive>("Active")
            .Property<&SceneObject::IsActiveSelf>("IsActiveSelf")
            .Property<&SceneObject::IsActiveInHierarchy>("IsActiveInHierarchy")
            .Property<&SceneObject::GetTransform>("Transform")
            .Property<&SceneObject::GetScene>("Scene")
            .Method<&SceneObject::SetActive>("SetActive", "active")
            .Method<&SceneObject::KeepAcrossScenes>("KeepAcrossScenes")
            .Method<[](SceneObject& self, const ClassInfo& type) { return &self.AddComponent(type); }>(
                "AddComponent", "type")
            .Method<[](SceneObject& self, const ClassInfo& type) { return self.GetComponent(type); }>(
                "GetComponent", "type"));

    // Tag is that of the scene object, for reading and writing, so setting it through one
    // component changes it for all components of that object. Enabled is the component's own
    // switch; IsActiveAndEnabled also depends on the object, and so has no setter.
    DeclareLookups(
        classes.Add<Component, Object>("Component")
            .Field<&Component::IsEnabled, &Component::SetEnabled>("Enabled")
            .Property<&Component::IsActiveAndEnabled>("IsActiveAndEnabled")
            .Property<&Component::GetSceneObject>("SceneObject")
            .Property<&Component::GetTransform>("Transform")
            .Property<[](Component& self) { return ObjectOf(self).Tag; },
                      [](Component& self, std::string tag) { ObjectOf(self).Tag = std::move(tag); }>("Tag"));
}

// Without an up direction, positive y is used. An explicit one is passed on as given.
void LookAt(Transform& self, Vector3 point, std::optional<Vector3> up) {
    self.LookAt(point, up.value_or(Vector3(0, 1, 0)));
}

// Local position, rotation and scale are declared as fields; world values are properties worked
// out from the hierarchy. Setting Parent goes through a lambda because SetParent has a second
// parameter, and a default argument is not part of a function pointer's type. LookAt with a target
// reads its position once, so it doesn't follow a target that moves later.
void DeclareTransform(Classes& classes) {
    using T = Transform;
    classes.Enum<Space>("Space", {{"World", Space::World}, {"Self", Space::Self}});
    classes.Add<T, Component>("Transform")
        .Field<&T::LocalPosition, &T::SetLocalPosition>("LocalPosition")
        // Content may give either form of the rotation. The exact one comes last, so that it holds in a copy.
        .Field<&T::LocalEulerAngles, &T::SetLocalEulerAngles>("LocalEulerAngles")
        .Field<&T::LocalRotation, &T::SetLocalRotation>("LocalRotation")
        .Field<&T::LocalScale, &T::SetLocalScale>("LocalScale")
        .Property<&T::Position, &T::SetPosition>("Position")
        .Property<&T::Rotation, &T::SetRotation>("Rotation")
        .Property<&T::EulerAngles, &T::SetEulerAngles>("EulerAngles")
        .Property<&T::LossyScale>("LossyScale")
        .Property<&T::Right>("Right")
        .Property<&T::Up>("Up")
        .Property<&T::Forward>("Forward")
        .Property<&T::LocalToWorldMatrix>("LocalToWorldMatrix")
        .Property<&T::WorldToLocalMatrix>("WorldToLocalMatrix")
        .Property<&T::HasChanged, &T::SetHasChanged>("HasChanged")
        .Property<&T::Parent, [](T& self, T* parent) { self.SetParent(parent); }>("Parent")
        .Property<&T::Root>("Root")
        .Property<&T::ChildCount>("ChildCount")
        .Property<&T::SiblingIndex, &T::SetSiblingIndex>("SiblingIndex")
        .Method<&T::SetParent>("SetParent", "parent", Arg("keepWorld", true))
        .Method<&T::GetChild>("GetChild", "index")
        .Method<&T::Find>("Find", "path")
        .Method<&T::IsChildOf>("IsChildOf", "ancestor")
        .Method<&LookAt>("LookAt", "point", "up")
        .Method<[](T& self, T& target, std::optional<Vector3> up) { LookAt(self, target.Position(), up); }>(
            "LookAt", "target", "up")
        .Method<&T::Translate>("Translate", "offset", Arg("space", Space::Self))
        .Method<&T::Rotate>("Rotate", "degrees", Arg("space", Space::Self))
        .Method<&T::RotateAround>("RotateAround", "point", "axis", "degrees")
        .Method<&T::TransformDirection>("TransformDirection", "direction")
        .Method<&T::TransformVector>("TransformVector", "vector")
        .Method<&T::TransformPoint>("TransformPoint", "point")
        .Method<&T::InverseTransformDirection>("InverseTransformDirection", "direction")
        .Method<&T::InverseTransformVector>("InverseTransformVector", "vector")
        .Method<&T::InverseTransformPoint>("InverseTransformPoint", "point");
}

// Callers hold a reference, but the scene manager wants shared ownership. The scene must therefore
// already be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr. The cast leads
// back from the base that supplies shared_from_this.
std::shared_ptr<Operation> UnloadAsync(Scene& scene) {
    return SceneManager::UnloadAsync(std::static_pointer_cast<Scene>(scene.shared_from_this()));
}

void DeclareScenes(Classes& classes) {
    using M = SceneManager;
    // Load and LoadAsync share this default, so a call with just a name uses Single.
    const Arg mode("mode", SceneLoadMode::Single);
    classes.Enum<SceneLoadMode>("SceneLoadMode",
                                {{"Single", SceneLoadMode::Single}, {"Additive", SceneLoadMode::Additive}});
    classes.Add<Operation>("Operation")
        .Property<&Operation::IsDone>("IsDone")
        .Property<&Operation::Error>("Error")
        .Property<&Operation::Completed, &Operation::Completed>("Completed");
    // IsLoaded and IsValid ask the same function, so they can't differ.
    classes.Add<Scene>("Scene")
        .Property<&Scene::Name>("Name")
        .Property<&Scene::Path>("Path")
        .Property<&Scene::BuildIndex>("BuildIndex")
        .Property<&Scene::IsLoaded>("IsLoaded")
        .Property<&Scene::IsLoaded>("IsValid")
        .Method<&Scene::RootObjects>("GetRootObjects");
    // SceneCount is computed from the list of loaded scenes at each read. MoveToScene lets the
    // target scene adopt a single root.
    classes.Static("SceneManager")
        .Property<&M::ActiveScene>("ActiveScene")
        .Property<[] { return M::LoadedScenes().size(); }>("SceneCount")
        .Function<&M::SetActiveScene>("SetActiveScene", "scene")
        .Function<&M::FindByName>("FindByName", "name")
        .Function<&M::FindByPath>("FindByPath", "path")
        .Function<&M::FindByBuildIndex>("FindByBuildIndex", "buildIndex")
        .Function<&M::At>("At", "position")
        .Function<&M::Create>("Create", "name")
        .Function<&M::Merge>("Merge", "source", "target")
        .Function<[](SceneObject& root, Scene& scene) { scene.Adopt({&root}); }>("MoveToScene", "root",
                                                                                 "scene")
        .Function<&M::Load>("Load", "nameOrPath", mode)
        .Function<&M::LoadAsync>("LoadAsync", "nameOrPath", mode)
        .Function<&UnloadAsync>("UnloadAsync", "scene")
        .Event<&M::SceneLoaded>("SceneLoaded")
        .Event<&M::SceneUnloaded>("SceneUnloaded");
}

}  // namespace

// Component has to be declared before Transform, which names it as its base.
void DeclareHierarchyClasses(Classes& classes) {
    DeclareObjects(classes);
    DeclareTransform(classes);
    DeclareScenes(classes);
}

}  // namespace qel
