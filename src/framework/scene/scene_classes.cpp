#include "framework/scene/scene_classes.h"

#include "engine/reflect/classes.h"
#include "framework/scene/effects/effects_classes.h"

namespace qel {

void DeclareSceneClasses(Classes& classes) {
    DeclareEffectClasses(classes);
}

}  // namespace qel
