#pragma once

namespace qel {

class Classes;

/// The input field and its return-key kinds.
void DeclareInputClasses(Classes& classes);

}  // namespace qel
