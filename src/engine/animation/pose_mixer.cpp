/*
 * Blends the values that several clips give to transforms and blend shapes, and writes the result
 * once. A caller fills a Sample through Set, hands it to Add or AddDifference with a weight, and
 * calls Apply when all clips are in. Add keeps weighted sums per target and channel, while
 * AddDifference keeps offsets and turns apart from them. Apply writes the sums first and then lays
 * the differences over what it wrote. Quaternions travel as plain vectors in x, y, z, w order
 * until they are turned or written.
 */
#include "engine/animation/pose_mixer.h"

#include "engine/base/failure.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/world/scene_object.h"

#include <charconv>

namespace qel {
namespace {

// BlendShape is the last channel, number 4, so shape 2 gets the key 6 and no shape shares a key
// with another channel.
int32_t ChannelKey(const PoseProperty& property) {
    return property.Channel == PoseChannel::BlendShape
               ? int32_t(PoseChannel::BlendShape) + property.BlendShape
               : int32_t(property.Channel);
}

Vector4 FromQuaternion(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion ToQuaternion(Vector4 v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}

}  // namespace

PoseProperty PoseProperty::Parse(std::string_view property) {
    static const std::pair<std::string_view, PoseChannel> groups[] = {
        {"localPosition.", PoseChannel::Position},
        {"localRotation.", PoseChannel::Rotation},
        {"localEulerAngles.", PoseChannel::EulerAngles},
        {"localScale.", PoseChannel::Scale},
    };
    for (const auto& [prefix, channel] : groups) {
        if (!property.starts_with(prefix) || property.size() != prefix.size() + 1) continue;
        const size_t component = std::string_view("xyzw").find(property.back());
        // "localPosition.w" ends here, as only rotations have a fourth component. It is no blend
        // shape either, so it reaches the throw.
        if (component == std::string_view::npos || (component == 3 && channel != PoseChannel::Rotation))
            break;
        return {channel, 0, int32_t(component)};
    }
    if (property.starts_with("blendShape.")) {
        const std::string_view digits = property.substr(11);
        int32_t index = -1;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The number must fill the whole rest: "blendShape.3x" reads a 3 but stops before the end,
        // and is refused.
        if (error == std::errc() && end == digits.data() + digits.size() && index >= 0)
            return {PoseChannel::BlendShape, index, 0};
    }
    throw Failure("no clip can animate the property '{}'", property);
}

void PoseMixer::Sample::Set(Transform& target, const PoseProperty& property, float value) {
    const int32_t channel = ChannelKey(property);
    // The components of one channel come in separate calls and gather in one entry. When a
    // component is given twice, the later value wins.
    for (Entry& entry : _entries) {
        if (entry.Target.Get() == &target && ChannelKey(entry.Property) == channel) {
            entry.Value[property.Component] = value;
            entry.Set |= uint8_t(1 << property.Component);
            return;
        }
    }
    Entry& entry = _entries.emplace_back(Entry{&target, property});
    entry.Value[property.Component] = value;
    entry.Set = uint8_t(1 << property.Component);
}

Vector4 PoseMixer::Current(Transform& target, const PoseProperty& property) {
    switch (property.Channel) {
    case PoseChannel::Position: return Vector4(target.LocalPosition(), 0);
    case PoseChannel::Rotation: return FromQuaternion(target.LocalRotation());
    case PoseChannel::EulerAngles: return Vector4(target.LocalEulerAngles(), 0);
    case PoseChannel::Scale: return Vector4(target.LocalScale(), 0);
    case PoseChannel::BlendShape: {
        const auto* renderer = target.GetSceneObject().GetComponent<SkinnedMeshRenderer>();
        const int32_t index = property.BlendShape;
        // A weight that the renderer does not hold yet counts as 0, and Write lengthens the list
        // when it sets one.
        if (!renderer || index >= std::ssize(renderer->BlendShapeWeights)) return Vector4(0);
        return Vector4(renderer->BlendShapeWeights[index], 0, 0, 0);
    }
    }
    return Vector4(0);
}

void PoseMixer::Write(Transform& target, const PoseProperty& property, Vector4 value) {
    switch (property.Channel) {
    case PoseChannel::Position: return target.SetLocalPosition(value);
    case PoseChannel::Rotation: {
        // A weighted sum of quaternions seldom has unit length. One close to zero has no direction
        // to normalise, so the rotation then stays as it is.
        const float length = glm::length(value);
        if (length > 1e-6f) target.SetLocalRotation(ToQuaternion(value / length));
        return;
    }
    case PoseChannel::EulerAngles: return target.SetLocalEulerAngles(value);
    case PoseChannel::Scale: return target.SetLocalScale(value);
    case PoseChannel::BlendShape: {
        auto* renderer = target.GetSceneObject().GetComponent<SkinnedMeshRenderer>();
        if (!renderer) return;
        const int32_t index = property.BlendShape;
        if (index >= std::ssize(renderer->BlendShapeWeights)) renderer->BlendShapeWeights.resize(index + 1);
        renderer->BlendShapeWeights[index] = value.x;
        return;
    }
    }
}

void PoseMixer::Add(Sample& sample, float weight) {
    for (Sample::Entry& given : sample._entries) {
        Transform* target = given.Target;
        if (!target || weight <= 0) continue;
        Vector4 value = given.Value;
        // Components that the clip leaves out take the object's present value, so they pull toward
        // no change. Parse gives component 3 to rotations only, so the other channels come here as
        // well and get their unused components from Current.
        if (given.Set != 0b1111) {
            const Vector4 current = Current(*target, given.Property);
            for (int i = 0; i < 4; ++i) {
                if (!(given.Set & (1 << i))) value[i] = current[i];
            }
        }
        const Key key{target->Slot(), ChannelKey(given.Property)};
        // Samples of several clips that move the same channel of the same target meet in one
        // entry.
        const auto [place, isNew] = _index.try_emplace(key, _entries.size());
        if (isNew) _entries.push_back({target, given.Property});
        Entry& entry = _entries[place->second];
        // Opposite quaternions are one turn; add them the same way round so that they do not cancel.
        if (entry.Property.Channel == PoseChannel::Rotation && entry.Weight > 0 &&
            glm::dot(entry.Sum, value) < 0)
            value = -value;
        entry.Sum += value * weight;
        entry.Weight += weight;
    }
    // The sample is emptied even if its weight was 0, so that it can be filled afresh.
    sample._entries.clear();
}

void PoseMixer::AddDifference(Sample& now, Sample& first, float weight) {
    // Both samples come from one binding and mask, so their entries line up.
    const size_t count = std::min(now._entries.size(), first._entries.size());
    for (size_t i = 0; i < count && weight > 0; ++i) {
        const Sample::Entry& to = now._entries[i];
        const Sample::Entry& from = first._entries[i];
        Transform* target = to.Target;
        if (!target || from.Target.Get() != target) continue;
        Vector4 end = to.Value, start = from.Value;
        if (to.Set != 0b1111) {
            const Vector4 current = Current(*target, to.Property);
            for (int c = 0; c < 4; ++c) {
                // With start and end equal, a component that the clip leaves out adds no offset.
                if (!(to.Set & (1 << c))) end[c] = start[c] = current[c];
            }
        }
        const Key key{target->Slot(), ChannelKey(to.Property)};
        const auto [place, isNew] = _differenceIndex.try_emplace(key, _differences.size());
        if (isNew) _differences.push_back({target, to.Property});
        Difference& difference = _differences[place->second];
        if (to.Property.Channel == PoseChannel::Rotation) {
            const float a = glm::length(start), b = glm::length(end);
            if (a < 1e-6f || b < 1e-6f) continue;
            // The turn is taken in the frame of the start, so that start * turn = end. Apply
            // therefore has to multiply it on the right.
            const Quaternion turn = glm::inverse(ToQuaternion(start / a)) * ToQuaternion(end / b);
            // The weight takes a part of the turn: at 0.5, a turn of 40 degrees adds 20.
            difference.Turn = difference.Turn * glm::slerp(Quaternion(1, 0, 0, 0), turn, weight);
        } else {
            difference.Offset += (end - start) * weight;
        }
    }
    now._entries.clear();
    first._entries.clear();
}

void PoseMixer::Apply() {
    for (Entry& entry : _entries) {
        Transform* target = entry.Target;
        if (!target || entry.Weight <= 0) continue;
        // Weights that add up to 1 or more are averaged: the values 2 and 6 at weight 1 each give
        // 4.
        Vector4 value = entry.Sum / entry.Weight;
        if (entry.Weight < 1) {
            Vector4 current = Current(*target, entry.Property);
            if (entry.Property.Channel == PoseChannel::Rotation && glm::dot(current, value) < 0)
                current = -current;
            // The sum is weighted already, so only the current value is scaled. A value of 8 at
            // weight 0.25 over a current 4 gives 4 * 0.75 + 2 = 5.
            value = current * (1 - entry.Weight) + entry.Sum;
        }
        Write(*target, entry.Property, value);
    }
    // This must follow the loop above: Current now returns the mixed values, and the differences
    // go on top of them.
    for (const Difference& difference : _differences) {
        Transform* target = difference.Target;
        if (!target) continue;
        const Vector4 current = Current(*target, difference.Property);
        if (difference.Property.Channel == PoseChannel::Rotation) {
            const float length = glm::length(current);
            if (length < 1e-6f) continue;
            Write(*target, difference.Property,
                  FromQuaternion(ToQuaternion(current / length) * difference.Turn));
        } else {
            Write(*target, difference.Property, current + difference.Offset);
        }
    }
    // The indexes hold places in the two lists, so each is cleared along with its list.
    _entries.clear();
    _index.clear();
    _differences.clear();
    _differenceIndex.clear();
}

}  // namespace qel
