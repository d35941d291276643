/*
 * Runs the sample's tour as a separate process and compares each picture in docs/pictures with the
 * one the tour took of that page. A picture that differs too much is written out with its
 * differences painted, so that the failure can be seen.
 */
#include "engine/base/files.h"
#include "engine/base/image.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qel::test {
namespace {

/// Paints the pixels that differ by more than 5/255 magenta, and counts them.
size_t MarkDifferences(Image& picture, const Image& reference) {
    size_t count = 0;
    // Four bytes make a pixel, and alpha is not compared. The reference is indexed by the
    // picture's size, so the caller first checks that both match.
    for (size_t i = 0; i < picture.Pixels.size(); i += 4) {
        uint8_t* pixel = &picture.Pixels[i];
        const auto isNear = [](int a, int b) { return std::abs(a - b) <= 5; };
        if (std::equal(pixel, pixel + 3, &reference.Pixels[i], isNear)) continue;
        pixel[0] = pixel[2] = 255;
        pixel[1] = 0;
        ++count;
    }
    return count;
}

// To accept a new look, open the tour's picture and copy it over the one in docs/pictures.
TEST(Sample, TheTourMeetsNoErrorAndLooksLikeItsPictures) {
    Process tour({SourcePath("scripts/play-sample"), BuildPath(""), "--tour", "--size", "640x360"});
    ASSERT_EQ(tour.Wait(), 0) << tour.Output() << tour.Errors();

    const std::vector<std::string> taken = Files::List(BuildPath("tour"));
    for (const std::string& name : Files::List(SourcePath("docs/pictures"))) {
        const auto page =
            std::ranges::find_if(taken, [&](const auto& file) { return file.ends_with('_' + name); });
        ASSERT_NE(page, taken.end()) << name;
        Image picture = Image::Decode(Files::Read(BuildPath("tour/" + *page)));
        const Image reference = Image::Decode(Files::Read(SourcePath("docs/pictures/" + name)));
        ASSERT_EQ(picture.Pixels.size(), reference.Pixels.size()) << name;

        const size_t differing = MarkDifferences(picture, reference);
        // Up to one pixel in a thousand may differ: at 640x360 that is 230 of 230400, and 231
        // fail.
        if (differing * 1000 <= size_t(picture.Width) * picture.Height) continue;
        const std::string marked = BuildPath("tour/differences_" + name);
        Files::Replace(marked, picture.EncodePng());
        ADD_FAILURE() << differing << " pixels differ; see " << marked;
    }
}

}  // namespace
}  // namespace qel::test
