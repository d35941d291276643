#pragma once

namespace qel {

class Classes;

void DeclareRenderClasses(Classes& classes);

}  // namespace qel
