/*
 * Opens the SDL window with an OpenGL ES 3.1 context and maps between the window's pixels and the
 * screen's. The hints and the video start in IsPossible come first, then the context attributes,
 * then the window and its context. The screen may differ in shape from the window: PictureArea
 * centres it, and ToScreen inverts that for pointer positions. One file-wide pointer tells the
 * rest of the program which window is open.
 */
#include "engine/host/window.h"

#include "engine/base/failure.h"
#include "engine/host/graphics_context.h"
#include "engine/host/sdl_library.h"

namespace qel {
namespace {

const SdlLibrary::Functions& Sdl() {
    return SdlLibrary::Get();
}

Window* current = nullptr;

void FitScreenToDisplay() {
    SDL_Rect room;
    if (Sdl().GetDisplayUsableBounds(0, &room) != 0) return;
    // A tenth of the tighter side stays free. A 1920x1080 screen on a display with just that room
    // becomes 1728x972, while an 800x600 one gets a scale of 1.62 and is left alone.
    const float scale = 0.9f * std::min(float(room.w) / Screen::Width(), float(room.h) / Screen::Height());
    if (scale < 1) Screen::TakeSize(int32_t(Screen::Width() * scale), int32_t(Screen::Height() * scale));
}

Screen::Resolution ToResolution(const SDL_DisplayMode& mode) {
    return {mode.w, mode.h, mode.refresh_rate};
}

}  // namespace

bool Window::IsPossible() {
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // Leaves before the first Sdl() call, which would load the library for nothing.
    if (!hasDisplay && !SdlLibrary::IsLoaded()) return false;
    // The player handles signals itself. EGL is what a headless run draws with too.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Sdl().SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Sdl().SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // Video that already runs is enough, even without a display variable. The hints above have to
    // precede Init, which reads the choice of driver.
    return Sdl().WasInit(SDL_INIT_VIDEO) || (hasDisplay && Sdl().Init(SDL_INIT_VIDEO) == 0);
}

Window* Window::Current() {
    return current;
}

// The deleter comes out of the library, so SDL is loaded before the body starts, and a failure to
// load throws from here.
Window::Window(const std::string& title, bool fitDisplay) : _window(nullptr, Sdl().DestroyWindow) {
    if (!IsPossible()) throw Failure("cannot open a window: there is no display");
    if (fitDisplay) FitScreenToDisplay();
    // SDL picks the window's pixel format from these attributes, so they have to be set before
    // CreateWindow.
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        Sdl().GL_SetAttribute(channel, 8);
    _window.reset(Sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     Screen::Width(), Screen::Height(),
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE));
    if (!_window || !Sdl().GL_CreateContext(_window.get())) {
        throw Failure("No OpenGL ES 3.1 driver: cannot open a window ({})", Sdl().GetError());
    }
    // The driver and SDL stay loaded until the process ends: neither frees all it has on unloading.
    Sdl().GL_LoadLibrary(nullptr);
    GraphicsContext::UseCurrent();
    KeepAwake(Screen::NeverSleeps());
    Sdl().StartTextInput();
    // Set last, so a constructor that throws leaves Current() null.
    current = this;
}

Window::~Window() {
    current = nullptr;
    // The body runs before the members are destroyed, so the context goes while its window still
    // exists.
    Sdl().GL_DeleteContext(Sdl().GL_GetCurrentContext());
}

Vector2 Window::Size() const {
    int width = 1, height = 1;
    Sdl().GetWindowSize(_window.get(), &width, &height);
    return Vector2(width, height);
}

Rect Window::PictureArea() const {
    const Vector2 window = Size(), screen(Screen::Width(), Screen::Height());
    // A 1280x720 screen in a 1920x1200 window scales by 1.5 to 1920x1080, with its corner at (0,
    // 60). The lower limit of 1 keeps ToScreen from dividing by 0.
    const Vector2 size =
        glm::max(glm::round(screen * std::min(window.x / screen.x, window.y / screen.y)), 1.0f);
    const Vector2 corner = glm::floor((window - size) / 2.0f);
    return {corner.x, corner.y, size.x, size.y};
}

// Flips the y axis, so that 0 is the bottom row. With the sizes above, window row 1139 gives 0 and
// row 60 gives about 719.3. Points on the black bars fall outside the screen's range.
Vector2 Window::ToScreen(Vector2 fromTopLeft) const {
    const Rect area = PictureArea();
    return {(fromTopLeft.x - area.x) * Screen::Width() / area.width,
            (Size().y - 1 - fromTopLeft.y - area.y) * Screen::Height() / area.height};
}

void Window::Swap(int interval) {
    // The field starts at -1, so a first call with 0 or more does set the interval.
    if (interval != _swapInterval) Sdl().GL_SetSwapInterval(_swapInterval = interval);
    Sdl().GL_SwapWindow(_window.get());
}

void Window::SetTitle(const std::string& title) {
    Sdl().SetWindowTitle(_window.get(), title.c_str());
}

void Window::Reshape(int32_t width, int32_t height, bool fullScreen) {
    Sdl().SetWindowFullscreen(_window.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Full screen takes the desktop's size, so width and height count only for an ordinary window.
    if (!fullScreen) Sdl().SetWindowSize(_window.get(), width, height);
}

void Window::KeepAwake(bool awake) {
    awake ? Sdl().DisableScreenSaver() : Sdl().EnableScreenSaver();
}

float Window::Dpi() const {
    float dpi = 0;
    const bool known =
        Sdl().GetDisplayDPI(Sdl().GetWindowDisplayIndex(_window.get()), &dpi, nullptr, nullptr) == 0;
    // Displays that report no density, or 0, count as 96.
    return known && dpi > 0 ? dpi : 96;
}

Screen::Resolution Window::DisplayMode() const {
    SDL_DisplayMode mode{};
    // If SDL cannot tell, the zeroed mode is what the caller gets.
    Sdl().GetCurrentDisplayMode(Sdl().GetWindowDisplayIndex(_window.get()), &mode);
    return ToResolution(mode);
}

std::vector<Screen::Resolution> Window::DisplayModes() const {
    const int display = Sdl().GetWindowDisplayIndex(_window.get());
    std::vector<Screen::Resolution> modes;
    SDL_DisplayMode mode;
    // SDL refuses the first index past the end, which stops the loop; an unknown display gives an
    // empty list.
    for (int i = 0; Sdl().GetDisplayMode(display, i, &mode) == 0; ++i) modes.push_back(ToResolution(mode));
    return modes;
}

}  // namespace qel
