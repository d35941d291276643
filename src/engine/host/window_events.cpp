/*
 * Turns SDL's events into reports to Input, Application and Screen. PumpEvents drains the queue
 * and passes each event to Handle, which leaves those about the window itself to
 * HandleWindowEvent. Pointer and touch positions go through ToScreen before they are reported. The
 * left mouse button is reported twice, as a key and as a finger, while the mouse events that SDL
 * makes out of touches are kept from becoming a second finger.
 */
#include "engine/host/sdl_library.h"
#include "engine/host/window.h"
#include "engine/world/application.h"
#include "engine/world/input.h"

#include <map>

namespace qel {
namespace {

// Touches are numbered from one above this, so the mouse and a real finger cannot share an id.
constexpr int32_t MouseFinger = 0;

KeyCode ToKeyCode(const SDL_Keysym& key) {
    using enum KeyCode;
    // Keys outside ASCII whose codes follow no usable run. The number pad's Enter counts as
    // Return, and the back key as Escape.
    static const std::map<SDL_Keycode, KeyCode> named = {{SDLK_UP, Up},
                                                         {SDLK_DOWN, Down},
                                                         {SDLK_LEFT, Left},
                                                         {SDLK_RIGHT, Right},
                                                         {SDLK_INSERT, Insert},
                                                         {SDLK_HOME, Home},
                                                         {SDLK_END, End},
                                                         {SDLK_PAGEUP, PageUp},
                                                         {SDLK_PAGEDOWN, PageDown},
                                                         {SDLK_LSHIFT, LeftShift},
                                                         {SDLK_RSHIFT, RightShift},
                                                         {SDLK_LCTRL, LeftControl},
                                                         {SDLK_RCTRL, RightControl},
                                                         {SDLK_LALT, LeftAlt},
                                                         {SDLK_RALT, RightAlt},
                                                         {SDLK_KP_ENTER, Return},
                                                         {SDLK_AC_BACK, Escape}};
    // SDL's codes for these keys are their ASCII characters, and the cast relies on KeyCode having
    // the same numbers. It comes before the test by place, so on a French layout the key that
    // types "a" is A wherever it sits.
    if (key.sym >= 0 && key.sym <= 127) return KeyCode(key.sym);
    // Both enumerations have to run on without gaps: F5 is 4 past F1 in each.
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return KeyCode(int(F1) + (key.sym - SDLK_F1));
    // On a layout without Latin letters, the letter keys go by their place.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return KeyCode(int(A) + (key.scancode - SDL_SCANCODE_A));
    // A key found nowhere, such as a digit of the number pad, becomes None, which ReportKey drops.
    const auto found = named.find(key.sym);
    return found == named.end() ? None : found->second;
}

KeyCode ToKeyCode(const SDL_MouseButtonEvent& button) {
    switch (button.button) {
    case SDL_BUTTON_LEFT: return KeyCode::MouseLeft;
    case SDL_BUTTON_RIGHT: return KeyCode::MouseRight;
    case SDL_BUTTON_MIDDLE: return KeyCode::MouseMiddle;
    default: return KeyCode::None;
    }
}

// The one gate for keyboard keys and mouse buttons alike; buttons leave `repeat` at false.
void ReportKey(KeyCode key, bool down, bool repeat = false) {
    if (key != KeyCode::None) Input::Report::Key(key, down, repeat);
}

// The caller passes only the three finger events, so what is neither down nor up is a motion.
TouchPhase PhaseOf(const SDL_TouchFingerEvent& finger) {
    return finger.type == SDL_FINGERDOWN ? TouchPhase::Began
           : finger.type == SDL_FINGERUP ? TouchPhase::Ended
                                         : TouchPhase::Moved;
}

}  // namespace

void Window::PumpEvents() {
    // Without a buffer SDL leaves the event in the queue, where the loop below finds it. The wait
    // of at most 100 ms keeps a paused client from spinning.
    if (Application::IsPaused()) SdlLibrary::Get().WaitEventTimeout(nullptr, 100);
    for (SDL_Event event; SdlLibrary::Get().PollEvent(&event);) Handle(event);
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return Application::Quit();
    case SDL_APP_LOWMEMORY: return Application::LowMemory();
    case SDL_WINDOWEVENT: return HandleWindowEvent(event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return ReportKey(ToKeyCode(event.key.keysym), event.type == SDL_KEYDOWN, event.key.repeat != 0);
    case SDL_TEXTEDITING: return Input::Report::Composition(event.edit.text);
    // The finished text replaces what was being composed, so the composition is emptied before the
    // text is reported.
    case SDL_TEXTINPUT: return Input::Report::Composition(""), Input::Report::Text(event.text.text);
    case SDL_MOUSEWHEEL: return Input::Report::MouseScroll({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_MOUSEMOTION: {
        const Vector2 position = ToScreen(Vector2(event.motion.x, event.motion.y));
        // The pointer moves with or without a button held; only a drag goes on to the finger.
        Input::Report::MouseMove(position);
        // A finger also moves the pointer, and must not count twice.
        const bool isDrag =
            (event.motion.state & SDL_BUTTON_LMASK) && event.motion.which != SDL_TOUCH_MOUSEID;
        if (isDrag) Input::Report::Finger(MouseFinger, TouchPhase::Moved, position, true);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Only the finger report is withheld for a touch. The button itself is still reported as a
        // key below, so a touch also presses MouseLeft.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            Input::Report::Finger(MouseFinger, down ? TouchPhase::Began : TouchPhase::Ended,
                                  ToScreen(Vector2(event.button.x, event.button.y)), true);
        }
        return ReportKey(ToKeyCode(event.button), down);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // On devices other than a touch screen, such as a touchpad, positions do not correspond to
        // places in the window.
        if (SdlLibrary::Get().GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
        // SDL's finger ids have 64 bits. Masking keeps the result between 1 and 16777216: finger 0
        // becomes 1, and 0x1000002 becomes 3.
        const auto id = static_cast<int32_t>(MouseFinger + 1 + (event.tfinger.fingerId & 0xFFFFFF));
        // SDL gives a touch as fractions of the window, so (0.5, 0.5) in a 1920x1200 window is
        // first scaled to (960, 600).
        return Input::Report::Finger(id, PhaseOf(event.tfinger),
                                     ToScreen(Vector2(event.tfinger.x, event.tfinger.y) * Size()));
    }
    }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Application::SetFocused(false);
    // Minimizing pauses, which also makes PumpEvents wait. Losing the focus is reported separately
    // and sets no pause here.
    case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
    case SDL_WINDOWEVENT_MAXIMIZED:
    // A minimized window may come back maximized, so either event ends the pause.
    case SDL_WINDOWEVENT_RESTORED: return Application::SetPaused(false);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // In full screen the screen keeps its own size, and PictureArea fits it into the window
        // instead.
        if (!Screen::IsFullScreen()) Screen::TakeSize(int32_t(Size().x), int32_t(Size().y));
    }
}

}  // namespace qel
