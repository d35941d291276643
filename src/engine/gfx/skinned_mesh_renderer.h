#pragma once

#include "engine/gfx/renderer.h"

namespace qel {

/// Draws a mesh that follows bones and blend shapes. The vertices are moved on the main thread, only when the
/// pose has changed and the mesh is drawn, so every shader can draw it.
class SkinnedMeshRenderer final : public Renderer {
public:
    Ref<Mesh> SharedMesh;
    std::vector<Ref<Transform>> Bones;     ///< One for each of the mesh's bind poses.
    Ref<Transform> RootBone;               ///< Stands in for bones that are missing.
    std::vector<float> BlendShapeWeights;  ///< From 0 to 100; missing ones are 0.

    /// These two throw for a blend shape that the mesh does not have.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    /// Fills `mesh` with the current pose, in the renderer's space and without bones.
    void Bake(Mesh& mesh);

    Mesh* Shape() override;
    Bounds ShapeBounds(Mesh&) override;
    void BeforeDraw(const Camera*) override;

private:
    void OnDestroy() override;
    void RequireBlendShape(int index) const;
    void FollowSharedMesh();
    void ReadPose();
    void Deform(MeshData& posed) const;

    Ref<Mesh> _posed, _source;
    uint64_t _sourceRevision = 0;
    std::vector<std::optional<Bounds>> _boneBounds;  ///< Around what each bone moves, in the mesh's space.
    std::vector<Matrix4x4> _pose, _drawnPose;
    std::vector<float> _drawnWeights;
    bool _isDrawnStale = true;
};

}  // namespace qel
