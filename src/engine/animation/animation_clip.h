#pragma once

#include "engine/animation/pose_mixer.h"
#include "engine/gfx/curves.h"
#include "engine/reflect/object.h"

#include <string>
#include <vector>

namespace qel {

/// What a clip, or a state that plays one, does past its end.
enum class WrapMode {
    Default = 0,  ///< Whatever the player's own setting says; a clip with it plays once.
    Once = 1,     ///< Stops at the end, and the pose goes back to where it was.
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,  ///< Holds the last pose and goes on playing.
};

/// A call that a clip makes at a moment of its playback: a method named `functionName` of the components on
/// the animated object, given the parameter of the first kind that is set (text, then number, then integer).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;
};

/// One animated value: a property of the object at `path` below the animated root ("" is the root
/// itself, "hips/leg" a grandchild by names).
///
/// Properties: "localPosition.x" (and .y, .z), "localRotation.x" (and .y, .z, .w, a quaternion that is
/// normalised after blending), "localEulerAngles.x" (and .y, .z, in degrees), "localScale.x" (and .y, .z),
/// and "blendShape.N" for the weight of blend shape N of the object's skinned mesh renderer.
struct ClipCurve {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;
    bool stepped = false;  ///< Holds each key's value until the next key, ignoring the tangents.

    float Evaluate(float time) const;
};

/// A piece of motion: curves over time, with events. Made from the animations of a glTF model, or written
/// as a ".asset" file with the fields below.
class AnimationClip final : public Object {
public:
    float frameRate = 30;
    WrapMode wrapMode = WrapMode::Default;
    bool legacy = true;  ///< Kept for content that states it; every player here takes every clip.
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  ///< Kept in time order.

    /// The time of the last key, or the one set by SetLength when that is later.
    float Length() const;
    void SetLength(float seconds) { _length = seconds; }

    bool Empty() const { return curves.empty(); }

    /// Adds or replaces the curve of one property, from Lua or from code.
    void SetCurve(const std::string& path, const std::string& property, const AnimationCurve& curve);
    void ClearCurves() { curves.clear(); }

    void AddEvent(const AnimationEvent& event);

    /// The objects and properties that the curves move below one root, found once. Curves whose object is
    /// missing, or whose property no player can move, are left out.
    struct Binding {
        const AnimationClip* Clip = nullptr;
        std::vector<Ref<Transform>> Targets;  ///< One for each curve.
        std::vector<PoseProperty> Properties;
        size_t CurveCount = 0;
    };
    void Bind(Transform& root, Binding& binding) const;

    /// Poses `root` at `time` of the clip, without blending and without events.
    void SampleAnimation(Transform& root, float time) const;

    /// Adds the values at `time` to the mixer, with `weight`. With a mask, only the objects in it move.
    void Sample(PoseMixer& mixer, const Binding& binding, float time, float weight,
                const std::vector<Ref<Transform>>* mask = nullptr) const;

    /// Adds to the mixer how far the values at `time` lie from those of the first frame, with `weight`, to go
    /// on top of what the blended clips give.
    void SampleDifference(PoseMixer& mixer, const Binding& binding, float time, float weight,
                          const std::vector<Ref<Transform>>* mask = nullptr) const;

    /// Sorts the events by time, as content may list them in any order.
    void SortEvents();

private:
    void Fill(PoseMixer::Sample& sample, const Binding& binding, float time,
              const std::vector<Ref<Transform>>* mask) const;

    float _length = 0;
};

}  // namespace qel
