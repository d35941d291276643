/*
 * Resolves which clips a controller plays, following override controllers down to the state
 * machine beneath. Machine() walks that chain; ClipFor relies on it to know that the chain ends,
 * and SetClip to check a name against the machine's states. Replacements are keyed by the name of
 * the machine's own clip, and that clip is passed down unchanged, so every link looks up the same
 * key.
 */
#include "engine/animation/animator_controller.h"

#include "engine/base/failure.h"

#include <algorithm>
#include <set>

namespace qel {

std::vector<AnimationClip*> RuntimeAnimatorController::AnimationClips() const {
    std::vector<AnimationClip*> clips;
    const AnimatorController* machine = Machine();
    if (!machine) return clips;
    for (const AnimatorLayerDefinition& layer : machine->layers) {
        for (const AnimatorStateDefinition& state : layer.states) {
            // Duplicates are dropped after replacement, so two motions overridden by one clip give
            // a single entry, in order of first use.
            AnimationClip* clip = ClipFor(state.motion);
            if (clip && std::ranges::find(clips, clip) == clips.end()) clips.push_back(clip);
        }
    }
    return clips;
}

const AnimatorController* AnimatorOverrideController::Machine() const {
    // A chain that comes back to itself has no machine, rather than no end.
    std::set<const RuntimeAnimatorController*> seen{this};
    const RuntimeAnimatorController* base = runtimeAnimatorController;
    // The insert fails on the first controller met twice: with A over B over A, the walk ends at
    // the second A.
    while (base && seen.insert(base).second) {
        if (const auto* over = dynamic_cast<const AnimatorOverrideController*>(base))
            base = over->runtimeAnimatorController;
        else
            return base->Machine();
    }
    return nullptr;
}

AnimationClip* AnimatorOverrideController::ClipFor(AnimationClip* clip) const {
    if (!clip) return nullptr;
    const auto found = overrides.find(clip->Name());
    // The outermost replacement wins; an entry holding null counts as no replacement and falls
    // through to the base.
    if (found != overrides.end() && found->second) return found->second;
    // An override of an override; Machine() is null for a chain that comes back to itself.
    const RuntimeAnimatorController* base = runtimeAnimatorController;
    return base && Machine() ? base->ClipFor(clip) : clip;
}

void AnimatorOverrideController::SetClip(const std::string& original, AnimationClip* clip) {
    const AnimatorController* machine = Machine();
    // Compares with the machine's own motions, so the name of a replacement clip is refused unless
    // a state also names it.
    const bool known = machine && std::ranges::any_of(machine->layers, [&](const auto& layer) {
                           return std::ranges::any_of(layer.states, [&](const auto& state) {
                               return state.motion && state.motion->Name() == original;
                           });
                       });
    if (!known) throw Failure("'{}' plays no clip '{}' to replace", Name(), original);
    if (clip)
        overrides[original] = clip;
    else
        overrides.erase(original);
}

AnimationClip* AnimatorOverrideController::GetClip(const std::string& original) const {
    const auto found = overrides.find(original);
    return found != overrides.end() ? found->second.Get() : nullptr;
}

}  // namespace qel
