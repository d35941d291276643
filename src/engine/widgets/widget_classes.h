#pragma once

#include "engine/reflect/classes.h"

namespace qel {

/// The widget toolkit's drawing core: rectangles, widgets, panels, roots, atlases, sprites and textures.
void DeclareWidgetClasses(Classes& classes);

}  // namespace qel
