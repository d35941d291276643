/*
 * Builds and adjusts interface hierarchies from code. The builders all start from a fresh scene
 * object, attach it, and then add and set up the component that gives it its role; CreateUI
 * combines these steps into a root, a panel and a camera. The remaining helpers gather components
 * below an object and change their depths or tell them of a change.
 */
#include "engine/widgets/widget_tools.h"

#include "engine/gfx/camera.h"
#include "engine/pipeline/camera_data.h"
#include "engine/widgets/events/widget_camera.h"
#include "engine/widgets/widget_root.h"
#include "engine/world/scene_object.h"

#include <algorithm>
#include <climits>

namespace qel::WidgetTools {

SceneObject& AddChild(SceneObject& parent, const std::string& name) {
    SceneObject& child = SceneObject::Create(name);
    // The local position, rotation and scale are reset after the parent is set, so the child
    // coincides with its parent whatever values it had before.
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({0, 0, 0});
    child.GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    child.GetTransform().SetLocalScale({1, 1, 1});
    child.SetLayer(parent.Layer());
    return child;
}

WidgetSprite& AddSprite(SceneObject& parent, WidgetAtlas* atlas, const std::string& spriteName, int depth) {
    WidgetSprite& sprite = AddWidget<WidgetSprite>(parent, spriteName.empty() ? "Sprite" : spriteName, depth);
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName(spriteName);
    // Comes last because the natural size is read from the atlas entry, which needs both the atlas
    // and the name.
    sprite.MakePixelPerfect();
    return sprite;
}

WidgetPanel& AddPanel(SceneObject& parent, int depth) {
    WidgetPanel& panel = AddChild(parent, "Panel").AddComponent<WidgetPanel>();
    panel.SetDepth(depth);
    return panel;
}

WidgetRoot& CreateUI(SceneObject* parent, int layer, float cameraDepth) {
    SceneObject& object = SceneObject::Create("UI Root");
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    object.SetLayer(layer);
    WidgetRoot& root = object.AddComponent<WidgetRoot>();
    object.AddComponent<WidgetPanel>();
    SceneObject& cameraObject = AddChild(object, "Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.Orthographic = true;
    camera.OrthographicSize = 1;
    camera.NearClip = -10;
    camera.FarClip = 10;
    // Layer 5 gives the mask 32. The shift is unsigned so that layer 31 reaches the top bit before
    // the conversion to a signed mask.
    camera.CullingMask = int32_t(1u << layer);
    camera.EventMask = int32_t(1u << layer);
    camera.Clearing = ClearFlags::Depth;
    camera.Depth = cameraDepth;
    camera.AllowHDR = false;
    camera.AllowMSAA = false;
    // The pipeline's second renderer draws interfaces.
    CameraPipelineData::Of(camera).RendererIndex = 1;
    cameraObject.AddComponent<WidgetCamera>();  // Takes the touches, mouse and keys for what it shows.
    root.UpdateScale();
    return root;
}

Camera* FindCamera(const WidgetRoot& root) {
    auto cameras = root.GetSceneObject().GetComponents<Camera>(SceneObject::Reach::Children, true);
    return cameras.empty() ? nullptr : cameras.front();
}

void MarkChildrenChanged(SceneObject& object) {
    for (Widget* widget : object.GetComponents<Widget>(SceneObject::Reach::Children, true))
        widget->MarkAsChanged();
}

void MarkParentAsChanged(SceneObject& object) {
    for (Widget* widget : object.GetComponents<Widget>(SceneObject::Reach::Children, true))
        widget->ParentHasChanged();
}

namespace {

/// Depths that scripts push to the ends of the range stay there.
int AddToDepth(int depth, int64_t change) {
    // The sum is made in 64 bits, so INT_MAX + 1 is clamped to INT_MAX instead of overflowing.
    return static_cast<int>(std::clamp<int64_t>(depth + change, INT_MIN, INT_MAX));
}

}  // namespace

// Shifts depths by the adjustment and tells what was moved: 1 for panels, 2 for widgets, 0 for
// nothing. Widgets are touched only when no panel was found, so moving a panel leaves the depths
// of its widgets as they were.
int AdjustDepth(SceneObject& object, int adjustment) {
    int changed = 0;
    for (WidgetPanel* panel : object.GetComponents<WidgetPanel>(SceneObject::Reach::Children, true)) {
        panel->SetDepth(AddToDepth(panel->GetDepth(), adjustment));
        ++changed;
    }
    if (changed) return 1;
    for (Widget* widget : object.GetComponents<Widget>(SceneObject::Reach::Children, true)) {
        widget->SetDepth(AddToDepth(widget->GetDepth(), adjustment));
        ++changed;
    }
    return changed ? 2 : 0;
}

int CalculateNextDepth(SceneObject& object) {
    // Starting from -1 makes the result 0 for an object without widgets; with depths 3 and 7 it is
    // 8.
    int depth = -1;
    for (Widget* widget : object.GetComponents<Widget>(SceneObject::Reach::Children, true))
        depth = std::max(depth, widget->GetDepth());
    return AddToDepth(depth, 1);
}

}  // namespace qel::WidgetTools
