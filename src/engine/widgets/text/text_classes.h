#pragma once

namespace qel {

class Classes;

/// The fonts and the text layout. Before the label, which uses them.
void DeclareTextClasses(Classes& classes);

}  // namespace qel
