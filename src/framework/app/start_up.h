#pragma once

namespace qel {

/// Gives the lower folders what they need from those above them.
void WireHooks();

void LoadStartScene();

}  // namespace qel
