#pragma once

#include "support/stage.h"

namespace qel::test {

/// A stage with an interface over it: `ui` is a root whose virtual pixels are the screen's, with its origin
/// at the screen's centre, and `atlas` has one-pixel sprites "red", "green", "blue", "white" and a 2 by 2
/// "square" that is yellow and cyan below, magenta and clear above. `sprite(name, x, y, w, h, parent,
/// depth)` adds one; `ui` draws on layer 5, which the main camera does not see.
class WidgetStage : public Stage {
public:
    WidgetStage();

    /// The screen pixel of a point of the interface.
    static Color At(const Picture& picture, int x, int y) {
        return picture.Pixel(Width / 2 + x, Height / 2 + y);
    }
};

}  // namespace qel::test
