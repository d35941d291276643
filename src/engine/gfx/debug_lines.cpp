/*
 * Keeps one list of coloured lines and draws them all as a single mesh of two parts. A line
 * carries the game time at which it ends; Draw rebuilds the mesh from the whole list and leaves
 * the list alone, and DropExpired removes what has run out. A line added for 0 seconds ends at the
 * moment it is added, so it is seen only if Draw runs before DropExpired.
 */
#include "engine/gfx/debug_lines.h"

#include "engine/gfx/graphics.h"
#include "engine/gfx/lifetime.h"
#include "engine/world/time.h"

namespace qel::DebugLines {
namespace {

constexpr std::string_view LineShader = R"(@shader Hidden/Qel/Debug Lines
@zwrite off
@blend src-alpha one-minus-src-alpha zero one
varying vec4 color;
@vertex
void main() {
    color = inColor;
    gl_Position = WorldToClip(inPosition);
}
@fragment
void main() { outColor = color; }
@pass OnTop
@ztest always
@pass Hidden)";

struct Line {
    Vector3 From, To;
    qel::Color Color;
    double Until;
    bool DepthTest;
};
std::vector<Line> lines;

}  // namespace

void Add(Vector3 from, Vector3 to, Color color, float seconds, bool depthTest) {
    lines.push_back({from, to, color, Time::Now() + seconds, depthTest});
}

bool Any() {
    return !lines.empty();
}

void Draw() {
    static Ref<Mesh> mesh;
    static Ref<Material> material;
    if (!mesh) mesh = &CreatePermanent<Mesh>();
    MeshData& data = mesh->Edit();
    data = {.SubMeshes = {{}, {}}, .Topology = Topology::Lines};
    for (const Line& line : lines) {
        for (const Vector3& end : {line.From, line.To}) {
            data.SubMeshes[line.DepthTest].push_back(static_cast<uint32_t>(data.Vertices.size()));
            data.Vertices.push_back(end);
            data.Colors.push_back(line.Color);
        }
    }
    // Part and pass share a number: 0 is OnTop, 1 is depth-tested. The tested lines go first, so
    // the others cover them.
    for (const int kind : {1, 0})
        Graphics::DrawMesh(*mesh, Matrix4x4(1), Material::BuiltIn(material, LineShader), kind, kind);
}

void DropExpired() {
    std::erase_if(lines, [](const Line& line) { return line.Until <= Time::Now(); });
}

}  // namespace qel::DebugLines
