/*
 * Runs the engine's systems in a fixed order for one frame, and takes the world down in an equally
 * fixed order at the end.
 */
#include "engine/world/frame_loop.h"

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/base/preferences.h"
#include "engine/base/thread_pool.h"
#include "engine/world/application.h"
#include "engine/world/input.h"
#include "engine/world/profiler.h"
#include "engine/world/scene.h"
#include "engine/world/time.h"

namespace qel::FrameLoop {

Delegate<> Physics, Animation, Sound, Render;

void Step(double elapsed) {
    Time::BeginFrame(elapsed);
    Input::BeginFrame();
    MainThread::RunPosted();
    Component::StartNewComponents();

    // A frame may hold no fixed step or several, so nothing in here can count on running once per
    // frame.
    while (Time::BeginFixedStep()) {
        Component::RunCallbacks(FrameCallback::FixedUpdate);
        Log::Guard(Physics);
        ResumeRoutines(RoutinePhase::AfterFixedStep);
    }

    Component::RunCallbacks(FrameCallback::Update);
    ResumeRoutines(RoutinePhase::AfterUpdate);
    Log::Guard(Animation);
    Component::RunCallbacks(FrameCallback::LateUpdate);

    Log::Guard(Sound);
    Log::Guard(Render);
    ResumeRoutines(RoutinePhase::EndOfFrame);
    Profiler::EndFrame();
    Objects::Collect();
}

void Shutdown() {
    Application::AnnounceQuit();
    ThreadPool::Drain();
    Objects::Clear();
    // Drained again for work that the destruction of objects handed to the pool. Only then are
    // posted calls dropped, since pool work may post some.
    ThreadPool::Drain();
    MainThread::DropPosted();
    SceneManager::Clear();
    Preferences::Save();
}

}  // namespace qel::FrameLoop
