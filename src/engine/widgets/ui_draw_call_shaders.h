#pragma once

#include "engine/world/component.h"

#include <string>
#include <vector>

namespace qel {

/// Pairs each shader of stand-in widgets with its stencil-aware variant. Entry i of one list matches entry
/// i of the other. The last one to wake is the one asked.
class UIDrawCallShaders final : public Component {
public:
    std::vector<std::string> OriginalShaders, ReplaceShaders;

    static inline Ref<UIDrawCallShaders> Instance;

    /// "" without an instance or a match.
    static std::string GetReplaceShader(const std::string& name);
    static std::string GetOriginalShader(const std::string& name);

private:
    void Wake() override { Instance = this; }
};

}  // namespace qel
