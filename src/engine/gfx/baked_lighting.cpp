/*
 * Picks the baked light for one renderer and writes it into that renderer's shader values. Enabled
 * reflection probes keep themselves in a shared list, while lightmaps and light probes come from
 * `LightmapSettings`. `ApplyBakedLighting` prefers a lightmap, falls back to light probes
 * interpolated at the centre of the renderer's bounds, and chooses a reflection box separately.
 * The vector `Baked` records which of the first two were set.
 */
#include "engine/gfx/baked_lighting.h"

namespace qel {
namespace {

const ShaderId Lightmap("qel_Lightmap"), LightmapST("qel_LightmapST"), Baked("qel_Baked"),
    Harmonics("qel_SH"), Reflection("qel_Reflection"), ReflectionIntensity("qel_ReflectionIntensity");

// Holds plain pointers, so each probe must leave the list in `OnDisable` before it goes away.
std::vector<ReflectionProbe*> probes;

ReflectionProbe* ProbeAround(Vector3 point) {
    ReflectionProbe* best = nullptr;
    for (ReflectionProbe* probe : probes) {
        if (!probe->BakedTexture) continue;
        const Bounds box{probe->GetTransform().Position(), probe->Size * 0.5f};
        // The box is aligned to the world's axes: only the probe's position and size count, not
        // its rotation. A point on the boundary is at distance 0 and still belongs.
        if (box.Distance(point) > 0) continue;
        // The strict comparison leaves a tie with the probe that was enabled first.
        if (!best || probe->Importance > best->Importance) best = probe;
    }
    return best;
}

}  // namespace

// Keeps the four nearest probes in a small sorted array during one pass, then blends them. Squared
// distances of 1 and 4 give weights 1 and 0.25, which after division by their total of 1.25 become
// shares of 0.8 and 0.2. `light` is left untouched when the result is false.
bool LightProbes::Interpolate(Vector3 point, SphericalHarmonics& light) const {
    const int count = Count();
    if (count == 0) return false;
    constexpr int Nearest = 4;
    std::array<std::pair<float, int>, Nearest> near;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3 offset = Positions[i] - point;
        const float distance = glm::dot(offset, offset);
        if (found == Nearest && distance >= near[Nearest - 1].first) continue;
        // Insert it in order, dropping the farthest of four.
        int place = found < Nearest ? found++ : Nearest - 1;
        // Shifts farther entries up by one. With 1, 4 and 9 held, a distance of 2 moves 9 and 4
        // and lands in the second place.
        for (; place > 0 && near[place - 1].first > distance; --place) near[place] = near[place - 1];
        near[place] = {distance, i};
    }
    light.fill(0);
    if (near[0].first < 1e-8f) found = 1;  // On a probe: that probe alone.
    float total = 0;
    for (int n = 0; n < found; ++n) {
        const float weight = 1 / std::max(near[n].first, 1e-8f);
        total += weight;
        const float* coefficients = &Coefficients[size_t(near[n].second) * 27];
        for (int c = 0; c < 27; ++c) light[c] += coefficients[c] * weight;
    }
    for (float& coefficient : light) coefficient /= total;
    return true;
}

const std::vector<ReflectionProbe*>& ReflectionProbe::All() {
    return probes;
}

void ReflectionProbe::OnEnable() {
    probes.push_back(this);
}

void ReflectionProbe::OnDisable() {
    std::erase(probes, this);
}

void ApplyBakedLighting(Renderer& renderer) {
    ShaderValues& values = renderer.RendererValues;
    // Most scenes bake nothing; what is not set reads as zero, which is no baked light.
    if (LightmapSettings::Lightmaps.empty() && !LightmapSettings::Probes && probes.empty()) {
        // `Baked` is set at the end of every full pass, so its presence tells that values from an
        // earlier pass must go. A renderer without it costs one lookup.
        if (values.Find(Baked)) {
            for (const ShaderId& id :
                 {Baked, Lightmap, LightmapST, Harmonics, Reflection, ReflectionIntensity})
                values.Remove(id);
        }
        return;
    }
    Vector4 baked(0);
    const int index = renderer.LightmapIndex;
    if (index >= 0 && index < std::ssize(LightmapSettings::Lightmaps) &&
        LightmapSettings::Lightmaps[size_t(index)].LightmapColor) {
        values.SetTexture(Lightmap, LightmapSettings::Lightmaps[size_t(index)].LightmapColor);
        values.SetVector(LightmapST, renderer.LightmapScaleOffset);
        baked.x = 1;
    }
    const bool usesProbes = renderer.LightProbeUsage == ProbeUsage::BlendProbes;
    const bool usesReflections = renderer.ReflectionProbeUsage == ProbeUsage::BlendProbes;
    // The bounds are asked for only when a probe of either kind could use them. A lightmap rules
    // out light probes, since it already carries the baked light.
    if ((usesProbes && baked.x == 0 && LightmapSettings::Probes) || (usesReflections && !probes.empty())) {
        const Vector3 centre = renderer.WorldBounds().center;
        SphericalHarmonics light;
        if (usesProbes && baked.x == 0 && LightmapSettings::Probes &&
            LightmapSettings::Probes->Interpolate(centre, light)) {
            values.SetArray<float>(Harmonics, light);
            baked.y = 1;
        }
        if (ReflectionProbe* probe = usesReflections ? ProbeAround(centre) : nullptr) {
            values.SetTexture(Reflection, probe->BakedTexture);
            values.SetFloat(ReflectionIntensity, probe->Intensity);
        } else {
            // Without this, a renderer that has left a box would keep that box's cubemap.
            values.Remove(Reflection);
            values.Remove(ReflectionIntensity);
        }
    } else {
        values.Remove(Reflection);
        values.Remove(ReflectionIntensity);
    }
    // x is 1 with a lightmap, y is 1 with probe light. Textures or harmonics of an earlier pass
    // may still be stored, so these flags tell whether they apply.
    values.SetVector(Baked, baked);
}

}  // namespace qel
