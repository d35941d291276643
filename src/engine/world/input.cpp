/*
 * Collects input as queued reports and applies them at the start of a frame, so that input stays
 * the same while the frame runs. Each Report function appends a closure; BeginFrame clears what
 * lasts one frame, then runs the closures in order of arrival. One that has to wait stops the
 * queue, and those behind it wait too, which keeps the order intact.
 */
#include "engine/world/input.h"

#include "engine/base/failure.h"
#include "engine/world/application.h"

#include <bitset>
#include <deque>
#include <functional>

namespace qel::Input {
namespace {

State state;
// Indexed by key value, which must be below 256, or test and set throw. Held keys carry over
// between frames; the other two sets last for one.
std::bitset<256> held, pressed, released;

/// Each applies one report, or returns false when it has to wait for the next frame.
std::deque<std::function<bool()>> reports;

// Wraps a report that never has to wait, so it counts as applied at once.
template <class Apply>
void Queue(Apply apply) {
    reports.emplace_back([apply] {
        apply();
        return true;
    });
}

size_t Bit(KeyCode key) {
    return static_cast<size_t>(key);
}

bool IsOver(const Touch& touch) {
    return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
}

// An unlisted finger is added only by Began, and without multi-touch only while no other is
// listed. Its other reports are dropped.
bool ApplyFinger(int32_t fingerId, TouchPhase phase, Vector2 position, bool isMouse) {
    const auto touch = std::ranges::find(state.Touches, fingerId, &Touch::FingerId);
    if (touch == state.Touches.end()) {
        const bool counts = phase == TouchPhase::Began && (MultiTouchEnabled || state.Touches.empty());
        if (counts) state.Touches.push_back({fingerId, phase, position, {}, isMouse});
        return true;
    }
    // Every beginning and every end is seen for a frame, however quick the tap.
    const bool isNew = touch->Phase == TouchPhase::Began;
    // For a tap that begins and ends within one frame, the end waits. The next BeginFrame makes
    // the touch Stationary, the end then applies, and the frame after that erases it.
    if (IsOver(*touch) || (isNew && phase != TouchPhase::Moved)) return false;
    // Adds up over several moves: from x = 0 to 3 and then 5 gives 3 + 2 = 5.
    touch->DeltaPosition += position - touch->Position;
    touch->Position = position;
    // A finger that moves in its first frame keeps Began, so the beginning isn't hidden.
    if (!isNew) touch->Phase = phase;
    return true;
}

// The arrow and the letter count as one: Right and 'd' together give 1. Opposite directions cancel
// out to 0.
float KeyAxis(KeyCode minus, char minusLetter, KeyCode plus, char plusLetter) {
    return static_cast<float>((IsKeyHeld(plus) || IsKeyHeld(KeyCode(plusLetter))) -
                              (IsKeyHeld(minus) || IsKeyHeld(KeyCode(minusLetter))));
}

}  // namespace

bool MultiTouchEnabled = true;
bool BackButtonLeavesApp = false;

const State& Current() {
    return state;
}

bool IsKeyHeld(KeyCode key) {
    return held.test(Bit(key));
}

bool WasKeyPressed(KeyCode key) {
    return pressed.test(Bit(key));
}

bool WasKeyReleased(KeyCode key) {
    return released.test(Bit(key));
}

KeyCode MouseButton(int32_t button) {
    if (button < 0 || button > 2) throw Failure("a mouse button must be 0, 1 or 2, got {}", button);
    return KeyCode(static_cast<int32_t>(KeyCode::MouseLeft) + button);
}

float GetAxis(std::string_view name) {
    if (name == "Horizontal") return KeyAxis(KeyCode::Left, 'a', KeyCode::Right, 'd');
    if (name == "Vertical") return KeyAxis(KeyCode::Down, 's', KeyCode::Up, 'w');
    if (name == "Mouse X") return state.MouseDelta.x;
    if (name == "Mouse Y") return state.MouseDelta.y;
    if (name == "Mouse Wheel") return state.MouseScrollDelta.y;
    throw Failure("there is no axis '{}'", name);
}

KeyCode ButtonKey(std::string_view name) {
    if (name == "Submit") return KeyCode::Return;
    if (name == "Cancel") return KeyCode::Escape;
    if (name == "Jump") return KeyCode::Space;
    if (name == "Fire") return KeyCode::MouseLeft;
    throw Failure("there is no button '{}'", name);
}

bool IsEditingKey(KeyCode key) {
    using enum KeyCode;
    switch (key) {
    case Backspace:
    case Delete:
    case Return:
    case Tab:
    case Escape:
    case Left:
    case Right:
    case Up:
    case Down:
    case Home:
    case End: return true;
    default: return false;
    }
}

void Report::Key(KeyCode key, bool down, bool repeat) {
    Queue([=] {
        if (key == KeyCode::Escape && down && BackButtonLeavesApp) return Application::Quit();
        // Repeats are recorded as typing too, so a held Backspace goes on deleting.
        if (down && IsEditingKey(key) && (repeat || !IsKeyHeld(key)))
            state.Typed.push_back({Typing::Kind::Key, {}, key});
        // Keeps a repeat from counting as a new press. A key that goes down and up within a frame
        // is both pressed and released in it, though no longer held.
        if (repeat || IsKeyHeld(key) == down) return;
        held.set(Bit(key), down);
        (down ? pressed : released).set(Bit(key));
    });
}

void Report::MouseMove(Vector2 position) {
    Queue([=] {
        state.MouseDelta += position - state.MousePosition;
        state.MousePosition = position;
    });
}

void Report::MouseScroll(Vector2 delta) {
    Queue([=] { state.MouseScrollDelta += delta; });
}

void Report::Finger(int32_t fingerId, TouchPhase phase, Vector2 position, bool isMouse) {
    reports.emplace_back([=] { return ApplyFinger(fingerId, phase, position, isMouse); });
}

void Report::Text(std::string text) {
    // Typed keeps text, editing keys and compositions in the order they came, which Text alone
    // can't show.
    Queue([=] {
        state.Text += text;
        state.Typed.push_back({Typing::Kind::Text, text});
    });
}

void Report::Composition(std::string text) {
    Queue([=] {
        if (state.Composition == text) return;
        state.Composition = text;
        state.Typed.push_back({Typing::Kind::Composition, text});
    });
}

void Report::Acceleration(AccelerationEvent event) {
    // The latest value outlasts the frame, while the list of events is cleared.
    Queue([=] { state.Acceleration = state.AccelerationEvents.emplace_back(event).Acceleration; });
}

void Report::Gyro(Quaternion attitude, Vector3 rotationRate) {
    Queue([=] { state.GyroAttitude = attitude, state.GyroRotationRate = rotationRate; });
}

void Report::Compass(float heading) {
    Queue([=] { state.CompassHeading = heading; });
}

void Report::Orientation(DeviceOrientation orientation) {
    Queue([=] { state.Orientation = orientation; });
}

// Clearing has to come before the queue runs, or this frame's presses and text would be lost.
void BeginFrame() {
    pressed.reset();
    released.reset();
    state.MouseDelta = state.MouseScrollDelta = {};
    state.Text.clear();
    state.Typed.clear();
    state.AccelerationEvents.clear();
    std::erase_if(state.Touches, IsOver);
    // A finger without a new report stands still, so it must not keep last frame's phase.
    for (Touch& touch : state.Touches) touch = {touch.FingerId, TouchPhase::Stationary, touch.Position};
    while (!reports.empty() && reports.front()()) reports.pop_front();
}

}  // namespace qel::Input
