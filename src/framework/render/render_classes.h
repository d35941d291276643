#pragma once

namespace qel {

class Classes;

void DeclareRenderClasses(Classes& classes);

/// Its part on the material parameter components and the render helpers.
void DeclareMaterialParameterClasses(Classes& classes);

/// Its part on the world: quality tiers, level of detail, water, shadows and lighting.
void DeclareWorldRenderClasses(Classes& classes);

/// Its part on the GPU particles.
void DeclareGpuParticleClasses(Classes& classes);

/// Its part on the screen effects.
void DeclareEffectClasses(Classes& classes);

}  // namespace qel
