#pragma once

namespace qel {

class Classes;

/// The particle system, its modules and its renderer.
void DeclareParticleClasses(Classes& classes);

}  // namespace qel
