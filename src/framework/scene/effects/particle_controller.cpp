/*
 * Drives a list of particle systems and a list of legacy animations as one effect, and resizes
 * particle systems. The controller keeps a pause factor of 0 or 1 and a normal speed; their
 * product goes to the animations, while the systems are paused, played and sped up directly.
 * Resizing is separate and stateless: it handles the given system first and then, if asked, the
 * others below it.
 */
#include "framework/scene/effects/particle_controller.h"

#include "engine/world/scene_object.h"

namespace qel {
namespace {

template <class T, class Each>
void ForEach(const std::vector<Ref<T>>& list, Each each) {
    // Copied: a stop may run scripts that change the list.
    const std::vector<Ref<T>> copy = list;
    // Each reference is tested just before its turn, so unset entries are passed over. Entries
    // added meanwhile wait for the next call.
    for (const Ref<T>& ref : copy)
        if (T* entry = ref) each(*entry);
}

/// The state of the animation's default clip, or null.
std::shared_ptr<AnimationState> DefaultState(Animation& animation) {
    AnimationClip* clip = animation.clip;
    return clip ? animation.GetState(clip->Name()) : nullptr;
}

std::vector<ParticleSystem*> Others(ParticleSystem& system) {
    std::vector<ParticleSystem*> found =
        system.GetSceneObject().GetComponents<ParticleSystem>(SceneObject::Reach::Children, true);
    // The search can return the system itself, which the callers have already scaled. Left in, it
    // would be scaled twice: by 4 instead of 2.
    std::erase(found, &system);
    return found;
}

}  // namespace

void ParticleController::ApplySpeed() {
    const float speed = GetSpeed();
    ForEach(animations, [speed](Animation& a) {
        if (const auto state = DefaultState(a)) state->speed = speed;
    });
}

void ParticleController::Pause() {
    // Animations are held by a speed of 0, not stopped, so they keep their place. The factor must
    // be set before ApplySpeed reads it.
    pauseSpeed = 0;
    ForEach(particles, [](ParticleSystem& p) { p.Pause(); });
    ApplySpeed();
}

void ParticleController::Play() {
    pauseSpeed = 1;
    ForEach(particles, [](ParticleSystem& p) { p.Play(); });
    // The animations take up their speed; they are not started.
    ApplySpeed();
}

void ParticleController::Stop() {
    ForEach(particles, [](ParticleSystem& p) { p.Stop(true, ParticleStopBehavior::StopEmittingAndClear); });
    ForEach(animations, [](Animation& a) { a.Stop(); });
}

void ParticleController::Restart() {
    // All stops come before the first play. In a single pass, a stop that reaches children could
    // halt a listed child that had just been started.
    ForEach(particles, [](ParticleSystem& p) {
        if (p.IsPlaying()) p.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    });
    ForEach(particles, [](ParticleSystem& p) { p.Play(); });
    ForEach(animations, [](Animation& a) {
        if (a.IsPlaying()) a.Stop();
    });
    ApplySpeed();
    // Only a default clip that has its state can play; the others are left alone.
    ForEach(animations, [](Animation& a) {
        if (DefaultState(a)) a.Play();
    });
}

void ParticleController::UpdateSpeed(float speed) {
    ForEach(particles, [speed](ParticleSystem& p) { p.main->simulationSpeed = speed; });
    // While paused the animations still get 0 * speed = 0. With a speed of 2, the next Play gives
    // them 1 * 2 = 2.
    normalSpeed = speed;
    ApplySpeed();
}

namespace ParticleScaler {
namespace {

void ScaleOne(ParticleSystem& system, float s, bool moves, const ParticleScalerOptions& options) {
    // False for the system the caller named, so the effect stays where it is while the parts below
    // it spread out or draw in.
    if (moves) system.GetTransform().SetLocalPosition(system.GetTransform().LocalPosition() * s);
    system.main->startSize.Scale(s);
    system.main->gravityModifier.Scale(s);
    system.main->startSpeed.Scale(s);
    if (options.shape) {
        system.shape->radius *= s;
        system.shape->scale *= s;
    }
}

void ScaleTransform(ParticleSystem& system, float s) {
    system.main->scalingMode = ScalingMode::Local;
    system.GetTransform().SetLocalScale(system.GetTransform().LocalScale() * s);
    system.main->gravityModifier.Scale(s);
}

}  // namespace

void Scale(ParticleSystem& particles, float scale, bool includeChildren,
           const ParticleScalerOptions* options) {
    const ParticleScalerOptions& used = options ? *options : DefaultOptions;
    ScaleOne(particles, scale, false, used);
    if (!includeChildren) return;
    const std::vector<ParticleSystem*> others = Others(particles);
    for (auto it = others.rbegin(); it != others.rend(); ++it) ScaleOne(**it, scale, true, used);
}

// Start size, start speed and local positions are left alone, unlike in Scale: a scaled parent
// transform already moves its children apart.
void ScaleByTransform(ParticleSystem& particles, float scale, bool includeChildren) {
    ScaleTransform(particles, scale);
    if (!includeChildren) return;
    const std::vector<ParticleSystem*> others = Others(particles);
    for (auto it = others.rbegin(); it != others.rend(); ++it) ScaleTransform(**it, scale);
}

}  // namespace ParticleScaler
}  // namespace qel
