#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

/// Pulls a panel's object to a local position, easing in as it nears it, and moves the panel's clip region
/// the other way so that the view stays put while its content moves. Scroll views spring back with it.
class SpringPanel : public Component {
public:
    Vector3 target;
    float strength = 10;  ///< Higher arrives sooner.
    Delegate<> onFinished;

    /// The spring of the panel's object (added when there is none), aimed at `position` and enabled.
    static SpringPanel& Begin(SceneObject& object, Vector3 position, float strength);

protected:
    void Update() override;
};

}  // namespace qel
