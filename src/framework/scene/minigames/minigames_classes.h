#pragma once

namespace qel {

class Classes;

/// The racing and pinball components, and the scene dressing.
void DeclareMinigameClasses(Classes& classes);

}  // namespace qel
