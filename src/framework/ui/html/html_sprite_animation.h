#pragma once

#include "engine/world/component.h"

#include <string>
#include <vector>

namespace qel {

/// Plays the sprites of its sprite's atlas whose names begin with `namePrefix`, in the order of their names,
/// round and round.
class HtmlSpriteAnimation final : public Component {
public:
    int32_t framesPerSecond = 8;
    std::string namePrefix;

private:
    void Update() override;

    double _time = 0;
    std::vector<std::string> _frames;
    int _atlasVersion = -1;
};

}  // namespace qel
