/*
 * Checks the batch calls for drawing and placing glyphs against their one-at-a-time counterparts,
 * which serve as the reference. Bitmaps from RenderAll must equal those of Render, and blocks from
 * ReserveAll those of Reserve, in the same order. Both tests also make sure that the compared
 * results are not trivially equal, by asking for visible ink and for real growth of the texture.
 */
#include "engine/base/text.h"
#include "engine/widgets/text/font_faces.h"
#include "engine/widgets/text/glyph_texture.h"
#include "framework/ui/fonts/fonts_manager.h"
#include "support/test_client.h"

#include <gmock/gmock.h>

namespace qel::test {
namespace {

// Widens UTF-16 units one by one, so a character outside the basic plane would come out as two
// entries; the test below appends such a character as a UTF-32 literal instead.
std::u32string Characters(std::string_view text) {
    std::u32string characters;
    for (const char16_t unit : Text::ToUtf16(std::string(text))) characters += unit;
    return characters;
}

// Shared among helpers on the pool, the glyphs come out as the face alone would draw them, in their order.
TEST(GlyphDrawingThreads, DrawsManyGlyphsAtOnceAsOneAfterAnother) {
    const std::shared_ptr<FontFace> face = FontFace::FindFamily("WenQuanYi Micro Hei");
    ASSERT_TRUE(face);
    // Ideographs, Latin, a space, and a character that the face lacks.
    const std::u32string characters =
        Characters(FontsManager::WarmUpText().substr(0, 3 * 900)) + U"Siege at dawn" + U'\U0001F600';
    // The cut above takes 900 characters of three UTF-8 bytes each, so it ends between two
    // characters only while the text starts with that many of them.
    for (const auto& [bold, italic] : {std::pair(false, false), std::pair(true, true)}) {
        const std::vector<FontFace::Bitmap> all = face->RenderAll(characters, 22, bold, italic);
        ASSERT_EQ(all.size(), characters.size());
        for (size_t i = 0; i < characters.size(); ++i) {
            const FontFace::Bitmap one = face->Render(characters[i], 22, bold, italic);
            ASSERT_EQ(std::tie(all[i].Width, all[i].Height, all[i].Left, all[i].Top, all[i].Advance),
                      std::tie(one.Width, one.Height, one.Left, one.Top, one.Advance))
                << i;
            ASSERT_EQ(all[i].Coverage, one.Coverage) << i;
        }
    }
    // Blank bitmaps on both sides would also have matched, so one letter is checked for a real
    // width.
    EXPECT_GT(face->RenderAll(Characters("Q"), 22, false, false)[0].Width, 0);
    EXPECT_TRUE(face->RenderAll({}, 22, false, false).empty());
}

TEST(GlyphTexture, ReservesManyBlocksWhereOneAtATimeWouldAndGrowsOnceKeepingItsPixels) {
    TestClient client;
    std::vector<std::pair<int, int>> sizes;
    // Widths run from 8 to 24 and heights from 10 to 22, so blocks of mixed size follow each
    // other.
    for (int i = 0; i < 3000; ++i) sizes.emplace_back(8 + i % 17, 10 + i % 13);
    GlyphTexture one, all;
    // A glyph that is there before the texture grows stays where it was, with its pixels.
    const std::vector<unsigned char> mark(6 * 4, 200);
    // Both textures get the same first block, otherwise their later positions could not agree.
    for (GlyphTexture* glyphs : {&one, &all}) glyphs->Write(*glyphs->Reserve(6, 4), mark.data());

    std::vector<PixelRect> expected;
    for (const auto& [width, height] : sizes) expected.push_back(*one.Reserve(width, height));
    const std::vector<PixelRect> blocks = all.ReserveAll(sizes);
    ASSERT_EQ(blocks.size(), expected.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(std::tie(blocks[i].x, blocks[i].y, blocks[i].width, blocks[i].height),
                  std::tie(expected[i].x, expected[i].y, expected[i].width, expected[i].height))
            << i;
    }
    EXPECT_EQ(all.Width(), one.Width());
    EXPECT_EQ(all.Height(), one.Height());
    EXPECT_EQ(all.Growths(), one.Growths());
    // Without several growths the test would say nothing about positions and pixels surviving
    // them.
    EXPECT_GT(all.Growths(), 2);
    const std::string& pixels = all.Texture().RawData();
    ASSERT_EQ(pixels.size(), size_t(all.Width()) * all.Height());
    for (int y = 0; y < 4; ++y) {
        // The marked block sits at the origin, and a row is as long as the grown width. The cast
        // matters where char is signed, as 200 would read as -56.
        for (int x = 0; x < 6; ++x) EXPECT_EQ(uint8_t(pixels[y * all.Width() + x]), 200);
    }
    // The first pixel of the fifth row lies just past the four marked rows and must be blank.
    EXPECT_EQ(uint8_t(pixels[4 * all.Width()]), 0);

    // What cannot fit ends the list there, as the one-at-a-time reservation fails there.
    GlyphTexture small(512);
    // These blocks need 2000 * 400 = 800000 pixels, while 512 by 512 has 262144, so the list has
    // to end early.
    const std::vector<std::pair<int, int>> many(2000, {20, 20});
    const std::vector<PixelRect> fitted = small.ReserveAll(many);
    EXPECT_GT(fitted.size(), 100u);
    EXPECT_LT(fitted.size(), many.size());
    EXPECT_EQ(small.Width(), 512);
    EXPECT_FALSE(small.Reserve(20, 20));
}

}  // namespace
}  // namespace qel::test
