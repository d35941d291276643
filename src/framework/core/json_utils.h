#pragma once

#include "engine/base/failure.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "framework/core/string_ext.h"

namespace qel::JsonUtils {

/// A blank text gives null, and a byte-order mark is skipped. Any other text that is no JSON throws.
inline Json Decode(std::string_view text) {
    return Text::Trim(text).empty() ? Json() : Json::Parse(text);
}

/// Decode, for texts that count as missing when they are damaged.
inline Json DecodeOrNull(std::string_view text) {
    try {
        return Decode(text);
    } catch (const Failure&) {
        return {};
    }
}

/// A text as it is, and any other value as JSON. Null is empty.
inline std::string TextOf(const Json& node) {
    return node.AsString() ? *node.AsString() : node.IsNull() ? "" : node.ToString();
}

/// A number, or a text that holds one. Anything else, and what does not fit, gives the default.
inline int32_t IntegerOf(const Json& node, int32_t defaultValue = 0) {
    if (node.AsString()) return StringExt::ToInt32(*node.AsString(), defaultValue);
    const int64_t number = node.AsInteger().value_or(defaultValue);
    return std::in_range<int32_t>(number) ? static_cast<int32_t>(number) : defaultValue;
}

inline std::string Encode(const Json& node) {
    return node.ToString();
}

}  // namespace qel::JsonUtils
