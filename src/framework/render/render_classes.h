#pragma once

namespace qel {

class Classes;

void DeclareRenderClasses(Classes& classes);

/// Its part on the material parameter components and the render helpers.
void DeclareMaterialParameterClasses(Classes& classes);

}  // namespace qel
