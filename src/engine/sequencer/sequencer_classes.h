#pragma once

namespace qel {

class Classes;

/// Graphs and their nodes and outputs, timelines with their tracks and clips, and directors.
void DeclareSequencerClasses(Classes& classes);

}  // namespace qel
