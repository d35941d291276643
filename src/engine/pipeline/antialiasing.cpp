#include "engine/pipeline/antialiasing.h"

#include "engine/base/text.h"
#include "engine/gfx/graphics_device.h"
#include "engine/gfx/lifetime.h"

namespace qel {
namespace {

constexpr int EdgePasses = 0, WeightPasses = 3, BlendPass = 6;

/// A line reaches up to 32 pixels to each side, and a sample of marks is a number of 32nds.
constexpr int Levels = 33;

const ShaderId SearchStepsId = "_SearchSteps", AreaId = "_AreaTex", SearchId = "_SearchTex",
               BlendId = "_BlendTex";

int QualityOf(const CameraFrame& frame) {
    return std::clamp(static_cast<int>(frame.AntialiasingQuality), 0, 2);
}

/// The true outline leaves a line's end half a pixel towards its crossing edge, and meets the line at its
/// middle. Gives the parts of one pixel's column between the outline and the line: on the pixel's side, and
/// on the other.
Color CoveredAreas(int leftCrossing, int rightCrossing, int before, int after) {
    constexpr float Heights[] = {0, 0.5f, -0.5f, 0};
    constexpr int Steps = 16;
    // An end with both crossing edges continues the slope of the other end.
    const float left = leftCrossing == 3 ? -Heights[rightCrossing] : Heights[leftCrossing];
    const float right = rightCrossing == 3 ? -Heights[leftCrossing] : Heights[rightCrossing];
    Color areas;
    for (int i = 0; i < Steps; ++i) {
        const float place = 2 * (float(before) + (float(i) + 0.5f) / Steps) / float(before + after + 1) - 1;
        const float height = place < 0 ? -place * left : place * right;
        (height > 0 ? areas.r : areas.g) += std::abs(height) / Steps;
    }
    return areas;
}

/// Which of two pixels are marked, in their own row and in either row, by a sample that weighs the near pixel
/// 21, the far one 7, and their neighbours across the line 3 and 1.
struct Marks {
    bool Near, Far, NearInEitherRow, FarInEitherRow;

    explicit Marks(int sample) {
        const auto take = [&](int weight) { return sample >= weight && (sample -= weight, true); };
        Near = take(21);
        Far = take(7);
        NearInEitherRow = take(3) || Near;
        FarInEitherRow = take(1) || Far;
    }
};

/// How far a search gets in two pixels, backwards and forwards. A crossing edge lies at a pixel's low side.
Color Advance(Marks crossing, Marks line) {
    const int backwards = !line.Near                              ? 0
                          : crossing.NearInEitherRow || !line.Far ? 1
                          : crossing.FarInEitherRow               ? 2
                                                                  : 3;
    const int forwards = !line.Near || crossing.NearInEitherRow ? 0
                         : !line.Far || crossing.FarInEitherRow ? 1
                                                                : 3;
    return {float(backwards) / 3, float(forwards) / 3};
}

Texture2D& Table(Ref<Texture2D>& kept, int size, Color (*entry)(int x, int y)) {
    if (!kept) {
        kept = &CreatePermanent<Texture2D>(size, size, TextureFormat::RG16);
        for (int i = 0; i < size * size; ++i) kept->SetPixel(i % size, i / size, entry(i % size, i / size));
    }
    return *kept;
}

}  // namespace

void Fxaa::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    _material->Values.SetFloat(SearchStepsId, float(4 + 4 * QualityOf(frame)));
    destination.Bind();
    Graphics::DrawFullscreen(&source, _material);
}

Texture2D& Smaa::AreaTexture() {
    static Ref<Texture2D> kept;
    return Table(kept, 4 * Levels,
                 [](int x, int y) { return CoveredAreas(x / Levels, y / Levels, x % Levels, y % Levels); });
}

Texture2D& Smaa::SearchTexture() {
    static Ref<Texture2D> kept;
    return Table(kept, Levels, [](int x, int y) { return Advance(Marks(x), Marks(y)); });
}

void Smaa::Apply(CameraFrame& frame, RenderTexture& source, const DrawTarget& destination) {
    static const bool prefersTwoChannels = Text::Contains(Text::ToLower(GraphicsDevice::Get().Vendor), "arm");
    const TemporaryTexture edges(
        {source.Width(), source.Height(), prefersTwoChannels ? TextureFormat::RG16 : TextureFormat::RGBA32});
    const TemporaryTexture weights({source.Width(), source.Height()});
    _material->Values.SetTexture(AreaId, &AreaTexture());
    _material->Values.SetTexture(SearchId, &SearchTexture());
    _material->Values.SetTexture(BlendId, weights);
    Graphics::Blit(&source, edges, _material, EdgePasses + QualityOf(frame));
    // The weights pass draws only the pixels on an edge.
    Graphics::SetTarget(weights);
    Graphics::Clear(Color{0, 0, 0, 0}, false);
    Graphics::Blit(edges, weights, _material, WeightPasses + QualityOf(frame));
    destination.Bind();
    Graphics::DrawFullscreen(&source, _material, BlendPass);
}

}  // namespace qel
