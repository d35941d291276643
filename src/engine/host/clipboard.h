#pragma once

#include <string>

/// The desktop's clipboard while there is a window; a headless run has one of its own. Main thread only.
namespace qel::Clipboard {

void SetText(const std::string& text);

/// Empty when the clipboard holds no text.
std::string GetText();

}  // namespace qel::Clipboard
