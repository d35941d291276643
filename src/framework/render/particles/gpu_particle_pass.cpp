/*
 * Offers the renderer a pass only while the current manager works and holds particles, then draws
 * one instanced call for each sorting group that has a material.
 */
#include "framework/render/particles/gpu_particle_pass.h"

#include "engine/gfx/graphics.h"
#include "framework/render/particles/gpu_particle_emitter_mgr.h"

namespace qel::GPUParticles {

RenderPass* GPUParticlePass::GetPassToEnqueue(RenderTexture&, RenderTexture&) {
    GPUParticleEmitterMgr* manager = GPUParticleEmitterMgr::Instance.Get();
    if (!IsActiveAndEnabled() || !manager || !manager->IsWorking()) return nullptr;
    return manager->realParticleCount > 0 ? &_pass : nullptr;
}

void GPUParticlePass::Pass::Execute(CameraFrame&) {
    GPUParticleEmitterMgr* manager = GPUParticleEmitterMgr::Instance.Get();
    // Looked up again because Instance turns null if the manager is destroyed after the pass was
    // enqueued.
    if (!manager) return;
    manager->SetMaterialParam();
    for (size_t g = 0; g < manager->sortingMaterialList.size(); ++g) {
        const Material* material = manager->sortingMaterialList[g].Get();
        const int count = manager->GetGroupParticleCount(int(g));
        // The list position is the group number. A group of 40 particles gives 40 instances of 6
        // vertices, two triangles each.
        if (material && count > 0) Graphics::DrawProcedural(Topology::Triangles, 6, count, *material, 0);
    }
}

}  // namespace qel::GPUParticles
