/*
 * Turns HTML text into lines of positioned text, image and box pieces, then draws them through a
 * device. Compile cuts and depth-limits the source, parses it with Gumbo and has Lay walk the
 * tree, which passes text, images, breaks and blocks to one LineBuilder. The builder gathers words
 * into fragments while it counts the width used, and FinishLine turns the fragments into a line
 * with pixel positions. Draw replays the stored lines without measuring again. Pieces hold raw
 * font and image pointers that the device owns, so the compiler holds on to the device together
 * with its lines.
 */
#include "engine/html/html_compiler.h"

#include "engine/base/text.h"
#include "engine/html/html_engine.h"
#include "engine/html/html_source.h"

#include <gumbo.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace qel {
namespace {

// Auto follows the text: left in a left-to-right line, right in a right-to-left one.
enum class Align { Auto, Left, Center, Right };

// The look inherited down the tree. Lay copies the parent's Style for a child element and
// ApplyElement changes the copy, so popping the stack is all it takes to restore the outer look.
struct Style {
    std::string Face;
    int32_t Size = HtmlCompiler::DefaultFontSize;
    bool Bold = false, Italic = false;
    HtmlColor Color;
    std::optional<HtmlColor> Background;
    std::string Link, Id;
    HtmlEffect Effect = HtmlEffect::None;
    HtmlColor EffectColor{0, 0, 0, 255};
    int32_t EffectAmount = 1;

    // Append joins runs on the strength of this test, so a field added to Style must be compared
    // here too, or runs that differ in it would merge.
    bool SameLook(const Style& other) const {
        return Face == other.Face && Size == other.Size && Bold == other.Bold && Italic == other.Italic &&
               Color == other.Color && Background == other.Background && Link == other.Link &&
               Id == other.Id && Effect == other.Effect && EffectColor == other.EffectColor &&
               EffectAmount == other.EffectAmount;
    }
};

/// One run of a line before it is placed.
struct Fragment {
    Style Look;
    HtmlFont* Font = nullptr;
    HtmlImage* Image = nullptr;
    std::string Text;
    // For text, FinishLine settles both, since Append can still lengthen the run; an image has its
    // final size from the start.
    int32_t Width = 0, Height = 0;
    // Pixels left free before this run, outside its Width; 0 for the first run of a line.
    int32_t SpaceBefore = 0;
    size_t Source = 0;  ///< Which text node it came from.
};

// Takes long, so that a huge number from an attribute is brought into range before it is narrowed
// to 32 bits.
int32_t Clamp(long value, long lowest, long highest) {
    return static_cast<int32_t>(std::clamp(value, lowest, highest));
}

// Reads a leading decimal number and ignores what follows it: "12px" gives 12, while "px" and an
// empty value give nothing. A number too large for long saturates in strtol, and the callers then
// clamp it.
std::optional<long> IntegerOf(const char* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text) return std::nullopt;
    return value;
}

const char* Attribute(const GumboElement& element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? attribute->value : nullptr;
}

std::optional<HtmlColor> ColorAttribute(const GumboElement& element, const char* name) {
    const char* value = Attribute(element, name);
    return value ? HtmlEngine::ParseColor(Text::Trim(value)) : std::nullopt;
}

/// Where a line may break: before and after each of these, as in East Asian text.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

/// Marks that stay with what comes before them instead of beginning a line.
bool ClosesText(char32_t c) {
    constexpr std::u32string_view closers = U",.!?:;)]}、。，．！？：；）」』】》〉”’";
    return closers.find(c) != std::u32string_view::npos;
}

// The no-break space is left out on purpose of wrapping: it stays inside its word, so no line
// breaks there.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

/// Decodes the code point at `at` of valid UTF-8, and moves past it.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4. For E2 82
    // AC the lead gives 2, and the two rounds below make 0x82 and then 0x20AC.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length && at + i < text.size(); ++i) c = c << 6 | (text[at + i] & 0x3F);
    at += length;
    return c;
}

// Fills lines greedily: a word or image joins the open line if it fits and starts the next one if
// not. Fragments stay in reading order until FinishLine places them. The caller must end with
// Finish, or the last open line is lost.
class LineBuilder {
public:
    LineBuilder(HtmlDevice& device, int32_t width, int32_t lineGap, bool merge, std::vector<HtmlLine>& lines)
        : _device(device), _width(width), _lineGap(lineGap), _merge(merge), _lines(lines) {}

    bool IsFull() const { return _lines.size() >= size_t(HtmlCompiler::MaxLines); }
    int32_t Height() const { return _bottom; }

    void AddText(std::string_view text, const Style& look, size_t source) {
        HtmlFont* font = FontOf(look);
        std::string word;
        for (size_t at = 0; at < text.size() && !IsFull();) {
            const size_t start = at;
            const char32_t c = NextCodePoint(text, at);
            if (IsSpace(c)) {
                AddWord(word, look, font, source);
                // Blanks in a row collapse into this one flag. It becomes pixels only when
                // something follows on the same line, so blanks at either end of a line take no
                // room.
                _pendingSpace = true;
            } else if (IsIdeographic(c) && !ClosesText(c)) {
                // The ideograph becomes the pending word instead of being added at once, so that a
                // closing mark after it can still join it.
                AddWord(word, look, font, source);
                word.assign(text.substr(start, at - start));
            } else if (ClosesText(c) || !IsIdeographic(c)) {
                word.append(text.substr(start, at - start));
                // An ideograph's closing mark ends its word.
                if (ClosesText(c) && IsIdeographic(c)) AddWord(word, look, font, source);
            }
        }
        AddWord(word, look, font, source);
    }

    void AddImage(HtmlImage& image, std::optional<long> width, std::optional<long> height,
                  const Style& look) {
        Fragment fragment{look, nullptr, &image};
        // Each side falls back to the image's own size separately, with no scaling in proportion:
        // width 64 on a 32 by 32 image gives 64 by 32.
        fragment.Width = Clamp(width.value_or(image.Width()), 0, HtmlCompiler::MaxImageSize);
        fragment.Height = Clamp(height.value_or(image.Height()), 0, HtmlCompiler::MaxImageSize);
        fragment.Source = size_t(-1);
        const int32_t gap = Gap();
        // The break empties the line, so the repeated call cannot take this branch again. An image
        // wider than the line is then placed at its start and sticks out.
        if (!_fragments.empty() && _x + gap + fragment.Width > _width)
            return Break(), AddImage(image, width, height, look);
        fragment.SpaceBefore = gap;
        Place(std::move(fragment));
    }

    /// Ends the line, also an empty one.
    void Break(const Style* look = nullptr) {
        if (IsFull()) return;
        FinishLine(look);
    }

    /// Starts a new line unless the current one is empty.
    void EndParagraph() {
        if (!_fragments.empty()) FinishLine(nullptr);
        _pendingSpace = false;
    }

    // The open line must end before the alignment changes, because FinishLine reads the top of the
    // stack; otherwise text before the block would take the block's alignment. PopAlign keeps the
    // same order for the text inside it.
    void PushAlign(Align align) {
        EndParagraph();
        _aligns.push_back(align);
    }
    void PopAlign() {
        EndParagraph();
        if (!_aligns.empty()) _aligns.pop_back();
    }

    void Finish() {
        if (!_fragments.empty()) FinishLine(nullptr);
    }

private:
    HtmlFont* FontOf(const Style& look) {
        return _device.LoadFont(look.Face, look.Size, look.Bold, look.Italic);
    }

    // Remembers widths per font and text for the life of the builder, so a repeated word or
    // character is measured once while lines are being filled.
    int32_t WidthOf(HtmlFont* font, const std::string& text) {
        if (!font) return 0;
        auto& known = _widths[font];
        const auto found = known.find(text);
        if (found != known.end()) return found->second;
        return known[text] = font->Measure(text).W;
    }

    // The gap is as wide as a blank in the font of the last text run, not of the word that
    // follows. At the start of a line it is 0.
    int32_t Gap() const {
        return _pendingSpace && !_fragments.empty() && _spaceFont ? std::max(0, _spaceFont->WhiteSize()) : 0;
    }

    void AddWord(std::string& word, const Style& look, HtmlFont* font, size_t source) {
        if (word.empty() || IsFull()) return word.clear();
        const int32_t width = WidthOf(font, word);
        // With a width of 100, 70 pixels used, a gap of 5 and a word of 30, the sum is 105, so the
        // word wraps and the gap disappears.
        if (!_fragments.empty() && _x + Gap() + width > _width) FinishLine(nullptr);
        // Tested after the wrap, so SplitWord starts on an empty line and a long word is not split
        // while it could still move down.
        if (_fragments.empty() && width > _width) return SplitWord(word, look, font, source);
        Append(word, look, font, source, width);
        word.clear();
    }

    /// A word wider than the line goes onto as many lines as it needs, at least one character a line.
    void SplitWord(std::string& word, const Style& look, HtmlFont* font, size_t source) {
        std::string part;
        int32_t partWidth = 0;
        for (size_t at = 0; at < word.size() && !IsFull();) {
            const size_t start = at;
            NextCodePoint(word, at);
            const std::string character = word.substr(start, at - start);
            const int32_t width = WidthOf(font, character);
            // At a width of 100 with characters of 30, three make 90 and the fourth would make
            // 120, so it begins the next part. A non-empty part is required, or a character wider
            // than the line would finish empty lines.
            if (!part.empty() && partWidth + width > _width) {
                Append(part, look, font, source, partWidth);
                FinishLine(nullptr);
                part.clear();
                partWidth = 0;
            }
            part += character;
            partWidth += width;
        }
        // The last part stays on the open line, where the next word may follow it.
        if (!part.empty() && !IsFull()) Append(part, look, font, source, partWidth);
        word.clear();
    }

    void Append(const std::string& word, const Style& look, HtmlFont* font, size_t source, int32_t width) {
        const int32_t gap = Gap();
        Fragment* last = _fragments.empty() ? nullptr : &_fragments.back();
        // Words of one text node join into one run, which saves pieces and lets the font see the
        // text whole. Runs from different nodes join only when merging is on, and an image is
        // never extended.
        if (last && !last->Image && last->Font == font && last->Look.SameLook(look) &&
            (last->Source == source || _merge)) {
            if (gap > 0) last->Text += ' ';
            last->Text += word;
            // Only the pen moves here; FinishLine measures the longer text afresh.
            _x += gap + width;
        } else {
            Fragment fragment{look, font, nullptr, word};
            fragment.Width = width;
            fragment.SpaceBefore = gap;
            fragment.Source = source;
            Place(std::move(fragment));
            _pendingSpace = false;
            return;
        }
        _pendingSpace = false;
        _spaceFont = font;
    }

    void Place(Fragment fragment) {
        _x += fragment.SpaceBefore + fragment.Width;
        if (fragment.Font) _spaceFont = fragment.Font;
        _fragments.push_back(std::move(fragment));
        _pendingSpace = false;
    }

    void FinishLine(const Style* look) {
        // Once the line limit is reached, fragments still waiting are dropped instead of becoming
        // one line too many.
        if (IsFull()) return _fragments.clear();
        HtmlLine& line = _lines.emplace_back();
        line.Top = _bottom == 0 && _lines.size() == 1 ? 0 : _bottom + _lineGap;
        std::string logical;
        for (Fragment& fragment : _fragments) {
            if (fragment.Image) continue;
            logical += fragment.Text;
        }
        const auto& direction = HtmlCompiler::TextDirection;
        // Decided once for the whole line, from the logical text, and before the loop below lets
        // Display rewrite the runs.
        const bool rightToLeft = direction.IsRightToLeft && direction.IsRightToLeft(logical);
        for (Fragment& fragment : _fragments) {
            if (fragment.Image || !fragment.Font) continue;
            if (direction.Display) fragment.Text = direction.Display(fragment.Text, rightToLeft);
            // Display can change the text, and joined words can measure differently from the sum
            // of their parts, so the run is measured as it will be drawn. The line's width may
            // thus differ from what wrapping counted.
            const HtmlSize size = fragment.Font->Measure(fragment.Text);
            fragment.Width = size.W;
            fragment.Height = std::max(size.H, fragment.Font->LineSpacing());
        }
        int32_t height = 0;
        for (const Fragment& fragment : _fragments) height = std::max(height, fragment.Height);
        if (_fragments.empty()) {
            // An empty line takes its height from the style at the break, else from the last text
            // font, else from the default size.
            HtmlFont* font = look ? FontOf(*look) : _spaceFont;
            height = font ? font->LineSpacing() : HtmlCompiler::DefaultFontSize;
        }
        // The space before each run stays between the same two runs when they turn round.
        std::vector<int32_t> gaps;
        for (const Fragment& fragment : _fragments) gaps.push_back(fragment.SpaceBefore);
        if (rightToLeft) {
            std::reverse(_fragments.begin(), _fragments.end());
            // Gaps 0, 5, 8 rotate to 5, 8, 0 and reverse to 0, 8, 5: the 8 between the second and
            // third runs now precedes the second. The min keeps the rotation within bounds for an
            // empty line.
            std::rotate(gaps.begin(), gaps.begin() + std::min<size_t>(1, gaps.size()), gaps.end());
            std::reverse(gaps.begin(), gaps.end());
        }
        int32_t width = 0;
        for (size_t i = 0; i < _fragments.size(); ++i) width += (i ? gaps[i] : 0) + _fragments[i].Width;
        line.Height = height;
        line.Width = width;
        const Align align = _aligns.empty() ? Align::Auto : _aligns.back();
        const bool right = align == Align::Right || (align == Align::Auto && rightToLeft);
        int32_t x = align == Align::Center ? (_width - width) / 2 : right ? _width - width : 0;
        // A line wider than the layout would get a negative start when centred or set right; it
        // begins at 0 and overflows on the right instead.
        x = std::max(0, x);
        std::vector<HtmlPiece> boxes, runs;
        for (size_t i = 0; i < _fragments.size(); ++i) {
            Fragment& fragment = _fragments[i];
            if (i) x += gaps[i];
            HtmlPiece piece;
            piece.Type = fragment.Image ? HtmlPiece::Kind::Image : HtmlPiece::Kind::Text;
            piece.Rect = {x, line.Top + height - fragment.Height, fragment.Width, fragment.Height};
            piece.Color = fragment.Look.Color;
            piece.Text = std::move(fragment.Text);
            piece.Link = fragment.Look.Link;
            piece.Id = fragment.Look.Id;
            piece.Font = fragment.Font;
            piece.Image = fragment.Image;
            piece.Effect = fragment.Look.Effect;
            piece.EffectColor = fragment.Look.EffectColor;
            piece.EffectAmount = fragment.Look.EffectAmount;
            if (fragment.Look.Background) {
                HtmlPiece box;
                box.Type = HtmlPiece::Kind::Box;
                // The box covers the run alone, so the gap before it stays unfilled.
                box.Rect = piece.Rect;
                box.Color = *fragment.Look.Background;
                boxes.push_back(std::move(box));
            }
            runs.push_back(std::move(piece));
            x += fragment.Width;
        }
        line.Pieces = std::move(boxes);
        std::move(runs.begin(), runs.end(), std::back_inserter(line.Pieces));
        _bottom = line.Top + height;
        // The font for spaces is kept, since a following empty line may need its height.
        _fragments.clear();
        _x = 0;
        _pendingSpace = false;
    }

    HtmlDevice& _device;
    const int32_t _width, _lineGap;
    const bool _merge;
    std::vector<HtmlLine>& _lines;
    std::vector<Fragment> _fragments;
    std::vector<Align> _aligns;
    std::unordered_map<HtmlFont*, std::unordered_map<std::string, int32_t>> _widths;
    HtmlFont* _spaceFont = nullptr;
    // _x is the width used on the open line, gaps included, and serves wrapping only; _bottom is
    // the lower edge of the last finished line, without the gap after it.
    int32_t _x = 0, _bottom = 0;
    bool _pendingSpace = false;
};

Align AlignOf(const GumboElement& element, Align otherwise) {
    const char* align = Attribute(element, "align");
    if (!align) return otherwise;
    if (Text::EqualsIgnoringCase(align, "left")) return Align::Left;
    if (Text::EqualsIgnoringCase(align, "center")) return Align::Center;
    if (Text::EqualsIgnoringCase(align, "right")) return Align::Right;
    return otherwise;
}

/// What an element changes of the style that it inherits.
void ApplyElement(const GumboElement& element, Style& look) {
    // These attributes work on any element that Lay opens, not on one tag alone, and a missing or
    // unreadable colour or number leaves the inherited value.
    if (const char* id = Attribute(element, "id")) look.Id = id;
    switch (element.tag) {
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG: look.Bold = true; break;
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM: look.Italic = true; break;
    case GUMBO_TAG_A:
        if (const char* href = Attribute(element, "href")) look.Link = href;
        break;
    default: break;
    }
    if (const auto color = ColorAttribute(element, "color")) look.Color = *color;
    if (const auto color = ColorAttribute(element, "bgcolor")) look.Background = *color;
    if (const auto size = IntegerOf(Attribute(element, "size")))
        look.Size = Clamp(*size, 1, HtmlCompiler::MaxFontSize);
    if (const char* face = Attribute(element, "face")) look.Face = face;
    if (const char* effect = Attribute(element, "effect")) {
        // An unknown name switches an inherited effect off instead of keeping it.
        look.Effect = Text::EqualsIgnoringCase(effect, "shadow")    ? HtmlEffect::Shadow
                      : Text::EqualsIgnoringCase(effect, "outline") ? HtmlEffect::Outline
                                                                    : HtmlEffect::None;
    }
    if (const auto color = ColorAttribute(element, "effectcolor")) look.EffectColor = *color;
    if (const auto amount = IntegerOf(Attribute(element, "effectsize")))
        look.EffectAmount = Clamp(*amount, 0, 16);
}

// These elements only begin and end lines here; headings get no larger font and list items no
// marker. The range test relies on Gumbo numbering H1 to H6 consecutively.
bool IsBlock(GumboTag tag) {
    return tag == GUMBO_TAG_P || tag == GUMBO_TAG_DIV || tag == GUMBO_TAG_CENTER || tag == GUMBO_TAG_LI ||
           tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || (tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6);
}

bool IsHidden(GumboTag tag) {
    return tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE ||
           tag == GUMBO_TAG_TITLE || tag == GUMBO_TAG_TEMPLATE;
}

/// Walks the tree without recursion, so that no depth can overflow the stack.
void Lay(const GumboNode& root, HtmlDevice& device, LineBuilder& builder) {
    struct Open {
        const GumboNode* Node;
        unsigned Next = 0;
        Style Look;
        bool Block = false;
    };
    std::vector<Open> stack;
    stack.push_back({&root, 0, Style()});
    size_t source = 0;
    while (!stack.empty() && !builder.IsFull()) {
        Open& top = stack.back();
        const GumboNode& node = *top.Node;
        // Gumbo keeps children in a union, so the node type decides which member may be read; the
        // root is the document.
        const GumboVector& children = node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE
                                          ? node.v.element.children
                                          : node.v.document.children;
        if (top.Next >= children.length) {
            // Ends the block's last line while its own alignment still applies.
            if (top.Block) builder.PopAlign();
            stack.pop_back();
            continue;
        }
        const auto& child = *static_cast<const GumboNode*>(children.data[top.Next++]);
        const Style& look = top.Look;
        switch (child.type) {
        // Every text node gets a new number, by which Append tells words of one node from those of
        // another.
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA: builder.AddText(child.v.text.text, look, ++source); break;
        case GUMBO_NODE_ELEMENT: {
            const GumboElement& element = child.v.element;
            if (IsHidden(element.tag)) break;
            if (element.tag == GUMBO_TAG_BR) {
                // The style goes along so that an empty line gets the height of the font in force
                // at the break.
                builder.Break(&look);
                break;
            }
            Style inner = look;
            ApplyElement(element, inner);
            if (element.tag == GUMBO_TAG_IMG) {
                const char* src = Attribute(element, "src");
                // A missing or unreadable rate becomes -1, which asks the device for a still
                // image.
                const long fps = IntegerOf(Attribute(element, "fps")).value_or(-1);
                HtmlImage* image = src ? device.LoadImage(src, Clamp(fps, -1, 120)) : nullptr;
                if (image)
                    builder.AddImage(*image, IntegerOf(Attribute(element, "width")),
                                     IntegerOf(Attribute(element, "height")), inner);
                break;
            }
            const bool block = IsBlock(element.tag);
            if (block)
                builder.PushAlign(
                    AlignOf(element, element.tag == GUMBO_TAG_CENTER ? Align::Center : Align::Auto));
            // Must come last: the push can move the stack's storage, which leaves top and look
            // dangling. That is also why Next was advanced before and the style copied into inner.
            stack.push_back({&child, 0, std::move(inner), block});
            break;
        }
        default: break;
        }
    }
}

}  // namespace

void HtmlCompiler::Clear() {
    _device = nullptr;
    _lines.clear();
    _height = _drewHeight = _maxLineWidth = 0;
}

void HtmlCompiler::Compile(const std::string& html, int32_t width, int32_t lineGap) {
    Clear();
    _device = HtmlEngine::Device();
    if (!_device) return;
    // The cut comes before the UTF-8 step because it can split a character, and NextCodePoint
    // relies on valid text.
    std::string source = Text::ToValidUtf8(std::string_view(html).substr(0, MaxSourceBytes));
    source = HtmlSource::LimitDepth(source, MaxDepth);
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, source.data(), source.size());
    try {
        // A width of 0 or less becomes 1, so layout still advances, one character to a line at
        // worst.
        LineBuilder builder(*_device, Clamp(width, 1, MaxWidth), Clamp(lineGap, 0, 1000), MergeSameTextChunks,
                            _lines);
        Lay(*output->document, *_device, builder);
        builder.Finish();
        _height = builder.Height();
    } catch (...) {
        // The tree is C memory that no destructor frees, and fonts or images of the device may
        // throw during layout, so both ways out destroy it.
        gumbo_destroy_output(&kGumboDefaultOptions, output);
        throw;
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    for (const HtmlLine& line : _lines) _maxLineWidth = std::max(_maxLineWidth, line.Width);
}

void HtmlCompiler::Draw(float /*deltaTime*/, HtmlUserData userData, int32_t maxLines) {
    _drewHeight = 0;
    if (!_device) return;
    // A negative limit counts as 0, which keeps the conversion to size_t from making it huge.
    const size_t count = std::min(_lines.size(), static_cast<size_t>(std::max(0, maxLines)));
    for (size_t i = 0; i < count; ++i) {
        const HtmlLine& line = _lines[i];
        for (const HtmlPiece& piece : line.Pieces) {
            switch (piece.Type) {
            case HtmlPiece::Kind::Box: _device->FillRect(piece.Rect, piece.Color, userData); break;
            case HtmlPiece::Kind::Image:
                piece.Image->Draw(piece.Id, piece.Rect, piece.Color, piece.Link, userData);
                break;
            case HtmlPiece::Kind::Text:
                // The effect is drawn first so that the text itself lies over it.
                if (piece.Effect != HtmlEffect::None)
                    piece.Font->Draw(piece.Id, piece.Rect, piece.Color, piece.Text, true, piece.Effect,
                                     piece.EffectColor, piece.EffectAmount, piece.Link, userData);
                piece.Font->Draw(piece.Id, piece.Rect, piece.Color, piece.Text, false, piece.Effect,
                                 piece.EffectColor, piece.EffectAmount, piece.Link, userData);
                break;
            }
        }
        // The bottom of the last line drawn, so gaps between lines count and the one after it does
        // not.
        _drewHeight = line.Top + line.Height;
    }
}

}  // namespace qel
