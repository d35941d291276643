#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// One font file opened for rasterising, shared by every font that names it. Main thread only.
class FontFace {
public:
    struct Metrics {
        float Ascent = 0, Descent = 0, LineHeight = 0;  ///< In pixels; the descent is positive below.
    };

    /// A rasterised glyph: coverage rows from the top down, and its place from the pen on the baseline.
    struct Bitmap {
        int Width = 0, Height = 0;
        int Left = 0, Top = 0;  ///< From the pen to the bitmap's top left corner, y up.
        float Advance = 0;
        std::vector<unsigned char> Coverage;
    };

    ~FontFace();

    const std::string& Path() const { return _path; }
    const std::string& Family() const { return _family; }

    bool HasGlyph(char32_t character) const;
    Metrics MetricsAt(int pixelSize);

    /// Draws a glyph at a size; `bold` and `italic` are made from the outline. Gives a blank glyph with the
    /// font's own box for a character that the face lacks.
    Bitmap Render(char32_t character, int pixelSize, bool bold, bool italic);

    /// The same for many glyphs at once, in their order. A long list is shared with helpers on the thread pool,
    /// each with a face of its own; the calling thread draws its part with this face.
    std::vector<Bitmap> RenderAll(std::span<const char32_t> characters, int pixelSize, bool bold,
                                  bool italic);

    /// The face of the installed font whose family is `family`, or null when none is installed under that
    /// name. Names are compared as fontconfig compares them: without case or spaces.
    static std::shared_ptr<FontFace> FindFamily(std::string_view family);

    /// Whatever fontconfig would pick for the name, so that text always shows in something. Null only on a
    /// machine without fonts.
    static std::shared_ptr<FontFace> FindNearest(std::string_view family);

    /// Opens a font file. Throws a Failure naming the file when it is no font.
    static std::shared_ptr<FontFace> Open(const std::string& path);

private:
    static constexpr size_t GlyphsPerHelper = 64, MaxHelpers = 7;

    FontFace() = default;
    void SetSize(int pixelSize);

    std::string _path, _family;
    void* _face = nullptr;  // FT_Face
    int _size = 0;
};

}  // namespace qel
