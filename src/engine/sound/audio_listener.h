#pragma once

#include "engine/world/component.h"

namespace qel {

/// The ears. Of several, the one that was enabled last hears; without any, the origin does, facing forward.
class AudioListener final : public Component {
public:
    static AudioListener* Current() { return _listening.empty() ? nullptr : _listening.back(); }

private:
    void OnEnable() override { _listening.push_back(this); }
    void OnDisable() override { std::erase(_listening, this); }

    static inline std::vector<AudioListener*> _listening;
};

}  // namespace qel
