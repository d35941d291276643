#pragma once

#include <SDL.h>

/// SDL, loaded when a window first needs it. A headless run never does, and loading SDL with the many libraries
/// that it brings takes about as long as the rest of a start. Main thread only.
namespace qel::SdlLibrary {

// clang-format off
#define QEL_SDL_FUNCTIONS(X)                                                                                 \
    X(CreateWindow) X(DestroyWindow) X(DisableScreenSaver) X(EnableScreenSaver) X(GetClipboardText)          \
    X(GetCurrentDisplayMode) X(GetDisplayDPI) X(GetDisplayMode) X(GetDisplayUsableBounds) X(GetError)        \
    X(GetTouchDeviceType) X(GetWindowDisplayIndex) X(GetWindowSize) X(GL_CreateContext) X(GL_DeleteContext)  \
    X(GL_GetCurrentContext) X(GL_LoadLibrary) X(GL_SetAttribute) X(GL_SetSwapInterval) X(GL_SwapWindow)      \
    X(Init) X(PollEvent) X(SetClipboardText) X(SetHint) X(SetWindowFullscreen) X(SetWindowSize)              \
    X(SetWindowTitle) X(StartTextInput) X(WaitEventTimeout) X(WasInit) X(free)
// clang-format on

/// The functions that the host calls, by their names without "SDL_".
struct Functions {
#define QEL_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    QEL_SDL_FUNCTIONS(QEL_SDL_POINTER)
#undef QEL_SDL_POINTER
};

/// Loads the library on the first call. Throws a Failure, and tries again next time, when it cannot.
const Functions& Get();

/// Whether anything has loaded it yet.
bool IsLoaded();

/// Whether SDL's video is running; false, without loading the library, while it is not loaded.
bool HasVideo();

}  // namespace qel::SdlLibrary
