#pragma once

namespace qel {

class Classes;

void DeclareFontsClasses(Classes& classes);

}  // namespace qel
