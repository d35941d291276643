/*
 * Reads and writes the clipboard through SDL when there is video, and otherwise a string that
 * lives as long as the process.
 */
#include "engine/host/clipboard.h"
#include "engine/host/sdl_library.h"

#include "engine/base/failure.h"

#include <memory>

namespace qel::Clipboard {
namespace {

std::string headlessText;

}  // namespace

void SetText(const std::string& text) {
    if (!SdlLibrary::HasVideo()) {
        headlessText = text;
    } else if (SdlLibrary::Get().SetClipboardText(text.c_str()) != 0) {
        throw Failure("cannot write the clipboard: {}", SdlLibrary::Get().GetError());
    }
}

std::string GetText() {
    if (!SdlLibrary::HasVideo()) return headlessText;
    // SDL allocates this text, so SDL's own free must release it.
    const std::unique_ptr<char, void (*)(void*)> text(SdlLibrary::Get().GetClipboardText(),
                                                      SdlLibrary::Get().free);
    // A null pointer must not reach the constructor of std::string.
    return text ? text.get() : "";
}

}  // namespace qel::Clipboard
