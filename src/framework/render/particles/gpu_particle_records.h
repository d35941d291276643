#pragma once

#include "engine/base/math.h"

#include <cstdint>

/// The records that the particle kernels read and write, byte for byte: 32-bit values, little-endian,
/// packed in this order without padding. The kernels in content/shaders/gpu_particles.compute depend on it.
namespace qel::GPUParticles {

struct Particle {
    int32_t internalId = 0;  ///< Its place among its emitter's 32 texels.
    int32_t alive = 0;
    Vector3 position{0}, startVelocity{0}, velocity{0};
    Vector2 life{0};  ///< Age and lifetime, seconds.
    Color color{0, 0, 0, 0}, startColor{0, 0, 0, 0};
    Vector3 startSize{0}, size{0}, rotation{0};
    int32_t emitterId = 0;  ///< The emitter slot; -1 while the particle is free.
    int32_t space = 0;
    Vector3 selfPos{0};
    Vector4 uvOffset{0};
    Vector3 pivot{0};
    float velocityOverTimeRandValue = 0;
};

struct ParticleEmitParam {
    int32_t ColorMode = 0;
    Color color{1, 1, 1, 1}, randColor2{1, 1, 1, 1};
    int32_t shape = 0;
    float radius = 0;
    Vector3 size{1}, startPos{0}, startRotation{0};
    float minLifeTime = 0, maxLifeTime = 0;
    int32_t space = 0, sizeMode = 0;
    Vector3 sizeRandom{1};
    int32_t rotationMode = 0;
    Vector3 rotationRandom{0}, pivot{0};
    float startSpeed = 0;
    int32_t speedMode = 0;
    float randSpeed = 0, angle = 0, coneLength = 0;
    float shapeMatrix[16] = {};  ///< Column after column.
    Vector3 shapeScale{1};
    float arc = 360, radiusThickness = 1;
    uint32_t meshStartIdx = 0;
    int32_t vertexCount = 0, triangleCount = 0;
    int32_t meshType = -1;  ///< -1 when the shape is not a mesh.
};

struct ParticleUpdateParam {
    int32_t groupStartIdx = 0, groupInternalIdx = 0;
    int32_t colorOverTimeStartIdx = -1, sizeOverTimeStartIdx = -1, velocityOverTimeStartIdx = -1;
    Vector3 rotationVelocity{0}, linearVelocityOverTime{0}, linearVelocityOverTimeOther{0}, parentPos{0},
        limitVelocity{0};
    float dampen = -1;  ///< -1 while the velocity limit is off.
    int32_t velocityOverTimeMode = 0;
    Vector3 orbital{0}, orbitalOffset{0};
    int32_t enableTexSheetAnima = 0;
    Vector2 gridSize{0};
    int32_t startFrame = 0, frameCount = 0, cycles = 0;
};

struct ParticleBrustParam {
    float brustTime = 0, brustCount = 0;
    int32_t cycles = 0;
    float interval = 0, lastBrustTime = -1, brustStartTime = -1, brustEndTime = 0;
    int32_t currentCycle = 0;
};

struct EmitterState {
    int32_t currentCount = 0, maxCount = 0;
    int32_t enable = 0;  ///< 1 while emitting, 0 once removed.
    float lastEmitTime = -1;
    int32_t emissionRate = 0;
};

/// Kept on the CPU for each uploaded emission mesh.
struct MeshIdxData {
    uint32_t meshStartIdx = 0;
    int32_t vertexCount = 0, triangleCount = 0;
};

static_assert(sizeof(Particle) == 172 && sizeof(ParticleEmitParam) == 256 &&
              sizeof(ParticleUpdateParam) == 136 && sizeof(ParticleBrustParam) == 32 &&
              sizeof(EmitterState) == 20 && sizeof(MeshIdxData) == 12);

}  // namespace qel::GPUParticles
