/*
 * Turns one glTF mesh into a single MeshData in the engine's space. ReadGltfMesh walks the
 * primitives: ReadPrimitive reads each into a MeshData of its own, and Append joins that to what
 * has been built so far. Values are mirrored while they are read, so the recalculation of normals
 * and tangents already works on converted data. A Failure on the way ends the whole read and
 * leaves with the mesh's name put in front.
 */
#include "engine/gfx/gltf_mesh.h"

#include <glm/gtc/color_space.hpp>

#include <numeric>

namespace qel {
namespace {

using Attributes = std::map<std::string, int>;

/// Empty when the attribute is missing.
template <class T, class Convert>
auto ReadAttribute(GltfFile& file, const Attributes& attributes, const char* name, Convert convert) {
    // The element type is whatever `convert` returns, so Vector4 read with ToDisplayColor gives a
    // list of Color.
    std::vector<decltype(convert(T()))> values;
    if (const auto found = attributes.find(name); found != attributes.end())
        std::ranges::transform(file.Read<T>(found->second), std::back_inserter(values), convert);
    return values;
}

// Positions, normals and the offsets of morph targets all turn alike: (1, 2, 3) becomes (-1, 2,
// 3).
std::vector<Vector3> ReadDirections(GltfFile& file, const Attributes& attributes, const char* name) {
    return ReadAttribute<Vector3>(file, attributes, name, [](Vector3 value) { return value * GltfMirror; });
}

// v is counted from the other edge: (0.25, 0) becomes (0.25, 1).
std::vector<Vector2> ReadUv(GltfFile& file, const Attributes& attributes, const char* name) {
    return ReadAttribute<Vector2>(file, attributes, name, [](Vector2 uv) { return Vector2(uv.x, 1 - uv.y); });
}

std::vector<Color> ReadColors(GltfFile& file, const Attributes& attributes) {
    constexpr char Name[] = "COLOR_0";
    // The test for a missing attribute must stand first, as `at` would throw. ReadAttribute then
    // gives an empty list.
    if (!attributes.contains(Name) ||
        GltfFile::At(file.accessors, attributes.at(Name), "accessor").type == TINYGLTF_TYPE_VEC4) {
        return ReadAttribute<Vector4>(file, attributes, Name, ToDisplayColor);
    }
    // Colours without alpha are stored three numbers each, so they are read as such and become
    // opaque.
    return ReadAttribute<Vector3>(file, attributes, Name, [](Vector3 rgb) {
        return ToDisplayColor({rgb, 1});
    });
}

Topology TopologyOf(const tinygltf::Primitive& primitive) {
    switch (primitive.mode) {
    case TINYGLTF_MODE_TRIANGLES: return Topology::Triangles;
    case TINYGLTF_MODE_LINE: return Topology::Lines;
    case TINYGLTF_MODE_POINTS: return Topology::Points;
    default: throw Failure("strips, loops and fans are not supported");
    }
}

std::vector<uint32_t> ReadIndices(GltfFile& file, const tinygltf::Primitive& primitive, size_t vertexCount) {
    std::vector<uint32_t> indices;
    // Without an index accessor the vertices are used in their order: 0, 1, 2 and so on.
    if (primitive.indices == -1) {
        indices.resize(vertexCount);
        std::iota(indices.begin(), indices.end(), 0);
    } else {
        for (const double index : file.Numbers(primitive.indices, 1)) {
            // Checked while it is still a double, before the cast could change it.
            if (index < 0 || index >= vertexCount) throw Failure("it has no vertex {}", index);
            indices.push_back(static_cast<uint32_t>(index));
        }
    }
    if (TopologyOf(primitive) != Topology::Triangles) return indices;
    if (indices.size() % 3 != 0) throw Failure("{} indices are not whole triangles", indices.size());
    // Mirroring one axis reverses the winding of each triangle, so two corners change places: 0 1
    // 2 becomes 0 2 1. Generated indices need this as well.
    for (size_t i = 0; i < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    return indices;
}

MeshData ReadPrimitive(GltfFile& file, const tinygltf::Primitive& primitive) {
    const Attributes& attributes = primitive.attributes;
    MeshData part;
    part.Topology = TopologyOf(primitive);
    part.Vertices = ReadDirections(file, attributes, "POSITION");
    if (part.Vertices.empty()) throw Failure("a primitive has no positions");
    part.Normals = ReadDirections(file, attributes, "NORMAL");
    // Mirroring reverses the cross product of normal and tangent, so w, the sign of the bitangent,
    // is reversed along with x.
    part.Tangents = ReadAttribute<Vector4>(file, attributes, "TANGENT",
                                           [](Vector4 tangent) { return tangent * Vector4(GltfMirror, -1); });
    part.Colors = ReadColors(file, attributes);
    part.Uv = ReadUv(file, attributes, "TEXCOORD_0");
    part.Uv1 = ReadUv(file, attributes, "TEXCOORD_1");
    const auto same = [](Vector4 value) { return value; };
    part.BoneIndices = ReadAttribute<Vector4>(file, attributes, "JOINTS_0", same);
    part.BoneWeights = ReadAttribute<Vector4>(file, attributes, "WEIGHTS_0", same);
    for (const Attributes& target : primitive.targets) {
        // The name stays empty here; ReadGltfMesh fills it in once all primitives are joined.
        part.BlendShapes.push_back(
            {"", ReadDirections(file, target, "POSITION"), ReadDirections(file, target, "NORMAL")});
    }
    part.SubMeshes = {ReadIndices(file, primitive, part.Vertices.size())};

    if (part.Topology != Topology::Triangles) return part;
    // Normals come before tangents, so that they are in place when the tangents are worked out.
    if (part.Normals.empty()) part.RecalculateNormals();
    const bool hasNormalMap =
        primitive.material != -1 &&
        GltfFile::At(file.materials, primitive.material, "material").normalTexture.index != -1;
    if (hasNormalMap && part.Tangents.empty() && !part.Uv.empty()) part.RecalculateTangents();
    return part;
}

/// An array that only some primitives have is filled up for the others.
void Append(GltfFile& file, MeshData& mesh, MeshData part) {
    // Taken before the first append, which lengthens mesh.Vertices; all the arrays below are
    // measured against these two.
    const size_t first = mesh.Vertices.size(), count = part.Vertices.size();
    if (first > 0 && (mesh.Topology != part.Topology || mesh.BlendShapes.size() != part.BlendShapes.size()))
        throw Failure("its primitives differ in their mode or in their morph targets");
    mesh.Topology = part.Topology;
    mesh.BlendShapes.resize(part.BlendShapes.size());

    // Keeps each array either empty or as long as the vertices. If 4 vertices without colours meet
    // 3 with colours, the first resize makes 4 white ones, the insert adds 3, and the last resize
    // changes nothing.
    const auto append = [&]<class T>(std::vector<T>& whole, const std::vector<T>& more, T filler = {}) {
        if (whole.empty() && more.empty()) return;
        if (!more.empty() && more.size() != count)
            throw Failure("{} values do not match the {} vertices", more.size(), count);
        // Counts the filler alone, before it is made: 4 elements in that example. The subtraction
        // cannot wrap, as `whole` holds 0 or `first` elements and `more` 0 or `count`.
        file.Reserve(first + count - whole.size() - more.size(), sizeof(T) / sizeof(float));
        whole.resize(first, filler);
        whole.insert(whole.end(), more.begin(), more.end());
        whole.resize(first + count, filler);
    };
    append(mesh.Vertices, part.Vertices);
    append(mesh.Normals, part.Normals);
    append(mesh.Tangents, part.Tangents, Vector4(1, 0, 0, 1));
    append(mesh.Colors, part.Colors, Color{1, 1, 1, 1});
    append(mesh.Uv, part.Uv);
    append(mesh.Uv1, part.Uv1);
    append(mesh.BoneIndices, part.BoneIndices);
    append(mesh.BoneWeights, part.BoneWeights);
    for (size_t i = 0; i < part.BlendShapes.size(); ++i) {
        append(mesh.BlendShapes[i].Vertices, part.BlendShapes[i].Vertices);
        append(mesh.BlendShapes[i].Normals, part.BlendShapes[i].Normals);
    }
    // A primitive's indices count from its own first vertex: after 4 earlier vertices, 0 2 1
    // becomes 4 6 5.
    for (uint32_t& index : mesh.SubMeshes.emplace_back(std::move(part.SubMeshes[0]))) index += first;
}

/// Exporters agree on this place for the names.
std::string BlendShapeName(const tinygltf::Mesh& mesh, int index) {
    if (mesh.extras.Has("targetNames")) {
        const tinygltf::Value& names = mesh.extras.Get("targetNames");
        // ArrayLen is 0 for a value that is no array, so extras of another form lead to the
        // numbered name.
        if (size_t(index) < names.ArrayLen() && names.Get(index).IsString())
            return names.Get(index).Get<std::string>();
    }
    return fmt::format("shape{}", index);
}

}  // namespace

// Alpha passes through unchanged. The other channels are clamped to 0..1 and encoded: 0.5 becomes
// about 0.735.
Color ToDisplayColor(Vector4 linear) {
    return ToColor(glm::convertLinearToSRGB(linear));
}

MeshData ReadGltfMesh(GltfFile& file, const tinygltf::Mesh& mesh) {
    MeshData data;
    try {
        for (const tinygltf::Primitive& primitive : mesh.primitives)
            Append(file, data, ReadPrimitive(file, primitive));
    } catch (const Failure& failure) {
        throw Failure("mesh '{}': {}", mesh.name, failure.what());
    }
    // Done last, because Append carries no names over and the names belong to the mesh, not to a
    // primitive.
    for (int i = 0; i < std::ssize(data.BlendShapes); ++i) data.BlendShapes[i].Name = BlendShapeName(mesh, i);
    return data;
}

}  // namespace qel
