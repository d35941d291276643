#pragma once

namespace qel {

class Classes;

/// Scene objects, components, transforms and scenes.
void DeclareHierarchyClasses(Classes& classes);

/// Time, input and the application.
void DeclareFrameClasses(Classes& classes);

}  // namespace qel
