#pragma once

#include "engine/widgets/widget_sprite.h"

namespace qel {

class WidgetRoot;
class Camera;

/// Helpers for building interfaces from code. Other parts of the toolkit add their own members in their own
/// files.
namespace WidgetTools {

/// A new child on the parent's layer, at its origin with no turn and scale 1.
SceneObject& AddChild(SceneObject& parent, const std::string& name = "SceneObject");

/// A child with a widget of type T.
template <class T>
T& AddWidget(SceneObject& parent, const std::string& name, int depth) {
    T& widget = AddChild(parent, name).AddComponent<T>();
    widget.SetDepth(depth);
    return widget;
}

/// A child that shows the atlas's sprite at its natural size.
WidgetSprite& AddSprite(SceneObject& parent, WidgetAtlas* atlas, const std::string& spriteName, int depth);

/// A child with a panel of the given depth.
WidgetPanel& AddPanel(SceneObject& parent, int depth);

/// A root with a panel on `layer`, and below it an orthographic camera that sees only that layer, drawn
/// over what the cameras of lower depth drew.
WidgetRoot& CreateUI(SceneObject* parent, int layer, float cameraDepth);

/// The camera below a root, or null.
Camera* FindCamera(const WidgetRoot& root);

/// The nearest component of type T at or above the object.
template <class T>
T* FindInParents(SceneObject& object) {
    for (Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (T* found = t->GetSceneObject().GetComponent<T>()) return found;
    return nullptr;
}

/// Asks every widget below the object to fill again.
void MarkChildrenChanged(SceneObject& object);

/// Moves the widgets below the object to the right panels after a change of parent.
void MarkParentAsChanged(SceneObject& object);

/// Gives the panels below the object their depth order starting at `depth`.
int AdjustDepth(SceneObject& object, int adjustment);

/// The widget of the highest depth below the object, or -1 without one.
int CalculateNextDepth(SceneObject& object);

}  // namespace WidgetTools
}  // namespace qel
