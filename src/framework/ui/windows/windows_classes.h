#pragma once

namespace qel {

class Classes;

void DeclareWindowClasses(Classes& classes);

}  // namespace qel
