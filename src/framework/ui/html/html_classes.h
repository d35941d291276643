#pragma once

namespace qel {

class Classes;

/// The rich-text label, its link bridge and link pieces.
void DeclareHtmlClasses(Classes& classes);

}  // namespace qel
