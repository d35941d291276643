/*
 * Evaluates keyframe curves and turns a clip into values for a PoseMixer. Bind resolves each
 * curve's path and property below a root once; Sample and SampleDifference then reuse that binding
 * on every step through Fill. Binding and curves are matched by index, so a binding belongs to the
 * curve list it was made from.
 */
#include "engine/animation/animation_clip.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/world/transform.h"

#include <algorithm>

namespace qel {

float ClipCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (!stepped) {
        if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
        if (time >= keys.back().time) return keys.back().value;
        // The same segments as AnimationCurve, without copying the keys into one.
        const auto after = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
        // Both neighbours exist, as times at or outside the first and last key have returned
        // above.
        const Keyframe &a = *(after - 1), &b = *after;
        const float span = b.time - a.time;
        if (!(span > 0)) return b.value;
        const float t = (time - a.time) / span, t2 = t * t, t3 = t2 * t;
        // Cubic Hermite blend; tangents are slopes per second, hence the factor `span`. With flat
        // tangents and values 0 and 4, t = 0.25 gives 0.15625 * 4 = 0.625.
        return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * a.outTangent +
               (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * b.inTangent;
    }
    const auto after = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    // Before the first key there is nothing to hold, so its value is used.
    return after == keys.begin() ? keys.front().value : (after - 1)->value;
}

float AnimationClip::Length() const {
    float length = _length;
    for (const ClipCurve& curve : curves) {
        if (!curve.keys.empty()) length = std::max(length, curve.keys.back().time);
    }
    return length;
}

void AnimationClip::SetCurve(const std::string& path, const std::string& property,
                             const AnimationCurve& curve) {
    // Called only for its exception: an unknown property throws before the curves are touched.
    PoseProperty::Parse(property);
    // Erasing first keeps one curve per path and property, and lets an empty curve remove the old
    // one.
    std::erase_if(curves, [&](const ClipCurve& c) { return c.path == path && c.property == property; });
    if (curve.Length() > 0) curves.push_back({path, property, curve.Keys()});
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
    if (event.functionName.empty()) throw Failure("an animation event needs a function name");
    // Events with equal times keep the order in which they were added.
    events.insert(std::ranges::upper_bound(events, event.time, {}, &AnimationEvent::time), event);
}

void AnimationClip::SortEvents() {
    std::ranges::stable_sort(events, {}, &AnimationEvent::time);
}

void AnimationClip::Bind(Transform& root, Binding& binding) const {
    binding.Clip = this;
    binding.CurveCount = curves.size();
    binding.Targets.assign(curves.size(), nullptr);
    binding.Properties.assign(curves.size(), {});
    bool warned = false;
    for (size_t i = 0; i < curves.size(); ++i) {
        try {
            binding.Properties[i] = PoseProperty::Parse(curves[i].property);
        } catch (const Failure& failure) {
            // One warning per Bind is enough; the target of each bad curve stays null, and Fill
            // skips it.
            if (!std::exchange(warned, true))
                Log::Warning(fmt::format("clip '{}': {}", Name(), failure.what()));
            continue;
        }
        binding.Targets[i] = curves[i].path.empty() ? &root : root.Find(curves[i].path);
    }
}

void AnimationClip::Fill(PoseMixer::Sample& sample, const Binding& binding, float time,
                         const std::vector<Ref<Transform>>* mask) const {
    // The clip may have gained or lost curves since Bind.
    for (size_t i = 0; i < std::min(binding.CurveCount, curves.size()); ++i) {
        Transform* target = binding.Targets[i];
        if (!target) continue;
        if (mask && !mask->empty() &&
            std::ranges::none_of(*mask, [&](const auto& m) { return m.Get() == target; }))
            continue;
        sample.Set(*target, binding.Properties[i], curves[i].Evaluate(time));
    }
}

void AnimationClip::Sample(PoseMixer& mixer, const Binding& binding, float time, float weight,
                           const std::vector<Ref<Transform>>* mask) const {
    PoseMixer::Sample sample;
    Fill(sample, binding, time, mask);
    mixer.Add(sample, weight);
}

void AnimationClip::SampleDifference(PoseMixer& mixer, const Binding& binding, float time, float weight,
                                     const std::vector<Ref<Transform>>* mask) const {
    PoseMixer::Sample now, first;
    Fill(now, binding, time, mask);
    Fill(first, binding, 0, mask);
    mixer.AddDifference(now, first, weight);
}

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    Binding binding;
    Bind(root, binding);
    PoseMixer mixer;
    Sample(mixer, binding, time, 1);
    mixer.Apply();
}

}  // namespace qel
