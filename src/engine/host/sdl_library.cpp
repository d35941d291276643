#include "engine/host/sdl_library.h"

#include "engine/base/failure.h"

#include <dlfcn.h>

#include <optional>

namespace qel::SdlLibrary {
namespace {

std::optional<Functions> loaded;

Functions Load() {
    // Kept for the process: SDL does not free all it has on unloading.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) throw Failure("cannot load SDL: {}", dlerror());
    Functions functions;
#define QEL_SDL_FIND(name)                                                                                   \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, "SDL_" #name));               \
    if (!functions.name) throw Failure("the SDL library has no function SDL_{}", #name);
    QEL_SDL_FUNCTIONS(QEL_SDL_FIND)
#undef QEL_SDL_FIND
    return functions;
}

}  // namespace

const Functions& Get() {
    if (!loaded) loaded = Load();
    return *loaded;
}

bool IsLoaded() {
    return loaded.has_value();
}

bool HasVideo() {
    return loaded && loaded->WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace qel::SdlLibrary
