/*
 * Covers shaders from their text to the pixel: parsing, compiling keyword variants, choosing a
 * technique, looking up values and running compute kernels. Most tests register a shader from text
 * under a name, let a script fetch it with material and look at the centre of the drawn quad, so
 * the output colour carries the values under test. Steps on one Stage build on each other, since
 * global values, keywords and the detail limit stay set until a later step changes them.
 */
#include "engine/base/failure.h"
#include "engine/base/files.h"
#include "engine/gfx/compute.h"
#include "support/mutation.h"
#include "support/stage.h"

#include <filesystem>

namespace qel::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

// The text ends right after the fragment marker, so whatever a test appends becomes the fragment
// code.
constexpr const char* Vertex =
    "@vertex\nvoid main() { gl_Position = ObjectToClip(inPosition); }\n@fragment\n";

TEST(Shader, EveryShaderOfTheContentCompilesWithNoneEachAndAllOfItsKeywords) {
    Stage stage;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath("content"))) {
        if (entry.path().extension() != ".shader") continue;
        Shader& shader = Shader::FromText(Files::Read(entry.path()), entry.path().filename());
        for (const Shader::Technique& technique : shader.Source().Techniques) {
            for (const Shader::Pass& pass : technique.Passes) {
                // Keywords are tried singly and all together, not in every combination, which
                // keeps the number of programs linear. For a pass without keywords the set stays
                // empty, and the call after the loop compiles the plain variant.
                KeywordSet all;
                for (const ShaderId keyword : pass.Keywords) {
                    KeywordSet one;
                    one.Set(keyword, true);
                    all.Set(keyword, true);
                    shader.ProgramFor(pass, one);
                }
                shader.ProgramFor(pass, all);
            }
        }
        EXPECT_TRUE(shader.WarmUp()) << entry.path();
        ++count;
    }
    // Without a lower bound the test would also pass if the walk found no shader at all.
    EXPECT_GE(count, 12);
}

TEST(Shader, AFaultIsReportedOnceWithItsPlaceAndDrawnInTheErrorColour) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string("@pass A\n@keywords X\n") + Vertex + "\nvoid main() { outColor = missing; }",
         "bad.shader:8: error: `missing'"},
        {"@pass A\n@cull sideways", "bad.shader:3: 'sideways' is not understood"},
        {"@pass A\n@include nothing", "bad.shader:3: there is no include 'nothing'"},
        {"@property _Color colour", "bad.shader:2: 'colour' is no property type"},
        {"@pass A\n@vertex\nvoid main() {}", "bad.shader: error"},
    };
    Stage stage;
    stage.Run("quad = shape('Quad')");
    for (const auto& [text, message] : cases) {
        Shader::FromText("@shader Bad\n" + text, "bad.shader");
        EXPECT_THAT(stage.Draw("quad.SharedMaterial = material('Bad')").Centre(), IsColor(1, 0, 1));
        // A new keyword asks for another variant of the same faulty shader. ElementsAre with one
        // matcher demands that this second draw reports nothing more.
        stage.Draw("quad.SharedMaterial:EnableKeyword('X')");
        EXPECT_THAT(stage.TakeErrors(), ElementsAre(AllOf(HasSubstr("'Bad'"), HasSubstr(message))));
    }
    EXPECT_THAT(stage.Draw("Object.DestroyNow(quad.SharedMaterial.Shader)").Centre(), IsColor(1, 0, 1));
}

TEST(Shader, ADamagedFileIsRefusedOrRead) {
    const std::string original =
        "@shader A\n@property _C color 1 0 0\n@technique 200\n@tag A B\n@queue 3000\n@pass P\n"
        "@blend [_A] one\n@stencil 1 equal keep\n@instanced mat4 _M\n@keywords K\n@include fullscreen\n";
    // The fixed seed repeats the same 3000 texts on every run. Each must either give a first
    // technique with at least one pass or raise a Failure that begins with the file name. A
    // missing technique makes at(0) throw another type of exception, which the handler does not
    // take.
    std::mt19937 random(6);
    for (int i = 0; i < 3000; ++i) {
        try {
            ShaderSource source;
            source.Parse(Mutate(original, random), "a.shader");
            ASSERT_FALSE(source.Techniques.at(0).Passes.empty());
        } catch (const Failure& failure) {
            ASSERT_THAT(failure.what(), testing::StartsWith("a.shader:"));
        }
    }
}

TEST(Shader, ValuesComeFromTheBlockTheMaterialTheDefaultsAndThenTheGlobals) {
    Stage stage;
    Stage::AddShader("Test",
                     "@property _Red float 0.25\n@keywords BLUE\nuniform float _Red, _Green[2];\n"
                     "#ifdef BLUE\nconst float blue = 1.0;\n#else\nconst float blue = 0.0;\n#endif",
                     "vec4(_Red, _Green[1], blue, 1.0)");
    // The default 0.25 beats the global 1, while _Green has no default and takes the global array.
    // The material's shorter array then replaces that one as a whole: its missing second element
    // reads as 0, not as the global 1. Clearing the block after handing it over changes nothing,
    // because the renderer keeps its own values. The Material property gives the quad its own
    // copy, so m lacks the keyword. Lerp goes halfway from 0.25 to 0.5, which is 0.375, and with
    // its only pass disabled the quad vanishes.
    const std::pair<const char*, Vector3> steps[] = {
        {"m = material('Test') quad = shape('Quad', m) Shader.Globals:SetFloat('_Red', 1)", {0.25, 0, 0}},
        {"Shader.Globals:SetFloatArray(Shader.PropertyToId('_Green'), {0, 1})", {0.25, 1, 0}},
        {"m:SetFloat('_Red', 0.5) m:SetFloatArray('_Green', {1})", {0.5, 0, 0}},
        {"b = PropertyBlock.New() b:SetFloat('_Red', 1) quad:SetPropertyBlock(b) b:Clear()", {1, 0, 0}},
        {"quad:SetPropertyBlock(nil) Shader.EnableKeyword('BLUE')", {0.5, 0, 1}},
        {"Shader.DisableKeyword('BLUE')", {0.5, 0, 0}},
        {"quad.Material:EnableKeyword('BLUE') assert(not m:IsKeywordEnabled('BLUE'))", {0.5, 0, 1}},
        {"quad.Material:Lerp(material('Test'), m, 0.5)", {0.375, 0, 1}},
        {"quad.Material:SetPassEnabled('Unlit', false)", {0, 0, 0}},
    };
    for (const auto& [code, color] : steps)
        EXPECT_THAT(stage.Draw(code).Centre(), IsColor(color.r, color.g, color.b)) << code;
}

TEST(Shader, TechniquesAreChosenByDetailAndByTheReplacementTag) {
    Stage stage;
    // The shared text declares Paint and calls it; each pass supplies its own body. This way the
    // colour tells which technique was taken.
    Shader::FromText(std::string("@shader Tiers\nvec4 Paint();\n") + Vertex +
                         R"(void main() { outColor = Paint(); }
        @technique 300
        @tag RenderType Opaque
        @pass Fine
        vec4 Paint() { return vec4(1, 0, 0, 1); }
        @technique 100
        @tag RenderType Other
        @pass Coarse
        vec4 Paint() { return vec4(0, 1, 0, 1); })",
                     "tiers.shader");
    EXPECT_THAT(stage.Draw("quad = shape('Quad', material('Tiers'))").Centre(), IsColor(1, 0, 0));
    // The first technique asks for a detail of 300 and is passed over under the limit of 250, so
    // the one with 100 draws.
    EXPECT_THAT(stage.Draw("Shader.GlobalMaxDetail = 250").Centre(), IsColor(0, 1, 0));
    // With a replacement shader the tag decides: the technique whose RenderType equals that of the
    // object's material is used. The red of the 300 technique appears although the limit of 250
    // still stands. An object whose tag value matches no technique is not drawn.
    EXPECT_THAT(stage
                    .Draw("quad.SharedMaterial = unlit(1, 1, 1) "
                          "camera:SetReplacementShader(Shader.Find('Tiers'), 'RenderType')")
                    .Centre(),
                IsColor(1, 0, 0));
    EXPECT_THAT(stage.Draw("quad.SharedMaterial:SetTag('RenderType', 'Unknown')").Centre(), IsColor(0, 0, 0));
}

TEST(Shader, AKernelWritesBuffersCountersAndTextures) {
    Stage stage;
    auto& shader = Create<ComputeShader>(R"(@shader Sums
        layout(local_size_x = 4) in;
        uniform int factor;
        @kernel Other
        void main() {}
        @kernel Scale
        layout(std430, binding = 0) buffer numbers { int values[]; };
        layout(std430, binding = 1) buffer numbers_Counter { int count; };
        layout(rgba32f, binding = 2) writeonly uniform image2D picture;
        void main() {
            int i = int(gl_GlobalInvocationID.x);
            values[i] *= factor;
            atomicAdd(count, 1);
            imageStore(picture, ivec2(i, 0), vec4(values[i]));
        })",
                                         "sums.compute");
    // Eight records of 4 bytes fit the dispatch below: 2 groups of 4 invocations run the kernel
    // for i from 0 to 7, once per record.
    auto& buffer = Create<ComputeBuffer>(8, 4);
    auto& texture = Create<RenderTexture>(TargetDescription{8, 1, TextureFormat::RGBAFloat});
    const int kernel = shader.FindKernel("Scale");
    // The length is given because the string holds zero bytes, at which a plain literal would end.
    // The number 5 goes into record 6, its lowest byte first.
    buffer.Write(std::string("\5\0\0\0", 4), 6);
    buffer.SetCounter(100);
    shader.Values.SetFloat("factor", 3);
    // Binding the buffer by its name also supplies numbers_Counter, which is never set here by
    // itself. Each of the 8 invocations adds 1 to it, from 100 to 108.
    shader.KernelValues(kernel).SetBuffer("numbers", &buffer);
    shader.KernelValues(kernel).SetTexture("picture", &texture);
    shader.Dispatch(kernel, 2);

    // Records 5 and 6 are 0 and 5 * 3 = 15, written as octal 17. The picture keeps 15 as well,
    // since a float format does not clamp to 1.
    EXPECT_EQ(buffer.Read(5, 2), std::string("\0\0\0\0\17\0\0\0", 8));
    EXPECT_EQ(buffer.Counter(), 108);
    EXPECT_EQ(Picture(texture).Pixel(6, 0).r, 15);
    // Records 7 and 8 would run past the end of eight, and the two kernels have the indices 0 and
    // 1.
    EXPECT_THROW(buffer.Read(7, 2), Failure);
    EXPECT_THROW(shader.Dispatch(2, 1), Failure);
}

}  // namespace
}  // namespace qel::test
