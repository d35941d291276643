#pragma once

namespace qel {

class Classes;

void DeclarePlatformClasses(Classes& classes);

}  // namespace qel
