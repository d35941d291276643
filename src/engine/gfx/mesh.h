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
    std::string name;
    std::vector<Vector3> vertices, normals;
};

/// A mesh's arrays. A vertex array counts only while it is as long as `vertices`. A triangle faces the side
/// from which its corners run clockwise.
struct MeshData {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uv, uv1;
    std::vector<Vector4> uv2, uv3;
    std::vector<Vector4> boneIndices, boneWeights;
    std::vector<Matrix4x4> bindPoses;  ///< For each bone, from the mesh's space to the bone's at rest.
    std::vector<BlendShape> blendShapes;
    std::vector<std::vector<uint32_t>> subMeshes;  ///< The indices that each material draws.
    Topology topology = Topology::Triangles;

    template <class T>
    bool Has(const std::vector<T>& array) const {
        return !array.empty() && array.size() == vertices.size();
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
    int SubMeshCount() const { return static_cast<int>(_data.subMeshes.size()); }

    /// The box around the vertices; or the one that was set, until the next Edit or RecalculateBounds.
    const Bounds& GetBounds() const {
        if (!_bounds) _bounds = Bounds::Around(_data.vertices);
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
    Vector4 rows[3];               ///< Of the matrix from the object to the world.
    Vector4 lighting{0, 0, 1, 1};  ///< Filled by the pipeline; see its lighting.glsl.

    InstanceRecord(const Matrix4x4& m = Matrix4x4(1))
        : rows{{m[0].x, m[1].x, m[2].x, m[3].x},
               {m[0].y, m[1].y, m[2].y, m[3].y},
               {m[0].z, m[1].z, m[2].z, m[3].z}} {}

    /// A mirroring matrix turns the triangles inside out.
    bool IsMirrored() const {
        return glm::dot(Vector3(rows[0]), glm::cross(Vector3(rows[1]), Vector3(rows[2]))) < 0;
    }
};

}  // namespace qel
