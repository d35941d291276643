#include "framework/render/effects/ocean.h"
#include "support/stage.h"

#include <complex>
#include <numbers>
#include <random>

namespace qel::test {
namespace {

using testing::Contains;
using testing::Not;

using Complex = std::complex<double>;

/// The inverse transform done directly: every output point sums every input point.
std::vector<Complex> DirectInverse(const std::vector<Complex>& input, int size) {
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
    settings.textureScale = 5;
    settings.precision = Size;
    Material& transform = Create<Material>(Shader::Find("Qel/Ocean Transform"));
    settings.displacementCalcMat = &transform;
    settings.butterfly = &MakeButterflyTable(Size);
    transform.Values.SetTexture("_Butterfly", settings.butterfly);
    CalcDisplaceTexPass pass(settings);

    // Two complex signals, as the spectra hold them.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> values(-1, 1);
    Texture2D& input = Create<Texture2D>(Size, Size, TextureFormat::RGBAFloat);
    std::vector<Complex> first, second;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const Color color{values(random), values(random), values(random), values(random)};
            input.SetPixel(x, y, color);
            first.emplace_back(color.r, color.g);
            second.emplace_back(color.b, color.a);
        }
    }
    input.Filter = FilterMode::Point;
    input.Apply();
    const TargetDescription spectrum{Size, Size, TextureFormat::RGBAHalf};
    const TemporaryTexture source(spectrum), ping(spectrum), pong(spectrum);
    for (RenderTexture* texture : {source.Get(), ping.Get(), pong.Get()}) texture->Filter = FilterMode::Point;
    Graphics::Blit(&input, source);
    pass.PerformFFT(*source, *source, *ping, *pong);
    const std::vector<Color> transformed = source->Read(source->Area());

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
        EXPECT_GT(rms, 10);
        EXPECT_LT(worst, rms * 0.02);
    }
}

constexpr const char* Sea = R"(
    effects = SceneObject.New('effects')
    effects:SetActive(false)
    ocean = effects:AddComponent(OceanConfigurator)
    function assets()
        ocean.butterfly64 = OceanConfigurator.MakeButterflyTable(64)
        ocean.butterfly128 = OceanConfigurator.MakeButterflyTable(128)
        ocean.hTildeMat = Material.New(Shader.Find('Qel/Ocean Spectrum'))
        ocean.displacementCalcMat = Material.New(Shader.Find('Qel/Ocean Transform'))
    end
)";

TEST(Ocean, MakesWavesWhileItsConfiguratorIsEnabledWithAllItsAssets) {
    Stage stage;
    stage.Run(Sea);
    // Without its assets the first one makes nothing; disabling it still switches the keywords off.
    stage.Draw("Shader.EnableKeyword('_USE_FFT_OCEAN') effects:SetActive(true)");
    EXPECT_FALSE(OceanConfigurator::FeatureInstance);
    stage.Run("effects:SetActive(false)");
    EXPECT_FALSE(Shader::GlobalKeywords().Has("_USE_FFT_OCEAN"));

    stage.Draw("assets() ocean.highQuality, ocean.calcDisplacement = false, true effects:SetActive(true)");
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_USE_FFT_OCEAN"));
    EXPECT_TRUE(Shader::GlobalKeywords().Has("_USE_FFT_DISPLACEMENT"));
    EXPECT_THAT(stage.Passes(), Contains("Calc H Tilde Pass"));
    EXPECT_THAT(stage.Passes(), Contains("Calc Displacement Pass"));
    const OceanPassSettings& settings = OceanConfigurator::FeatureInstance->settings;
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
        heights += std::abs(now[i].g), change += std::abs(later[i].g - now[i].g),
            sideways += std::abs(now[i].r);
    }
    EXPECT_GT(heights, 0.01f);
    EXPECT_GT(change, 0.001f);
    EXPECT_GT(sideways, 0.001f);

    // A lost table is reported each frame, and no pass runs.
    stage.Draw("ocean.Enabled = false ocean.butterfly64 = nil ocean.Enabled = true");
    EXPECT_THAT(stage.Passes(), Not(Contains("Calc H Tilde Pass")));
    EXPECT_THAT(stage.TakeErrors(),
                Contains("Trying to add ocean renderer pass when materials are not prepared."));
    stage.Run("ocean.Enabled = false");
    EXPECT_FALSE(Shader::GlobalKeywords().Has("_USE_FFT_DISPLACEMENT"));
}

}  // namespace
}  // namespace qel::test
