#pragma once

#include "engine/particles/particle_values.h"
#include "engine/reflect/object.h"

namespace qel {

class ParticleSystem;

enum class SimulationSpace { Local, World };

/// How the transforms' scale reaches the particles: through the whole hierarchy, through the system's own
/// local scale only, or to the emission shape alone.
enum class ScalingMode { Hierarchy, Local, Shape };

/// Whether stopping also takes away the particles that are alive.
enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

/// The system's clock and what every particle starts with. Start values are picked over the cycle's time.
class ParticleMain final : public Shared {
public:
    float duration = 5;  ///< Of one emission cycle, in seconds.
    bool loop = true;
    bool prewarm = false;  ///< A looping system starts as though it had run one cycle.
    MinMaxCurve startDelay = 0;
    MinMaxCurve startLifetime = 5, startSpeed = 5, startSize = 1;
    MinMaxCurve startRotation = 0;  ///< Degrees.
    MinMaxGradient startColor;
    MinMaxCurve gravityModifier = 0;  ///< Times the world's gravity of 9.81 downward.
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1;
    ScalingMode scalingMode = ScalingMode::Local;
    bool playOnAwake = true;
    int32_t maxParticles = 1000;
};

/// `count` particles at `time` into the cycle, then `cycleCount - 1` more times every `repeatInterval`.
struct ParticleBurst {
    float time = 0;
    MinMaxCurve count = 30;
    int32_t cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1;
};

class ParticleEmission final : public Shared {
public:
    bool enabled = true;
    MinMaxCurve rateOverTime = 10;     ///< A second, over the cycle.
    MinMaxCurve rateOverDistance = 0;  ///< A unit that the system moves, in world space only.
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box, Circle, Edge };

/// Where particles are born and which way they start. A cone opens along z; a circle and an edge lie in the
/// xy plane.
class ParticleShape final : public Shared {
public:
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float radiusThickness = 1;  ///< 0 emits from the surface only, 1 from the whole volume.
    float angle = 25;           ///< Of a cone, in degrees.
    float arc = 360;            ///< Of a circle, a cone or a sphere about z, in degrees.
    Vector3 position{0, 0, 0}, rotation{0, 0, 0}, scale{1, 1, 1};
    float randomDirectionAmount = 0;  ///< 1 sends every particle a random way.
};

/// A velocity that each particle has on top of its own, over its life; it does not accumulate.
class ParticleVelocity final : public Shared {
public:
    bool enabled = false;
    MinMaxCurve x = 0, y = 0, z = 0;
    SimulationSpace space = SimulationSpace::Local;
    MinMaxCurve speedModifier = 1;  ///< Multiplies the whole velocity.
};

class ParticleColor final : public Shared {
public:
    bool enabled = false;
    MinMaxGradient color;  ///< Multiplies the start colour, over the particle's life.
};

class ParticleSize final : public Shared {
public:
    bool enabled = false;
    MinMaxCurve size = 1;  ///< Multiplies the start size, over the particle's life.
};

class ParticleRotation final : public Shared {
public:
    bool enabled = false;
    MinMaxCurve angularVelocity = 45;  ///< Degrees a second, over the particle's life.
};

/// Turbulence: particles drift along smooth noise of their position, which scrolls over time.
class ParticleNoise final : public Shared {
public:
    bool enabled = false;
    MinMaxCurve strength = 1;  ///< Units a second, over the particle's life.
    float frequency = 0.5f;
    float scrollSpeed = 0;
    int32_t octaveCount = 1;
    bool damping = true;  ///< The strength is divided by the frequency, so that a finer noise moves as far.
};

enum class SubEmitterType { Birth, Death };

/// Another system that emits where a particle of this one is born or dies. It should be a child of this
/// system's object and emit nothing of its own.
struct ParticleSubEmitter {
    Ref<ParticleSystem> emitter;
    SubEmitterType type = SubEmitterType::Death;
    bool inheritColor = false, inheritSize = false;
    float emitProbability = 1;
    int32_t emitCount = 1;
};

class ParticleSubEmitters final : public Shared {
public:
    bool enabled = false;
    std::vector<ParticleSubEmitter> subEmitters;

    void AddSubEmitter(ParticleSystem* emitter, SubEmitterType type, bool inheritColor, bool inheritSize);
    void RemoveSubEmitter(int32_t index);
    int32_t SubEmittersCount() const { return int32_t(subEmitters.size()); }
    ParticleSystem* GetSubEmitterSystem(int32_t index) const;
};

enum class SheetAnimation { WholeSheet, SingleRow };

/// Plays the tiles of the texture as frames: rows from the top, tiles from the left.
class ParticleTextureSheet final : public Shared {
public:
    bool enabled = false;
    int32_t numTilesX = 1, numTilesY = 1;
    SheetAnimation animation = SheetAnimation::WholeSheet;
    int32_t rowIndex = 0;
    MinMaxCurve frameOverTime = MinMaxCurve::OfCurve(1, AnimationCurve::Linear(0, 0, 1, 1));  ///< 0 to 1.
    MinMaxCurve startFrame = 0;                                                               ///< In frames.
    int32_t cycleCount = 1;  ///< Times through the frames in a life.
};

/// A ribbon that follows each particle through the points it passed.
class ParticleTrails final : public Shared {
public:
    bool enabled = false;
    float ratio = 1;                 ///< Of the particles that get one.
    MinMaxCurve lifetime = 1;        ///< How long a point lasts, as a part of the particle's lifetime.
    float minVertexDistance = 0.2f;  ///< How far a particle moves before its trail gets a point.
    MinMaxCurve widthOverTrail = 1;  ///< From the head (0) to the tail (1), times the particle's size.
    MinMaxGradient colorOverTrail;   ///< From the head to the tail.
    bool inheritParticleColor = true;
    bool dieWithParticles = true;  ///< Otherwise a trail fades out on its own after its particle dies.
    bool sizeAffectsWidth = true;
};

enum class CustomDataMode { Disabled, Vector, Color };

/// Two streams of four numbers a particle, over its life, for the shaders (the tangents carry the first,
/// the fourth UV set the second) and for scripts.
class ParticleCustomData final : public Shared {
public:
    bool enabled = false;
    CustomDataMode mode1 = CustomDataMode::Disabled, mode2 = CustomDataMode::Disabled;
    std::vector<MinMaxCurve> vector1{0, 0, 0, 0}, vector2{0, 0, 0, 0};
    MinMaxGradient color1, color2;

    /// Stream 1 or 2; throws for another.
    void SetMode(int32_t stream, CustomDataMode mode);
    void SetVector(int32_t stream, int32_t component, MinMaxCurve curve);
    void SetColor(int32_t stream, MinMaxGradient color);
};

}  // namespace qel
