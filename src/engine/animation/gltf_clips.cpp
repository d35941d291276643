/*
 * Converts the animations of a glTF model into AnimationClip assets and puts a player for them on
 * the model's root. DeclareGltfClips sets two hooks: Announce lists the clips that an import will
 * give, and Build creates them from the same list in the same order. For each motion, FillClip
 * splits its tracks into one curve per component, so a rotation track becomes four curves. Curves
 * find their node by a path that NodePaths joins from the node names, and linear and cubic keys
 * also carry tangents.
 */
#include "engine/animation/gltf_clips.h"

#include "engine/animation/animation.h"
#include "engine/assets/asset_type.h"
#include "engine/gfx/model_asset.h"
#include "engine/reflect/class_info.h"
#include "engine/world/scene_object.h"

namespace qel {
namespace {

using Track = Model::Motion::Track;

const char* const Components[] = {"x", "y", "z", "w"};

std::string PropertyOf(const Track& track, int component) {
    switch (track.Target) {
    case Track::Position: return std::string("localPosition.") + Components[component];
    case Track::Rotation: return std::string("localRotation.") + Components[component];
    case Track::Scale: return std::string("localScale.") + Components[component];
    case Track::Weights: return "blendShape." + std::to_string(component);
    }
    return {};
}

/// Turns each rotation the short way from the one before, so that blending the numbers blends the turns.
void KeepRotationsNear(Track& track) {
    // Cubic tracks hold three groups of numbers per key, so the stride of 4 below would not fit
    // them.
    if (track.Target != Track::Rotation || track.Interpolation == Track::Cubic) return;
    for (size_t key = 1; key < track.Times.size(); ++key) {
        float* previous = &track.Values[(key - 1) * 4];
        float* current = &track.Values[key * 4];
        float dot = 0;
        for (int i = 0; i < 4; ++i) dot += previous[i] * current[i];
        // A quaternion and its negative are the same turn, so flipping the signs changes no pose.
        // The previous key may itself have been flipped, so the choice carries along the whole
        // track.
        if (dot < 0) {
            for (int i = 0; i < 4; ++i) current[i] = -current[i];
        }
    }
}

ClipCurve CurveOf(const Track& track, int component, const std::string& path) {
    ClipCurve curve{path, PropertyOf(track, component)};
    curve.stepped = track.Interpolation == Track::Step;
    const size_t keys = track.Times.size(), width = size_t(track.Width);
    const auto value = [&](size_t key) {
        // A cubic key stores its in-tangents, then its values, then its out-tangents. With width
        // 4, component 2 of key 1 has its in-tangent at 14, its value at 18 and its out-tangent at
        // 22.
        const size_t stride = track.Interpolation == Track::Cubic ? 3 * width : width;
        const size_t offset = track.Interpolation == Track::Cubic ? width : 0;
        return track.Values[key * stride + offset + size_t(component)];
    };
    for (size_t key = 0; key < keys; ++key) {
        Keyframe frame{track.Times[key], value(key)};
        if (track.Interpolation == Track::Cubic) {
            frame.inTangent = track.Values[key * 3 * width + size_t(component)];
            frame.outTangent = track.Values[key * 3 * width + 2 * width + size_t(component)];
        } else if (track.Interpolation == Track::Linear) {
            // A straight line between keys is a cubic whose slopes at both ends are the line's.
            const auto slope = [&](size_t a, size_t b) {
                const float span = track.Times[b] - track.Times[a];
                // Two keys at the same time have no slope, and dividing by their span would give
                // infinity or NaN.
                return span > 0 ? (value(b) - value(a)) / span : 0.0f;
            };
            frame.inTangent = key > 0 ? slope(key - 1, key) : 0;
            frame.outTangent = key + 1 < keys ? slope(key, key + 1) : 0;
        }
        curve.keys.push_back(frame);
    }
    return curve;
}

std::vector<std::string> NodePaths(const Model& model) {
    std::vector<std::string> paths;
    // A parent must come before its children in Nodes, since its path is read from those collected
    // so far.
    for (const Model::Node& node : model.Nodes) {
        paths.push_back(node.Parent == -1 ? node.Name : paths[node.Parent] + "/" + node.Name);
    }
    return paths;
}

void Announce(AssetImport& import, const Model& model) {
    for (const Model::Motion& motion : model.Animations)
        import.Provides(ClassOf<AnimationClip>(), motion.Name);
    import.ProvidesComponent(ClassOf<Animation>());
}

void Build(AssetBuild& build, const Model& model, Transform& root, const std::vector<Transform*>&) {
    const std::vector<std::string> paths = NodePaths(model);
    auto& player = root.GetSceneObject().AddComponent<Animation>();
    player.playAutomatically = false;
    for (const Model::Motion& motion : model.Animations) {
        auto& clip = build.Create<AnimationClip>();
        FillClip(clip, motion, model, paths);
        player.clips.emplace_back(&clip);
        if (!player.clip) player.clip = &clip;
    }
}

}  // namespace

void FillClip(AnimationClip& clip, const Model::Motion& motion, const Model&,
              const std::vector<std::string>& paths) {
    // The track is a copy, because KeepRotationsNear changes its values and the motion is const.
    for (Track track : motion.Tracks) {
        KeepRotationsNear(track);
        for (int component = 0; component < track.Width; ++component)
            clip.curves.push_back(CurveOf(track, component, paths[size_t(track.Node)]));
    }
}

void DeclareGltfClips() {
    ModelAnimations::Announce = Announce;
    ModelAnimations::Build = Build;
}

}  // namespace qel
