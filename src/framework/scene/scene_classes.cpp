#include "framework/scene/scene_classes.h"

#include "engine/reflect/classes.h"

namespace qel {

void DeclareSceneClasses(Classes& classes) {
    (void)classes;
}

}  // namespace qel
