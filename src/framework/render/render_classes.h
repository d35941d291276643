#pragma once

namespace qel {

class Classes;

void DeclareRenderClasses(Classes& classes);

/// Its part on the material parameter components and the render helpers.
void DeclareMaterialParameterClasses(Classes& classes);

/// Its part on the world: quality tiers, level of detail, water, shadows and lighting.
void DeclareWorldRenderClasses(Classes& classes);

}  // namespace qel
