#include "engine/host/clipboard.h"

#include "engine/base/failure.h"

#include <SDL.h>

#include <memory>

namespace qel::Clipboard {
namespace {

std::string headlessText;

}  // namespace

void SetText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        headlessText = text;
    } else if (SDL_SetClipboardText(text.c_str()) != 0) {
        throw Failure("cannot write the clipboard: {}", SDL_GetError());
    }
}

std::string GetText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return headlessText;
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

}  // namespace qel::Clipboard
