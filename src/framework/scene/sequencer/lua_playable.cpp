/*
 * Connects the sequencer to Lua and to engine settings, and gives scripts calls that change
 * timelines. A Lua behaviour takes its table from a shared static slot and forwards its callbacks
 * to functions of that table. The other clips work in two stages: `CreatePlayable` copies the
 * asset's values into a new behaviour, and `OnBehaviourPlay` later applies them. The functions in
 * `TimelineCalls` either create a Lua behaviour or start from a director and reach its graph,
 * tracks or clips; an unusable director throws `Failure`, while a name that matches nothing is
 * ignored.
 */
#include "framework/scene/sequencer/lua_playable.h"

#include "engine/base/failure.h"
#include "engine/gfx/camera.h"
#include "engine/pipeline/depth_of_field.h"
#include "engine/pipeline/volume.h"
#include "engine/reflect/lua_types.h"
#include "engine/world/scene_object.h"
#include "framework/core/scene_object_ext.h"
#include "framework/render/graphics_manager.h"

namespace qel {

// Emptying the slot keeps the next behaviour from taking the same table. A behaviour that already
// holds a table leaves the slot alone.
void LuaPlayableBehaviour::InitLuaTable() {
    if (!luaTable && TempLuaTable) {
        luaTable = TempLuaTable;
        TempLuaTable = {};
    }
}

template <class... Args>
void LuaPlayableBehaviour::CallLuaFunction(const char* function, const Args&... args) {
    // Callers pass the playable, then the frame data, then the player data, as far as they hand
    // them on; the table goes in front, so the Lua function receives two to four arguments.
    static_assert(sizeof...(Args) >= 1 && sizeof...(Args) <= 3);
    InitLuaTable();
    if (!luaTable) return;
    // A field that is not a function calls nothing; an error inside the function goes to the scripts' error
    // hook. Anything else goes back to the caller as it is.
    if (LuaFunction found = luaTable.Function(function)) Lua::Call(found, luaTable, args...);
}

void LuaPlayableBehaviour::OnGraphStart(Playable& playable) {
    PlayableBehaviour::OnGraphStart(playable);
    CallLuaFunction("onGraphStart", &playable);
}

void LuaPlayableBehaviour::OnGraphStop(Playable& playable) {
    PlayableBehaviour::OnGraphStop(playable);
    CallLuaFunction("onGraphStop", &playable);
}

void LuaPlayableBehaviour::OnPlayableCreate(Playable& playable) {
    PlayableBehaviour::OnPlayableCreate(playable);
    CallLuaFunction("onPlayableCreate", &playable);
}

void LuaPlayableBehaviour::OnPlayableDestroy(Playable& playable) {
    PlayableBehaviour::OnPlayableDestroy(playable);
    CallLuaFunction("onPlayableDestroy", &playable);
}

void LuaPlayableBehaviour::OnBehaviourPlay(Playable& playable, const FrameData& info) {
    PlayableBehaviour::OnBehaviourPlay(playable, info);
    CallLuaFunction("onBehaviourPlay", &playable, info);
}

void LuaPlayableBehaviour::OnBehaviourPause(Playable& playable, const FrameData& info) {
    PlayableBehaviour::OnBehaviourPause(playable, info);
    CallLuaFunction("onBehaviourPause", &playable, info);
}

void LuaPlayableBehaviour::PrepareData(Playable& playable, const FrameData& info) {
    PlayableBehaviour::PrepareData(playable, info);
    CallLuaFunction("prepareData", &playable);
}

void LuaPlayableBehaviour::PrepareFrame(Playable& playable, const FrameData& info) {
    PlayableBehaviour::PrepareFrame(playable, info);
    CallLuaFunction("prepareFrame", &playable, info);
}

void LuaPlayableBehaviour::ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) {
    PlayableBehaviour::ProcessFrame(playable, info, playerData);
    CallLuaFunction("processFrame", &playable, info, playerData);
}

namespace {

/// The object below `root` by name or slash-separated path, or null.
SceneObject* Below(SceneObject* root, const std::string& name) {
    if (!root || name.empty()) return nullptr;
    Transform* node = NodeOperations<SceneObject>::NodeByName(*root, name);
    return node ? &node->GetSceneObject() : nullptr;
}

template <class Behaviour>
Playable& ScriptNode(PlayableGraph& graph, std::shared_ptr<Behaviour> behaviour) {
    return graph.CreateScriptNode(std::move(behaviour), 0);
}

}  // namespace

// A missing object or camera leaves everything unchanged without an error. The old near clip is
// not remembered here.
void CameraClipPlayableBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
    SceneObject* object = Below(root.Get(), cameraName);
    Camera* camera = object ? object->GetComponent<Camera>() : nullptr;
    if (camera) camera->NearClip = nearClip;
}

Playable* CameraClipPlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject* owner) {
    auto behaviour = std::make_shared<CameraClipPlayableBehaviour>();
    behaviour->root = owner;
    // The values are copied, so a later change to the asset does not reach this behaviour.
    behaviour->cameraName = cameraName;
    behaviour->nearClip = nearClip;
    return &ScriptNode(graph, behaviour);
}

void DepthOfFieldPlayableBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
    SceneObject* object = Below(root.Get(), cameraName);
    Volume* volume = object ? object->GetComponent<Volume>() : nullptr;
    if (!volume || !volume->SharedProfile) return;
    // The volume's own copy, so that other volumes of the same profile stay as they are.
    VolumeProfile& profile = volume->OwnProfile();
    auto effect = profile.Effects.find("DepthOfField");
    if (effect == profile.Effects.end()) return;
    // Set whatever the mode is: `Off` is written below as a mode of 0, with the effect itself
    // active.
    effect->second.IsActive = true;
    using D = DepthOfField;
    // Each setting becomes a float so that one loop can write them all: `Bokeh` goes in as 2, a
    // true `highQualitySampling` as 1 and a `bladeCount` of 5 as 5.
    const std::pair<const VolumeParameter&, float> values[] = {
        {D::mode, static_cast<float>(mode)},
        {D::gaussianStart, gaussianStart},
        {D::gaussianEnd, gaussianEnd},
        {D::gaussianMaxRadius, gaussianMaxRadius},
        {D::highQualitySampling, highQualitySampling ? 1.f : 0.f},
        {D::focusDistance, focusDistance},
        {D::focalLength, focalLength},
        {D::aperture, aperture},
        {D::bladeCount, static_cast<float>(bladeCount)},
        {D::bladeCurvature, bladeCurvature},
        {D::bladeRotation, bladeRotation},
    };
    for (const auto& [parameter, value] : values) profile.SetValue(parameter, Vector4(value));
}

Playable* DepthOfFieldPlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject* owner) {
    auto behaviour = std::make_shared<DepthOfFieldPlayableBehaviour>();
    behaviour->root = owner;
    // Copies the whole shared base in one assignment, `cameraName` included, so a field added to
    // `DepthOfFieldValues` comes along by itself, though it still needs a row in the table above
    // to be written. `root` is not part of that base and is set separately.
    static_cast<DepthOfFieldValues&>(*behaviour) = *this;
    return &ScriptNode(graph, behaviour);
}

void ShadowDistancePlayableBehaviour::OnBehaviourPlay(Playable&, const FrameData&) {
    GraphicsManager::SetShadowDistance(shadowDistance);
}

Playable* ShadowDistancePlayableAsset::CreatePlayable(PlayableGraph& graph, SceneObject*) {
    auto behaviour = std::make_shared<ShadowDistancePlayableBehaviour>();
    behaviour->shadowDistance = shadowDistance;
    return &ScriptNode(graph, behaviour);
}

namespace TimelineCalls {
namespace {

TimelineAsset& TimelineOf(PlayableDirector* director) {
    if (!director) throw Failure("No director was given");
    // The cast gives null for a director without an asset as well as for an asset of another kind,
    // so one check covers both.
    auto* timeline = dynamic_cast<TimelineAsset*>(director->playableAsset.Get());
    if (!timeline) throw Failure("The director on '{}' has no timeline", director->GetSceneObject().Name());
    return *timeline;
}

// Null can mean that no name matched or that the first match has no source; the callers treat both
// as nothing to do. Of two bindings with the same name, the second is not reached.
Object* FirstBinding(TimelineAsset& timeline, const std::string& bindingName) {
    for (const PlayableBinding& binding : timeline.Outputs())
        if (binding.streamName == bindingName) return binding.sourceObject.Get();
    return nullptr;
}

}  // namespace

std::shared_ptr<LuaPlayableBehaviour> CreateLuaPlayableBehavioir(PlayableGraph& graph, int32_t inputCount,
                                                                 LuaTable luaTable) {
    // The slot has to be filled before the new behaviour's first callback, where `InitLuaTable`
    // looks for the table.
    LuaPlayableBehaviour::TempLuaTable = std::move(luaTable);
    auto behaviour = std::make_shared<LuaPlayableBehaviour>();
    graph.CreateScriptNode(behaviour, inputCount);
    return behaviour;
}

void SetTimelineSpeed(PlayableDirector* director, float speed) {
    if (!director) throw Failure("No director was given");
    PlayableGraph* graph = director->Graph();
    // A director without a graph and a graph without a root both end as null here and share one
    // failure.
    Playable* root = graph ? graph->GetRootPlayable(0) : nullptr;
    if (!root) throw Failure("The director on '{}' has no graph to speed", director->GetSceneObject().Name());
    root->SetSpeed(speed);
}

void SetTimelineBinding(PlayableDirector* director, const std::string& bindingName, Object* go) {
    TimelineAsset& timeline = TimelineOf(director);
    if (Object* track = FirstBinding(timeline, bindingName)) director->SetGenericBinding(track, go);
}

void SetTimelineControlTrackBinding(PlayableDirector* director, const std::string& bindingName,
                                    const std::string& clipName, Object* go) {
    TimelineAsset& timeline = TimelineOf(director);
    Object* source = FirstBinding(timeline, bindingName);
    if (!source) return;
    auto* track = dynamic_cast<TrackAsset*>(source);
    if (!track) throw Failure("The binding '{}' is not a track", bindingName);
    for (const auto& clip : track->clips) {
        // The first clip of that name decides: its asset is changed, or the call throws if it is
        // no control clip. With clips "a", "b", "b", a `clipName` of "b" reaches just the second
        // one.
        if (clip->displayName != clipName) continue;
        auto* control = dynamic_cast<ControlPlayableAsset*>(clip->asset.Get());
        if (!control) throw Failure("The clip '{}' of '{}' is not a control clip", clipName, bindingName);
        // This writes to the clip's own asset, unlike `SetTimelineBinding`, which goes through the
        // director.
        control->sourceSceneObject = ExposedReference{"", go};
        return;
    }
}

}  // namespace TimelineCalls
}  // namespace qel
