#pragma once

#include "engine/gfx/camera.h"
#include "engine/world/component.h"

#include <vector>

namespace qel {

class WidgetEventHandler;

/// Turns the world's touches, mouse and keys into widget events. It sits beside a Camera, and hits the
/// enabled WidgetColliders on the camera's event layers: of all boxes under a pointer, the one whose widget
/// lies on top (then the nearest), among the parts that the panels above it do not clip away.
///
/// Several may run, one per UI camera; the one drawn last (the highest depth) reads the input and asks all
/// of them, topmost first, so that a window's camera hides what lies behind it.
class WidgetCamera : public Component {
public:
    /// One finger, or one mouse button, from its press to its release.
    struct Pointer {
        int32_t id = 0;  ///< A finger's id, or -1, -2, -3 for the left, right and middle mouse button.
        Vector2 position, delta, totalDelta, pressPosition;
        Ref<SceneObject> current;  ///< What lies under it.
        Ref<SceneObject> pressed;  ///< Where it went down; null while it is up.
        Ref<SceneObject> dragged;  ///< What it drags, once it has moved beyond the threshold.
        Ref<SceneObject> dragOver;
        Ref<WidgetCamera> pressedCamera;
        bool dragStarted = false, down = false;
    };

    bool useMouse = true;
    bool useTouch = true;
    bool useKeyboard = true;
    bool allowMultiTouch = true;

    /// Pixels a press moves before it becomes a drag.
    float touchDragThreshold = 40;
    float mouseDragThreshold = 4;

    /// Seconds between two clicks that make a double click.
    static inline float doubleClickTime = 0.25f;

    /// The camera that reads the input: the enabled one drawn last. Null without one.
    static WidgetCamera* EventHandler();

    /// The enabled ones, topmost first.
    static const std::vector<WidgetCamera*>& List();

    /// During an event: the pointer that caused it, and the camera that hit it. Null outside events.
    static const Pointer* currentTouch;
    static WidgetCamera* currentCamera;

    /// The object that the last press selected, and the one under the mouse.
    static SceneObject* SelectedObject();
    static void SetSelectedObject(SceneObject* object);
    static SceneObject* HoveredObject();

    /// Whether a finger or mouse button is down on the object.
    static bool IsPressed(const SceneObject* object);

    /// The frame number of the event camera's last late update; 0 before the first.
    static int32_t LateUpdateFrame();

    /// The object whose box lies on top under the screen point, through any of the cameras.
    static SceneObject* Raycast(Vector2 screenPoint);

    /// Whether anything takes events under a current finger, or under the mouse.
    static bool IsFingerOverUI();
    static bool IsMouseOverUI();

    /// The ray of the camera that hit the current event's pointer, through its position.
    static Ray CurrentRay();

    /// Sends an event to every active component of the object that takes events. What they throw is
    /// logged.
    template <class Call>
    static void Notify(SceneObject* object, Call call);

    Camera* GetCamera() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    SceneObject* RaycastHere(Vector2 screenPoint, float& distance) const;
    void ProcessMouse();
    void ProcessTouches();
    void ProcessKeys();
    void ProcessPointer(Pointer& pointer, bool pressed, bool released, float dragThreshold);
    void NoticeResize();

    static void NotifyAll(SceneObject* object, void (*call)(WidgetEventHandler&, const void*),
                          const void* argument);
};

template <class Call>
void WidgetCamera::Notify(SceneObject* object, Call call) {
    NotifyAll(
        object,
        [](WidgetEventHandler& handler, const void* argument) {
            (*static_cast<const Call*>(argument))(handler);
        },
        &call);
}

}  // namespace qel
