#pragma once

namespace qel {

class Classes;

void DeclareAudioClasses(Classes& classes);

}  // namespace qel
