/*
 * Computes, reorders and draws mesh data. Edit raises a revision number, and Prepare uploads the
 * arrays again when that number differs from the one last uploaded; Draw calls Prepare itself.
 * Upload packs the vertex arrays one after another into one buffer and all submeshes into a
 * second. The records of the instances come from a buffer that the caller hands to Draw.
 */
#include "engine/gfx/mesh.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/gfx/graphics_device.h"

#include <GLES3/gl31.h>

namespace qel {
namespace {

// The locations of glsl/core.glsl.
constexpr GLuint FirstInstanceAttribute = 10;
// An InstanceRecord is four Vector4, so it takes locations 10 to 13, right after the ten vertex
// arrays.
constexpr GLuint InstanceAttributes = sizeof(InstanceRecord) / sizeof(Vector4);

/// Visits the vertex arrays in the order of their locations.
template <class Data, class Visit>
void ForEachVertexArray(Data& data, Visit visit) {
    // The order of this list is the contract with the shaders: Upload numbers the arrays from 0 as
    // they are visited.
    std::apply([&](auto&... array) { (visit(array), ...); },
               std::tie(data.Vertices, data.Normals, data.Tangents, data.Colors, data.Uv, data.Uv1, data.Uv2,
                        data.Uv3, data.BoneIndices, data.BoneWeights));
}

template <class Visit>
void ForEachTriangle(const MeshData& data, Visit visit) {
    // Indices are checked even for lines and points, which then yield no triangle.
    data.CheckIndices();
    if (data.Topology != Topology::Triangles) return;
    for (const auto& indices : data.SubMeshes) {
        // One or two indices left over at the end are ignored: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) visit(indices[i], indices[i + 1], indices[i + 2]);
    }
}

// Keeps a zero vector from being divided by its length, which would give NaN.
Vector3 Normalized(Vector3 vector, Vector3 otherwise) {
    const float length = glm::length(vector);
    return length > 0 ? vector / length : otherwise;
}

template <class T>
size_t ByteSize(const std::vector<T>& array) {
    return array.size() * sizeof(T);
}

}  // namespace

unsigned DrawMode(Topology topology) {
    return topology == Topology::Triangles ? GL_TRIANGLES
           : topology == Topology::Lines   ? GL_LINES
                                           : GL_POINTS;
}

void MeshData::CheckIndices() const {
    for (const auto& indices : SubMeshes) CheckIndices(indices);
}

void MeshData::CheckIndices(std::span<const uint32_t> indices) const {
    for (const uint32_t index : indices) {
        if (index >= Vertices.size())
            throw Failure("the index {} lies outside the {} vertices", index, Vertices.size());
    }
}

void MeshData::RecalculateNormals() {
    std::vector<Vector3> sums(Vertices.size());
    ForEachTriangle(*this, [&](uint32_t a, uint32_t b, uint32_t c) {
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles weigh more at a shared corner. Vertices that no triangle uses get the
        // upward fallback below.
        const Vector3 normal = glm::cross(Vertices[b] - Vertices[a], Vertices[c] - Vertices[a]);
        for (const uint32_t corner : {a, b, c}) sums[corner] += normal;
    });
    for (Vector3& sum : sums) sum = Normalized(sum, {0, 1, 0});
    Normals = std::move(sums);
}

void MeshData::RecalculateTangents() {
    if (!Has(Uv) || !Has(Normals)) throw Failure("tangents need normals and texture coordinates");
    std::vector<Vector3> alongU(Vertices.size()), alongV(Vertices.size());
    ForEachTriangle(*this, [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 ab = Vertices[b] - Vertices[a], ac = Vertices[c] - Vertices[a];
        const Vector2 s = Uv[b] - Uv[a], t = Uv[c] - Uv[a];
        // Only the sign of the determinant is used, so large triangles weigh more here too.
        // Mirrored coordinates flip the directions, and a triangle without area in texture space
        // contributes nothing.
        const float sign = glm::sign(s.x * t.y - t.x * s.y);
        for (const uint32_t corner : {a, b, c}) {
            alongU[corner] += (ab * t.y - ac * s.y) * sign;
            alongV[corner] += (ac * s.x - ab * t.x) * sign;
        }
    });
    Tangents.resize(Vertices.size());
    for (size_t i = 0; i < Vertices.size(); ++i) {
        // Removes the part along the normal, so that the tangent lies in the surface; this assumes
        // normals of length 1.
        const Vector3 tangent =
            Normalized(alongU[i] - Normals[i] * glm::dot(Normals[i], alongU[i]), {1, 0, 0});
        // The fourth component says whether the bitangent is the cross product of normal and
        // tangent, or its opposite where the texture is mirrored.
        Tangents[i] = {tangent, glm::dot(glm::cross(Normals[i], tangent), alongV[i]) < 0 ? -1 : 1};
    }
}

// The indices 5, 2, 5, 7 become 0, 1, 0, 2, and `order` becomes 5, 2, 7. The old count is taken
// beforehand because Vertices itself is reordered first.
void MeshData::Optimize() {
    CheckIndices();
    const size_t count = Vertices.size();
    std::vector<uint32_t> order, places(count, UINT32_MAX);
    for (auto& indices : SubMeshes) {
        for (uint32_t& index : indices) {
            if (places[index] == UINT32_MAX) {
                places[index] = static_cast<uint32_t>(order.size());
                order.push_back(index);
            }
            index = places[index];
        }
    }
    const auto reorder = [&](auto& array) {
        const auto old = std::exchange(array, {});
        // An array of another length is left empty; kept, it could happen to match the new vertex
        // count and start to count.
        if (old.size() != count) return;
        for (const uint32_t index : order) array.push_back(old[index]);
    };
    ForEachVertexArray(*this, reorder);
    for (BlendShape& shape : BlendShapes) {
        reorder(shape.Vertices);
        reorder(shape.Normals);
    }
}

MeshData& Mesh::Edit() {
    // Raised at the call, not when the changes are done, so a reference kept past the next draw
    // needs a new Edit.
    ++_revision;
    _bounds.reset();
    return _data;
}

Object& Mesh::Clone() const {
    // The copy has its own revision and no device objects, so it uploads by itself when first
    // used.
    Mesh& copy = Create<Mesh>(_data);
    copy.SetName(Name());
    copy._bounds = _bounds;
    return copy;
}

void Mesh::OnEnd() {
    _vertexArray = {};
    _vertexBuffer = {};
    _indexBuffer = {};
    // Revisions start at 1, so 0 forces a fresh upload at the next use.
    _uploadedRevision = 0;
}

void Mesh::Upload() {
    _isDrawable = false;
    try {
        _data.CheckIndices();
    } catch (const Failure& failure) {
        return Log::Error(fmt::format("The mesh '{}' is not drawn: {}", Name(), failure.what()));
    }
    // A mesh uploaded a second time is expected to change again, so the driver is told so.
    const GLenum usage = _vertexArray ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (!_vertexArray) {
        _vertexArray = GpuObject(GpuObject::VertexArray);
        _vertexBuffer = GpuObject(GpuObject::Buffer);
        _indexBuffer = GpuObject(GpuObject::Buffer);
    }
    // Must be bound first: it records the attribute settings and the index buffer bound below.
    glBindVertexArray(_vertexArray);

    size_t size = 0, offset = 0;
    ForEachVertexArray(_data, [&](const auto& array) { size += _data.Has(array) ? ByteSize(array) : 0; });
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, usage);
    GLuint location = 0;
    ForEachVertexArray(_data, [&](const auto& array) {
        const GLuint attribute = location++;
        // The location has already advanced, so a missing array does not shift those after it.
        if (!_data.Has(array)) return glDisableVertexAttribArray(attribute);
        glBufferSubData(GL_ARRAY_BUFFER, offset, ByteSize(array), array.data());
        glVertexAttribPointer(attribute, sizeof(array[0]) / sizeof(float), GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<void*>(offset));
        glEnableVertexAttribArray(attribute);
        // Four vertices with normals and Uv take 48 + 48 + 32 bytes, so Uv starts at 96.
        offset += ByteSize(array);
    });
    for (GLuint i = 0; i < InstanceAttributes; ++i) {
        glVertexAttribFormat(FirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, i * sizeof(Vector4));
        // Only the layout is fixed here; Draw attaches the buffer to this binding point.
        glVertexAttribBinding(FirstInstanceAttribute + i, FirstInstanceAttribute);
        glEnableVertexAttribArray(FirstInstanceAttribute + i);
    }
    // Moves on once per instance instead of once per vertex.
    glVertexBindingDivisor(FirstInstanceAttribute, 1);

    size = offset = 0;
    for (const auto& indices : _data.SubMeshes) size += ByteSize(indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, size, nullptr, usage);
    for (const auto& indices : _data.SubMeshes) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, offset, ByteSize(indices), indices.data());
        offset += ByteSize(indices);
    }
    _isDrawable = true;
}

void Mesh::Prepare() {
    if (_uploadedRevision == _revision) return;
    GraphicsDevice::Get();
    // Noted before the upload, so a mesh with bad indices is not tried and logged again until its
    // next Edit.
    _uploadedRevision = _revision;
    Upload();
}

void Mesh::Draw(int subMesh, unsigned instances, size_t offset, int count) {
    Prepare();
    if (!_isDrawable || subMesh < 0 || subMesh >= SubMeshCount()) return;
    // The offset is in bytes: after a submesh of 6 indices, the next starts at 24.
    size_t first = 0;
    for (int i = 0; i < subMesh; ++i) first += ByteSize(_data.SubMeshes[i]);

    glBindVertexArray(_vertexArray);
    // Starting the binding at `offset` selects the first record without changing the recorded
    // layout.
    glBindVertexBuffer(FirstInstanceAttribute, instances, offset, sizeof(InstanceRecord));
    glDrawElementsInstanced(DrawMode(_data.Topology), static_cast<GLsizei>(_data.SubMeshes[subMesh].size()),
                            GL_UNSIGNED_INT, reinterpret_cast<void*>(first), count);
}

}  // namespace qel
