/*
 * Turns mouse, touch and key input into calls on the event handlers of the objects under the
 * pointers. The first camera in List, the one with the greatest Depth, does this in Update for all
 * enabled cameras, while Raycast tries each camera in that order. Mouse buttons and fingers both
 * become Pointer records, which ProcessPointer carries through press, drag, drop and click. These
 * records, the selection and the hover are shared by all cameras; `currentTouch` and
 * `currentCamera` are set while events go out and cleared when Update ends.
 */
#include "engine/widgets/events/widget_camera.h"

#include "engine/base/log.h"
#include "engine/host/screen.h"
#include "engine/widgets/events/event_hooks.h"
#include "engine/widgets/events/widget_collider.h"
#include "engine/widgets/events/widget_event_handler.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_panel.h"
#include "engine/world/time.h"

#include <algorithm>
#include <climits>

namespace qel {
namespace {

std::vector<WidgetCamera*> cameras;
std::array<WidgetCamera::Pointer, 3> mouse;
std::vector<WidgetCamera::Pointer> fingers;
Ref<SceneObject> selected, hovered;
int32_t lateUpdateFrame = 0;
// A width of -1 means no size has been seen yet, so the first frame reports no change.
int32_t screenWidth = -1, screenHeight = -1;

// The last click of any finger or button, for double clicks: a finger's record ends when it lifts.
Ref<SceneObject> lastClicked;
double lastClickTime = -1;

struct Hit {
    SceneObject* object = nullptr;
    WidgetCamera* camera = nullptr;
};
// Each Raycast overwrites this, also one made by a handler, so the camera of a hit must be read
// before events are sent.
Hit lastHit;

// A finger that came down over nothing has no `pressed` object but is still `down`, so its record
// lasts until it lifts.
bool IsFinished(const WidgetCamera::Pointer& pointer) {
    return !pointer.down && !pointer.pressed;
}

/// A box's depth: its widget's, or, for a box around a group of widgets, the topmost of them.
int32_t DepthOf(SceneObject& object) {
    if (const Widget* widget = object.GetComponent<Widget>()) return widget->RaycastDepth();
    // A box with no widget at all keeps INT_MIN: it loses to boxes with a greater depth but can
    // still be hit when it is alone.
    int32_t depth = INT_MIN;
    for (const Widget* widget : object.GetComponents<Widget>(SceneObject::Reach::Children)) {
        depth = std::max(depth, widget->RaycastDepth());
    }
    return depth;
}

/// Whether the panels above the object let the point through.
bool IsUnclipped(SceneObject& object, Vector3 worldPoint) {
    if (const Widget* widget = object.GetComponent<Widget>()) return widget->IsVisibleAt(worldPoint);
    const WidgetPanel* panel = WidgetPanel::Find(object.GetTransform());
    return !panel || panel->IsVisible(worldPoint);
}

bool HasLayer(int32_t mask, int32_t layer) {
    // The range is tested first because shifting by a negative count or by 32 and more is
    // undefined.
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

}  // namespace

const WidgetCamera::Pointer* WidgetCamera::currentTouch = nullptr;
WidgetCamera* WidgetCamera::currentCamera = nullptr;

Camera* WidgetCamera::GetCamera() const {
    return GetSceneObject().GetComponent<Camera>();
}

void WidgetCamera::OnEnable() {
    cameras.push_back(this);
}
void WidgetCamera::OnDisable() {
    std::erase(cameras, this);
}

const std::vector<WidgetCamera*>& WidgetCamera::List() {
    // An insertion sort: the list is short, mostly sorted already, and this runs every frame, where a
    // stable sort would take a buffer from the heap.
    const auto depth = [](WidgetCamera* camera) {
        const Camera* seen = camera->GetCamera();
        return seen ? seen->Depth : 0.0f;
    };
    for (size_t i = 1; i < cameras.size(); ++i) {
        // Greatest depth comes first: 0, 2, 1 becomes 2, 1, 0. The strict comparison leaves
        // cameras of equal depth in the order they had.
        for (size_t j = i; j > 0 && depth(cameras[j - 1]) < depth(cameras[j]); --j) {
            std::swap(cameras[j - 1], cameras[j]);
        }
    }
    return cameras;
}

WidgetCamera* WidgetCamera::EventHandler() {
    const auto& list = List();
    return list.empty() ? nullptr : list.front();
}

SceneObject* WidgetCamera::SelectedObject() {
    return selected;
}
SceneObject* WidgetCamera::HoveredObject() {
    return hovered;
}
bool WidgetCamera::IsPressed(const SceneObject* object) {
    if (!object) return false;
    const auto holds = [&](const Pointer& pointer) {
        // A held button whose object was destroyed matches nothing, since `object` is not null
        // here.
        return pointer.down && pointer.pressed.Get() == object;
    };
    return std::any_of(mouse.begin(), mouse.end(), holds) ||
           std::any_of(fingers.begin(), fingers.end(), holds);
}

int32_t WidgetCamera::LateUpdateFrame() {
    return lateUpdateFrame;
}

void WidgetCamera::SetSelectedObject(SceneObject* object) {
    if (object == selected.Get()) return;
    SceneObject* before = selected;
    // Set before the old object is told, so that its OnSelect can see what took over;
    // WidgetPopupList relies on this to stay open for its own rows.
    selected = object;
    Notify(before, [](WidgetEventHandler& handler) { handler.OnSelect(false); });
    // If the old object's handler selected something else, that inner call has already told the
    // newer one, and this object must not hear that it is selected.
    if (selected.Get() == object) Notify(object, [](WidgetEventHandler& handler) { handler.OnSelect(true); });
}

SceneObject* WidgetCamera::RaycastHere(Vector2 screenPoint, float& distance) const {
    const Camera* camera = GetCamera();
    if (!camera || !camera->IsActiveAndEnabled()) return nullptr;
    const PixelRect area = camera->PixelArea();
    // The left and bottom edges belong to the area and the right and top ones do not, so two
    // cameras side by side never share a point.
    if (screenPoint.x < area.x || screenPoint.y < area.y || screenPoint.x >= area.x + area.width ||
        screenPoint.y >= area.y + area.height) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay({screenPoint, 0});
    SceneObject* best = nullptr;
    int32_t bestDepth = INT_MIN;
    for (WidgetCollider* collider : WidgetCollider::All()) {
        SceneObject& object = collider->GetSceneObject();
        if (!HasLayer(camera->EventMask & camera->CullingMask, object.Layer())) continue;
        const std::optional<float> along = collider->Intersect(ray);
        if (!along) continue;
        const int32_t depth = DepthOf(object);
        // The greater depth wins, and at equal depth the nearer box. Of depth 5 at distance 3,
        // depth 5 at 2 and depth 4 at 1, the second is taken. `distance` is read only once there
        // is a best.
        if (best && (depth < bestDepth || (depth == bestDepth && *along >= distance))) continue;
        // A clipped box is skipped without touching `best`, so a box behind it can still be hit.
        if (!IsUnclipped(object, ray.origin + glm::normalize(ray.direction) * *along)) continue;
        best = &object, bestDepth = depth, distance = *along;
    }
    return best;
}

SceneObject* WidgetCamera::Raycast(Vector2 screenPoint) {
    // Cleared first, so that a miss does not leave the camera of an earlier hit behind.
    lastHit = {};
    for (WidgetCamera* camera : List()) {
        float distance = 0;
        if (SceneObject* object = camera->RaycastHere(screenPoint, distance)) {
            lastHit = {object, camera};
            return object;
        }
    }
    return nullptr;
}

bool WidgetCamera::IsFingerOverUI() {
    for (const Touch& touch : Input::Current().Touches) {
        if (Raycast(touch.Position)) return true;
    }
    return false;
}

bool WidgetCamera::IsMouseOverUI() {
    return Raycast(Input::Current().MousePosition) != nullptr;
}

Ray WidgetCamera::CurrentRay() {
    const Camera* camera = currentCamera ? currentCamera->GetCamera() : nullptr;
    if (!camera || !currentTouch) return {};
    return camera->ScreenPointToRay({currentTouch->position, 0});
}

void WidgetCamera::NotifyAll(SceneObject* object, void (*call)(WidgetEventHandler&, const void*),
                             const void* argument) {
    if (!object || !object->IsActiveInHierarchy()) return;
    // A handler may add or destroy components, or the object itself; hold them by reference.
    std::vector<Ref<Component>> targets;
    for (Component* component : object->Components()) {
        if (dynamic_cast<WidgetEventHandler*>(component)) targets.emplace_back(component);
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target;
        // Checked right before each call, because an earlier handler may have destroyed or
        // disabled this component.
        if (!component || !component->IsActiveAndEnabled()) continue;
        Log::Guard([&] { call(*dynamic_cast<WidgetEventHandler*>(component), argument); });
    }
}

void WidgetCamera::Update() {
    // The other cameras stop here; otherwise each would send the same events again.
    if (EventHandler() != this) return;
    NoticeResize();
    ProcessTouches();
    ProcessMouse();
    ProcessKeys();
    // `currentTouch` points into `mouse` or `fingers`, and a finger's record can move or go away,
    // so the pointer is not kept between frames.
    currentTouch = nullptr, currentCamera = nullptr;
}

void WidgetCamera::LateUpdate() {
    if (EventHandler() == this) lateUpdateFrame = Time::FrameCount();
}

void WidgetCamera::NoticeResize() {
    const int32_t width = Screen::Width(), height = Screen::Height();
    const bool changed = screenWidth >= 0 && (width != screenWidth || height != screenHeight);
    const int32_t dw = width - screenWidth, dh = height - screenHeight;
    // The new size is stored before the hook runs, so one change is reported once. Going from 800
    // by 600 to 1024 by 600 reports 224 and 0.
    screenWidth = width, screenHeight = height;
    if (changed && WidgetEventHooks::ScreenResized)
        Log::Guard([&] { WidgetEventHooks::ScreenResized(dw, dh); });
}

void WidgetCamera::ProcessMouse() {
    if (!useMouse) return;
    const Input::State& input = Input::Current();
    // One raycast serves all three buttons, and the hit is copied because handlers of the first
    // button may raycast before the next one is processed.
    SceneObject* under = Raycast(input.MousePosition);
    const Hit hit = lastHit;

    bool anyHeld = false;
    for (int32_t button = 0; button < 3; ++button) {
        Pointer& pointer = mouse[button];
        const KeyCode key = Input::MouseButton(button);
        pointer.id = -1 - button;
        // Movement counts only while the button is held, so the way the mouse travelled before a
        // press does not enter the drag.
        pointer.delta = pointer.down || pointer.pressed ? input.MousePosition - pointer.position : Vector2{};
        pointer.position = input.MousePosition;
        pointer.current = under;
        currentCamera = hit.camera;
        ProcessPointer(pointer, Input::WasKeyPressed(key), Input::WasKeyReleased(key), mouseDragThreshold);
        anyHeld = anyHeld || pointer.down;
    }

    // The hover stays with what was pressed while a button is held.
    if (!anyHeld && under != hovered.Get()) {
        SceneObject* before = hovered;
        // Changed before the notices go out, so handlers that ask for HoveredObject get the new
        // one, also in OnHover(false).
        hovered = under;
        currentTouch = &mouse[0];
        Notify(before, [](WidgetEventHandler& handler) { handler.OnHover(false); });
        Notify(under, [](WidgetEventHandler& handler) { handler.OnHover(true); });
    }

    // Scrolling goes to what is under the mouse, whatever is selected or held.
    if (const float scroll = input.MouseScrollDelta.y; scroll != 0) {
        currentTouch = &mouse[0];
        Notify(under, [=](WidgetEventHandler& handler) { handler.OnScroll(scroll); });
    }
}

void WidgetCamera::ProcessTouches() {
    if (!useTouch) return;
    const auto& touches = Input::Current().Touches;
    for (const Touch& touch : touches) {
        // Without multi-touch just the first touch of the frame's list is followed.
        if (!allowMultiTouch && &touch != &touches.front()) break;
        // The mouse comes as a finger too; while the mouse is used, it is pressed once.
        if (touch.IsMouse && useMouse) continue;
        auto found = std::find_if(fingers.begin(), fingers.end(),
                                  [&](const Pointer& pointer) { return pointer.id == touch.FingerId; });
        // A finger first seen in the middle of its touch starts at its present position, so its
        // delta is zero and no press is made up for it.
        if (found == fingers.end()) {
            fingers.push_back({});
            found = fingers.end() - 1;
            found->id = touch.FingerId;
            found->position = touch.Position;
        }
        Pointer& pointer = *found;
        const bool began = touch.Phase == TouchPhase::Began;
        const bool ended = touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
        pointer.delta = began ? Vector2{} : touch.Position - pointer.position;
        pointer.position = touch.Position;
        pointer.current = Raycast(touch.Position);
        currentCamera = lastHit.camera;
        ProcessPointer(pointer, began, ended, touchDragThreshold);
    }
    // Done after the loop, since erasing inside it would shift records that `found` and
    // `currentTouch` point to.
    std::erase_if(fingers, [&](const Pointer& pointer) {
        return IsFinished(pointer) || std::none_of(touches.begin(), touches.end(), [&](const Touch& touch) {
                   return touch.FingerId == pointer.id;
               });
    });
}

void WidgetCamera::ProcessKeys() {
    if (!useKeyboard || !selected) return;
    static constexpr KeyCode keys[] = {KeyCode::Return,  KeyCode::Escape, KeyCode::Tab,   KeyCode::Up,
                                       KeyCode::Down,    KeyCode::Left,   KeyCode::Right, KeyCode::Backspace,
                                       KeyCode::Delete,  KeyCode::Home,   KeyCode::End,   KeyCode::PageUp,
                                       KeyCode::PageDown};
    for (KeyCode key : keys) {
        // `selected` is read anew for each key, so when one key's handler moves the selection, a
        // later key in the same frame goes to the new object.
        if (Input::WasKeyPressed(key))
            Notify(selected, [=](WidgetEventHandler& handler) { handler.OnKey(key); });
    }
}

void WidgetCamera::ProcessPointer(Pointer& pointer, bool pressed, bool released, float dragThreshold) {
    currentTouch = &pointer;
    if (pressed) {
        // A press that never saw its release is ended first, so its object gets OnPress(false)
        // before the record is reused.
        if (pointer.pressed)
            Notify(pointer.pressed, [](WidgetEventHandler& handler) { handler.OnPress(false); });
        pointer.down = true;
        pointer.pressed = pointer.current;
        pointer.pressedCamera = currentCamera;
        pointer.dragged = nullptr;
        pointer.dragStarted = false;
        pointer.totalDelta = {};
        pointer.pressPosition = pointer.position;
        Notify(pointer.pressed, [](WidgetEventHandler& handler) { handler.OnPress(true); });
        // Comes after OnPress(true). A press on empty space passes null and so clears the
        // selection, which is how an open popup list closes on a click elsewhere.
        SetSelectedObject(pointer.current);
    } else if (pointer.down && pointer.pressed && pointer.delta != Vector2{}) {
        // Events of a press keep going to the camera that took it.
        if (pointer.pressedCamera) currentCamera = pointer.pressedCamera;
        pointer.totalDelta += pointer.delta;
        // The sum of the moves is measured, not the path: with a threshold of 4, moves of (3, 0)
        // and (0, 3) add up to about 4.24 and start a drag, while moves there and back cancel out.
        if (!pointer.dragStarted && glm::length(pointer.totalDelta) > dragThreshold) {
            pointer.dragStarted = true;
            pointer.dragged = pointer.pressed;
            Notify(pointer.dragged, [](WidgetEventHandler& handler) { handler.OnDragStart(); });
            pointer.dragOver = pointer.current;
            SceneObject* dragged = pointer.dragged;
            Notify(pointer.dragOver, [=](WidgetEventHandler& handler) { handler.OnDragOver(dragged); });
        }
        if (pointer.dragStarted) {
            SceneObject* dragged = pointer.dragged;
            // A drag that has just started set `dragOver` to the current object above, so
            // OnDragOver is not sent twice in that frame.
            if (pointer.current.Get() != pointer.dragOver.Get()) {
                Notify(pointer.dragOver, [=](WidgetEventHandler& handler) { handler.OnDragOut(dragged); });
                pointer.dragOver = pointer.current;
                Notify(pointer.dragOver, [=](WidgetEventHandler& handler) { handler.OnDragOver(dragged); });
            }
            const Vector2 delta = pointer.delta;
            Notify(dragged, [=](WidgetEventHandler& handler) { handler.OnDrag(delta); });
        }
    }

    if (!released || !pointer.down) return;
    // Cleared before the events below, so IsPressed no longer counts this pointer while they run.
    pointer.down = false;
    if (pointer.pressedCamera) currentCamera = pointer.pressedCamera;
    SceneObject* target = pointer.pressed;
    if (pointer.dragStarted) {
        SceneObject* dragged = pointer.dragged;
        // A drop is told in a fixed order: OnDragOut to the object under the drag, OnDragEnd to
        // the dragged one, then OnDrop to what the pointer is over now, which may be the dragged
        // object itself.
        Notify(pointer.dragOver, [=](WidgetEventHandler& handler) { handler.OnDragOut(dragged); });
        Notify(dragged, [](WidgetEventHandler& handler) { handler.OnDragEnd(); });
        if (pointer.current)
            Notify(pointer.current, [=](WidgetEventHandler& handler) { handler.OnDrop(dragged); });
    }
    Notify(target, [](WidgetEventHandler& handler) { handler.OnPress(false); });

    // A click needs the release over the pressed object and no drag in between; wandering off and
    // back within the threshold still counts.
    if (target && !pointer.dragStarted && pointer.current.Get() == target) {
        const double now = Time::UnscaledTime();
        const bool twice = lastClicked.Get() == target && now - lastClickTime < doubleClickTime;
        // Forgotten after a double click, so a third click starts over. With a limit of 0.3,
        // clicks at 0, 0.2 and 0.4 seconds send OnClick three times and OnDoubleClick once, after
        // the second.
        lastClicked = twice ? nullptr : target;
        lastClickTime = now;
        Notify(target, [](WidgetEventHandler& handler) { handler.OnClick(); });
        if (twice) Notify(target, [](WidgetEventHandler& handler) { handler.OnDoubleClick(); });
    }
    // With `pressed` and `down` both cleared the record is finished, which lets ProcessTouches
    // remove a lifted finger.
    pointer.pressed = nullptr, pointer.dragged = nullptr, pointer.dragOver = nullptr;
    pointer.dragStarted = false;
}

}  // namespace qel
