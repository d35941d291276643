#pragma once

#include "engine/particles/particle_modules.h"
#include "engine/world/component.h"

#include <random>

namespace qel {

/// One live particle. Positions and velocities are in the system's space: its own in local simulation, the
/// world's otherwise.
struct Particle {
    Vector3 position{0, 0, 0}, velocity{0, 0, 0};
    Vector3 animatedVelocity{0, 0, 0};  ///< From the modules, this frame; not integrated into `velocity`.
    float age = 0, lifetime = 1;
    float startSize = 1, size = 1;
    float rotation = 0, angularVelocity = 0;  ///< Radians, and radians a second.
    Color startColor{1, 1, 1, 1}, color{1, 1, 1, 1};
    float random = 0;  ///< In [0, 1): picks between two curves, the same over the whole life.
    Vector4 custom1{0, 0, 0, 0}, custom2{0, 0, 0, 0};
    bool hasTrail = false;
    uint32_t serial = 0;  ///< Grows with each birth, for sorting by age.

    float NormalizedAge() const { return lifetime > 0 ? std::min(age / lifetime, 1.f) : 1.f; }
};

/// A point of a trail, in the system's space.
struct TrailPoint {
    Vector3 position;
    float born = 0;  ///< The system's running time at which it was laid.
};

/// Particles simulated on the CPU, on the main thread, in each frame's update. The ParticleRenderer beside it
/// draws them. "With children" reaches the systems on the object's descendants as well.
///
/// The modules are objects of their own, which scripts change in place; a copy of the system gets its own.
class ParticleSystem final : public Component {
public:
    std::shared_ptr<ParticleMain> main = std::make_shared<ParticleMain>();
    std::shared_ptr<ParticleEmission> emission = std::make_shared<ParticleEmission>();
    std::shared_ptr<ParticleShape> shape = std::make_shared<ParticleShape>();
    std::shared_ptr<ParticleVelocity> velocity = std::make_shared<ParticleVelocity>();
    std::shared_ptr<ParticleColor> color = std::make_shared<ParticleColor>();
    std::shared_ptr<ParticleSize> size = std::make_shared<ParticleSize>();
    std::shared_ptr<ParticleRotation> rotation = std::make_shared<ParticleRotation>();
    std::shared_ptr<ParticleNoise> noise = std::make_shared<ParticleNoise>();
    std::shared_ptr<ParticleSubEmitters> subEmitters = std::make_shared<ParticleSubEmitters>();
    std::shared_ptr<ParticleTextureSheet> textureSheet = std::make_shared<ParticleTextureSheet>();
    std::shared_ptr<ParticleTrails> trails = std::make_shared<ParticleTrails>();
    std::shared_ptr<ParticleCustomData> customData = std::make_shared<ParticleCustomData>();

    /// A new seed on every Play from the start, unless this is off.
    bool useAutoRandomSeed = true;

    static constexpr float Gravity = 9.81f;

    /// No system holds more particles than this, whatever `maxParticles` says.
    static constexpr int32_t MostParticles = 100000;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    /// Runs `seconds` of simulation now, from the start when `restart`, and leaves the system paused. With
    /// `fixedTimeStep`, in steps of a 30th of a second, but in no more than 10,000 steps. Throws for a time
    /// that is negative or not finite.
    void Simulate(float seconds, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);

    /// Emits at once, as the shape and the start values say, even while stopped.
    void Emit(int32_t count);

    /// Emits one particle at a point of the world, for sub-emitters.
    void EmitAt(Vector3 worldPosition, const Color* inheritedColor, const float* inheritedSize);

    /// While it emits, or any of its particles lives. (Object::IsAlive is whether the component itself lives.)
    bool AnyAlive(bool withChildren = true) const;
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    bool IsStopped() const { return !_playing && !_paused; }
    bool IsEmitting() const { return _emitting; }
    int32_t ParticleCount() const { return int32_t(_particles.size()); }

    /// Seconds into the current cycle.
    float GetTime() const { return _time; }
    void SetTime(float time);
    uint32_t GetRandomSeed() const { return _seed; }
    void SetRandomSeed(uint32_t seed);

    /// Of each live particle, in the order of `Particles`. Stream 1 or 2.
    std::vector<Vector4> GetCustomParticleData(int32_t stream) const;
    void SetCustomParticleData(const std::vector<Vector4>& data, int32_t stream);

    /// The points of one particle's trail, from the oldest.
    std::vector<Vector3> GetTrailPositions(int32_t particle) const;

    const std::vector<Particle>& Particles() const { return _particles; }
    const std::vector<std::vector<TrailPoint>>& Trails() const { return _trails; }

    /// Trails of particles that died, fading while `dieWithParticles` is off.
    const std::vector<std::vector<TrailPoint>>& OrphanTrails() const { return _orphanTrails; }

    /// Grows whenever the particles changed, for the renderer.
    uint64_t Revision() const { return _revision; }

    /// The matrix from the system's space to the world's, as the scaling mode has it.
    Matrix4x4 SimulationToWorld() const;

    /// How much the particles themselves grow with the transforms.
    Vector3 ParticleScale() const;

    /// One step of the simulation; Update makes it with the frame's scaled time.
    void Advance(float seconds);

private:
    void Wake() override;
    void Update() override;

    std::vector<ParticleSystem*> Family(bool withChildren);
    void Restart();
    void RunFor(float seconds, bool fixedTimeStep);
    int32_t Room() const;
    void EmitCarried(float& carry);
    void RunEmission(float dt);
    void EmitBursts(float from, float to);
    void EmitOne(const Vector3* at, const Color* inheritedColor, const float* inheritedSize);
    void Move(float dt);
    void RemoveDead();
    /// Takes a copy: a chain of sub-emitters may emit back into this system.
    void TriggerSubEmitters(Particle particle, SubEmitterType type);
    std::pair<Vector3, Vector3> ShapePoint();
    float Random() { return std::uniform_real_distribution<float>(0, 1)(_random); }
    float NormalizedTime() const { return main->duration > 0 ? _time / main->duration : 0; }
    Vector3 LinearScale() const;

    std::vector<Particle> _particles;
    std::vector<std::vector<TrailPoint>> _trails;  ///< Beside `_particles`.
    std::vector<std::vector<TrailPoint>> _orphanTrails;
    std::vector<float> _orphanLifetimes;
    std::mt19937 _random;
    uint32_t _seed = 0, _serial = 0;
    float _time = 0, _delay = 0, _runningTime = 0;
    float _rateCarry = 0, _distanceCarry = 0;
    Vector3 _lastWorldPosition{0, 0, 0};
    bool _playing = false, _paused = false, _emitting = false, _started = false;
    uint64_t _revision = 0;
    int _subEmitterDepth = 0;
};

}  // namespace qel
