#pragma once

#include "engine/widgets/text/widget_label.h"
#include "engine/world/component.h"

namespace qel {

/// Shows the frame rate in its label, measured over intervals of `_showDeltaTime` seconds of the unscaled
/// clock, green from 25 frames a second, yellow from 20, red below. The five-finger gesture switches its
/// object on and off.
class FPSCounter final : public Component {
public:
    Ref<WidgetLabel> FPSLabel;

    /// The layer of the counter's interface, which no layer of the game's pipeline names.
    static constexpr int OverlayLayer = 31;

    float FrameRate() const { return _frameRate; }

    /// Makes the counter of the start scene: its own interface root, inactive, with a label at the top left.
    static FPSCounter& CreateInStartScene(SceneObject& parent);

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    /// The main font of this run: a restart ends the last one with its loader.
    void TakeCurrentFont();

    float _lastShowTime = 0;
    float _showDeltaTime = 0.3f;
    int _frame = 0;
    float _frameRate = 0;
};

}  // namespace qel
