/*
 * Builds the basic shapes with two generators and keeps one shared mesh for each shape. Flat
 * shapes consist of square faces, and round ones of an outline turned around the y axis. Both
 * generators add indices by counting back from the newest vertex, so a quad must be added right
 * after its last vertex.
 */
#include "engine/gfx/primitives.h"

#include "engine/gfx/lifetime.h"
#include "engine/gfx/renderer.h"

#include <numbers>

namespace qel {
namespace {

// Indexed by PrimitiveType, so the order must be that of the enum. The length also sizes the mesh
// cache.
constexpr const char* Names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
constexpr int Segments = 24, RingsPerCap = 8;
constexpr float Pi = std::numbers::pi_v<float>;

/// Adds the quad whose corners are the last vertices at these distances, clockwise.
void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // With four vertices in the mesh, the distances 4, 3, 2, 1 give the indices 0, 1, 2 and 2, 3,
    // 0.
    for (const uint32_t back : {a, b, c, c, d, a})
        mesh.SubMeshes[0].push_back(uint32_t(mesh.Vertices.size()) - back);
}

void AddFace(MeshData& mesh, Vector3 normal, float distance, float size) {
    // A normal along y would be parallel to the usual up vector and make the cross product zero,
    // so such faces take z as up.
    const Vector3 up = normal.y == 0 ? Vector3(0, 1, 0) : Vector3(0, 0, 1), right = glm::cross(normal, up);
    for (const Vector2& uv : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        mesh.Vertices.push_back(normal * distance + (right * (uv.x - 0.5f) + up * (uv.y - 0.5f)) * size);
        mesh.Normals.push_back(normal);
        mesh.Uv.push_back(uv);
    }
    AddQuad(mesh, 4, 3, 2, 1);
}

/// Points of an outline, as distance from the axis and height, from the bottom up.
struct OutlinePoint {
    Vector2 Position, Normal;
};

void Revolve(MeshData& mesh, const std::vector<OutlinePoint>& outline) {
    const float top = outline.back().Position.y;
    for (const OutlinePoint& point : outline) {
        // A ring has 25 vertices: the last lies where the first does, but has u = 1 instead of 0,
        // so that the texture does not run backwards in the closing segment.
        for (int i = 0; i <= Segments; ++i) {
            const float u = float(i) / Segments, cos = std::cos(u * 2 * Pi), sin = std::sin(u * 2 * Pi);
            mesh.Vertices.emplace_back(point.Position.x * cos, point.Position.y, point.Position.x * sin);
            mesh.Normals.emplace_back(point.Normal.x * cos, point.Normal.y, point.Normal.x * sin);
            mesh.Uv.emplace_back(u, point.Position.y / top * 0.5f + 0.5f);
            // The newest vertex is at distance 1 and its neighbour at 2. The same two in the ring
            // below are 25 further back, at 26 and 27.
            if (i > 0 && &point != &outline[0]) AddQuad(mesh, Segments + 3, 2, 1, Segments + 2);
        }
    }
}

std::vector<OutlinePoint> RoundOutline(float straightPart) {
    std::vector<OutlinePoint> outline;
    for (const float side : {-1.f, 1.f}) {
        for (int i = 0; i <= RingsPerCap; ++i) {
            // The lower half runs from -90 to 0 degrees, the upper from 0 to 90. Both contain the
            // equator, moved apart by `straightPart`, which leaves the capsule's wall between
            // them.
            const float angle = (float(i) / RingsPerCap + std::min(side, 0.f)) * Pi / 2;
            const Vector2 normal(std::cos(angle), std::sin(angle));
            outline.push_back({normal * 0.5f + Vector2(0, side * straightPart / 2), normal});
        }
    }
    return outline;
}

MeshData Build(PrimitiveType type) {
    MeshData mesh{.SubMeshes = {{}}};
    switch (type) {
    case PrimitiveType::Sphere: Revolve(mesh, RoundOutline(0)); break;
    case PrimitiveType::Capsule: Revolve(mesh, RoundOutline(1)); break;
    case PrimitiveType::Cylinder:
        // Rim points appear twice with different normals, so that the edge between cap and wall
        // stays sharp.
        Revolve(mesh, {{{0, -1}, {0, -1}},
                       {{0.5, -1}, {0, -1}},
                       {{0.5, -1}, {1, 0}},
                       {{0.5, 1}, {1, 0}},
                       {{0.5, 1}, {0, 1}},
                       {{0, 1}, {0, 1}}});
        break;
    case PrimitiveType::Cube:
        for (int face = 0; face < 6; ++face) {
            Vector3 normal;
            // Face 3, for example, has axis 1 and an odd number, which gives -y.
            normal[face / 2] = face % 2 ? -1 : 1;
            AddFace(mesh, normal, 0.5f, 1);
        }
        break;
    case PrimitiveType::Plane: AddFace(mesh, {0, 1, 0}, 0, 10); break;
    case PrimitiveType::Quad: AddFace(mesh, {0, 0, -1}, 0, 1); break;
    }
    mesh.RecalculateTangents();
    return mesh;
}

}  // namespace

Mesh& PrimitiveMesh(PrimitiveType type) {
    static Ref<Mesh> meshes[std::size(Names)];
    Ref<Mesh>& mesh = meshes[static_cast<int>(type)];
    if (!mesh) {
        mesh = &CreatePermanent<Mesh>(Build(type));
        mesh->SetName(Names[static_cast<int>(type)]);
    }
    return *mesh;
}

SceneObject& CreatePrimitive(PrimitiveType type) {
    SceneObject& object = SceneObject::Create(Names[static_cast<int>(type)]);
    object.AddComponent<MeshFilter>().SharedMesh = &PrimitiveMesh(type);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(&Material::Default("Qel/Lit"));
    return object;
}

}  // namespace qel
