/*
 * Reads one markup tag at a given place in a text, trying the fixed tags first and a colour after
 * them.
 */
#include "engine/widgets/markup.h"

namespace qel::WidgetText {

std::u16string ParseSymbol2(std::u16string_view text, size_t& index) {
    if (index >= text.size() || text[index] != u'[') return {};
    const std::u16string_view rest = text.substr(index, std::size("[RRGGBBAA]") - 1);

    for (const std::u16string_view tag : {u"[-]", u"[b]", u"[i]", u"[u]", u"[s]", u"[c]", u"[/b]", u"[/i]",
                                          u"[/u]", u"[/s]", u"[/c]", u"[/url]"}) {
        if (!rest.starts_with(tag)) continue;
        index += tag.size();
        return std::u16string(tag);
    }

    // In [ff8000] the first character that is no digit is the bracket at 7, so the six digits come
    // back as FF8000 and the index grows by 8.
    const size_t end = rest.find_first_not_of(u"0123456789abcdefABCDEF", 1);
    if ((end != 7 && end != 9) || rest[end] != u']') return {};
    std::u16string digits(rest.substr(1, end - 1));
    for (char16_t& digit : digits) {
        if (digit >= u'a') digit -= u'a' - u'A';
    }
    index += end + 1;
    return digits;
}

}  // namespace qel::WidgetText
