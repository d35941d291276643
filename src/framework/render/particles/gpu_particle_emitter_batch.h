/*
 * Holds an emitter's settings together with the pooled records that carry them to the manager. The
 * component owns the settings and, while enabled, one update record and, if it emits, one emit
 * record; both point back to it. Curves and gradients are passed by shared pointer, and their
 * samples exist either as an offset into a shared table or as a list of the emitter's own. Since
 * records are reused, each type's OnRecyle clears what its next user might not overwrite.
 */
#pragma once

#include "engine/gfx/curves.h"
#include "engine/gfx/mesh.h"
#include "engine/world/component.h"
#include "framework/render/particles/common_pool.h"

#include <string_view>

namespace qel::GPUParticles {

enum class SimulationSpace { Local = 0, World = 1, Custom = 2 };
// The numbers matter: velocity over lifetime compares the mode with 2 to tell the constant modes
// from the curve modes, so a new mode has to be placed on the proper side.
enum class ValueMode {
    Constant = 0,
    RandomBetweenTwoValue = 1,
    Gradient = 2,
    RandomBetweenTwoCurve = 3,
    Curve = 4
};
enum class EmissionShape {
    None = 0,
    Sphere = 1,
    Box = 2,
    Cone = 3,
    Mesh = 4,
    HemiSphere = 5,
    Circle = 6,
    Edge = 7
};
enum class DirectionType { Outwards = 0, Uniform = 1 };
enum class MeshType { Vertex = 0, Edge = 1, Triangle = 2 };
enum class RenderingMethod { Billboard = 0, Mesh = 1 };

class GPUParticleEmitterBatch;
using CurvePtr = std::shared_ptr<AnimationCurve>;
using GradientPtr = std::shared_ptr<Gradient>;
using ColorList = std::vector<Color>;
using VectorList = std::vector<Vector3>;

/// A burst as the scene sets it.
class ParticleBrustParamClass final : public Shared {
public:
    float brustTime = 0, brustCount = 0;
    int32_t cycles = 0;
    float interval = 0, brustEndTime = 0;
};

/// Three curves of one value over a lifetime, each with its multiplier.
class Vector3CurveTimeData final : public Shared, public IRecyleItem {
public:
    CurvePtr x, y, z;
    // These survive recycling, so whoever takes a record from the pool has to set all three.
    float curveMultX = 1, curveMultY = 1, curveMultZ = 1;

    bool Equals(const Vector3CurveTimeData& other) const;
    // Lets go of the curves, so that a record waiting in the pool does not keep them alive.
    void OnRecyle() override { x = y = z = nullptr; }
    void OnCreate() override {}
    void OnReuse() override {}
    void OnDestroy() override {}
};

/// A size record (one curve set) or a velocity record (two).
class TwoVector3CurveTimeData final : public Shared, public IRecyleItem {
public:
    // The second set stays null in a size record. Both belong to this record alone, because
    // recycling it sends them back to their pool.
    std::shared_ptr<Vector3CurveTimeData> curve, curveOther;

    bool Equals(const TwoVector3CurveTimeData& other) const;
    void OnRecyle() override;
    void OnCreate() override {}
    void OnReuse() override {}
    void OnDestroy() override {}
};

/// What the manager needs to update an emitter's particles.
class ParticleBatchData final : public Shared, public IRecyleItem {
public:
    int32_t id = 0;
    Ref<Mesh> mesh;
    // Offsets count single samples, not entries. At 0 or above the samples are in the shared
    // table; at -1 they are in the matching list below, if the feature is on and has a source.
    int32_t colorOverTimeStartIdx = -1, sizeOverTimeStartIdx = -1, velocityOverTimeStartIdx = -1,
            colorGradientStartIdx = -1;
    GradientPtr colorOverLifeTime, colorGradient;
    std::shared_ptr<TwoVector3CurveTimeData> sizeOfLifeTime, velocityOverLifeTime;
    // Shared with the emitter, which empties these lists when it is disabled. They may be read
    // only while the record is registered.
    std::shared_ptr<ColorList> colorOverTimeList, colorGradientList;
    std::shared_ptr<VectorList> sizeOverTimeList, velocityOverTimeList;
    // Cleared on recycling, so a pooled record no longer refers to its former emitter.
    Ref<GPUParticleEmitterBatch> emitter;
    bool enableTexSheetAnima = false;
    Vector2 gridSize{0};
    int32_t startFrame = 0, frameCount = 0, cycles = 0;

    void OnRecyle() override;
    void OnCreate() override {}
    void OnReuse() override {}
    void OnDestroy() override {}
};

/// How an emitter emits.
class ParticleEmitData final : public Shared, public IRecyleItem {
public:
    Ref<GPUParticleEmitterBatch> emitter;
    // Copied from the update record when the emit record is built, and 0 if there was none. A
    // later change of the other id does not arrive here.
    int32_t id = 0;
    Vector3 startPos{0};
    // In a new record the second colour is all 0, in a recycled one all 1. DispatchEmit writes it
    // only in RandomBetweenTwoValue mode, so it should be read only in that mode; the same holds
    // for the second size.
    Color color{0, 0, 0, 0}, randColor2{0, 0, 0, 0};
    ValueMode colorMode = ValueMode::Constant;
    EmissionShape shape = EmissionShape::None;
    float radius = 0, coneLength = 0;
    // Rotation and scale only; the position is in `startPos`.
    Matrix4x4 shapeMatrix{0};
    // Also a factor of `shapeMatrix`, so applying both to a point scales it twice.
    Vector3 shapeScale{1};
    float arc = 0, radiusThickness = 1, angle = 0;
    Vector3 size{0}, sizeRandom{0};
    Ref<Mesh> mesh;
    MeshType meshType = MeshType::Vertex;
    Vector3 rotation{0};
    ValueMode rotationMode = ValueMode::Constant;
    Vector3 rotationRandom{0};
    ValueMode sizeMode = ValueMode::Constant;
    float startSpeed = 0;
    ValueMode speedMode = ValueMode::Constant;
    float randSpeed = 0;
    // A flag of 0 or 1. The speed and `dampen` are filled in even when it is 0, so it has to be
    // tested before they are used.
    int32_t isLimitVelocityOverLife = 0;
    ValueMode limitVelocityMode = ValueMode::Constant;
    Vector3 limitVelocityOverLifeTimeSpeed{0};
    float dampen = 0, minLifeTime = 0, maxLifeTime = 0;
    SimulationSpace space = SimulationSpace::Local;
    Vector4 pivot{0};

    void Clear();
    void OnRecyle() override { Clear(); }
    void OnCreate() override {}
    void OnReuse() override {}
    void OnDestroy() override {}
};

/// An emitter of particles that the manager simulates on the graphics processor. It registers while it is
/// enabled; without a manager it still bakes its lists and builds its records, and keeps them to itself.
class GPUParticleEmitterBatch final : public Component {
public:
    static constexpr std::string_view VERSION = "1.0";

    // True from DispatchClear until the next enabling, and it makes a repeated clear do nothing.
    bool isClear = false;
    // Both records are taken from their pools on enabling and given back on disabling, so a
    // pointer kept beyond that may show another emitter's data.
    std::shared_ptr<ParticleBatchData> batchData;
    std::shared_ptr<ParticleEmitData> emitData;
    int32_t sortingGroup = 0, sortingGroupIdx = 0;
    bool looping = true;
    int32_t maxParticles = 32;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float timeScale = 1;
    Vector3 pivot{0};
    ValueMode colorMode = ValueMode::Constant;
    Color startColor{1, 1, 1, 1}, randColor2{1, 1, 1, 1};
    GradientPtr colorOverLife, colorGradient;
    bool isColorOverLifeTime = false;
    // Set to the manager's step count when a list is baked here, and otherwise left as it is. The
    // list holds one more value than this.
    int32_t colorSteps = 33;
    // Null when the feature is off, when no gradient is set or when the manager already has an
    // equal one.
    std::shared_ptr<ColorList> colorOverTimeArray, colorGradientArray;
    int32_t colorTexStartIdx = -1, colorGradientTexStartIdx = -1;
    ValueMode sizeMode = ValueMode::Constant;
    Vector3 size{1}, sizeRandom{1};
    bool isSizeOverLifeTime = false;
    CurvePtr sizeOverLifeX, sizeOverLifeY, sizeOverLifeZ;
    float sizeOverLifeXMult = 1, sizeOverLifeYMult = 1, sizeOverLifeZMult = 1;
    // Built from the curves and multipliers above at the first enabling that needs it, then kept.
    // Later changes to those fields count only if this is set to null before the next enabling.
    std::shared_ptr<TwoVector3CurveTimeData> sizeOverLifeTime;
    std::shared_ptr<VectorList> sizeOverTimeArray;
    int32_t sizeSteps = 33, sizeTexStartIdx = -1;
    ValueMode rotationMode = ValueMode::Constant;
    Vector3 rotation{0}, rotationRandom{0};
    bool isRotationOverLifeTime = false;
    float angularVelocityX = 0, angularVelocityY = 0, angularVelocityZ = 0;
    float minLifetime = 3, maxLifetime = 5;
    bool enableEmission = true;
    int32_t emissionRate = 32;
    std::vector<std::shared_ptr<ParticleBrustParamClass>> brustList;
    EmissionShape emissionShape = EmissionShape::None;
    // Each round shape has a radius of its own, so switching the shape does not carry a radius
    // over.
    float sphereRadius = 0.2f, coneRadius = 0, coneAngle = 0, coneLength = 0;
    // The rotation is applied inside the object's own, so the shape turns along with the object.
    Vector3 shapeScale{1}, shapeRotation{0};
    float arc = 360;
    MeshType meshType = MeshType::Vertex;
    Ref<Mesh> emissionMesh;
    float circleRadius = 0, radiusThickness = 0, edgeRadius = 0, hemiSphereRadius = 0;
    DirectionType directionType = DirectionType::Outwards;
    Vector3 direction{0};
    float velocity = 0;
    ValueMode velocityMode = ValueMode::Constant;
    float velocityRandom = 0;
    bool isLimitVelocityOverLife = false;
    ValueMode limitVelocityMode = ValueMode::Constant;
    Vector3 limitVelocityOverLifeTimeSpeed{0};
    float dampen = 0;
    bool isVelocityOverLife = false;
    ValueMode velocityOverLifeTimeMode = ValueMode::Constant;
    Vector3 orbital{0}, orbitalOffset{0};
    CurvePtr velocityOverLifeX, velocityOverLifeY, velocityOverLifeZ;
    CurvePtr velocityOverLifeXOther, velocityOverLifeYOther, velocityOverLifeZOther;
    float velocityOverLifeXMult = 1, velocityOverLifeYMult = 1, velocityOverLifeZMult = 1;
    float velocityOverLifeXOtherMult = 1, velocityOverLifeYOtherMult = 1, velocityOverLifeZOtherMult = 1;
    Vector3 velocityOverLifeLinear{0}, velocityOverLifeLinearOther{0};
    // Kept like the size record, but its multipliers already include the object's scale and must
    // not be scaled again.
    std::shared_ptr<TwoVector3CurveTimeData> velocityOverLifeTime;
    std::shared_ptr<VectorList> velocityOverTimeArray;
    int32_t velocityTexStartIdx = -1;
    bool enableTexSheetAnimation = true;
    Vector2 gridSize{0};
    int32_t startFrame = 0, frameCount = 0, cycles = 0;

    // Builds and registers the update record, then calls DispatchEmit itself. Every call takes a
    // new record from the pool, so a running emitter has to go through DispatchClear first.
    void DispatchInit();
    void DispatchEmit();
    void DispatchClear();
    // These four fill the offsets and lists that DispatchInit copies. They append to a fresh list
    // and do not reset the offsets, which DispatchInit does before calling them.
    void UpdateColorOverLifeTexture();
    void UpdateSizeOverLifeBuffer();
    void UpdateColorGradientBuffer();
    void UpdateVelocityOverLifeBuffer();

    // Takes null as a scale of 1, which is how the walk up the parents ends.
    static Vector3 GetScale(const Transform* transform);
    Vector3 GetLinearVelocityOverLifeTime() const;
    Vector3 GetLinearVelocityOverLifeTimeOther() const;
    Vector3 GetAngularVelocity() const;
    Vector3 GetLimitVelocity() const;
    // Gives 0 while the emitter is disabled, as there is no record then.
    int GetEmitterId() const { return batchData ? batchData->id : 0; }
    int GetAliveCount() const { return 0; }

private:
    void OnEnable() override;
    void OnDisable() override { DispatchClear(); }
    void OnDestroy() override { DispatchClear(); }
};

}  // namespace qel::GPUParticles
