#pragma once

#include <string>
#include <string_view>

namespace qel::HtmlSource {

/// The text with every opening tag dropped that would lie deeper than `maxDepth` open elements; the text
/// between tags stays. The parser's time grows with the square of the depth, so this bounds it.
std::string LimitDepth(std::string_view html, int maxDepth);

}  // namespace qel::HtmlSource
