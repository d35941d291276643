/*
 * Describes to the class registry what Lua scripts and timeline content use from the sequencer.
 * One public function runs three private steps: the Lua behaviour with its timeline and tween
 * helpers, the graph editing calls, and the clip assets. The steps share no state but the Classes
 * object passed through them, and the bound functions are only registered here, not called. The
 * name strings are the outward interface: a C++ member can be renamed freely, but changing its
 * string changes what scripts have to write.
 */
#include "framework/scene/sequencer/sequencer_classes.h"

#include "engine/reflect/classes.h"
#include "engine/tween/tweens.h"
#include "framework/scene/sequencer/lua_playable.h"

namespace qel {
namespace {

void DeclareLuaBehaviour(Classes& classes) {
    using L = LuaPlayableBehaviour;
    classes.Add<L, PlayableBehaviour>("LuaPlayableBehaviour")
        .Constructor()
        .Property<&L::TempLuaTable, &L::TempLuaTable>("TempLuaTable")
        .Property<&L::luaTable, &L::luaTable>("luaTable");
    // DeclareFontsClasses adds to QelUtils as well, so the functions of both places share one set
    // of names. Script names need not follow the C++ ones: Tweens::NewSequence is reached as
    // CreateTweenSequence. The lambda around KillAll fixes the script's signature to the single
    // flag.
    classes.Static("QelUtils")
        .Function<&TimelineCalls::CreateLuaPlayableBehavioir>("CreateLuaPlayableBehavioir", "graph",
                                                              "inputCount", "luaTable")
        .Function<&TimelineCalls::SetTimelineSpeed>("SetTimelineSpeed", "director", "speed")
        .Function<&TimelineCalls::SetTimelineBinding>("SetTimelineBinding", "director", "bindingName", "go")
        .Function<&TimelineCalls::SetTimelineControlTrackBinding>("SetTimelineControlTrackBinding",
                                                                  "director", "bindingName", "clipName", "go")
        .Function<&Tweens::NewSequence>("CreateTweenSequence")
        .Function<&Tweens::ClearCachedTweens>("ClearCachedTweens")
        .Function<[](bool complete) { Tweens::KillAll(complete); }>("KillAllTweens", "complete");
}

/// Graph editing, offered to Lua as methods of a graph.
void DeclareGraphEditing(Classes& classes) {
    using G = PlayableGraph;
    // Each lambda takes the graph as its first parameter, which becomes the object the method is
    // called on, so the names listed after it cover only the remaining arguments. The lambdas also
    // pin down concrete pointer types for Connect, Disconnect and DestroyOutput, which are called
    // here with several kinds of playable and output.
    classes.Extend<G>()
        .Method<[](G& g, Playable* source, int32_t sourceOutputPort, AnimationMixerPlayable* destination,
                   int32_t destinationInputPort) {
            // Connect's result goes back to the script, in contrast to the disconnect and destroy
            // wrappers below, which return nothing.
            return g.Connect(source, sourceOutputPort, destination, destinationInputPort);
        }>("ConnectPlayableToMixer", "source", "sourceOutputPort", "destination", "destinationInputPort")
        .Method<[](G& g, AnimationMixerPlayable* source, int32_t sourceOutputPort,
                   AnimationClipPlayable* destination, int32_t destinationInputPort) {
            return g.Connect(source, sourceOutputPort, destination, destinationInputPort);
        }>("ConnectMixerToPlayable", "source", "sourceOutputPort", "destination", "destinationInputPort")
        .Method<[](G& g, AnimationMixerPlayable* source, int32_t sourceOutputPort, Playable* destination,
                   int32_t destinationInputPort) {
            // Shares its script name with the entry before it and differs only in the destination,
            // a plain Playable here and an AnimationClipPlayable there. The type of that argument
            // is all that tells the two apart.
            return g.Connect(source, sourceOutputPort, destination, destinationInputPort);
        }>("ConnectMixerToPlayable", "source", "sourceOutputPort", "destination", "destinationInputPort")
        .Method<[](G& g, AnimationClipPlayable* source, int32_t sourceOutputPort,
                   AnimationMixerPlayable* destination, int32_t destinationInputPort) {
            return g.Connect(source, sourceOutputPort, destination, destinationInputPort);
        }>("ConnectAnimationClipPlayableToMixer", "source", "sourceOutputPort", "destination",
           "destinationInputPort")
        .Method<[](G& g, Playable* input, int32_t inputPort) { g.Disconnect(input, inputPort); }>(
            "DisconnectPlayable", "input", "inputPort")
        .Method<[](G& g, AnimationMixerPlayable* input, int32_t inputPort) {
            // Disconnecting uses a separate name for each input type instead of one overloaded
            // name, so the script chooses by the kind of playable it holds.
            g.Disconnect(input, inputPort);
        }>("DisconnectMixer", "input", "inputPort")
        .Method<[](G& g, AnimationClipPlayable* input, int32_t inputPort) {
            g.Disconnect(input, inputPort);
        }>("DisconnectAnimationClipPlayable", "input", "inputPort")
        .Method<[](G& g, Playable* playable) { g.DestroyPlayable(playable); }>("DestroyPlayableExt",
                                                                               "playable")
        .Method<[](G& g, Playable* playable) { g.DestroySubgraph(playable); }>("DestroySubgraphExt",
                                                                               "playable")
        .Method<[](G& g, PlayableOutput* output) { g.DestroyOutput(output); }>("DestroyOutputExt", "output")
        .Method<[](G& g, AnimationPlayableOutput* output) { g.DestroyOutput(output); }>(
            "DestroyAnimationOutputExt", "output");
}

/// Timeline content places these clips; scripts do not see them.
void DeclareClips(Classes& classes) {
    using C = CameraClipPlayableAsset;
    classes.Add<C, PlayableAsset>("CameraClipPlayableAsset")
        .WithoutGlobal()
        .Stored<&C::cameraName>("cameraName")
        .Stored<&C::nearClip>("nearClip");
    // Each name is tied to its enumerator explicitly, so reordering the enumerators in C++ does
    // not change which one a name selects.
    classes.Enum<DepthOfFieldMode>("DepthOfFieldMode", {{"Off", DepthOfFieldMode::Off},
                                                        {"Gaussian", DepthOfFieldMode::Gaussian},
                                                        {"Bokeh", DepthOfFieldMode::Bokeh}});
    using D = DepthOfFieldPlayableAsset;
    using V = DepthOfFieldValues;
    // The member pointers belong to DepthOfFieldValues while the declared class is the asset, so
    // the settings are listed flat on the asset with no nested object. A setting added to
    // DepthOfFieldValues needs its own line here.
    classes.Add<D, PlayableAsset>("DepthOfFieldPlayableAsset")
        .WithoutGlobal()
        .Stored<&V::cameraName>("cameraName")
        .Stored<&V::mode>("mode")
        .Stored<&V::gaussianStart>("gaussianStart")
        .Stored<&V::gaussianEnd>("gaussianEnd")
        .Stored<&V::gaussianMaxRadius>("gaussianMaxRadius")
        .Stored<&V::highQualitySampling>("highQualitySampling")
        .Stored<&V::focusDistance>("focusDistance")
        .Stored<&V::focalLength>("focalLength")
        .Stored<&V::aperture>("aperture")
        .Stored<&V::bladeCount>("bladeCount")
        .Stored<&V::bladeCurvature>("bladeCurvature")
        .Stored<&V::bladeRotation>("bladeRotation");
    using S = ShadowDistancePlayableAsset;
    classes.Add<S, PlayableAsset>("ShadowDistancePlayableAsset")
        .WithoutGlobal()
        .Stored<&S::shadowDistance>("shadowDistance");
}

}  // namespace

void DeclareSceneSequencerClasses(Classes& classes) {
    DeclareLuaBehaviour(classes);
    DeclareGraphEditing(classes);
    DeclareClips(classes);
}

}  // namespace qel
