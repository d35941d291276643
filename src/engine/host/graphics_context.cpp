#include "engine/host/graphics_context.h"

#include "engine/base/failure.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <malloc.h>

#include <optional>
#include <string>
#include <thread>

#ifdef __SANITIZE_ADDRESS__
// The software driver sometimes loses one small block of its own. What we hold of it is counted by GpuObject.
// SDL loses the error text of a session bus that it cannot reach.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libdbus-1.so";
}

// The leak checker's own record of the threads' dynamic storage can hold an entry that the loader has since
// dropped, and then the checker crashes while it stops the threads, whatever the program did. Without that record
// the checker still scans every thread's stack and static storage.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace qel::GraphicsContext {
namespace {

bool made = false;

void Check(bool succeeded, const char* step) {
    if (!succeeded)
        throw Failure("No OpenGL ES 3.1 driver: cannot {} (EGL error {:#x})", step, eglGetError());
}

/// Software drivers take and free megabytes in every frame. Handing those back to the system each time can
/// make a frame four times as slow.
void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
}

struct Made {
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext Context = EGL_NO_CONTEXT;
};

EGLDisplay FindDisplay() {
    const EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    Check(display != EGL_NO_DISPLAY, "open the display");
    return display;
}

/// Loads the driver and makes a context on the display, current on no thread. Any thread may do it.
Made Make(EGLDisplay display) {
    Made made;
    made.Display = display;
    Check(eglInitialize(made.Display, nullptr, nullptr), "open the display");
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    Check(eglBindAPI(EGL_OPENGL_ES_API), "choose the interface");
    made.Context = eglCreateContext(made.Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, version);
    Check(made.Context != EGL_NO_CONTEXT, "make a context");
    return made;
}

/// The context that a thread of its own is making.
class Background {
public:
    ~Background() {
        if (_thread.joinable()) _thread.join();
    }

    void Start(EGLDisplay display) {
        if (_thread.joinable()) return;
        _thread = std::thread([this, display] {
            try {
                _made = Make(display);
            } catch (const Failure& failure) {
                _failure = failure.what();
            }
        });
    }

    /// What the thread made, once; nothing when no thread was started.
    std::optional<Made> Take() {
        if (!_thread.joinable()) return std::nullopt;
        _thread.join();
        if (!_failure.empty()) throw Failure("{}", _failure);
        return _made;
    }

private:
    std::thread _thread;
    Made _made;
    std::string _failure;
};

Background background;
std::function<void(const std::string&)> onFailure;

}  // namespace

void StartInBackground(std::function<void(const std::string&)> failed) {
    if (made) return;
    onFailure = std::move(failed);
    // Finding the display is quick, and tells at once of a system without any driver.
    background.Start(FindDisplay());
}

void UseCurrent() {
    KeepFreedMemory();
    made = true;
}

void Require() {
    if (made) return;
    // A device without a driver says so each time, without loading it again.
    static std::string failure;
    if (!failure.empty()) throw Failure("{}", failure);
    try {
        std::optional<Made> context = background.Take();
        if (!context) context = Make(FindDisplay());
        Check(eglBindAPI(EGL_OPENGL_ES_API), "choose the interface");
        Check(eglMakeCurrent(context->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->Context),
              "use the context");
    } catch (const Failure& failed) {
        failure = failed.what();
        if (onFailure) onFailure(failure);
        throw;
    }
    UseCurrent();
}

}  // namespace qel::GraphicsContext
