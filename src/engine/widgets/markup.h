#pragma once

#include <string>
#include <string_view>

namespace qel::WidgetText {

/// Recognises a tag at `index` and moves the index past it: [-], [b], [i], [u], [s], [c], the closing forms
/// of those five, [/url], and a colour of six or eight hexadecimal digits. Gives the tag as it stands, or a
/// colour's digits in upper case without the brackets. Anything else gives "" and leaves the index.
std::u16string ParseSymbol2(std::u16string_view text, size_t& index);

}  // namespace qel::WidgetText
