#pragma once

#include "engine/base/delegate.h"
#include "engine/world/component.h"

#include <string>

namespace qel {

using StringDelegate = Delegate<const std::string&>;
using SceneObjectDelegate = Delegate<SceneObject*>;

/// Passes animation events, a name each, to one callback. Every step leaves a breadcrumb for the stall
/// watchdog, with the object's name and its parent's.
class LuaAnimationEvent final : public Component {
public:
    void AnimationEvent(const std::string& name);
    void SetCallback(StringDelegate callback);

private:
    void OnDestroy() override;
    std::string Breadcrumb() const;

    StringDelegate mCallback;
};

/// Calls back with its object once the duration of the particle system beside it has passed: once for each
/// arming. Setting the callback arms it and keeps the time already counted; Reset, and disabling, disarm it
/// and zero the time.
class LuaParticleEvent final : public Component {
public:
    void SetComplete(SceneObjectDelegate complete);
    void Reset();
    void Pause(bool value) { mPause = value; }

    bool DidComplete() const { return didComplete; }
    float Elapsed() const { return mTimer; }
    float TotalTime() const { return mTotalTime; }

private:
    void Start() override;
    void Update() override;
    void OnDisable() override { Reset(); }

    SceneObjectDelegate mComplete;
    bool didComplete = false, mPause = false;
    float mTimer = 0, mTotalTime = 0;
};

/// The device-shake detector on the root object: a drop of the acceleration on x or y by more than
/// `DistanceLimit` (in units of gravity) from one frame to the next calls the global Lua function
/// "__G__SHAKE_TEST__", at most once in `TimeInterval` seconds of game time.
class ShakeTest final : public Component {
public:
    float DistanceLimit = 2;
    float TimeInterval = 1;

    /// The detector that woke last.
    static ShakeTest* Instance() { return _instance; }

    /// Forgets the last sample and the time of the last report.
    void Reset();

private:
    void Wake() override { _instance = this; }
    void Update() override;

    static inline Ref<ShakeTest> _instance;
    float _lastX = 0, _lastY = 0, _lastTime = 0;
};

}  // namespace qel
