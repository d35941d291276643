/*
 * Builds the cone mesh of a light beam and gives its renderer the material and shader values.
 * Shape rebuilds the mesh only when the angle, the length or the number of sides changes, while
 * BeforeDraw sets colour and length anew each time.
 */
#include "engine/gfx/light_beam.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace qel {
namespace {

const ShaderId BeamColor("_BeamColor"), BeamLength("_BeamLength");

/// An open cone from the apex at the origin to a ring at z = length; uv.y runs from 0 at the apex to 1.
void BuildCone(MeshData& data, float degrees, float length, int sides) {
    // The angle is that of the whole cone, hence the half: 90 degrees at length 10 give a radius
    // of 10. The clamp keeps the half angle below 90 degrees, where the tangent has no bound.
    const float radius = std::tan(glm::radians(std::clamp(degrees, 0.1f, 179.f)) * 0.5f) * length;
    data = {};
    // One pair of vertices more than there are sides: the last lies on the first but has uv.x 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int i = 0; i <= sides; ++i) {
        const float angle = glm::two_pi<float>() * float(i) / float(sides);
        const Vector3 around(std::cos(angle), std::sin(angle), 0);
        data.Vertices.push_back({0, 0, 0});
        data.Vertices.push_back(around * radius + Vector3(0, 0, length));
        data.Uv.push_back({float(i) / float(sides), 0});
        data.Uv.push_back({float(i) / float(sides), 1});
        data.Normals.push_back(around);
        data.Normals.push_back(around);
    }
    std::vector<uint32_t>& indices = data.SubMeshes.emplace_back();
    for (uint32_t i = 0; i < uint32_t(sides); ++i) {
        // Even indices are apex copies, odd ones lie on the ring. Side 0 takes 0, 1 and 3; vertex
        // 2 would only add an empty triangle.
        const uint32_t a = i * 2, b = a + 1, c = a + 3;
        indices.insert(indices.end(), {a, b, c});
    }
}

}  // namespace

void VolumetricLightBeam::CleanUp() {
    Settings = nullptr;
}

Mesh* VolumetricLightBeam::Shape() {
    if (!Settings || !Settings->BeamMaterial) return nullptr;
    const std::tuple wanted{spotAngle, fallOffEnd, Settings->Sides};
    if (!_cone) {
        _cone = &Create<Mesh>();
        _cone->Flags = HideFlags::Hidden;
    }
    // Stores the new key while comparing the old one. The key holds the values before clamping.
    if (std::exchange(_builtFor, wanted) != wanted)
        BuildCone(_cone->Edit(), spotAngle, std::max(fallOffEnd, 0.01f), std::clamp(Settings->Sides, 3, 256));
    if (SharedMaterials.empty() || SharedMaterials[0] != Settings->BeamMaterial)
        SharedMaterials.assign(1, Settings->BeamMaterial);
    return _cone;
}

void VolumetricLightBeam::BeforeDraw(const Camera*) {
    const float intensity = Settings ? Settings->Intensity : 1;
    // Intensity scales the colour but leaves alpha alone.
    RendererValues.SetColor(BeamColor,
                            {color.r * intensity, color.g * intensity, color.b * intensity, color.a});
    RendererValues.SetFloat(BeamLength, fallOffEnd);
}

void VolumetricLightBeam::OnDestroy() {
    Renderer::OnDestroy();
    DestroyNow(_cone);
}

}  // namespace qel
