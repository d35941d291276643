#pragma once

#include "engine/widgets/text/widget_text.h"

#include <optional>

/// What the layout shares between wrapping and printing: reading tags and characters.
namespace qel::WidgetText::detail {

/// The markup in force at a point of the text.
struct MarkupState {
    std::vector<Color> Colors;  ///< Pushed by colour tags, popped by "[-]".
    int Bold = 0, Italic = 0, Underline = 0, Strike = 0, IgnoreTint = 0;
    std::optional<std::string> Url;

    FontStyle StyleOver(FontStyle base) const {
        int style = static_cast<int>(base);
        if (Bold > 0) style |= 1;
        if (Italic > 0) style |= 2;
        return static_cast<FontStyle>(style);
    }
};

/// Reads a tag at `index` into the state and moves past it. False, leaving all as it was, for text that is no
/// tag. Besides the tags of ParseSymbol2 it knows "[url=...]".
bool ReadTag(std::u16string_view text, size_t& index, MarkupState& state);

/// The character at `index` and how many units it takes (2 for a surrogate pair).
char32_t CharacterAt(std::u16string_view text, size_t index, size_t& units);

bool IsSpace(char32_t character);

/// Per unit: its advance in pixels (0 for tag units, line feeds and the second half of a pair) and whether it
/// belongs to a tag.
struct Measured {
    std::vector<float> Advances;
    std::vector<bool> InTag;
};
/// The result lives until the next call.
const Measured& Measure(const Settings& settings, std::u16string_view text);

}  // namespace qel::WidgetText::detail
