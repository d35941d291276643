/*
 * Eases an object towards a local position, covering a share of the remaining way each frame, then
 * disables itself and raises onFinished. Begin reuses the object's spring, so a new pull replaces
 * a running one.
 */
#include "engine/widgets/layout/spring_panel.h"

#include "engine/widgets/layout/widget_scroll_view.h"
#include "engine/widgets/widget_panel.h"
#include "engine/world/time.h"

#include <cmath>

namespace qel {

SpringPanel& SpringPanel::Begin(SceneObject& object, Vector3 position, float strength) {
    SpringPanel* spring = object.GetComponent<SpringPanel>();
    if (!spring) spring = &object.AddComponent<SpringPanel>();
    spring->target = position;
    spring->strength = strength;
    // Drops the handler of an earlier pull; callers set theirs after Begin returns.
    spring->onFinished = nullptr;
    spring->SetEnabled(true);
    return *spring;
}

void SpringPanel::Update() {
    Transform& transform = GetTransform();
    const Vector3 before = transform.LocalPosition();
    const float dt = std::min(Time::UnscaledDeltaTime(), 1.0f);
    // With a strength of 10 and 0.1 s, the share is 1 - e^-1, about 63 of 100 units, and the
    // easing does not depend on the frame rate.
    Vector3 after = before + (target - before) * (1 - std::exp(-strength * dt));
    const bool arrived = glm::length(target - after) < 0.5f || !(strength > 0);
    if (arrived) after = target;

    if (auto* scroll = GetSceneObject().GetComponent<WidgetScrollView>()) {
        scroll->MoveRelative(after - before);
    } else {
        transform.SetLocalPosition(after);
        if (auto* panel = GetSceneObject().GetComponent<WidgetPanel>()) {
            const Vector3 moved = after - before;
            panel->SetClipOffset(panel->GetClipOffset() - Vector2(moved.x, moved.y));
        }
    }
    if (!arrived) return;
    // Disabled before the handlers run, so that one of them can call Begin again.
    SetEnabled(false);
    onFinished();
}

}  // namespace qel
