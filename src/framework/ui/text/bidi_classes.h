#pragma once

namespace qel {

class Classes;

void DeclareBidiClasses(Classes& classes);

}  // namespace qel
