#pragma once

namespace qel {

class Classes;

/// Scroll views and their springs, grids, tables and the recycling container.
void DeclareWidgetLayoutClasses(Classes& classes);

}  // namespace qel
