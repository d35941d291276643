#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"
#include "engine/world/scene_object.h"

namespace qel {

class WidgetScrollView;

/// Sits on the content of a scroll view and, when a drag ends, springs the child nearest to the view's
/// centre into it, as pages of a book.
class WidgetCenterOnChild : public Component {
public:
    float springStrength = 8;
    /// A drag longer than this many pixels turns to the next child in its direction even when the
    /// nearest one is still the current one. 0 leaves it to the nearest.
    float nextPageThreshold = 0;
    Delegate<> onFinished;
    Delegate<SceneObject*> onCenter;

    SceneObject* CenteredObject() const { return _centered; }

    /// Springs to the child nearest the view's centre.
    void Recenter();
    /// Springs to that child (of the content or not).
    void CenterOn(Transform* target);

protected:
    void Start() override;

private:
    WidgetScrollView* ScrollView();

    Ref<WidgetScrollView> _scrollView;
    Ref<SceneObject> _centered;
    Vector3 _dragStart{};
};

}  // namespace qel
