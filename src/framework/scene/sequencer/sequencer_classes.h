#pragma once

namespace qel {

class Classes;

/// Lua clip behaviours, the framework's clip types, the graph editing calls and the timeline helpers.
void DeclareSceneSequencerClasses(Classes& classes);

}  // namespace qel
