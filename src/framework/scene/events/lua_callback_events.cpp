/*
 * Three components that turn engine events into callbacks: animation events by name, the end of a
 * particle system's duration, and a shake of the device. The first two call delegates set from
 * outside, the third a global Lua function. The particle timer and the shake detector poll in
 * Update, while animation events are passed on as they arrive.
 */
#include "framework/scene/events/lua_callback_events.h"

#include "engine/particles/particle_system.h"
#include "engine/world/input.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"
#include "framework/core/lua_manager.h"
#include "framework/core/main_thread_detect.h"

namespace qel {

using Kind = ThreadDetectRecordFuncType;

std::string LuaAnimationEvent::Breadcrumb() const {
    // The callback may have destroyed the object by the time the last step is recorded, and its
    // name can then no longer be read. An object "Sword" under "Hero" gives "Sword   Hero".
    if (!IsAlive()) return {};
    const SceneObject& object = GetSceneObject();
    const Transform* parent = object.GetTransform().Parent();
    return parent ? object.Name() + "   " + parent->GetSceneObject().Name() : object.Name();
}

void LuaAnimationEvent::AnimationEvent(const std::string& name) {
    MainThreadDetect::SetLastFuncName(Kind::OnAnimationEvent, 1, Breadcrumb());
    if (!mCallback) return;
    // The last number recorded tells how far the event got: 1 is arrival, 2 is inside the
    // callback, 3 is back from it.
    MainThreadDetect::SetLastFuncName(Kind::OnAnimationEvent, 2, Breadcrumb());
    mCallback(name);
    MainThreadDetect::SetLastFuncName(Kind::OnAnimationEvent, 3, Breadcrumb());
}

void LuaAnimationEvent::SetCallback(StringDelegate callback) {
    MainThreadDetect::SetLastFuncName(Kind::AnimationEventSetCallback, 1, Breadcrumb());
    mCallback = std::move(callback);
    MainThreadDetect::SetLastFuncName(Kind::AnimationEventSetCallback, 2, Breadcrumb());
}

void LuaAnimationEvent::OnDestroy() {
    MainThreadDetect::SetLastFuncName(Kind::AnimationEventDestroy, 1, Breadcrumb());
    mCallback = nullptr;
    MainThreadDetect::SetLastFuncName(Kind::AnimationEventDestroy, 2, Breadcrumb());
}

// The duration is read once. Without a particle system the total stays 0, and the first unpaused
// Update completes.
void LuaParticleEvent::Start() {
    if (const ParticleSystem* system = GetSceneObject().GetComponent<ParticleSystem>())
        mTotalTime = system->main->duration;
}

void LuaParticleEvent::Update() {
    if (didComplete || mPause) return;
    mTimer += Time::DeltaTime();
    if (mTotalTime > mTimer) return;
    // The state is settled before the call, so that a callback which sets a new one arms the next
    // round and is not overwritten afterwards.
    didComplete = true;
    mTimer = 0;
    // Copied first: the callback may set a new one, or destroy this object.
    const SceneObjectDelegate complete = mComplete;
    if (complete) complete(&GetSceneObject());
}

void LuaParticleEvent::SetComplete(SceneObjectDelegate complete) {
    mComplete = std::move(complete);
    // The timer is kept: with a duration of 2, a callback set after 1.5 seconds comes 0.5 seconds
    // later.
    didComplete = false;
}

void LuaParticleEvent::Reset() {
    mComplete = nullptr;
    mTimer = 0;
    didComplete = false;
}

void ShakeTest::Reset() {
    _lastX = _lastY = _lastTime = 0;
}

void ShakeTest::Update() {
    const Vector3 now = Input::Current().Acceleration;
    // Last minus current, so only a fall counts. With a limit of 2, going from 1.5 to -1 gives 2.5
    // and passes; the way back gives -2.5 and does not.
    const float dx = _lastX - now.x, dy = _lastY - now.y;
    _lastX = now.x;
    _lastY = now.y;
    if (!(dx > DistanceLimit || dy > DistanceLimit)) return;
    const float time = float(Time::Now());
    if (!(time - _lastTime > TimeInterval)) return;
    // Taken before the Lua check, so a shake without a Lua state also uses up the interval.
    _lastTime = time;
    LuaManager* host = LuaManager::Instance();
    if (!host || !host->GetLuaState()) return;
    // A missing function is logged by the look-up. Unlike most global calls, it gets no arguments at all.
    host->CallWithoutArguments("__G__SHAKE_TEST__");
}

}  // namespace qel
