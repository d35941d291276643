#pragma once

#include "engine/base/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// Keys that type a character have its lower-case ASCII code.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Quote = '\'',
    Comma = ',',
    Minus = '-',
    Period = '.',
    Slash = '/',
    Digit0 = '0',
    Digit9 = '9',
    Semicolon = ';',
    Equals = '=',
    LeftBracket = '[',
    Backslash = '\\',
    RightBracket = ']',
    BackQuote = '`',
    A = 'a',
    Z = 'z',
    Delete = 127,
    Up,
    Down,
    Left,
    Right,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F12 = F1 + 11,
    MouseLeft,
    MouseRight,
    MouseMiddle,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

struct Touch {
    int32_t FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vector2 Position, DeltaPosition;
    bool IsMouse = false;  ///< The mouse's left button, which a desktop also reports as a finger.
};

/// One step of typing: a text typed, a new composition of the input method, or an editing key pressed or
/// repeated while held.
struct Typing {
    enum class Kind { Text, Composition, Key };
    Kind Type = Kind::Text;
    std::string Text;
    KeyCode Key = KeyCode::None;
};

struct AccelerationEvent {
    Vector3 Acceleration;  ///< In units of gravity.
    float DeltaTime = 0;
};

/// What the user did up to the start of this frame. Positions are pixels from the bottom left. Main thread
/// only.
namespace Input {

struct State {
    std::vector<Touch> Touches;
    Vector2 MousePosition, MouseDelta, MouseScrollDelta;
    std::string Text;           ///< Typed since the last frame.
    std::string Composition;    ///< What the input method is still putting together.
    std::vector<Typing> Typed;  ///< Since the last frame, in order.
    Vector3 Acceleration;
    std::vector<AccelerationEvent> AccelerationEvents;
    Quaternion GyroAttitude;
    Vector3 GyroRotationRate;
    float CompassHeading = 0;
    DeviceOrientation Orientation = DeviceOrientation::Unknown;
};
const State& Current();

/// When off, only the first finger counts.
extern bool MultiTouchEnabled;

/// When on, the back button (Escape) quits instead of reaching the game.
extern bool BackButtonLeavesApp;

bool IsKeyHeld(KeyCode key);

/// Backspace, Delete, Return, Tab, Escape, the arrows, Home and End: the keys that repeat while typing.
bool IsEditingKey(KeyCode key);
bool WasKeyPressed(KeyCode key);
bool WasKeyReleased(KeyCode key);

/// 0 is left, 1 right, 2 middle; any other throws.
KeyCode MouseButton(int32_t button);

/// "Horizontal", "Vertical", "Mouse X", "Mouse Y" or "Mouse Wheel"; any other throws.
float GetAxis(std::string_view name);

/// The key behind "Submit", "Cancel", "Jump" or "Fire"; any other throws.
KeyCode ButtonKey(std::string_view name);

/// How the host, or a test, reports input. It shows at the start of the next frame.
namespace Report {
/// A repeat of a held key is typing only: it is no new press.
void Key(KeyCode key, bool down, bool repeat = false);
void MouseMove(Vector2 position);
void MouseScroll(Vector2 delta);
void Finger(int32_t fingerId, TouchPhase phase, Vector2 position, bool isMouse = false);
void Text(std::string text);
void Composition(std::string text);
void Acceleration(AccelerationEvent event);
void Gyro(Quaternion attitude, Vector3 rotationRate);
void Compass(float heading);
void Orientation(DeviceOrientation orientation);
}  // namespace Report

/// For the frame loop.
void BeginFrame();

}  // namespace Input
}  // namespace qel
