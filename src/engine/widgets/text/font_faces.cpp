/*
 * Finds font files through fontconfig and draws their glyphs as coverage bitmaps with FreeType. A
 * family name leads to a file path and the path to one shared face, which stays open. A face
 * carries its current pixel size, so metrics and drawing set the size first. Large sets of glyphs
 * are shared out between the calling thread and helpers from the pool, each helper with a FreeType
 * library and face of its own.
 */
#include "engine/widgets/text/font_faces.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

namespace qel {
namespace {

FT_Library Library() {
    // Never given back, so the faces that are closed at exit still find their library. If the
    // start fails, the exception leaves the static unset and the next call tries again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw Failure("the font rasteriser cannot start");
        return made;
    }();
    return library;
}

/// Faces stay open for the process: fonts are few, and labels keep asking for the same ones.
std::map<std::string, std::shared_ptr<FontFace>, std::less<>>& OpenFaces() {
    static std::map<std::string, std::shared_ptr<FontFace>, std::less<>> faces;
    return faces;
}

/// Fontconfig's family comparison: no case, no blanks.
std::string FoldName(std::string_view name) {
    std::string folded;
    for (const char c : name) {
        // Only the letters A to Z change case and other bytes pass as they are, so "DejaVu Sans"
        // becomes "dejavusans".
        if (c != ' ') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return folded;
}

struct Match {
    std::string Path;
    std::vector<std::string> Families;
};

// Fontconfig answers with its nearest font, even when the family asked for isn't installed. The
// result therefore carries the family names, by which FindFamily tells a true match from a
// substitute.
Match MatchFamily(std::string_view family) {
    static const bool ready = [] {
        if (!FcInit()) return false;
        // Its configuration is given back at exit; nothing of fontconfig is kept between look-ups.
        std::atexit(FcFini);
        return true;
    }();
    if (!ready) return {};
    FcPattern* pattern = FcPatternCreate();
    // A string_view need not end in a zero, which fontconfig needs.
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the match: they complete the pattern with the configured
    // aliases and the default values.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    Match match;
    if (!found) return match;
    FcChar8* text = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &text) == FcResultMatch)
        match.Path = reinterpret_cast<char*>(text);
    // A font can bear several family names, for example in different languages. The texts belong
    // to `found`, so they are copied before it is destroyed.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &text) == FcResultMatch; ++i) {
        match.Families.emplace_back(reinterpret_cast<char*>(text));
    }
    FcPatternDestroy(found);
    return match;
}

FT_Face AsFace(void* face) {
    return static_cast<FT_Face>(face);
}

/// Draws a glyph at the face's current size.
FontFace::Bitmap RenderGlyph(FT_Face face, char32_t character, bool bold, bool italic) {
    FontFace::Bitmap bitmap;
    // Bitmaps embedded in the font are passed over, so that slanting and emboldening have an
    // outline to work on. A failure gives an empty bitmap with no advance.
    if (FT_Load_Char(face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return bitmap;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italic) FT_GlyphSlot_Oblique(slot);
        if (bold) FT_GlyphSlot_Embolden(slot);
    }
    // FreeType counts in 64ths of a pixel: 672 is 10.5. The advance is read after emboldening,
    // which can widen it, and before the drawing, so that a glyph that can't be drawn still moves
    // the pen.
    bitmap.Advance = slot->advance.x / 64.0f;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return bitmap;
    const FT_Bitmap& source = slot->bitmap;
    bitmap.Width = static_cast<int>(source.width);
    bitmap.Height = static_cast<int>(source.rows);
    bitmap.Left = slot->bitmap_left;
    bitmap.Top = slot->bitmap_top;
    bitmap.Coverage.resize(static_cast<size_t>(bitmap.Width) * bitmap.Height);
    for (int y = 0; y < bitmap.Height; ++y) {
        // Copied row by row, since the rows in FreeType's bitmap may be padded to more than the
        // width, while Coverage has none between them.
        const unsigned char* row = source.buffer + static_cast<ptrdiff_t>(y) * source.pitch;
        std::copy(row, row + bitmap.Width,
                  bitmap.Coverage.begin() + static_cast<ptrdiff_t>(y) * bitmap.Width);
    }
    return bitmap;
}

/// A face opened by one helper thread for itself, since a face serves one thread at a time.
class OwnFace {
public:
    explicit OwnFace(const std::string& path) {
        if (FT_Init_FreeType(&_library) != 0) throw Failure("the font rasteriser cannot start");
        if (FT_New_Face(_library, path.c_str(), 0, &_face) != 0) {
            // The destructor doesn't run when the constructor throws, so the library is given back
            // by hand.
            FT_Done_FreeType(_library);
            throw Failure("'{}' is not a font file", path);
        }
    }
    OwnFace(const OwnFace&) = delete;
    OwnFace& operator=(const OwnFace&) = delete;
    ~OwnFace() {
        // The face belongs to the library and has to go first.
        FT_Done_Face(_face);
        FT_Done_FreeType(_library);
    }

    FT_Face Get() const { return _face; }

private:
    FT_Library _library = nullptr;
    FT_Face _face = nullptr;
};

/// Glyphs that the caller and its helpers take in small batches, each writing only the bitmaps it took.
struct SharedWork {
    static constexpr size_t Batch = 16;

    std::vector<char32_t> Characters;
    std::vector<FontFace::Bitmap> Bitmaps;
    std::atomic<size_t> Next = 0;
    std::mutex Mutex;
    std::condition_variable Left;
    int Helping = 0;
    bool Closed = false;

    /// False once the caller has stopped waiting for helpers.
    bool Join() {
        std::lock_guard lock(Mutex);
        // Closed and Helping change under the same lock, so a helper is either counted before
        // Close begins to wait or turned away.
        if (Closed) return false;
        ++Helping;
        return true;
    }

    void Leave() {
        std::lock_guard lock(Mutex);
        --Helping;
        Left.notify_all();
    }

    void Draw(FT_Face face, bool bold, bool italic) {
        for (;;) {
            // Each call takes a range that no other thread gets. With 40 characters the batches
            // start at 0, 16 and 32, the last one ends at 40, and a thread that then receives 48
            // stops.
            const size_t first = Next.fetch_add(Batch);
            if (first >= Characters.size()) return;
            for (size_t i = first; i < std::min(first + Batch, Characters.size()); ++i)
                Bitmaps[i] = RenderGlyph(face, Characters[i], bold, italic);
        }
    }

    /// Lets no further helper in, and waits for those at work.
    void Close() {
        std::unique_lock lock(Mutex);
        Closed = true;
        // The lock that Leave takes also makes the helpers' bitmaps visible to the caller.
        Left.wait(lock, [this] { return Helping == 0; });
    }
};

}  // namespace

FontFace::~FontFace() {
    if (_face) FT_Done_Face(AsFace(_face));
}

std::shared_ptr<FontFace> FontFace::Open(const std::string& path) {
    auto& faces = OpenFaces();
    if (const auto found = faces.find(path); found != faces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0) throw Failure("'{}' is not a font file", path);
    // From here on the shared pointer owns the face, so the check for a scalable font below can
    // throw without leaving it open.
    std::shared_ptr<FontFace> opened(new FontFace());
    opened->_face = face;
    opened->_path = path;
    opened->_family = face->family_name ? face->family_name : "";
    if (!FT_IS_SCALABLE(face)) throw Failure("'{}' is not a scalable font", path);
    faces.emplace(path, opened);
    return opened;
}

std::shared_ptr<FontFace> FontFace::FindFamily(std::string_view family) {
    if (family.empty()) return nullptr;
    const Match match = MatchFamily(family);
    const std::string wanted = FoldName(family);
    for (const std::string& name : match.Families) {
        // Asking for "dejavu sans" finds "DejaVu Sans", but a substitute of another family gives
        // null, and the caller can try its next name.
        if (FoldName(name) == wanted) return Open(match.Path);
    }
    return nullptr;
}

// Takes whatever fontconfig offers, under any family name; null only when it offers no file.
std::shared_ptr<FontFace> FontFace::FindNearest(std::string_view family) {
    const Match match = MatchFamily(family);
    if (match.Path.empty()) return nullptr;
    return Open(match.Path);
}

bool FontFace::HasGlyph(char32_t character) const {
    return FT_Get_Char_Index(AsFace(_face), character) != 0;
}

void FontFace::SetSize(int pixelSize) {
    // The face is shared by the fonts that use its file and may have been left at another size, so
    // each use sets its own; an equal size costs nothing.
    if (_size == pixelSize) return;
    if (FT_Set_Pixel_Sizes(AsFace(_face), 0, pixelSize) != 0)
        throw Failure("font '{}' cannot be drawn at {} pixels", _family, pixelSize);
    _size = pixelSize;
}

FontFace::Metrics FontFace::MetricsAt(int pixelSize) {
    SetSize(pixelSize);
    const FT_Size_Metrics& metrics = AsFace(_face)->size->metrics;
    // FreeType gives the descender as negative below the baseline, and the sign is turned here:
    // -320 becomes 5 pixels.
    return {metrics.ascender / 64.0f, -metrics.descender / 64.0f, metrics.height / 64.0f};
}

FontFace::Bitmap FontFace::Render(char32_t character, int pixelSize, bool bold, bool italic) {
    SetSize(pixelSize);
    return RenderGlyph(AsFace(_face), character, bold, italic);
}

std::vector<FontFace::Bitmap> FontFace::RenderAll(std::span<const char32_t> characters, int pixelSize,
                                                  bool bold, bool italic) {
    SetSize(pixelSize);
    // With fewer than GlyphsPerHelper characters there is no helper, and the caller draws them all
    // by itself.
    const size_t helpers = std::min<size_t>(characters.size() / GlyphsPerHelper, MaxHelpers);
    if (helpers == 0) {
        std::vector<Bitmap> bitmaps;
        bitmaps.reserve(characters.size());
        for (const char32_t character : characters)
            bitmaps.push_back(RenderGlyph(AsFace(_face), character, bold, italic));
        return bitmaps;
    }
    // Held by every helper too, since a helper that the pool starts late may find the work done and the caller
    // gone.
    const auto work = std::make_shared<SharedWork>();
    work->Characters.assign(characters.begin(), characters.end());
    work->Bitmaps.resize(characters.size());
    for (size_t i = 0; i < helpers; ++i) {
        ThreadPool::Run([work, path = _path, pixelSize, bold, italic] {
            if (!work->Join()) return;
            // Declared before the face, so it runs after the face is closed, and on every way out.
            // Without it Close would wait for ever.
            const std::unique_ptr<SharedWork, void (*)(SharedWork*)> leave(work.get(),
                                                                           [](SharedWork* w) { w->Leave(); });
            std::optional<OwnFace> face;
            try {
                face.emplace(path);
            } catch (const Failure&) {
                return;  // The others draw its part.
            }
            // A helper that can't set the size takes no batch, so nothing is left undrawn because
            // of it.
            if (FT_Set_Pixel_Sizes(face->Get(), 0, pixelSize) == 0) work->Draw(face->Get(), bold, italic);
        });
    }
    // The caller draws too, so the work gets done even if the pool starts no helper in time.
    work->Draw(AsFace(_face), bold, italic);
    // Draw returns once the last batch is taken, though helpers may still be drawing theirs. Only
    // after this wait may the bitmaps be moved out; a helper that starts later is turned away by
    // Join and doesn't touch them.
    work->Close();
    return std::move(work->Bitmaps);
}

}  // namespace qel
