#pragma once

namespace qel {

class Classes;

/// The easing curves, the play styles and the UI tweens.
void DeclareTweenClasses(Classes& classes);

}  // namespace qel
