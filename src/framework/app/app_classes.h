#pragma once

namespace qel {

/// Declares every class of the engine and the framework. Further calls do nothing.
void DeclareAllClasses();

}  // namespace qel
