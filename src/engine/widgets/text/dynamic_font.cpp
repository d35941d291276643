/*
 * Turns requests for characters into glyphs on a texture that grows or is refilled, and answers
 * look-ups from what lies there. A request first settles the faces, then draws only characters
 * without an entry. Entries keep places in pixels and a look-up divides them by the texture's
 * present size, so coordinates taken before a growth no longer hold and the change is announced. A
 * look-up draws nothing itself: the character must have been requested before at the same size and
 * style. Clearing the texture goes with dropping the entries and the solid block, since both point
 * into it.
 */
#include "engine/widgets/text/dynamic_font.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/gfx/material.h"
#include "engine/widgets/text/font_faces.h"

#include <algorithm>
#include <unordered_set>

namespace qel {

DynamicFont::~DynamicFont() = default;

void DynamicFont::OnEnd() {
    DestroyNow(_material);
}

Object& DynamicFont::Clone() const {
    // The copy shares no faces, glyphs or material with this font; it finds and draws its own when
    // it is first used.
    DynamicFont& copy = Create<DynamicFont>();
    copy.SetName(Name());
    copy.FontNames = FontNames;
    copy.FontSize = FontSize;
    copy._fallbackNames = _fallbackNames;
    return copy;
}

void DynamicFont::SetFallbackNames(std::vector<std::string> names) {
    if (names == _fallbackNames) return;
    _fallbackNames = std::move(names);
    // Glyphs that an earlier face lacked, or that another face drew, may now come out differently.
    _faces.clear();
    // With no faces left, the next Resolve looks them up without announcing the change a second
    // time.
    _entries.clear();
    _solid.reset();
    _glyphs.Clear();
    AnnounceChange();
}

void DynamicFont::SetMaxTextureSize(int size) {
    _glyphs.SetMaxSize(std::max(size, qel::GlyphTexture::StartSize));
}

void DynamicFont::Resolve() {
    std::vector<std::string> wanted = FontNames;
    wanted.insert(wanted.end(), _fallbackNames.begin(), _fallbackNames.end());
    // FontNames is a public field without a setter, so a change to it shows only in this
    // comparison with the names that the present faces came from.
    if (!_faces.empty() && wanted == _resolvedNames) return;
    if (!_faces.empty()) {
        // The names were changed from outside since the faces were found.
        _entries.clear();
        _solid.reset();
        _glyphs.Clear();
        AnnounceChange();
    }
    _faces.clear();
    // If no font is found at all, the exception below leaves the list of faces empty, and the next
    // call tries again in spite of the equal names.
    _resolvedNames = wanted;
    std::shared_ptr<FontFace> main;
    for (const std::string& name : FontNames) {
        if ((main = FontFace::FindFamily(name))) break;
    }
    if (!main) {
        const std::string first = FontNames.empty() ? std::string() : FontNames.front();
        main = FontFace::FindNearest(first.empty() ? "sans-serif" : first);
        Log::Warning(fmt::format("font '{}': none of its families is installed; '{}' stands in", Name(),
                                 main ? main->Family() : "nothing"));
        if (!main) throw Failure("font '{}': this system has no fonts at all", Name());
    }
    _faces.push_back(main);
    for (const std::string& name : _fallbackNames) {
        std::shared_ptr<FontFace> face = FontFace::FindFamily(name);
        if (!face) {
            Log::Warning(fmt::format("font '{}': the fallback family '{}' is not installed", Name(), name));
            continue;
        }
        // FontFace::Open gives one shared face per file, so comparing pointers is enough to keep
        // two names for the same file from adding it twice.
        if (std::ranges::find(_faces, face) == _faces.end()) _faces.push_back(std::move(face));
    }
}

std::vector<std::string> DynamicFont::FamiliesInUse() {
    Resolve();
    std::vector<std::string> families;
    for (const auto& face : _faces) families.push_back(face->Family());
    return families;
}

// Needs at least one face, so Resolve must have run. A character that no face has goes to the main
// face, which draws its sign for a missing glyph.
FontFace& DynamicFont::FaceFor(char32_t character) {
    for (const auto& face : _faces) {
        if (face->HasGlyph(character)) return *face;
    }
    return *_faces.front();
}

bool DynamicFont::HasCharacter(char32_t character) {
    Resolve();
    return std::ranges::any_of(_faces, [&](const auto& face) { return face->HasGlyph(character); });
}

uint64_t DynamicFont::Key(char32_t character, int size, FontStyle style) {
    // The character takes the low 21 bits, enough for the last code point 0x10FFFF, the size those
    // from 21 and the style those from 40. ClampSize keeps the size at 512 or less, which needs 10
    // bits, so the parts never overlap.
    return static_cast<uint64_t>(character) | static_cast<uint64_t>(size) << 21 |
           static_cast<uint64_t>(style) << 40;
}

int DynamicFont::ClampSize(int size) const {
    // A size of 0 or less takes FontSize. Requests and look-ups both pass through here, so that a
    // label asking for 600 is drawn and found under 512.
    return std::clamp(size > 0 ? size : FontSize, 1, MaxFontSize);
}

void DynamicFont::Rasterise(char32_t character, int size, FontStyle style) {
    // Bit 1 of the style asks for bold and bit 2 for italic.
    const int style_ = static_cast<int>(style);
    Place(character, size, style, FaceFor(character).Render(character, size, style_ & 1, style_ & 2));
}

bool DynamicFont::Place(char32_t character, int size, FontStyle style, const FontFace::Bitmap& bitmap) {
    // A glyph without pixels, such as a space, gets an entry too: it keeps the advance, and the
    // character isn't drawn again at the next request.
    Entry entry{.Left = bitmap.Left, .Top = bitmap.Top, .Advance = bitmap.Advance};
    if (bitmap.Width > 0 && bitmap.Height > 0) {
        const std::optional<PixelRect> block = _glyphs.Reserve(bitmap.Width, bitmap.Height);
        if (!block) return false;  // The caller starts again with an empty texture.
        _glyphs.Write(*block, bitmap.Coverage.data());
        entry.Block = *block;
    }
    _entries.emplace(Key(character, size, style), entry);
    return true;
}

bool DynamicFont::PlaceAll(std::span<const char32_t> characters, int size, FontStyle style,
                           std::span<const FontFace::Bitmap> bitmaps) {
    const auto isBlank = [](const FontFace::Bitmap& bitmap) {
        return bitmap.Width <= 0 || bitmap.Height <= 0;
    };
    // Only glyphs with pixels ask for a block, so this list can be shorter than the characters and
    // needs a counter of its own below.
    std::vector<std::pair<int, int>> sizes;
    for (const FontFace::Bitmap& bitmap : bitmaps) {
        if (!isBlank(bitmap)) sizes.emplace_back(bitmap.Width, bitmap.Height);
    }
    const std::vector<PixelRect> blocks = _glyphs.ReserveAll(sizes);
    _entries.reserve(_entries.size() + characters.size());
    size_t placed = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        const FontFace::Bitmap& bitmap = bitmaps[i];
        Entry entry{.Left = bitmap.Left, .Top = bitmap.Top, .Advance = bitmap.Advance};
        if (!isBlank(bitmap)) {
            // Fewer blocks than sizes came back. The glyphs before this one are already written
            // and entered, and the caller decides whether to begin again.
            if (placed == blocks.size()) return false;
            entry.Block = blocks[placed++];
            _glyphs.Write(entry.Block, bitmap.Coverage.data());
        }
        _entries.emplace(Key(characters[i], size, style), entry);
    }
    return true;
}

std::vector<FontFace::Bitmap> DynamicFont::RenderMissing(std::u32string_view text, int size, FontStyle style,
                                                         std::vector<char32_t>& missing) {
    std::unordered_set<char32_t> seen;
    for (const char32_t character : text) {
        // Control characters such as a line break are never drawn. The set keeps a repeated
        // character from being drawn twice, since entries are made only after the whole text has
        // been gone through.
        if (character >= 0x20 && !_entries.contains(Key(character, size, style)) &&
            seen.insert(character).second)
            missing.push_back(character);
    }
    // Each face draws its own glyphs, many of them at once; they are placed in the order of the text.
    std::vector<FontFace::Bitmap> bitmaps(missing.size());
    // Holds, for each face, positions in `missing`. If the main face has the first and third
    // character and a fallback the second, the lists are {0, 2} and {1}, and the main face's
    // second bitmap returns to position 2.
    std::vector<std::vector<size_t>> byFace(_faces.size());
    for (size_t i = 0; i < missing.size(); ++i) {
        FontFace& face = FaceFor(missing[i]);
        const auto found = std::ranges::find_if(_faces, [&](const auto& f) { return f.get() == &face; });
        byFace[found - _faces.begin()].push_back(i);
    }
    const int style_ = static_cast<int>(style);
    for (size_t f = 0; f < _faces.size(); ++f) {
        if (byFace[f].empty()) continue;
        std::vector<char32_t> characters;
        for (const size_t i : byFace[f]) characters.push_back(missing[i]);
        std::vector<FontFace::Bitmap> drawn = _faces[f]->RenderAll(characters, size, style_ & 1, style_ & 2);
        for (size_t k = 0; k < byFace[f].size(); ++k) bitmaps[byFace[f][k]] = std::move(drawn[k]);
    }
    return bitmaps;
}

void DynamicFont::RequestCharacters(std::u32string_view text, int size, FontStyle style) {
    Resolve();
    size = ClampSize(size);
    // Read before the solid block and the glyphs are placed, so that a growth caused by either is
    // noticed below.
    const int growths = _glyphs.Growths();
    EnsureSolid();
    std::vector<char32_t> missing;
    const std::vector<FontFace::Bitmap> bitmaps = RenderMissing(text, size, style, missing);
    const bool full = !PlaceAll(missing, size, style, bitmaps);
    // During a rebuild the labels' own requests come through here. They must not clear the texture
    // again, or the refilling could start over without end.
    if (full && !_rebuilding) {
        Rebuild(text, size, style);
    } else if (_glyphs.Growths() != growths) {
        // Nothing moved on the texture, but every coordinate inside it did.
        _glyphs.Apply();
        AnnounceChange();
    }
    _glyphs.Apply();
}

void DynamicFont::Rebuild(std::u32string_view keep, int size, FontStyle style) {
    Log::Message(fmt::format("font '{}': the glyph texture is full at {} x {} and is filled again", Name(),
                             _glyphs.Width(), _glyphs.Height()));
    _entries.clear();
    _solid.reset();
    _glyphs.Clear();
    // The solid block is reserved first, while the texture is empty, so that glyphs can't take its
    // place.
    EnsureSolid();
    _rebuilding = true;
    try {
        // What is on screen comes first: the labels ask again for what they show. Then what was asked for now,
        // as much of it as still fits.
        AnnounceChange();
        for (const char32_t character : keep) {
            // The labels may have asked for some of these characters already while the change was
            // announced.
            if (character >= 0x20 && !_entries.contains(Key(character, size, style)))
                Rasterise(character, size, style);
        }
        _glyphs.Apply();
    } catch (...) {
        // Left set, the flag would keep a full texture from ever being rebuilt again.
        _rebuilding = false;
        throw;
    }
    _rebuilding = false;
}

void DynamicFont::EnsureSolid() {
    if (_solid) return;
    static constexpr int Side = 3;
    static constexpr unsigned char Full[Side * Side] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    // May stay empty when there is no room; the next request then tries again.
    _solid = _glyphs.Reserve(Side, Side);
    if (_solid) _glyphs.Write(*_solid, Full);
}

bool DynamicFont::GetGlyph(char32_t character, int size, FontStyle style, GlyphInfo& glyph) {
    if (character == SolidCharacter) {
        if (!_solid) return false;
        const float width = static_cast<float>(_glyphs.Width()),
                    height = static_cast<float>(_glyphs.Height());
        // Only the middle pixel of the 3 x 3 block is used, so that filtering at its edges reads
        // full coverage and not a neighbouring glyph.
        glyph.UvMin = {(_solid->x + 1) / width, (_solid->y + 1) / height};
        glyph.UvMax = {(_solid->x + 2) / width, (_solid->y + 2) / height};
        glyph.Min = {0, 0};
        glyph.Max = {1, 1};
        return true;
    }
    const auto found = _entries.find(Key(character, ClampSize(size), style));
    if (found == _entries.end()) return false;
    const Entry& entry = found->second;
    const float width = static_cast<float>(_glyphs.Width()), height = static_cast<float>(_glyphs.Height());
    const PixelRect& block = entry.Block;
    // Top is the height of the upper edge above the baseline. With Top 12 and a block 15 high, the
    // glyph reaches from -3 to 12.
    glyph.Min = {static_cast<float>(entry.Left), static_cast<float>(entry.Top - block.height)};
    glyph.Max = glyph.Min + Vector2(block.width, block.height);
    glyph.UvMin = {block.x / width, block.y / height};
    glyph.UvMax = {(block.x + block.width) / width, (block.y + block.height) / height};
    glyph.Advance = entry.Advance;
    return true;
}

LabelFont::LineMetrics DynamicFont::MetricsAt(int size) {
    Resolve();
    // The main face alone sets the line, so a glyph from a fallback doesn't change the line
    // height.
    const FontFace::Metrics metrics = _faces.front()->MetricsAt(ClampSize(size));
    return {metrics.Ascent, metrics.Descent, metrics.LineHeight};
}

Texture* DynamicFont::GlyphTexture() {
    return &_glyphs.Texture();
}

Material* DynamicFont::GetMaterial() {
    if (!_material) {
        _material = &static_cast<Material&>(Material::Default("Unlit/Text").Clone());
        _material->SetName(Name().empty() ? "Font" : Name());
        _material->Values.SetTexture(MainTextureId, &_glyphs.Texture());
    }
    return _material;
}

void DynamicFont::RequestCharactersInTexture(const std::string& text, int size, FontStyle style) {
    const std::u16string units = Text::ToUtf16(text);
    std::u32string characters;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (Text::IsHighSurrogate(c) && i + 1 < units.size() && Text::IsLowSurrogate(units[i + 1])) {
            // Joins a surrogate pair into one code point: 0xD83D and 0xDE00 give 0x10000 + 0xF400
            // + 0x200, which is 0x1F600. A surrogate without its partner passes on as it is.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        characters += c;
    }
    RequestCharacters(characters, size, style);
}

}  // namespace qel
