#pragma once

namespace qel {

class Classes;

/// The framework's recycling lists, its clamped scroll view, and the scripts' helpers for widget events.
void DeclareUiListClasses(Classes& classes);

}  // namespace qel
