/*
 * Static helpers through which scripts move, scale, search and extend scene objects. The shared
 * operations are written once as a template over the receiver's type, and each first resolves the
 * receiver to its transform through Node. Three derived structs apply them to scene objects,
 * components and transforms, the last two adding operations of their own. Vectors and rotations
 * come back as tuples of floats.
 */
#pragma once

#include "engine/base/failure.h"
#include "engine/world/scene_object.h"

#include <tuple>

namespace qel {

/// Operations on the scene object that the receiver is or belongs to. They take plain numbers, so that a call
/// from Lua makes no vector.
template <class Receiver>
struct NodeOperations {
    // The choice is made at compile time, so a transform is used as it is and only the other
    // receivers need a GetTransform.
    static Transform& Node(Receiver& self) {
        if constexpr (std::is_same_v<Receiver, Transform>) {
            return self;
        } else {
            return self.GetTransform();
        }
    }

    /// A direct child by name, or a descendant by its path.
    static Transform* NodeByName(Receiver& self, std::string_view name) { return Node(self).Find(name); }

    /// The node must exist.
    static Component* ComponentByName(Receiver& self, std::string_view name, const ClassInfo& type) {
        Transform* node = NodeByName(self, name);
        // NodeByName leaves a null result to its caller, but here the node is used at once, so a
        // missing one becomes an error that names both the receiver and the child.
        if (!node) throw Failure("'{}' has no child '{}'", self.Name(), name);
        return node->GetSceneObject().GetComponent(type);
    }

    /// Those of the object itself; no name is involved.
    static std::vector<Component*> ComponentsByName(Receiver& self, const ClassInfo& type) {
        return Node(self).GetSceneObject().GetComponents(type);
    }

    static void SetLocalPosition(Receiver& self, float x, float y, float z) {
        Node(self).SetLocalPosition({x, y, z});
    }
    static void SetLocalScale(Receiver& self, float x, float y, float z) {
        Node(self).SetLocalScale({x, y, z});
    }
    static void SetPosition(Receiver& self, float x, float y, float z) { Node(self).SetPosition({x, y, z}); }
    static void SetLocalEulerAngles(Receiver& self, float x, float y, float z) {
        Node(self).SetLocalEulerAngles({x, y, z});
    }
    static void SetLocalRotation(Receiver& self, float x, float y, float z, float w) {
        // Callers pass w last while the engine's quaternion is built with w first, so no rotation
        // arrives as 0, 0, 0, 1 and is stored from 1, 0, 0, 0. Keeping the callers' order here
        // would turn the object wrongly.
        Node(self).SetLocalRotation({w, x, y, z});
    }
    static void SetRotation(Receiver& self, float x, float y, float z, float w) {
        // The same reordering as for the local rotation.
        Node(self).SetRotation({w, x, y, z});
    }

    /// The object's component of that kind, which is added when it has none.
    template <class T>
    static T& AttachComponent(Receiver& self) {
        SceneObject& object = Node(self).GetSceneObject();
        T* existing = object.template GetComponent<T>();
        // Calling this again returns the component that is already there, so repeated calls don't
        // pile up duplicates.
        return existing ? *existing : object.template AddComponent<T>();
    }

    template <class T>
    static void RemoveComponent(Receiver& self) {
        // Takes away the one component that the look-up returns; others of the same kind stay.
        Destroy(Node(self).GetSceneObject().template GetComponent<T>());
    }
};

struct SceneObjectExt : NodeOperations<SceneObject> {};

// Lets a script that holds just a component act on the object that owns it.
struct ComponentExt : NodeOperations<Component> {
    static Component& AddComponent(Component& self, const ClassInfo& type) {
        return self.GetSceneObject().AddComponent(type);
    }
    static Component* GetComponent(Component& self, const ClassInfo& type) {
        return self.GetSceneObject().GetComponent(type);
    }
    // Switches the whole scene object, and not merely this component.
    static void SetActive(Component& self, bool active) { self.GetSceneObject().SetActive(active); }
};

/// A transform also has all that ComponentExt offers.
struct TransformExt : NodeOperations<Transform> {
    using Three = std::tuple<float, float, float>;
    using Four = std::tuple<float, float, float, float>;
    static Three Spread(Vector3 v) { return {v.x, v.y, v.z}; }
    // Gives x, y, z, w, the order in which the rotation setters take them, so a rotation that was
    // read can be passed back unchanged.
    static Four Spread(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

    static Three GetPosition(Transform& self) { return Spread(self.Position()); }
    static Three GetLocalPosition(Transform& self) { return Spread(self.LocalPosition()); }
    static Three GetLossyScale(Transform& self) { return Spread(self.LossyScale()); }
    static Three GetLocalScale(Transform& self) { return Spread(self.LocalScale()); }
    static Four GetRotation(Transform& self) { return Spread(self.Rotation()); }
    static Four GetLocalRotation(Transform& self) { return Spread(self.LocalRotation()); }
    static Three GetEulerAngles(Transform& self) { return Spread(self.EulerAngles()); }
    static Three GetLocalEulerAngles(Transform& self) { return Spread(self.LocalEulerAngles()); }

    static void AddPosition(Transform& self, float x, float y, float z, bool isLocal) {
        // The local form adds in the parent's space, the other along the world's axes. Under an
        // unrotated parent scaled by 2, adding x = 1 locally moves the object 2 units in the
        // world, but 1 unit otherwise.
        isLocal ? self.SetLocalPosition(self.LocalPosition() + Vector3(x, y, z))
                : self.Translate({x, y, z}, Space::World);
    }
    static void MulScale(Transform& self, float x, float y, float z) {
        // Multiplies axis by axis and builds on the present scale, so calls accumulate: halving
        // twice leaves a quarter.
        self.SetLocalScale(self.LocalScale() * Vector3(x, y, z));
    }
    static Three InverseTransformPoint(Transform& self, float x, float y, float z) {
        return Spread(self.InverseTransformPoint({x, y, z}));
    }
};

}  // namespace qel
