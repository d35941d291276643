/*
 * Compares the ocean's transform on the graphics device with one computed on the processor, checks
 * the sample's packaged tables, and then runs the whole effect. MakeButterflyTable is the common
 * reference: the first test feeds its table to the device, where DirectInverse confirms the
 * outcome, and the second holds the packaged tables against it. The last test enables the packaged
 * configurator and follows it through keywords, passes and the displacement texture, which must
 * hold waves that move.
 */
#include "engine/base/failure.h"
#include "engine/gfx/pixel_texture.h"
#include "engine/world/scene_object.h"
#include "framework/render/effects/ocean.h"
#include "framework/resources/res_manager.h"
#include "support/stage.h"

#include <bit>
#include <complex>
#include <numbers>
#include <random>

namespace qel::test {
namespace {

using testing::Contains;
using testing::Not;

using Complex = std::complex<double>;

/// The butterfly table of an inverse transform of `size` points, a power of two: one column for each stage, one
/// row for each point, holding the twiddle factor (red, green) and the two points read (blue, alpha); the
/// first stage reads in bit-reversed order. The sample's packaged tables must be these.
Texture2D& MakeButterflyTable(int size) {
    // For a power of two the number of trailing zero bits is its logarithm: 32 gives 5 stages.
    // Another size would give too few.
    const int stages = std::countr_zero(unsigned(size));
    const auto reversed = [&](int index) {
        int result = 0;
        // Mirrors the index within its `stages` bits. With 3 stages, 1 (001) becomes 4 (100) and 3
        // (011) becomes 6 (110).
        for (int bit = 0; bit < stages; ++bit) result |= ((index >> bit) & 1) << (stages - 1 - bit);
        return result;
    };
    Texture2D& table = Create<Texture2D>(stages, size, TextureFormat::RGBAFloat);
    // Blue and alpha hold row numbers, and blending two texels would make a number that belongs to
    // neither.
    table.Filter = FilterMode::Point;
    table.Wrap = TextureWrap::Clamp;
    for (int stage = 0; stage < stages; ++stage) {
        const int span = 1 << stage;
        for (int i = 0; i < size; ++i) {
            // Stage 1 has a span of 2. Point 7 is at place 3, in the upper half, so it reads
            // points 5 and 7. Its angle is 2 pi * 1 / 4, a quarter turn, and the sign makes the
            // factor (0, -1).
            const int place = i % (2 * span);
            const bool lower = place < span;
            const int first = lower ? i : i - span, second = first + span;
            const double angle = 2 * std::numbers::pi * (place % span) / (2 * span);
            // The lower half adds the twiddled second point, the upper half takes it away.
            const float sign = lower ? 1 : -1;
            table.SetPixel(stage, i,
                           {sign * float(std::cos(angle)), sign * float(std::sin(angle)),
                            float(stage == 0 ? reversed(first) : first),
                            float(stage == 0 ? reversed(second) : second)});
        }
    }
    table.Apply();
    return table;
}

/// The sample's ocean: its packaged configurator, on an inactive child, with its tables and materials.
GameFiles Sea(GameFiles files = {}) {
    // Adds the sample's files to those passed in, so that a test can supply import settings along
    // with them.
    for (const char* name :
         {"ocean.object", "butterfly64.rgbaf", "butterfly128.rgbaf", "spectrum.asset", "transform.asset"})
        files[fmt::format("assets/effects/sea/{}", name)] =
            SourceFile(fmt::format("examples/siege/assets/effects/sea/{}", name));
    return files;
}

/// The inverse transform done directly: every output point sums every input point.
std::vector<Complex> DirectInverse(const std::vector<Complex>& input, int size) {
    // Slow but plain: at size 32 it adds up 32^4, about a million, terms. The exponent is positive
    // and nothing is divided by the number of points, which is also how the butterfly table works.
    std::vector<Complex> output(input.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Complex sum = 0;
            for (int v = 0; v < size; ++v) {
                for (int u = 0; u < size; ++u)
                    sum += input[size_t(v) * size + u] *
                           std::polar(1.0, 2 * std::numbers::pi * double(u * x + v * y) / size);
            }
            output[size_t(y) * size + x] = sum;
        }
    }
    return output;
}

TEST(Ocean, TheTransformOnTheGraphicsDeviceAgreesWithADirectOneOnTheProcessor) {
    Stage stage;
    constexpr int Size = 32;
    OceanPassSettings settings;
    // These describe one size, since 2^5 = 32, and the table made below has 5 columns and 32 rows
    // to match.
    settings.textureScale = 5;
    settings.precision = Size;
    Material& transform = Create<Material>(Shader::Find("Qel/Ocean Transform"));
    settings.displacementCalcMat = &transform;
    settings.butterfly = &MakeButterflyTable(Size);
    // The test calls PerformFFT by itself, so it gives the material its table here.
    transform.Values.SetTexture("_Butterfly", settings.butterfly);
    CalcDisplaceTexPass pass(settings);

    // Two complex signals, as the spectra hold them.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> values(-1, 1);
    Texture2D& input = Create<Texture2D>(Size, Size, TextureFormat::RGBAFloat);
    std::vector<Complex> first, second;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Values in braces are evaluated from left to right, so with the fixed seed each
            // channel gets the same numbers in every run.
            const Color color{values(random), values(random), values(random), values(random)};
            input.SetPixel(x, y, color);
            // One texel carries a complex number in red and green and another in blue and alpha,
            // so one run transforms both signals.
            first.emplace_back(color.r, color.g);
            second.emplace_back(color.b, color.a);
        }
    }
    input.Filter = FilterMode::Point;
    input.Apply();
    // The transform works in half floats, which is why the result is compared with a tolerance and
    // not exactly.
    const TargetDescription spectrum{Size, Size, TextureFormat::RGBAHalf};
    const TemporaryTexture source(spectrum), ping(spectrum), pong(spectrum);
    for (RenderTexture* texture : {source.Get(), ping.Get(), pong.Get()}) texture->Filter = FilterMode::Point;
    Graphics::Blit(&input, source);
    // The source is both input and output, while ping and pong are the work textures between
    // stages. The result is therefore read back from the source.
    pass.PerformFFT(*source, *source, *ping, *pong);
    const std::vector<Color> transformed = source->Read(source->Area());

    // The member pointers choose the channel pair, so the same check serves both signals.
    for (const auto& [signal, real, imaginary] :
         {std::tuple(DirectInverse(first, Size), &Color::r, &Color::g),
          std::tuple(DirectInverse(second, Size), &Color::b, &Color::a)}) {
        double squares = 0, worst = 0;
        for (size_t i = 0; i < signal.size(); ++i) {
            const Complex gpu(transformed[i].*real, transformed[i].*imaginary);
            squares += std::norm(signal[i]);
            worst = std::max(worst, std::abs(gpu - signal[i]));
        }
        const double rms = std::sqrt(squares / double(signal.size()));
        // Random input of this range should give about sqrt(1024 * 2 / 3), or 26, so a much
        // smaller value would mean that the reference itself is wrong.
        EXPECT_GT(rms, 10);
        // The worst error is measured against the rms of the whole signal, because a single output
        // can be close to zero and would make a relative error meaningless.
        EXPECT_LT(worst, rms * 0.02);
    }
}

TEST(Ocean, TheSamplesPackagedTablesAreTheComputedOnes) {
    // GetPixel has to read the packaged tables on the processor, so these import settings make
    // them readable.
    Stage stage(Sea({{"assets/effects/sea/butterfly64.rgbaf.import", R"({"Readable": true})"},
                     {"assets/effects/sea/butterfly128.rgbaf.import", R"({"Readable": true})"}}));
    for (const int size : {64, 128}) {
        SCOPED_TRACE(size);
        const Texture2D* packaged =
            ResManager::LoadAsset<Texture2D>(fmt::format("effects/sea/butterfly{}.rgbaf", size));
        ASSERT_TRUE(packaged);
        const Texture2D& computed = MakeButterflyTable(size);
        ASSERT_EQ(std::tuple(packaged->Width(), packaged->Height(), packaged->Format()),
                  std::tuple(computed.Width(), computed.Height(), TextureFormat::RGBAFloat));
        // A table imported with blending would still have the right texels but give the shader
        // wrong row numbers.
        EXPECT_EQ(packaged->Filter, FilterMode::Point);
        int different = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < computed.Width(); ++x) {
                const Color made = packaged->GetPixel(x, y), wanted = computed.GetPixel(x, y);
                // The factors come from cos and sin and may differ by rounding. The row numbers
                // are small whole numbers, which a float holds exactly, so they must be equal.
                different += std::abs(made.r - wanted.r) > 1e-6f || std::abs(made.g - wanted.g) > 1e-6f ||
                             made.b != wanted.b || made.a != wanted.a;
            }
        }
        EXPECT_EQ(different, 0);
    }
}

TEST(Ocean, MakesWavesWhileItsConfiguratorIsEnabledWithAllItsAssets) {
    Stage stage(Sea());
    // Without its assets the first one makes nothing; disabling it still switches the keywords off.
    SceneObject& bare = SceneObject::Create("bare");
    bare.SetActive(false);
    bare.AddComponent<OceanConfigurator>();
    // The keyword is forced on because this configurator never gets far enough to set it. Finding
    // it off later then shows that disabling clears it regardless.
    stage.Draw("Shader.EnableKeyword('_USE_FFT_OCEAN')");
    bare.SetActive(true);
    stage.Draw();
    EXPECT_FALSE(OceanConfigurator::OceanRendererInstance);
    bare.SetActive(false);
    EXPECT_FALSE(Shader::GlobalKeywords().Has("_USE_FFT_OCEAN"));

    // The sample's packaged one, at the lower quality.
    stage.Run("ResCache.AddSceneObject(SceneObject.New('sea'), 'effects/sea/ocean')");
    SceneObject& waves = SceneObject::Find("sea")->GetTransform().Find("ocean/waves")->GetSceneObject();
    OceanConfigurator& ocean = *waves.GetComponent<OceanConfigurator>();
    // The package keeps this child inactive, which leaves time to choose the quality before the
    // configurator wakes and reads it.
    EXPECT_FALSE(waves.IsActiveSelf());
    ocean.highQuality = false;
    waves.SetActive(true);
    stage.Draw();
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_USE_FFT_OCEAN"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_USE_FFT_DISPLACEMENT"));
    EXPECT_THAT(stage.Passes(), Contains("Calc H Tilde Pass"));
    EXPECT_THAT(stage.Passes(), Contains("Calc Displacement Pass"));
    const OceanPassSettings& settings = OceanConfigurator::OceanRendererInstance->settings;
    // The lower quality must select the precision and the table together, as a table fits one size
    // only.
    EXPECT_EQ(std::pair(settings.precision, settings.butterfly.Get()),
              std::pair(64, OceanConfigurator::Instance->butterfly64.Get()));

    // The displacement keeps the size that it had when the renderer was built, and moves with time.
    auto* displacement = dynamic_cast<RenderTexture*>(Shader::Globals().GetTexture("_OceanDisplacement"));
    ASSERT_TRUE(displacement);
    EXPECT_EQ(displacement->Width(), 128);
    EXPECT_TRUE(Shader::Globals().GetTexture("_OceanNormal"));
    const std::vector<Color> now = displacement->Read({0, 0, 16, 16});
    stage.Step(5);
    const std::vector<Color> later = displacement->Read({0, 0, 16, 16});
    float heights = 0, change = 0, sideways = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        // Green holds the height and red a sideways shift. Absolute values are summed so that
        // crests and troughs do not cancel out.
        heights += std::abs(now[i].g), change += std::abs(later[i].g - now[i].g),
            sideways += std::abs(now[i].r);
    }
    EXPECT_GT(heights, 0.01f);
    EXPECT_GT(change, 0.001f);
    EXPECT_GT(sideways, 0.001f);

    // A lost table is reported each frame, and no pass runs.
    ocean.SetEnabled(false);
    // The lower quality uses this table. It is taken away while the configurator is off, so
    // enabling it again meets the gap.
    ocean.butterfly64 = nullptr;
    ocean.SetEnabled(true);
    stage.Draw();
    EXPECT_THAT(stage.Passes(), Not(Contains("Calc H Tilde Pass")));
    EXPECT_THAT(stage.TakeErrors(),
                Contains("Trying to add ocean renderer pass when materials are not prepared."));
    ocean.SetEnabled(false);
    // The keywords are switched off even though the last enable never got its passes running.
    EXPECT_FALSE(Shader::GlobalKeywords().Has("_USE_FFT_DISPLACEMENT"));
}

}  // namespace
}  // namespace qel::test
