#pragma once

#include "engine/base/math.h"
#include "engine/reflect/object.h"

#include <unordered_map>
#include <vector>

namespace qel {

class Transform;
class SkinnedMeshRenderer;

/// Which value of an object a curve moves. A blend shape's channel is BlendShape plus its index.
enum class PoseChannel : int32_t { Position, Rotation, EulerAngles, Scale, BlendShape };

/// A curve's property, taken apart. Throws a Failure for one that no player can move.
struct PoseProperty {
    PoseChannel Channel = PoseChannel::Position;
    int32_t BlendShape = 0;
    int32_t Component = 0;  ///< x, y, z, w; 0 for a blend shape.

    static PoseProperty Parse(std::string_view property);
};

/// Gathers the weighted values that several clips give one hierarchy, and then sets them. Values that no
/// clip moves stay as they are; where the weights add up to less than 1, the rest is the value as it was.
class PoseMixer {
public:
    /// The values of one clip, before they are added with its weight.
    class Sample {
    public:
        void Set(Transform& target, const PoseProperty& property, float value);

    private:
        friend class PoseMixer;
        struct Entry {
            Ref<Transform> Target;
            PoseProperty Property;
            Vector4 Value{0};
            uint8_t Set = 0;  ///< One bit for each component that the clip gives.
        };
        std::vector<Entry> _entries;
    };

    void Add(Sample& sample, float weight);

    /// Takes `now` less `first`, the same clip's values at two times, to be added with `weight` on top of the
    /// mixed values: a sum for most channels, a turn after the mixed one for rotations.
    void AddDifference(Sample& now, Sample& first, float weight);

    /// Sets the mixed values, adds the differences, and starts empty again.
    void Apply();

    bool Empty() const { return _entries.empty() && _differences.empty(); }

private:
    struct Entry {
        Ref<Transform> Target;
        PoseProperty Property;
        Vector4 Sum{0};
        float Weight = 0;
    };
    struct Key {
        uint32_t Slot;
        int32_t Channel;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const { return size_t(key.Slot) * 131 + size_t(key.Channel); }
    };

    struct Difference {
        Ref<Transform> Target;
        PoseProperty Property;
        Vector4 Offset{0};
        Quaternion Turn{1, 0, 0, 0};
    };

    static Vector4 Current(Transform& target, const PoseProperty& property);
    static void Write(Transform& target, const PoseProperty& property, Vector4 value);

    std::vector<Entry> _entries;
    std::unordered_map<Key, size_t, KeyHash> _index;
    std::vector<Difference> _differences;
    std::unordered_map<Key, size_t, KeyHash> _differenceIndex;
};

}  // namespace qel
