#pragma once

#include "support/picture.h"
#include "support/test_client.h"

namespace qel::test {

/// A client with a small screen, for tests of what is drawn. Its scripts have:
///
///     camera          the main camera: at (0, 0, -10), orthographic, 8 by 6 units, clearing to black
///     asset, data     the pipeline asset and its renderer data 0
///     V(x, y, z), RGB(r, g, b, a)
///     material(shaderName, color), unlit(r, g, b)
///     shape(typeName, material, position, scale), which gives the renderer
///     light(typeName, position, eulerAngles)
class Stage : public TestClient {
public:
    static constexpr int Width = 160, Height = 120;

    explicit Stage(GameFiles files = {});

    /// Fails the test when the graphics driver has reported an error.
    ~Stage();

    /// Runs the code, then a frame.
    Picture Draw(const std::string& code = {});

    /// The names of the last frame's passes.
    const std::vector<std::string>& Passes() const { return _passes; }
    int64_t DrawCalls() const { return _drawCalls; }

    /// Makes the shader `name`, which gives every pixel of an object the value of a GLSL expression.
    static void AddShader(const std::string& name, const std::string& declarations, const std::string& color);

private:
    std::vector<std::string> _passes;
    int64_t _drawCalls = 0;
};

/// The stage's scene drawn at four times the screen's size and averaged down: what each pixel's area truly
/// shows, to judge antialiasing by.
std::vector<Color> Supersampled(Stage& stage);

/// The sum of the squared differences in brightness between `picture` and `reference`, pixel by pixel.
double SquaredError(const Picture& picture, const std::vector<Color>& reference);

}  // namespace qel::test
