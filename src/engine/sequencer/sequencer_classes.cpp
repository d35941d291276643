/*
 * Registers the sequencer's types with the reflection registry under the names scripts use, and
 * hooks graph stepping into the frame loop. DeclareSequencerClasses is the entry: it declares
 * graphs first, then timelines, then the director, so that a sequencer type is registered ahead of
 * the types that name it as their base. Nodes and outputs get a Create function that takes their
 * graph, since a graph must adopt them, while the assets for clips and timelines get a New
 * function. Once hooked, playing graphs advance from the loop's Animation step.
 */
#include "engine/sequencer/sequencer_classes.h"

#include "engine/animation/animation_clip.h"
#include "engine/reflect/classes.h"
#include "engine/reflect/script_assets.h"
#include "engine/sequencer/timeline.h"
#include "engine/world/frame_loop.h"
#include "engine/world/time.h"

namespace qel {
namespace {

// Base classes come before the classes derived from them: Playable before its clip and mixer
// nodes, PlayableOutput before the animation output. A new node type belongs after Playable for
// the same reason.
void DeclareGraphs(Classes& classes) {
    classes.Enum<PlayState>("PlayState", {{"Paused", PlayState::Paused}, {"Playing", PlayState::Playing}});
    classes.Enum<DirectorUpdateMode>("DirectorUpdateMode",
                                     {{"GameTime", DirectorUpdateMode::GameTime},
                                      {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime},
                                      {"Manual", DirectorUpdateMode::Manual}});
    using F = FrameData;
    classes.Add<F>("FrameData")
        .Field<&F::frameId>("frameId")
        .Field<&F::deltaTime>("deltaTime")
        .Field<&F::weight>("weight")
        .Field<&F::effectiveWeight>("effectiveWeight")
        .Field<&F::effectiveParentDelay>("effectiveParentDelay")
        .Field<&F::effectiveParentSpeed>("effectiveParentSpeed")
        .Field<&F::effectiveSpeed>("effectiveSpeed")
        .Field<&F::evaluationFlags>("evaluationFlags")
        .Field<&F::output>("output");
    using B = PlayableBehaviour;
    classes.Add<B>("PlayableBehaviour")
        .Method<&B::OnGraphStart>("OnGraphStart", "playable")
        .Method<&B::OnGraphStop>("OnGraphStop", "playable")
        .Method<&B::OnPlayableCreate>("OnPlayableCreate", "playable")
        .Method<&B::OnPlayableDestroy>("OnPlayableDestroy", "playable")
        .Method<&B::OnBehaviourPlay>("OnBehaviourPlay", "playable", "info")
        .Method<&B::OnBehaviourPause>("OnBehaviourPause", "playable", "info")
        .Method<&B::PrepareData>("PrepareData", "playable", "info")
        .Method<&B::PrepareFrame>("PrepareFrame", "playable", "info")
        .Method<&B::ProcessFrame>("ProcessFrame", "playable", "info", "playerData");
    using P = Playable;
    // Graph, behaviour, output count and play state are registered with a getter alone. The play
    // state changes through Play and Pause instead, which see to it that the behaviour is told.
    classes.Add<P, Object>("Playable")
        .WithoutFactory()
        .Function<[](PlayableGraph& graph, int32_t inputCount) -> Playable& {
            return graph.CreateNode<Playable>(inputCount);
        }>("Create", "graph", Arg("inputCount", 0))
        .Property<&P::Graph>("graph")
        .Property<&P::Behaviour>("behaviour")
        .Property<&P::GetInputCount, &P::SetInputCount>("inputCount")
        .Property<&P::GetOutputCount>("outputCount")
        .Method<&P::GetInput>("GetInput", "port")
        .Method<&P::GetInputWeight>("GetInputWeight", "port")
        .Method<&P::SetInputWeight>("SetInputWeight", "port", "weight")
        .Method<&P::GetOutput>("GetOutput", "port")
        .Property<&P::GetTime, &P::SetTime>("time")
        .Property<&P::GetDuration, &P::SetDuration>("duration")
        .Property<&P::GetSpeed, &P::SetSpeed>("speed")
        .Property<&P::GetPlayState>("playState")
        .Method<&P::Play>("Play")
        .Method<&P::Pause>("Pause");
    // The clip is registered with a single accessor, unlike an output's target: the duration is
    // taken from the clip once, in Create, and would not follow a later change of clip.
    classes.Add<AnimationClipPlayable, Playable>("AnimationClipPlayable")
        .WithoutFactory()
        .Function<[](PlayableGraph& graph, AnimationClip* clip) -> AnimationClipPlayable& {
            auto& node = graph.CreateNode<AnimationClipPlayable>();
            node.Clip = clip;
            // A null clip is accepted and leaves the duration as the node was created; a clip
            // whose Length is 2.5 gives 2.5.
            if (clip) node.SetDuration(clip->Length());
            return node;
        }>("Create", "graph", "clip")
        .Property<&AnimationClipPlayable::Clip>("clip");
    classes.Add<AnimationMixerPlayable, Playable>("AnimationMixerPlayable")
        .WithoutFactory()
        .Function<[](PlayableGraph& graph, int32_t inputCount) -> AnimationMixerPlayable& {
            return graph.CreateNode<AnimationMixerPlayable>(inputCount);
        }>("Create", "graph", Arg("inputCount", 0));
    using O = PlayableOutput;
    // The target may be left out of Create and is then null, which ProcessFrame receives as its
    // player data. Target and weight name the same member twice, once to read and once to write.
    // The source node has a getter only, because SetSourcePlayable sets it together with its port.
    classes.Add<O, Object>("PlayableOutput")
        .WithoutFactory()
        .Function<[](PlayableGraph& graph, const std::string& name, Object* target) -> PlayableOutput& {
            return graph.CreateOutput<PlayableOutput>(name, target);
        }>("Create", "graph", "name", Arg("target", nullptr))
        .Property<&O::Target, &O::Target>("target")
        .Property<&O::Weight, &O::Weight>("weight")
        .Property<&O::Graph>("graph")
        .Property<&O::GetSourcePlayable>("sourcePlayable")
        .Property<&O::GetSourceOutputPort>("sourceOutputPort")
        .Method<&O::SetSourcePlayable>("SetSourcePlayable", "playable", Arg("port", 0));
    classes.Add<AnimationPlayableOutput, PlayableOutput>("AnimationPlayableOutput")
        .WithoutFactory()
        .Function<[](PlayableGraph& graph, const std::string& name,
                     Object* target) -> AnimationPlayableOutput& {
            return graph.CreateOutput<AnimationPlayableOutput>(name, target);
        }>("Create", "graph", "name", "target");
    using G = PlayableGraph;
    // Destroy is a lambda around the engine's free function, which ends the graph with its nodes
    // and outputs, so a script must be done with those nodes first. Evaluate without an argument
    // moves time by 0 and evaluates the graph where it stands.
    classes.Add<G, Object>("PlayableGraph")
        .WithoutFactory()
        .Function<[](const std::string& name) -> PlayableGraph& { return PlayableGraph::Create(name); }>(
            "Create", Arg("name", std::string()))
        .Method<[](G& graph) { Destroy(&graph); }>("Destroy")
        .Method<&G::Play>("Play")
        .Method<&G::Stop>("Stop")
        .Method<&G::Evaluate>("Evaluate", Arg("deltaTime", 0.0f))
        .Method<&G::IsPlaying>("IsPlaying")
        .Method<&G::IsDone>("IsDone")
        .Method<&G::GetOutputCount>("GetOutputCount")
        .Method<&G::GetOutput>("GetOutput", "index")
        .Method<&G::GetRootPlayableCount>("GetRootPlayableCount")
        .Method<&G::GetRootPlayable>("GetRootPlayable", "index")
        .Property<&G::TimeUpdateMode, &G::TimeUpdateMode>("timeUpdateMode");
}

void DeclareTimelines(Classes& classes) {
    classes.Add<PlayableAsset, Object>("PlayableAsset")
        .WithoutFactory()
        .Property<&PlayableAsset::Duration>("duration");
    using E = ExposedReference;
    classes.Add<E>("ExposedReference")
        .Field<&E::exposedName>("exposedName")
        .Field<&E::defaultValue>("defaultValue");
    using C = TimelineClip;
    // The end has no setter because it is computed by End; a clip is lengthened through its
    // duration. Tracks hold clips through shared pointers, so the clip that CreateClip returns is
    // the track's own entry and not a copy.
    classes.Add<C>("TimelineClip")
        .Constructor()
        .Field<&C::displayName>("displayName")
        .Field<&C::start>("start")
        .Field<&C::duration>("duration")
        .Field<&C::clipIn>("clipIn")
        .Field<&C::asset>("asset")
        .Property<&C::End>("end");
    using T = TrackAsset;
    // CreateClip refuses a negative or NaN duration, a check that setting the duration field of a
    // clip afterwards does not repeat.
    classes.Add<T, Object>("TrackAsset")
        .WithoutFactory()
        .Field<&T::clips>("clips")
        .Method<&T::CreateClip>("CreateClip", "asset", "start", "duration",
                                Arg("displayName", std::string()));
    classes.Add<AnimationTrack, TrackAsset>("AnimationTrack");
    classes.Add<ControlTrack, TrackAsset>("ControlTrack");
    classes.Add<PlayableTrack, TrackAsset>("PlayableTrack");
    classes.Add<AnimationPlayableAsset, PlayableAsset>("AnimationPlayableAsset")
        .Function<&ScriptAssets::Create<AnimationPlayableAsset>>("New")
        .Field<&AnimationPlayableAsset::clip>("clip");
    classes.Add<ControlPlayableAsset, PlayableAsset>("ControlPlayableAsset")
        .Function<&ScriptAssets::Create<ControlPlayableAsset>>("New")
        .Field<&ControlPlayableAsset::sourceSceneObject>("sourceSceneObject")
        .Field<&ControlPlayableAsset::active>("active");
    using B = PlayableBinding;
    classes.Add<B>("PlayableBinding")
        .Field<&B::streamName>("streamName")
        .Field<&B::sourceObject>("sourceObject");
    using A = TimelineAsset;
    // CreateTrack is a template, so each track type needs a named method of its own, and all of
    // them return the base TrackAsset. A new track type needs both its own Add above and a method
    // here.
    classes.Add<A, PlayableAsset>("TimelineAsset")
        .Function<&ScriptAssets::Create<A>>("New")
        .Field<&A::tracks>("tracks")
        .Property<&A::Outputs>("outputs")
        .Method<[](A& a, const std::string& name) -> TrackAsset& {
            return a.CreateTrack<AnimationTrack>(name);
        }>("CreateAnimationTrack", "name")
        .Method<[](A& a, const std::string& name) -> TrackAsset& {
            return a.CreateTrack<ControlTrack>(name);
        }>("CreateControlTrack", "name")
        .Method<[](A& a, const std::string& name) -> TrackAsset& {
            return a.CreateTrack<PlayableTrack>(name);
        }>("CreatePlayableTrack", "name");
}

void DeclareDirector(Classes& classes) {
    classes.Enum<DirectorWrapMode>("DirectorWrapMode", {{"Hold", DirectorWrapMode::Hold},
                                                        {"Loop", DirectorWrapMode::Loop},
                                                        {"None", DirectorWrapMode::None}});
    classes.DelegateType("DirectorDelegate");
    using D = PlayableDirector;
    // Changes reach a running director at different moments: extrapolationMode is read each frame,
    // timeUpdateMode is copied to the graph by Play and RebuildGraph, and a new playableAsset
    // waits until the graph is rebuilt. The time reads and writes the running root, or initialTime
    // while there is none. Played, paused and stopped are each called with the director as the
    // argument.
    classes.Add<D, Component>("PlayableDirector")
        .Field<&D::playableAsset>("playableAsset")
        .Field<&D::extrapolationMode>("extrapolationMode")
        .Field<&D::timeUpdateMode>("timeUpdateMode")
        .Field<&D::playOnAwake>("playOnAwake")
        .Field<&D::initialTime>("initialTime")
        .Property<&D::Time, &D::SetTime>("time")
        .Property<&D::Duration>("duration")
        .Property<&D::State>("state")
        .Property<&D::Graph>("playableGraph")
        .Property<&D::played, &D::played>("played")
        .Property<&D::paused, &D::paused>("paused")
        .Property<&D::stopped, &D::stopped>("stopped")
        .Method<&D::Play>("Play")
        .Method<&D::Pause>("Pause")
        .Method<&D::Resume>("Resume")
        .Method<&D::Stop>("Stop")
        .Method<&D::Evaluate>("Evaluate")
        .Method<&D::RebuildGraph>("RebuildGraph")
        .Method<&D::SetGenericBinding>("SetGenericBinding", "key", "value")
        .Method<&D::GetGenericBinding>("GetGenericBinding", "key")
        .Method<&D::SetReferenceValue>("SetReferenceValue", "id", "value")
        .Method<&D::GetReferenceValue>("GetReferenceValue", "id")
        .Method<&D::ClearReferenceValue>("ClearReferenceValue", "id");
}

}  // namespace

void DeclareSequencerClasses(Classes& classes) {
    DeclareGraphs(classes);
    DeclareTimelines(classes);
    DeclareDirector(classes);
    // Both times are handed over because each graph picks one by its TimeUpdateMode. The handler
    // is added on each call of this function, so a second call would move the graphs on twice a
    // frame.
    FrameLoop::Animation += [] { PlayableGraph::StepAll(Time::DeltaTime(), Time::UnscaledDeltaTime()); };
}

}  // namespace qel
