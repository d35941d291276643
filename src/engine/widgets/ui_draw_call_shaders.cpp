/*
 * Translates shader names both ways with one linear search over two parallel lists, swapping which
 * list is searched and which one answers.
 */
#include "engine/widgets/ui_draw_call_shaders.h"

namespace qel {
namespace {

std::string Lookup(const std::vector<std::string>& from, const std::vector<std::string>& to,
                   const std::string& name) {
    // Stops at the end of the shorter list, so an entry without a partner never matches; of
    // duplicates, the first wins.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i] == name) return to[i];
    return "";
}

}  // namespace

std::string UIDrawCallShaders::GetReplaceShader(const std::string& name) {
    UIDrawCallShaders* instance = Instance;
    return instance ? Lookup(instance->OriginalShaders, instance->ReplaceShaders, name) : "";
}

std::string UIDrawCallShaders::GetOriginalShader(const std::string& name) {
    UIDrawCallShaders* instance = Instance;
    return instance ? Lookup(instance->ReplaceShaders, instance->OriginalShaders, name) : "";
}

}  // namespace qel
