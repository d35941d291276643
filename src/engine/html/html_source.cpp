#include "engine/html/html_source.h"

#include "engine/base/text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qel::HtmlSource {
namespace {

constexpr std::array<std::string_view, 15> VoidElements = {"area", "base",  "br",     "col",    "embed",
                                                           "hr",   "img",   "input",  "keygen", "link",
                                                           "meta", "param", "source", "track",  "wbr"};

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

/// The index just past the '>' that ends the tag starting at `from`, with quoted values skipped; npos when
/// the text ends first.
size_t TagEnd(std::string_view html, size_t from) {
    char quote = 0;
    for (size_t i = from; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string LimitDepth(std::string_view html, int maxDepth) {
    std::string out;
    out.reserve(html.size());
    std::vector<std::string> open;
    size_t i = 0;
    while (i < html.size()) {
        const size_t tag = html.find('<', i);
        out.append(html.substr(i, tag - i));
        if (tag == std::string_view::npos) break;
        i = tag;
        if (html.substr(i, 4) == "<!--") {
            const size_t end = html.find("-->", i + 4);
            const size_t next = end == std::string_view::npos ? html.size() : end + 3;
            out.append(html.substr(i, next - i));
            i = next;
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        size_t nameEnd = i + 1 + closing;
        while (nameEnd < html.size() && IsNameChar(html[nameEnd])) ++nameEnd;
        if (nameEnd == i + 1 + closing) {  // Not a tag: a lone '<' is text.
            out += '<';
            ++i;
            continue;
        }
        const size_t end = TagEnd(html, nameEnd);
        if (end == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        const std::string name = Text::ToLower(html.substr(i + 1 + closing, nameEnd - i - 1 - closing));
        const std::string_view whole = html.substr(i, end - i);
        i = end;
        if (closing) {
            // Closes the nearest open element of its name, and all inside it, as the parser will.
            const auto match = std::find(open.rbegin(), open.rend(), name);
            if (match != open.rend()) open.erase(std::next(match).base(), open.end());
            out.append(whole);
            continue;
        }
        // "/>" closes nothing in HTML: "<b/>" opens a b.
        const bool isVoid = std::ranges::count(VoidElements, name) > 0;
        if (!isVoid) {
            if (static_cast<int>(open.size()) >= maxDepth) continue;
            open.push_back(name);
        }
        out.append(whole);
    }
    return out;
}

}  // namespace qel::HtmlSource
