#pragma once

#include "engine/base/json.h"
#include "engine/base/text.h"

namespace qel::JsonUtils {

/// A blank text gives null, and a byte-order mark is skipped. Any other text that is no JSON throws.
inline Json Decode(std::string_view text) {
    return Text::Trim(text).empty() ? Json() : Json::Parse(text);
}

inline std::string Encode(const Json& node) {
    return node.ToString();
}

}  // namespace qel::JsonUtils
