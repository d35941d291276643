#pragma once

namespace qel {

class Classes;

/// Scene objects, components, transforms and scenes.
void DeclareHierarchyClasses(Classes& classes);

/// Time, input, the application and the profiler.
void DeclareFrameClasses(Classes& classes);

}  // namespace qel
