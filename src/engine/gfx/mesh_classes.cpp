/*
 * Binds meshes to the reflected class list, so that MeshData can be reached by name through
 * checked accessors. Reads go through Data() and writes through Edit(), and the setters check a
 * value before they change the mesh. Per-vertex arrays are measured against the current vertices,
 * so those have to be set first. The functions that take a sub-mesh index share RequireSubMesh as
 * their range check.
 */
#include "engine/base/failure.h"
#include "engine/gfx/gfx_classes.h"
#include "engine/gfx/lifetime.h"
#include "engine/gfx/mesh.h"

namespace qel {
namespace {

using Indices = std::vector<uint32_t>;

constexpr int MaxSubMeshes = 1024;

template <auto Member>
struct Part {
    static const auto& Get(const Mesh& mesh) { return mesh.Data().*Member; }
    static void Set(Mesh& mesh, std::remove_cvref_t<decltype(MeshData().*Member)> value) {
        mesh.Edit().*Member = std::move(value);
    }

    /// For an array that goes with the vertices.
    static void SetPerVertex(Mesh& mesh, std::remove_cvref_t<decltype(MeshData().*Member)> values) {
        // An empty array passes, which is how an array is taken away. With 4 vertices set, 3
        // normals throw and the mesh keeps its old ones.
        if (!values.empty() && !mesh.Data().Has(values))
            throw Failure("{} values do not match the {} vertices", values.size(),
                          mesh.Data().Vertices.size());
        Set(mesh, std::move(values));
    }
};

template <auto Member>
void AddVertexArray(ClassBuilder<Mesh>& builder, const char* name) {
    builder.Field<&Part<Member>::Get, &Part<Member>::SetPerVertex>(name);
}

void SetSubMeshCount(Mesh& mesh, int count) {
    if (count < 0 || count > MaxSubMeshes) throw Failure("a mesh cannot have {} sub-meshes", count);
    // Growing adds sub-meshes without indices; shrinking from 3 to 1 drops the last two with their
    // indices.
    mesh.Edit().SubMeshes.resize(count);
}

Indices GetTriangles(const Mesh& mesh, int subMesh) {
    RequireSubMesh(mesh, subMesh);
    return mesh.Data().SubMeshes[subMesh];
}

// The indices are checked before the mesh is touched. A mesh without sub-meshes gets its first one
// on demand, but just for subMesh 0: asking for 1 on such a mesh throws.
void SetTriangles(Mesh& mesh, Indices indices, int subMesh) {
    mesh.Data().CheckIndices(indices);
    if (subMesh == 0 && mesh.SubMeshCount() == 0) SetSubMeshCount(mesh, 1);
    RequireSubMesh(mesh, subMesh);
    mesh.Edit().SubMeshes[subMesh] = std::move(indices);
}

// Joins the sub-meshes in order and loses their borders: {0, 1, 2} and {2, 3, 0} give {0, 1, 2, 2,
// 3, 0}.
Indices AllTriangles(const Mesh& mesh) {
    Indices all;
    for (const Indices& indices : mesh.Data().SubMeshes)
        all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

void SetAllTriangles(Mesh& mesh, Indices indices) {
    // Goes first, as it checks the indices and makes sub-mesh 0 if need be; the other sub-meshes
    // are dropped afterwards.
    SetTriangles(mesh, std::move(indices), 0);
    SetSubMeshCount(mesh, 1);
}

int FindBlendShape(const Mesh& mesh, std::string_view name) {
    const auto& shapes = mesh.Data().BlendShapes;
    const auto found = std::ranges::find(shapes, name, &BlendShape::Name);
    // Of several shapes with the same name, the first one counts.
    return found == shapes.end() ? -1 : static_cast<int>(found - shapes.begin());
}

}  // namespace

// With 2 sub-meshes, 0 and 1 pass. A mesh that has none refuses 0 as well, so SetTriangles has to
// add one before it calls this.
void RequireSubMesh(const Mesh& mesh, int subMesh) {
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount())
        throw Failure("the mesh '{}' has no sub-mesh {}", mesh.Name(), subMesh);
}

void DeclareMeshClasses(Classes& classes) {
    classes.Add<Bounds>("Bounds").Field<&Bounds::center>("center").Field<&Bounds::extents>("extents");
    classes.Enum<Topology>(
        "Topology",
        {{"Triangles", Topology::Triangles}, {"Lines", Topology::Lines}, {"Points", Topology::Points}});
    classes.Add<BlendShape>("BlendShape")
        .Field<&BlendShape::Name>("Name")
        .Field<&BlendShape::Vertices>("Vertices")
        .Field<&BlendShape::Normals>("Normals");

    auto mesh = classes.Add<Mesh, Object>("Mesh");
    // Takes any count, since this is the array that the others are measured against.
    mesh.Field<&Part<&MeshData::Vertices>::Get, &Part<&MeshData::Vertices>::Set>("Vertices");
    AddVertexArray<&MeshData::Normals>(mesh, "Normals");
    AddVertexArray<&MeshData::Tangents>(mesh, "Tangents");
    AddVertexArray<&MeshData::Colors>(mesh, "Colors");
    AddVertexArray<&MeshData::Uv>(mesh, "Uv");
    AddVertexArray<&MeshData::Uv1>(mesh, "Uv1");
    AddVertexArray<&MeshData::Uv2>(mesh, "Uv2");
    AddVertexArray<&MeshData::Uv3>(mesh, "Uv3");
    AddVertexArray<&MeshData::BoneIndices>(mesh, "BoneIndices");
    AddVertexArray<&MeshData::BoneWeights>(mesh, "BoneWeights");
    // Bind poses and blend shapes are not counted by vertex here, so they use the plain Set. Clear
    // assigns a new MeshData, which resets the topology together with the arrays.
    mesh.Field<&Part<&MeshData::BindPoses>::Get, &Part<&MeshData::BindPoses>::Set>("BindPoses")
        .Field<&Part<&MeshData::BlendShapes>::Get, &Part<&MeshData::BlendShapes>::Set>("BlendShapes")
        .Field<&Part<&MeshData::Topology>::Get, &Part<&MeshData::Topology>::Set>("Topology")
        .Field<&AllTriangles, &SetAllTriangles>("Triangles")
        .Function<&ScriptAssets::Create<Mesh>>("New")
        .Property<[](const Mesh& mesh) { return mesh.Data().Vertices.size(); }>("VertexCount")
        .Property<&Mesh::SubMeshCount, &SetSubMeshCount>("SubMeshCount")
        .Property<&Mesh::GetBounds, &Mesh::SetBounds>("Bounds")
        .Method<&GetTriangles>("GetTriangles", "subMesh")
        .Method<&SetTriangles>("SetTriangles", "indices", "subMesh")
        .Method<&FindBlendShape>("FindBlendShape", "name")
        .Method<&Mesh::RecalculateBounds>("RecalculateBounds")
        .Method<[](Mesh& mesh) { mesh.Edit().RecalculateNormals(); }>("RecalculateNormals")
        .Method<[](Mesh& mesh) { mesh.Edit().RecalculateTangents(); }>("RecalculateTangents")
        .Method<[](Mesh& mesh) { mesh.Edit().Optimize(); }>("Optimize")
        .Method<[](Mesh& mesh) { mesh.Edit() = {}; }>("Clear");
}

}  // namespace qel
