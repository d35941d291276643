/*
 * Deforms a private copy of the shared mesh on the CPU by blend shapes and bones. Shape creates or
 * refreshes that copy when the shared mesh or its revision changes, and FollowSharedMesh then also
 * measures a box for each bone. ShapeBounds moves those boxes by the current pose without visiting
 * vertices. BeforeDraw deforms the vertices only if the pose, the weights or the source differ
 * from the last time. Both read _source, so Shape has to run first.
 */
#include "engine/gfx/skinned_mesh_renderer.h"

#include "engine/base/failure.h"

namespace qel {
namespace {

bool IsSkinned(const MeshData& mesh) {
    return mesh.Has(mesh.BoneIndices) && mesh.Has(mesh.BoneWeights) && !mesh.BindPoses.empty();
}

/// Visits the bones that move a vertex, with their weights.
template <class Visit>
void ForEachInfluence(const MeshData& mesh, size_t vertex, Visit visit) {
    // Calls for a mesh with bone data. Unused slots and bones without a bind pose are skipped, so
    // the index passed on fits both _pose and _boneBounds.
    for (int i = 0; i < 4; ++i) {
        const float bone = mesh.BoneIndices[vertex][i], weight = mesh.BoneWeights[vertex][i];
        if (weight > 0 && bone >= 0 && bone < float(mesh.BindPoses.size())) visit(size_t(bone), weight);
    }
}

void Include(std::optional<Bounds>& bounds, const Bounds& more) {
    // With no box yet, the result is just `more`. A range of 0 to 2 joined with 1 to 5 becomes 0
    // to 5.
    const Bounds old = bounds.value_or(more);
    const Vector3 corners[] = {old.center - old.extents, old.center + old.extents, more.center - more.extents,
                               more.center + more.extents};
    bounds = Bounds::Around(corners);
}

MeshData WithoutDeformers(MeshData mesh) {
    // The copy receives finished vertices, so it must not carry data that would deform them a
    // second time.
    mesh.BoneIndices = mesh.BoneWeights = {};
    mesh.BindPoses = {};
    mesh.BlendShapes = {};
    return mesh;
}

}  // namespace

void SkinnedMeshRenderer::RequireBlendShape(int index) const {
    if (!SharedMesh || index < 0 || index >= std::ssize(SharedMesh->Data().BlendShapes))
        throw Failure("the mesh of '{}' has no blend shape {}", Name(), index);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    RequireBlendShape(index);
    // The list of weights may be shorter than that of the shapes; a missing weight counts as 0.
    return index < std::ssize(BlendShapeWeights) ? BlendShapeWeights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    RequireBlendShape(index);
    if (index >= std::ssize(BlendShapeWeights)) BlendShapeWeights.resize(index + 1);
    BlendShapeWeights[index] = weight;
}

void SkinnedMeshRenderer::OnDestroy() {
    Renderer::OnDestroy();
    DestroyNow(_posed);
}

Mesh* SkinnedMeshRenderer::Shape() {
    if (!SharedMesh) return nullptr;
    if (!_posed || _source != SharedMesh || _sourceRevision != SharedMesh->Revision()) FollowSharedMesh();
    return _posed;
}

void SkinnedMeshRenderer::FollowSharedMesh() {
    const MeshData& mesh = SharedMesh->Data();
    _source = SharedMesh;
    _sourceRevision = SharedMesh->Revision();
    // The copy now holds undeformed vertices, so the next BeforeDraw must run Deform even if pose
    // and weights are unchanged.
    _isDrawnStale = true;
    if (!_posed) _posed = &Create<Mesh>();
    _posed->Flags = HideFlags::Hidden;
    _posed->Edit() = WithoutDeformers(mesh);

    // A mesh without bones uses a single box, matched by the single identity matrix of ReadPose. A
    // box stays empty if its bone moves no vertex.
    _boneBounds.assign(IsSkinned(mesh) ? mesh.BindPoses.size() : 1, std::nullopt);
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        Bounds reach{mesh.Vertices[i]};
        for (const BlendShape& shape : mesh.BlendShapes) {
            // Adds the full offset of every shape in both directions, which covers any mix of
            // weights from -100 to 100. Offsets of 2 and -1 along y widen the reach by 3.
            if (mesh.Has(shape.Vertices)) reach.extents += glm::abs(shape.Vertices[i]);
        }
        if (!IsSkinned(mesh))
            Include(_boneBounds[0], reach);
        else
            ForEachInfluence(mesh, i, [&](size_t bone, float) { Include(_boneBounds[bone], reach); });
    }
}

void SkinnedMeshRenderer::ReadPose() {
    const MeshData& mesh = _source->Data();
    _pose.assign(IsSkinned(mesh) ? mesh.BindPoses.size() : 1, Matrix4x4(1));
    if (!IsSkinned(mesh)) return;
    const Matrix4x4 toLocal = GetTransform().WorldToLocalMatrix();
    for (size_t i = 0; i < _pose.size(); ++i) {
        // Bones may be shorter than the bind poses or have gaps. These fall back on the root bone,
        // and without one the matrix stays the identity.
        const Transform* bone = i < Bones.size() && Bones[i] ? Bones[i] : RootBone;
        // Read from right to left: from the mesh into the bone's space at binding, out to the
        // world where the bone is now, and back into this renderer's space.
        if (bone) _pose[i] = toLocal * bone->LocalToWorldMatrix() * mesh.BindPoses[i];
    }
}

Bounds SkinnedMeshRenderer::ShapeBounds(Mesh&) {
    ReadPose();
    std::optional<Bounds> bounds;
    for (size_t i = 0; i < _boneBounds.size(); ++i) {
        // Where a vertex's weights sum to 1, its blended position lies between its positions under
        // the single bones, so the joined boxes contain it.
        if (_boneBounds[i]) Include(bounds, _boneBounds[i]->Transformed(_pose[i]));
    }
    return bounds.value_or(Bounds());
}

void SkinnedMeshRenderer::BeforeDraw(const Camera*) {
    if (!Shape()) return;
    ReadPose();
    // The exchange comes first so that the flag is cleared in either case. The pose is relative to
    // the renderer, so moving it together with its bones need not cause new work.
    if (!std::exchange(_isDrawnStale, false) && _pose == _drawnPose && BlendShapeWeights == _drawnWeights)
        return;
    _drawnPose = _pose;
    _drawnWeights = BlendShapeWeights;
    Deform(_posed->Edit());
}

void SkinnedMeshRenderer::Deform(MeshData& posed) const {
    const MeshData& mesh = _source->Data();
    // Starts again from the source each time; otherwise the offsets would pile up from draw to
    // draw.
    posed.Vertices = mesh.Vertices;
    posed.Normals = mesh.Normals;
    const bool hasNormals = mesh.Has(mesh.Normals), hasTangents = mesh.Has(mesh.Tangents);
    for (size_t s = 0; s < std::min(mesh.BlendShapes.size(), BlendShapeWeights.size()); ++s) {
        const BlendShape& shape = mesh.BlendShapes[s];
        // Weights are percentages: at 50, an offset of 2 moves the vertex by 1.
        const float weight = BlendShapeWeights[s] / 100;
        if (weight == 0 || !mesh.Has(shape.Vertices)) continue;
        for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
            posed.Vertices[i] += shape.Vertices[i] * weight;
            if (hasNormals && mesh.Has(shape.Normals)) posed.Normals[i] += shape.Normals[i] * weight;
        }
    }
    if (!IsSkinned(mesh)) return;
    for (size_t i = 0; i < mesh.Vertices.size(); ++i) {
        Matrix4x4 blend(0);
        ForEachInfluence(mesh, i, [&](size_t bone, float weight) { blend += _pose[bone] * weight; });
        // For affine bone matrices this element is the sum of the weights. It is 0 when no bone
        // moves the vertex, and the identity then leaves it in place instead of collapsing it.
        if (!(blend[3].w > 0)) blend = Matrix4x4(1);
        posed.Vertices[i] = Project(blend, posed.Vertices[i]);
        if (hasNormals) posed.Normals[i] = glm::mat3(blend) * posed.Normals[i];
        // Only the direction is turned; w is carried over from the source.
        if (hasTangents)
            posed.Tangents[i] = {glm::mat3(blend) * Vector3(mesh.Tangents[i]), mesh.Tangents[i].w};
    }
}

void SkinnedMeshRenderer::Bake(Mesh& mesh) {
    if (!SharedMesh) throw Failure("'{}' has no mesh to bake", Name());
    // Brings the posed copy up to date, or leaves it alone if it already is. The baked mesh
    // therefore has neither bones nor blend shapes.
    BeforeDraw(nullptr);
    mesh.Edit() = _posed->Data();
}

}  // namespace qel
