/*
 * Turns a particle system's live particles and trails into one mesh: four vertices to a particle
 * first, then the ribbons' vertices, with quads indexed in sub-mesh 0 and ribbons in sub-mesh 1.
 * Shape rebuilds that mesh when the system's revision has moved on, and BeforeDraw then hands over
 * the stretch settings and, for the distance sort, rewrites the quads' indices for the camera at
 * hand. Both the distance sort and the bounds rely on the quads' vertices standing at the front in
 * fours. Vertex slots carry particle data rather than their usual meaning, so their layout has to
 * agree with the shader.
 */
#include "engine/particles/particle_renderer.h"

#include "engine/gfx/camera.h"
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <numeric>

namespace qel {
namespace {

const ShaderId LengthScaleId("_LengthScale"), VelocityScaleId("_VelocityScale");

// Goes into the same slot as the render mode, Uv2.w. The modes number 0 to 3, so 4 marks a ribbon,
// and a fifth render mode would collide with it.
constexpr float TrailMode = 4;

}  // namespace

ParticleRenderer::ParticleRenderer() {
    SetSharedMaterial(&Material::Default(DefaultShader));
    ShadowCasting = ShadowCastingMode::Off;
    ReceiveShadows = false;
}

ParticleSystem* ParticleRenderer::System() const {
    return GetSceneObject().GetComponent<ParticleSystem>();
}

// World-space particles already hold world positions, so the identity is right for them; local
// ones are carried by the same matrix that the system uses for its own conversions.
Matrix4x4 ParticleRenderer::DrawMatrix() const {
    ParticleSystem* system = System();
    if (!system || system->main->simulationSpace == SimulationSpace::World) return Matrix4x4(1);
    return system->SimulationToWorld();
}

Mesh* ParticleRenderer::Shape() {
    ParticleSystem* system = System();
    if (!system) return nullptr;
    if (!_mesh) {
        _mesh = &Create<Mesh>();
        _mesh->Flags = HideFlags::Hidden;
    }
    // The id is compared as well because another system could happen to stand at the same
    // revision. The sub-mesh count catches a mesh that has not been built yet.
    if (_builtRevision != system->Revision() || _builtSystem != system->Id() ||
        _mesh->Data().SubMeshes.size() != 2) {
        _builtRevision = system->Revision();
        _builtSystem = system->Id();
        Build(*system);
    }
    // The trails take the second material; the particles' own stands in for a missing one.
    Material* trails = trailMaterial ? trailMaterial.Get() : SharedMaterial();
    // Material slots pair with the sub-meshes by index: 0 for quads, 1 for ribbons.
    if (SharedMaterials.size() < 2) SharedMaterials.resize(2);
    if (SharedMaterials[1].Get() != trails) SharedMaterials[1] = trails;
    return _mesh;
}

void ParticleRenderer::Build(ParticleSystem& system) {
    MeshData& data = _mesh->Edit();
    data.Vertices.clear();
    data.Normals.clear();
    data.Colors.clear();
    data.Uv.clear();
    data.Uv1.clear();
    data.Uv2.clear();
    data.Uv3.clear();
    data.Tangents.clear();
    data.SubMeshes.resize(2);
    data.SubMeshes[0].clear();
    data.SubMeshes[1].clear();

    const auto& particles = system.Particles();
    std::vector<uint32_t>& order = _order;
    order.resize(particles.size());
    // The modes None and Distance keep this order, which is the system's own. For the age sorts a
    // serial stands for the age, the lowest being the oldest: serials 1, 2, 3 become 3, 2, 1 for
    // OldestInFront, so that 1 is drawn last and on top.
    std::iota(order.begin(), order.end(), 0u);
    // Later quads are drawn over earlier ones.
    if (sortMode == ParticleSortMode::OldestInFront)
        std::ranges::sort(order, std::greater{}, [&](uint32_t i) { return particles[i].serial; });
    else if (sortMode == ParticleSortMode::YoungestInFront)
        std::ranges::sort(order, {}, [&](uint32_t i) { return particles[i].serial; });

    const ParticleTextureSheet& sheet = *system.textureSheet;
    // At least one tile keeps the divisions and remainders below away from zero, and 4096 by 4096
    // frames still fit an int.
    const int tilesX = std::clamp(sheet.numTilesX, 1, 4096), tilesY = std::clamp(sheet.numTilesY, 1, 4096);
    const Vector3 scale = system.ParticleScale();
    const float mode = float(int(renderMode));
    static constexpr Vector2 Corners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    float largest = 0;
    for (uint32_t index : order) {
        const Particle& p = particles[index];
        Vector4 tile{0, 0, 1, 1};  // left, bottom, right, top
        if (sheet.enabled) {
            const int frames = sheet.animation == SheetAnimation::SingleRow ? tilesX : tilesX * tilesY;
            // Age in cycles, of which only the fraction is used below: with two cycles, an age of
            // 0.75 gives 1.5, which is halfway through the second pass.
            const float life = p.NormalizedAge() * float(std::max(sheet.cycleCount, 1));
            const float over = sheet.frameOverTime.Evaluate(life - std::floor(life), p.random);
            const double raw = std::floor(double(over) * frames + sheet.startFrame.Evaluate(0, p.random));
            // The wrapping is done in double because a curve may yield a number that no int can
            // hold. A negative frame wraps from the end, so -1 of 8 becomes 7, and a value that is
            // not finite shows frame 0.
            double wrapped = std::isfinite(raw) ? std::fmod(raw, double(frames)) : 0;
            if (wrapped < 0) wrapped += frames;
            const int frame = std::min(int(wrapped), frames - 1);
            int column = frame % tilesX, row = frame / tilesX;
            if (sheet.animation == SheetAnimation::SingleRow) row = std::clamp(sheet.rowIndex, 0, tilesY - 1);
            const float w = 1.f / float(tilesX), h = 1.f / float(tilesY);
            // Rows count from the top but v grows upward, hence the subtraction from 1. Frame 4 of
            // a 4 by 2 sheet is column 0, row 1, which gives left 0, bottom 0, right 0.25, top
            // 0.5.
            tile = {float(column) * w, 1 - float(row + 1) * h, float(column + 1) * w, 1 - float(row) * h};
        }
        const Vector2 size{p.size * scale.x, p.size * scale.y};
        largest = std::max({largest, size.x, size.y});
        const uint32_t base = uint32_t(data.Vertices.size());
        for (const Vector2& corner : Corners) {
            // The same centre goes into all four vertices, and the corner travels in Uv1.
            // BeforeDraw reads the centre back from the first of the four.
            data.Vertices.push_back(p.position);
            // The normal slot holds the whole velocity at its full length, not a unit normal.
            data.Normals.push_back(p.velocity + p.animatedVelocity);
            data.Colors.push_back(p.color);
            data.Uv.push_back({corner.x < 0 ? tile.x : tile.z, corner.y < 0 ? tile.y : tile.w});
            data.Uv1.push_back(corner);
            data.Uv2.push_back({size.x, size.y, p.rotation, mode});
            data.Tangents.push_back(p.custom1);
            data.Uv3.push_back(p.custom2);
        }
        data.SubMeshes[0].insert(data.SubMeshes[0].end(),
                                 {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    BuildTrails(system, data, data.SubMeshes[1]);
    // Ribbon vertices begin after the quads' four each, and their Uv2.x is the ribbon's width,
    // which the bounds must cover too.
    for (size_t i = order.size() * 4; i < data.Vertices.size(); ++i)
        largest = std::max(largest, data.Uv2[i].x);
    Bounds box = Bounds::Around(data.Vertices);
    // Quads turn about their centres, and stretched ones reach ahead of them.
    float reach = largest;
    if (renderMode == ParticleRenderMode::Stretch) {
        float fastest = 0;
        for (const Particle& p : particles)
            fastest = std::max(fastest, glm::length(p.velocity + p.animatedVelocity));
        // With a largest size of 1, a length scale of 2, a top speed of 5 and a velocity scale of
        // 0.1, the box grows by 2.5 on each side.
        reach = largest * std::max(lengthScale, 1.f) + fastest * std::abs(velocityScale);
    }
    box.extents += Vector3(reach, reach, reach);
    _mesh->SetBounds(box);
}

void ParticleRenderer::BuildTrails(ParticleSystem& system, MeshData& data, std::vector<uint32_t>& indices) {
    const ParticleTrails& t = *system.trails;
    const Vector3 scale = system.ParticleScale();
    std::vector<Vector3>& line = _line;
    // Points run from the oldest to the newest. A living owner's position is added as the last
    // one, so that the ribbon reaches the particle between two recorded points; the comparison
    // avoids a piece of no length.
    const auto ribbon = [&](const std::vector<TrailPoint>& points, const Particle* owner) {
        line.clear();
        for (const TrailPoint& point : points) line.push_back(point.position);
        if (owner && (line.empty() || line.back() != owner->position)) line.push_back(owner->position);
        if (line.size() < 2) return;
        const size_t count = line.size();
        for (size_t k = 0; k < count; ++k) {
            // From the head (0) to the tail (1).
            const float along = count > 1 ? 1 - float(k) / float(count - 1) : 0;
            const Vector3 next = line[std::min(k + 1, count - 1)], previous = line[k > 0 ? k - 1 : 0];
            // Taken across both neighbours, so that the ribbon bends evenly at a point; the two
            // ends use their single neighbour.
            const Vector3 direction = next - previous;
            float width = std::max(t.widthOverTrail.Evaluate(along, 0.5f), 0.f) * scale.x;
            if (owner && t.sizeAffectsWidth) width *= owner->size;
            Color c = t.colorOverTrail.Evaluate(along, 0.5f);
            if (owner && t.inheritParticleColor)
                c = {c.r * owner->color.r, c.g * owner->color.g, c.b * owner->color.b, c.a * owner->color.a};
            // An orphan has no particle to take colour or size from. Its alpha falls from full at
            // the head to nothing at the tail instead.
            if (!owner) c.a *= 1 - along;
            for (const float side : {-0.5f, 0.5f}) {
                data.Vertices.push_back(line[k]);
                data.Normals.push_back(direction);
                data.Colors.push_back(c);
                data.Uv.push_back({1 - along, side + 0.5f});
                data.Uv1.push_back({side, 0});
                data.Uv2.push_back({width, width, 0, TrailMode});
                data.Tangents.push_back(owner ? owner->custom1 : Vector4(0));
                data.Uv3.push_back(owner ? owner->custom2 : Vector4(0));
            }
            if (k + 1 < count) {
                // The pair just pushed is a and a + 1; a + 2 and a + 3 are the pair that the next
                // pass pushes, which is why the last point adds no triangles.
                const uint32_t a = uint32_t(data.Vertices.size()) - 2;
                indices.insert(indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
            }
        }
    };
    const auto& particles = system.Particles();
    const auto& trails = system.Trails();
    for (size_t i = 0; i < particles.size() && i < trails.size(); ++i)
        if (particles[i].hasTrail) ribbon(trails[i], &particles[i]);
    for (const auto& orphan : system.OrphanTrails()) ribbon(orphan, nullptr);
}

void ParticleRenderer::BeforeDraw(const Camera* camera) {
    RendererValues.SetFloat(LengthScaleId, lengthScale);
    RendererValues.SetFloat(VelocityScaleId, velocityScale);
    if (sortMode != ParticleSortMode::Distance || !camera || !_mesh) return;
    // Farthest first, so that nearer quads blend over them; trails keep their order.
    const Matrix4x4 toWorld = DrawMatrix();
    const Vector3 eye = camera->GetTransform().Position();
    const MeshData& data = _mesh->Data();
    const size_t quads = data.SubMeshes.empty() ? 0 : data.SubMeshes[0].size() / 6;
    std::vector<std::pair<float, uint32_t>>& depth = _depths;
    depth.resize(quads);
    for (size_t q = 0; q < quads; ++q) {
        // Sorting moves only indices, never vertices, so vertex q * 4 stays the centre of quad q
        // until the next build.
        const Vector3 centre = toWorld * Vector4(data.Vertices[q * 4], 1);
        // The negated distance makes an ascending sort put the farthest first: distances 2 and 5
        // become -5, -2. Equal distances fall back to the quad's number, which keeps their order
        // steady.
        depth[q] = {-glm::length(centre - eye), uint32_t(q)};
    }
    if (std::ranges::is_sorted(depth)) return;
    std::ranges::sort(depth);
    std::vector<uint32_t>& indices = _mesh->Edit().SubMeshes[0];
    for (size_t q = 0; q < quads; ++q) {
        // The six indices must repeat the pattern that Build writes.
        const uint32_t base = depth[q].second * 4;
        std::copy_n(
            std::initializer_list<uint32_t>{base, base + 1, base + 2, base, base + 2, base + 3}.begin(), 6,
            indices.begin() + ptrdiff_t(q * 6));
    }
}

void ParticleRenderer::OnDestroy() {
    Renderer::OnDestroy();
    // Shape created this mesh for this renderer, so it goes with it.
    DestroyNow(_mesh);
}

}  // namespace qel
