#pragma once

namespace qel {

class Classes;

void DeclareNetClasses(Classes& classes);

}  // namespace qel
