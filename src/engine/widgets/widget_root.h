#pragma once

#include "engine/widgets/widget_enums.h"
#include "engine/world/component.h"

#include <vector>

namespace qel {

/// The top of a user interface: scales its children so that one unit is one pixel of a virtual screen of
/// `ActiveHeight()` pixels, seen by an orthographic camera of size 1 below it.
class WidgetRoot final : public Component {
public:
    RootScaling scalingStyle = RootScaling::Flexible;
    int manualWidth = 1280, manualHeight = 720;     ///< The design size, for the constrained styles.
    int minimumHeight = 320, maximumHeight = 1536;  ///< For the flexible style.
    bool fitWidth = false, fitHeight = true;        ///< For the constrained styles.
    bool adjustByDPI = false;
    bool shrinkPortraitUI = false;
    /// While on, a new screen size leaves the scale as it was until the switch goes off; UpdateScale still
    /// applies it.
    bool ignoreScaleResize = false;

    /// The height of the virtual screen, in pixels.
    int ActiveHeight() const;

    /// How many virtual pixels one screen pixel is.
    float PixelSizeAdjustment() const;

    /// The current style, after ConstrainedOnMobiles is resolved.
    RootScaling ActiveScaling() const;

    /// Applies the scale now.
    void UpdateScale();

    static const std::vector<WidgetRoot*>& List();

    /// The root above the transform, or null.
    static WidgetRoot* Find(Transform& transform);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { UpdateScale(); }
    void Update() override;

    int _scaledWidth = -1, _scaledHeight = -1;  ///< The screen size when the scale was last applied.
};

}  // namespace qel
