#pragma once

namespace qel {

class Classes;

void DeclareHostClasses(Classes& classes);

}  // namespace qel
