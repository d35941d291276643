#pragma once

#include "engine/base/math.h"
#include "engine/host/screen.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace qel {

/// The desktop window, with the process's graphics context, so it has to outlive all that draws. Without one
/// the client runs headless. Main thread only.
class Window {
public:
    /// Whether there is a display to open one on.
    static bool IsPossible();

    /// Null when headless.
    static Window* Current();

    /// Opens with the screen's size; with `fitDisplay`, scaled down until it fits. Throws when it cannot.
    Window(const std::string& title, bool fitDisplay);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Reports what the user did to Input, Screen and Application. The left mouse button is also finger 0.
    /// While the application is paused, it waits a little for something to happen.
    void PumpEvents();

    /// Where the screen's picture goes, in the window's pixels: all of it, or centred between black bars.
    Rect PictureArea() const;

    /// Shows what was drawn to the window, after that many refreshes of the display.
    void Swap(int interval);

    void SetTitle(const std::string& title);

    // For Screen.
    void Reshape(int32_t width, int32_t height, bool fullScreen);
    void KeepAwake(bool awake);
    float Dpi() const;
    Screen::Resolution DisplayMode() const;
    std::vector<Screen::Resolution> DisplayModes() const;

private:
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    Vector2 Size() const;
    Vector2 ToScreen(Vector2 fromTopLeft) const;

    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    int _swapInterval = -1;
};

}  // namespace qel
