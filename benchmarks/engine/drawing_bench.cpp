/*
 * Measures a frame of 10,000 cubes, first against a bare OpenGL ES loop and then by counting draws
 * and allocations. Each benchmark fills a stage from a Lua script. In the first, the engine draws
 * the scene, then the renderers' matrices are copied into GL buffers and the same cubes are drawn
 * with one call. The order matters: the bare loop takes its matrices from the live renderers and
 * its GL state from the last frame. The two pictures are compared before the race, so that the
 * times stand for equal work.
 */
#include "engine/gfx/graphics.h"
#include "engine/gfx/primitives.h"
#include "engine/host/screen.h"
#include "engine/pipeline/pipeline_renderer.h"
#include "support/benchmark.h"
#include "support/stage.h"

#include <GLES3/gl31.h>

namespace qel::bench {
namespace {

constexpr int Side = 100, Count = Side * Side;

/// Cubes of one material that fill the camera's view.
void BuildCrowd(test::Stage& stage, const char* shader) {
    Screen::SetResolution(1280, 720, false);
    // The cubes stand one unit apart around the origin. With a side of 100, i = 250 falls in
    // column 50 of row 2, so its place is (0, -48, 0).
    stage.Run(fmt::format(R"(local shared = material('{0}', RGB(0.8, 0.5, 0.2))
        camera.OrthographicSize = {1} / 2 + 1
        for i = 0, {1} * {1} - 1 do
            local place = V(i % {1} - {1} / 2, math.floor(i / {1}) - {1} / 2, 0)
            shape('Cube', shared, place, V(0.6, 0.6, 0.6)).Transform.EulerAngles = V(30, i, 0)
        end)",
                          shader, Side));
}

/// The crowd as plain GL would draw it: matrices that were uploaded once, and one call.
class BareCrowd {
public:
    BareCrowd() {
        // A mat3x4 has three columns of four and takes locations 1 to 3. Each column receives one
        // row of the cube's matrix, so the vector stands on the left of the product, which is a
        // vec3.
        const char* stages[] = {R"(#version 310 es
            layout(location = 0) in vec3 position;
            layout(location = 1) in mat3x4 rows;
            layout(location = 0) uniform mat4 viewProjection;
            void main() { gl_Position = viewProjection * vec4(vec4(position, 1.0) * rows, 1.0); })",
                                R"(#version 310 es
            out highp vec4 color;
            void main() { color = vec4(0.8, 0.5, 0.2, 1.0); })"};
        for (const int i : {0, 1}) {
            const GLuint shader = glCreateShader(i == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
            glShaderSource(shader, 1, &stages[i], nullptr);
            glCompileShader(shader);
            glAttachShader(_program, shader);
        }
        glLinkProgram(_program);

        const MeshData& cube = PrimitiveMesh(PrimitiveType::Cube).Data();
        std::vector<InstanceRecord> records;
        for (const Renderer* renderer : Renderer::All()) records.emplace_back(renderer->DrawMatrix());
        // The vertex array is bound first because it records the index buffer's binding. Each
        // attribute pointer records the array buffer bound at that moment, so the positions must
        // be described before the records are bound.
        glBindVertexArray(_vertices);
        Fill(GL_ELEMENT_ARRAY_BUFFER, _buffers[0], cube.SubMeshes[0]);
        Fill(GL_ARRAY_BUFFER, _buffers[1], cube.Vertices);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        Fill(GL_ARRAY_BUFFER, _buffers[2], records);
        for (GLuint row = 0; row < 3; ++row) {
            glVertexAttribPointer(1 + row, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceRecord),
                                  reinterpret_cast<void*>(row * sizeof(Vector4)));
            // Moves on to the next record once per cube instead of once per vertex.
            glVertexAttribDivisor(1 + row, 1);
        }
        for (GLuint attribute = 0; attribute < 4; ++attribute) glEnableVertexAttribArray(attribute);
    }

    /// The target, the viewport and the depth and culling state are those that the last frame left.
    void Draw() const {
        const Matrix4x4 viewProjection =
            Camera::Main()->ProjectionMatrix() * Camera::Main()->WorldToCameraMatrix();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(_program);
        glUniformMatrix4fv(0, 1, GL_FALSE, &viewProjection[0].x);
        glBindVertexArray(_vertices);
        glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_INT, nullptr, Count);
    }

private:
    // Leaves the new buffer bound to the target, which the attribute pointers set after it rely
    // on.
    template <class T>
    static void Fill(GLenum target, GpuObject& buffer, const std::vector<T>& values) {
        buffer = GpuObject(GpuObject::Buffer);
        glBindBuffer(target, buffer);
        glBufferData(target, values.size() * sizeof(T), values.data(), GL_STATIC_DRAW);
    }

    GpuObject _program{GpuObject::Program}, _vertices{GpuObject::VertexArray}, _buffers[3];
};

QEL_BENCHMARK(CrowdFrame) {
    test::Stage stage;
    BuildCrowd(stage, "Qel/Unlit");
    const test::Picture ours = stage.Draw();
    const BareCrowd bare;
    bare.Draw();
    ReportAmount("pixels in which the bare loop's picture differs",
                 ours.CountDifferences(test::Picture::OfScreen()), 0);
    const auto [frame, loop] =
        Race([&] { stage.Step(), Graphics::Finish(); }, [&] { bare.Draw(), Graphics::Finish(); }, 25);
    ReportRatio("a frame of 10,000 renderers", frame, "a bare instanced GL loop", loop, 1.5);
}

QEL_BENCHMARK(CrowdDrawsAndAllocations) {
    test::Stage stage;
    BuildCrowd(stage, "Qel/Lit");
    stage.Run(R"(light('Directional', V(0, 0, 0), V(30, 30, 0)).Shadows = LightShadows.Soft
        for i = 1, 4 do light('Point', V(i * 10, 0, -2)) end
        asset.CascadeCount, asset.ShadowDistance, asset.HDR, asset.OpaqueTexture = 4, 80, true, true
        SceneObject.New('volume'):AddComponent(Volume).Profile:Set('ColorGrading', 'toneMapping', 1)
        camera:EnablePostProcessing(true)
        camera:SetAntialiasing(1, 0))");

    int64_t most = 0, atPassStart = Graphics::Counters.Draws;
    // A pass's draws are known only when the next pass begins. If the counter stood at 100 at one
    // start and is 112 at the next, the exchange returns 100 and stores 112, and the pass counts
    // 12.
    PipelineRenderer::PassBegins = [&](const RenderPass*) {
        most =
            std::max(most, Graphics::Counters.Draws - std::exchange(atPassStart, Graphics::Counters.Draws));
    };
    // These frames also come before the allocations are counted, which keeps first-time work out
    // of that number.
    stage.Step(3);
    ReportAmount("draws in the busiest pass, for 10,000 lit renderers with four cascades", double(most), 20);
    ReportAmount("allocations in 5 frames of that scene, unchanged",
                 double(Allocations([&] { stage.Step(5); })), 0);
}

}  // namespace
}  // namespace qel::bench
