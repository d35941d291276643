#pragma once

#include "engine/animation/animation.h"
#include "engine/particles/particle_system.h"

namespace qel {

/// Lets Lua pause, resume, stop, restart and speed up an effect of particle systems and legacy animations as
/// one. Missing entries are skipped. An animation's speed is that of its default clip's state; one without a
/// default clip, or without its state, is left alone.
class ParticleController final : public Component {
public:
    std::vector<Ref<ParticleSystem>> particles;
    std::vector<Ref<Animation>> animations;

    void Pause();
    void Play();
    void Stop();
    void Restart();

    /// The systems' simulation speed, at once, also while paused; the animations take it once playing.
    void UpdateSpeed(float speed);

    /// 0 while paused, else the speed last given.
    float GetSpeed() const { return pauseSpeed * normalSpeed; }

private:
    /// Gives the animations' default states GetSpeed.
    void ApplySpeed();

    float pauseSpeed = 1, normalSpeed = 1;
};

/// Which parts of a system a resize reaches besides its start values.
struct ParticleScalerOptions {
    bool shape = true;  ///< The emission shape's radius and scale.
};

/// Resizes particle effects. Each call multiplies again: scaling is cumulative, and effects that are resized
/// step by step rely on it.
namespace ParticleScaler {

inline const ParticleScalerOptions DefaultOptions;

/// The start size, start speed and gravity of the system and, with `includeChildren`, of every other system
/// below it, whose local positions are scaled too.
void Scale(ParticleSystem& particles, float scale, bool includeChildren,
           const ParticleScalerOptions* options = nullptr);

/// The transforms' local scale and the gravity, with the scaling mode set to local.
void ScaleByTransform(ParticleSystem& particles, float scale, bool includeChildren);

}  // namespace ParticleScaler

namespace ParticleExt {

inline void Scale(ParticleSystem& particles, float scale, bool includeChildren) {
    ParticleScaler::Scale(particles, scale, includeChildren, &ParticleScaler::DefaultOptions);
}

inline void ScaleByTransform(ParticleSystem& particles, float scale, bool includeChildren) {
    ParticleScaler::ScaleByTransform(particles, scale, includeChildren);
}

}  // namespace ParticleExt
}  // namespace qel
