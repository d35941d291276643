#pragma once

namespace qel {

class Classes;

/// Ties the widget toolkit to the shader cache, the right-to-left mode and the loader references. Once, at
/// start-up.
void WireWidgetHooks();

/// The framework's part of the toolkit's binding.
void DeclareFrameworkWidgetClasses(Classes& classes);

}  // namespace qel
