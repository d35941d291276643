#pragma once

namespace qel {

class Classes;

/// Bodies, colliders, their materials and the world's queries.
void DeclarePhysicsClasses(Classes& classes);

}  // namespace qel
