#pragma once

#include "engine/reflect/lua_value.h"
#include "engine/sequencer/timeline.h"

namespace qel {

/// A clip behaviour written in Lua: each callback of the sequencer calls the function of the same meaning on
/// its Lua table ("onGraphStart", "onGraphStop", "onPlayableCreate", "onPlayableDestroy", "onBehaviourPlay",
/// "onBehaviourPause", "prepareData", "prepareFrame", "processFrame"), as a method of the table. A table
/// without the function skips the call. The table is Lua's: the behaviour never lets go of it.
class LuaPlayableBehaviour final : public PlayableBehaviour {
public:
    /// Where a new behaviour finds its table: the first callback of a behaviour without a live table takes
    /// what waits here and empties it.
    static inline LuaTable TempLuaTable;

    LuaTable luaTable;

    void OnGraphStart(Playable& playable) override;
    void OnGraphStop(Playable& playable) override;
    void OnPlayableCreate(Playable& playable) override;
    void OnPlayableDestroy(Playable& playable) override;
    void OnBehaviourPlay(Playable& playable, const FrameData& info) override;
    void OnBehaviourPause(Playable& playable, const FrameData& info) override;
    /// Hands Lua the playable only.
    void PrepareData(Playable& playable, const FrameData& info) override;
    void PrepareFrame(Playable& playable, const FrameData& info) override;
    void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) override;

private:
    void InitLuaTable();
    template <class... Args>
    void CallLuaFunction(const char* function, const Args&... args);
};

/// Sets the near clip plane of a camera below the object that plays the timeline, when the clip starts.
class CameraClipPlayableBehaviour final : public PlayableBehaviour {
public:
    Ref<SceneObject> root;
    std::string cameraName;
    float nearClip = 0.01f;

    void OnBehaviourPlay(Playable& playable, const FrameData& info) override;
};

class CameraClipPlayableAsset final : public PlayableAsset {
public:
    std::string cameraName;
    float nearClip = 0.01f;

    Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
};

enum class DepthOfFieldMode { Off = 0, Gaussian = 1, Bokeh = 2 };

/// The depth-of-field settings of a clip, as the volume's effect names them.
struct DepthOfFieldValues {
    std::string cameraName;
    DepthOfFieldMode mode = DepthOfFieldMode::Off;
    float gaussianStart = 10;
    float gaussianEnd = 30;
    float gaussianMaxRadius = 1;
    bool highQualitySampling = false;
    float focusDistance = 10;
    float focalLength = 50;
    float aperture = 5.6f;
    int32_t bladeCount = 5;
    float bladeCurvature = 1;
    float bladeRotation = 0;
};

/// Writes its values into the depth of field of the volume on an object below the playing one, when the clip
/// starts. Nothing is blended or restored.
class DepthOfFieldPlayableBehaviour final : public PlayableBehaviour, public DepthOfFieldValues {
public:
    Ref<SceneObject> root;

    void OnBehaviourPlay(Playable& playable, const FrameData& info) override;
};

class DepthOfFieldPlayableAsset final : public PlayableAsset, public DepthOfFieldValues {
public:
    Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
};

/// Sets the pipeline's shadow distance when the clip starts; it stays after the clip.
class ShadowDistancePlayableBehaviour final : public PlayableBehaviour {
public:
    float shadowDistance = 6;

    void OnBehaviourPlay(Playable& playable, const FrameData& info) override;
};

class ShadowDistancePlayableAsset final : public PlayableAsset {
public:
    float shadowDistance = 6;

    Playable* CreatePlayable(PlayableGraph& graph, SceneObject* owner) override;
};

/// Script helpers for timelines.
namespace TimelineCalls {

/// A new Lua clip behaviour on a node of `inputCount` inputs in `graph`; its table is handed over at once.
std::shared_ptr<LuaPlayableBehaviour> CreateLuaPlayableBehavioir(PlayableGraph& graph, int32_t inputCount,
                                                                 LuaTable luaTable);
void SetTimelineSpeed(PlayableDirector* director, float speed);
void SetTimelineBinding(PlayableDirector* director, const std::string& bindingName, Object* go);
void SetTimelineControlTrackBinding(PlayableDirector* director, const std::string& bindingName,
                                    const std::string& clipName, Object* go);

}  // namespace TimelineCalls

}  // namespace qel
