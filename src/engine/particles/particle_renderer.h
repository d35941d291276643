#pragma once

#include "engine/gfx/renderer.h"

namespace qel {

class ParticleSystem;

enum class ParticleRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };
enum class ParticleSortMode { None, Distance, OldestInFront, YoungestInFront };

/// Draws the ParticleSystem beside it as quads that the shader turns to the camera, and its trails as
/// ribbons with the second material. At first it has the default particle material and casts no shadow.
///
/// A vertex carries the particle's centre, its corner in the quad, its size, turn and way of facing, so the
/// mesh is the same for every camera: only the distance sort asks for the camera.
class ParticleRenderer final : public Renderer {
public:
    static constexpr std::string_view DefaultShader = "Qel/Particle";

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    ParticleSortMode sortMode = ParticleSortMode::None;
    float lengthScale = 2;        ///< A stretched particle's length, times its size.
    float velocityScale = 0;      ///< Further length, times its speed.
    Ref<Material> trailMaterial;  ///< Without one, trails are drawn with the first material.

    ParticleRenderer();

    ParticleSystem* System() const;

    Mesh* Shape() override;
    Matrix4x4 DrawMatrix() const override;
    void BeforeDraw(const Camera* camera) override;

private:
    void OnDestroy() override;
    void Build(ParticleSystem& system);
    void BuildTrails(ParticleSystem& system, MeshData& data, std::vector<uint32_t>& indices);

    Ref<Mesh> _mesh;
    std::vector<uint32_t> _order;  ///< Kept, so that a frame's build allocates nothing.
    std::vector<Vector3> _line;
    std::vector<std::pair<float, uint32_t>> _depths;
    uint64_t _builtRevision = 0;
    int64_t _builtSystem = 0;
};

}  // namespace qel
