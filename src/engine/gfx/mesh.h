#pragma once

#include "engine/gfx/geometry.h"
#include "engine/gfx/gpu_object.h"
#include "engine/reflect/object.h"

#include <optional>

namespace qel {

enum class Topology { Triangles, Lines, Points };

/// The driver's name for it.
unsigned DrawMode(Topology topology);

/// Offsets for each vertex at a weight of 100. The normals may be left out.
struct BlendShape {
    std::string Name;
    std::vector<Vector3> Vertices, Normals;
};

/// A mesh's arrays. A vertex array counts only while it is as long as `Vertices`. A triangle faces the side
/// from which its corners run clockwise.
struct MeshData {
    std::vector<Vector3> Vertices, Normals;
    std::vector<Vector4> Tangents;
    std::vector<Color> Colors;
    std::vector<Vector2> Uv, Uv1;
    std::vector<Vector4> Uv2, Uv3;
    std::vector<Vector4> BoneIndices, BoneWeights;
    std::vector<Matrix4x4> BindPoses;  ///< For each bone, from the mesh's space to the bone's at rest.
    std::vector<BlendShape> BlendShapes;
    std::vector<std::vector<uint32_t>> SubMeshes;  ///< The indices that each material draws.
    qel::Topology Topology = Topology::Triangles;

    template <class T>
    bool Has(const std::vector<T>& array) const {
        return !array.empty() && array.size() == Vertices.size();
    }

    /// Throws for an index without a vertex.
    void CheckIndices() const;
    void CheckIndices(std::span<const uint32_t> indices) const;

    /// These three check the indices first.
    void RecalculateNormals();
    void RecalculateTangents();

    /// Orders the vertices as the indices first use them, and drops those that none uses.
    void Optimize();
};

class Mesh final : public Object {
public:
    explicit Mesh(MeshData data = {}) : _data(std::move(data)) {}

    const MeshData& Data() const { return _data; }

    /// For changes before the mesh is next drawn or measured. Refilling the arrays allocates nothing.
    MeshData& Edit();

    /// Grows with every Edit.
    uint64_t Revision() const { return _revision; }
    int SubMeshCount() const { return static_cast<int>(_data.SubMeshes.size()); }

    /// The box around the vertices; or the one that was set, until the next Edit or RecalculateBounds.
    const Bounds& GetBounds() const {
        if (!_bounds) _bounds = Bounds::Around(_data.Vertices);
        return *_bounds;
    }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }
    void RecalculateBounds() { _bounds.reset(); }

    /// Brings it up to date on the device now, instead of when it is next drawn.
    void Prepare();

    /// Draws instances, whose records begin at `offset` of the driver's buffer `instances`. A mesh with bad
    /// indices logs that once and draws nothing.
    void Draw(int subMesh, unsigned instances, size_t offset, int count);

    Object& Clone() const override;

private:
    void Upload();
    void OnEnd() override;

    MeshData _data;
    uint64_t _revision = 1, _uploadedRevision = 0;
    bool _isDrawable = false;
    mutable std::optional<Bounds> _bounds;
    GpuObject _vertexArray, _vertexBuffer, _indexBuffer;
};

/// What the vertex stage gets for each instance.
struct InstanceRecord {
    Vector4 Rows[3];               ///< Of the matrix from the object to the world.
    Vector4 Lighting{0, 0, 1, 1};  ///< Filled by the pipeline; see its lighting.glsl.

    InstanceRecord(const Matrix4x4& m = Matrix4x4(1))
        : Rows{{m[0].x, m[1].x, m[2].x, m[3].x},
               {m[0].y, m[1].y, m[2].y, m[3].y},
               {m[0].z, m[1].z, m[2].z, m[3].z}} {}

    /// A mirroring matrix turns the triangles inside out.
    bool IsMirrored() const {
        return glm::dot(Vector3(Rows[0]), glm::cross(Vector3(Rows[1]), Vector3(Rows[2]))) < 0;
    }
};

}  // namespace qel
