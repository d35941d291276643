#pragma once

#include <string>
#include <string_view>

namespace qel::ArabicFixer {

/// Lays out what is being typed into an input field. Each line with Arabic in it is shaped and put in
/// right-to-left order, with Latin words and numbers left readable; other lines come back byte for byte.
/// Unlike a label's text it keeps its harakat, if `showTashkeel` is set, and knows no markup or direction
/// controls.
std::string Fix(std::string_view text, bool showTashkeel = true);

}  // namespace qel::ArabicFixer
