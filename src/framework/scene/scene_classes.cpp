/*
 * Passes one registry through the declaration functions of the animation, minigame, effect, camera
 * and sequencer groups in turn, so a new group needs its own call in `DeclareSceneClasses` to be
 * registered with them.
 */
#include "framework/scene/scene_classes.h"

#include "engine/reflect/classes.h"
#include "framework/scene/animation/animation_classes.h"
#include "framework/scene/cameras/cameras_classes.h"
#include "framework/scene/effects/effects_classes.h"
#include "framework/scene/minigames/minigames_classes.h"
#include "framework/scene/sequencer/sequencer_classes.h"

namespace qel {

void DeclareSceneClasses(Classes& classes) {
    DeclareSceneAnimationClasses(classes);
    DeclareMinigameClasses(classes);
    DeclareSceneEffectClasses(classes);
    DeclareSceneCameraClasses(classes);
    DeclareSceneSequencerClasses(classes);
}

}  // namespace qel
