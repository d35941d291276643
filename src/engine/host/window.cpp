#include "engine/host/window.h"

#include "engine/base/failure.h"
#include "engine/host/graphics_context.h"

#include <SDL.h>

namespace qel {
namespace {

Window* current = nullptr;

void FitScreenToDisplay() {
    SDL_Rect room;
    if (SDL_GetDisplayUsableBounds(0, &room) != 0) return;
    const float scale = 0.9f * std::min(float(room.w) / Screen::Width(), float(room.h) / Screen::Height());
    if (scale < 1) Screen::TakeSize(int32_t(Screen::Width() * scale), int32_t(Screen::Height() * scale));
}

Screen::Resolution ToResolution(const SDL_DisplayMode& mode) {
    return {mode.w, mode.h, mode.refresh_rate};
}

}  // namespace

bool Window::IsPossible() {
    // The player handles signals itself. EGL is what a headless run draws with too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    const bool hasDisplay = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    return SDL_WasInit(SDL_INIT_VIDEO) || (hasDisplay && SDL_Init(SDL_INIT_VIDEO) == 0);
}

Window* Window::Current() {
    return current;
}

Window::Window(const std::string& title, bool fitDisplay) : _window(nullptr, SDL_DestroyWindow) {
    if (!IsPossible()) throw Failure("cannot open a window: there is no display");
    if (fitDisplay) FitScreenToDisplay();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   Screen::Width(), Screen::Height(),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE));
    if (!_window || !SDL_GL_CreateContext(_window.get())) {
        throw Failure("No OpenGL ES 3.1 driver: cannot open a window ({})", SDL_GetError());
    }
    // The driver and SDL stay loaded until the process ends: neither frees all it has on unloading.
    SDL_GL_LoadLibrary(nullptr);
    GraphicsContext::UseCurrent();
    KeepAwake(Screen::NeverSleeps());
    SDL_StartTextInput();
    current = this;
}

Window::~Window() {
    current = nullptr;
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
}

Vector2 Window::Size() const {
    int width = 1, height = 1;
    SDL_GetWindowSize(_window.get(), &width, &height);
    return Vector2(width, height);
}

Rect Window::PictureArea() const {
    const Vector2 window = Size(), screen(Screen::Width(), Screen::Height());
    const Vector2 size =
        glm::max(glm::round(screen * std::min(window.x / screen.x, window.y / screen.y)), 1.0f);
    const Vector2 corner = glm::floor((window - size) / 2.0f);
    return {corner.x, corner.y, size.x, size.y};
}

Vector2 Window::ToScreen(Vector2 fromTopLeft) const {
    const Rect area = PictureArea();
    return {(fromTopLeft.x - area.x) * Screen::Width() / area.width,
            (Size().y - 1 - fromTopLeft.y - area.y) * Screen::Height() / area.height};
}

void Window::Swap(int interval) {
    if (interval != _swapInterval) SDL_GL_SetSwapInterval(_swapInterval = interval);
    SDL_GL_SwapWindow(_window.get());
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window.get(), title.c_str());
}

void Window::Reshape(int32_t width, int32_t height, bool fullScreen) {
    SDL_SetWindowFullscreen(_window.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(_window.get(), width, height);
}

void Window::KeepAwake(bool awake) {
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

float Window::Dpi() const {
    float dpi = 0;
    const bool known =
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window.get()), &dpi, nullptr, nullptr) == 0;
    return known && dpi > 0 ? dpi : 96;
}

Screen::Resolution Window::DisplayMode() const {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(_window.get()), &mode);
    return ToResolution(mode);
}

std::vector<Screen::Resolution> Window::DisplayModes() const {
    const int display = SDL_GetWindowDisplayIndex(_window.get());
    std::vector<Screen::Resolution> modes;
    SDL_DisplayMode mode;
    for (int i = 0; SDL_GetDisplayMode(display, i, &mode) == 0; ++i) modes.push_back(ToResolution(mode));
    return modes;
}

}  // namespace qel
