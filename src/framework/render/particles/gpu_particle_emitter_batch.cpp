/*
 * Turns an emitter's settings into two pooled records, one for updating particles and one for
 * emitting them, and hands both to the manager. On enabling, curves and gradients are first looked
 * up among those the manager already has; a match yields an offset into its shared table,
 * otherwise the emitter bakes a list of its own. The records then take over those offsets and
 * lists, and the update record is registered before the emit record is built. Disabling or
 * destroying withdraws the registration first and only then returns records and lists to their
 * pools.
 */
#include "framework/render/particles/gpu_particle_emitter_batch.h"

#include "engine/world/transform.h"
#include "framework/render/particles/gpu_particle_emitter_mgr.h"

namespace qel::GPUParticles {
namespace {

// The baking loops include both 0 and Steps, so one curve takes Steps + 1 values. The offsets into
// the shared tables use the same stride, so the loops and the offsets must change together.
constexpr int Steps = GPUParticleEmitterMgr::overLifeTimeStep;

// Compares contents, so two emitters with separate but equal curves can match. Two missing curves
// are equal, and a missing one never equals a present one.
bool SameCurve(const CurvePtr& a, const CurvePtr& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// A missing curve yields 0, which makes that axis 0 whatever its multiplier is.
float At(const CurvePtr& curve, float t) {
    return curve ? curve->Evaluate(t) : 0;
}

// A manager that exists but is not working counts as none, so callers need just the one null
// check.
GPUParticleEmitterMgr* Manager() {
    GPUParticleEmitterMgr* manager = GPUParticleEmitterMgr::Instance.Get();
    return manager && manager->IsWorking() ? manager : nullptr;
}

template <class T>
void GiveBack(std::shared_ptr<T>& list) {
    if (!list) return;
    // The list types have no recycle hooks, so the list must be emptied here. Otherwise its next
    // user, who only appends, would get the old samples in front of its own.
    list->clear();
    CommonPoolMgr::Put(std::move(list));
    list = nullptr;
}

// Writes all three curves and all three multipliers. That matters because recycling a record
// resets only the curves, so a multiplier left out here would keep its former value.
std::shared_ptr<Vector3CurveTimeData> CurveRecord(CurvePtr x, CurvePtr y, CurvePtr z, Vector3 mult) {
    auto record = CommonPoolMgr::Get<Vector3CurveTimeData>();
    record->x = std::move(x), record->y = std::move(y), record->z = std::move(z);
    record->curveMultX = mult.x, record->curveMultY = mult.y, record->curveMultZ = mult.z;
    return record;
}

Vector3 Sample(const Vector3CurveTimeData& record, float t) {
    return {At(record.x, t) * record.curveMultX, At(record.y, t) * record.curveMultY,
            At(record.z, t) * record.curveMultZ};
}

}  // namespace

// Multipliers are compared exactly: the same curve with 1 and with 1.5 makes two different
// records.
bool Vector3CurveTimeData::Equals(const Vector3CurveTimeData& other) const {
    return SameCurve(x, other.x) && SameCurve(y, other.y) && SameCurve(z, other.z) &&
           curveMultX == other.curveMultX && curveMultY == other.curveMultY && curveMultZ == other.curveMultZ;
}

bool TwoVector3CurveTimeData::Equals(const TwoVector3CurveTimeData& other) const {
    // Whether a second set is present has to agree first, so a size record with one set never
    // equals a velocity record with two. This also makes it enough to test one side in the last
    // line.
    if (bool(curveOther) != bool(other.curveOther)) return false;
    if (bool(curve) != bool(other.curve) || (curve && !curve->Equals(*other.curve))) return false;
    return !curveOther || curveOther->Equals(*other.curveOther);
}

// Returns the inner records along with the outer one, so no other record may still be using them.
// A missing `curve` needs no test, since the pool ignores null.
void TwoVector3CurveTimeData::OnRecyle() {
    CommonPoolMgr::Put(std::move(curve));
    if (curveOther) CommonPoolMgr::Put(std::move(curveOther));
    curve = curveOther = nullptr;
}

// DispatchInit fills the lists, curves, offsets and mesh only for features that are on. Without
// this reset, a reused record would bring along those of its previous emitter.
void ParticleBatchData::OnRecyle() {
    id = 0;
    colorOverTimeList = colorGradientList = nullptr;
    sizeOverTimeList = velocityOverTimeList = nullptr;
    colorOverLifeTime = colorGradient = nullptr;
    sizeOfLifeTime = velocityOverLifeTime = nullptr;
    emitter = nullptr;
    mesh = nullptr;
    colorOverTimeStartIdx = sizeOverTimeStartIdx = velocityOverTimeStartIdx = colorGradientStartIdx = -1;
    gridSize = {0, 0};
    startFrame = frameCount = 0;
    cycles = -1;
    enableTexSheetAnima = false;
}

// The radius, the cone values and the second values of size, colour and rotation are written by
// DispatchEmit only for certain shapes or modes, so they have to be reset here. The shape is left
// alone because DispatchEmit always writes it.
void ParticleEmitData::Clear() {
    id = 0;
    color = randColor2 = {1, 1, 1, 1};
    size = sizeRandom = {1, 1, 1};
    radius = 0;
    colorMode = ValueMode::Constant;
    startPos = {0, 0, 0};
    minLifeTime = maxLifeTime = 0;
    space = SimulationSpace::Local;
    sizeMode = ValueMode::Constant;
    rotationRandom = rotation = {0, 0, 0};
    shapeScale = {1, 1, 1};
    pivot = {0, 0, 0, 0};
    rotationMode = ValueMode::Constant;
    shapeMatrix = Matrix4x4(0);
    coneLength = 0;
    arc = 360;
    radiusThickness = 1;
    angle = 0;
    startSpeed = 0;
    speedMode = ValueMode::Constant;
    randSpeed = 0;
    emitter = nullptr;
    isLimitVelocityOverLife = 0;
    mesh = nullptr;
    limitVelocityMode = ValueMode::Constant;
    limitVelocityOverLifeTimeSpeed = {0, 0, 0};
    dampen = 0;
    meshType = MeshType::Vertex;
}

void GPUParticleEmitterBatch::OnEnable() {
    // Must be reset before the new registration, or the next DispatchClear would return at once
    // and leave the emitter registered.
    isClear = false;
    DispatchInit();
}

// The four updates come first, because the record copies the offsets and lists they produce.
void GPUParticleEmitterBatch::DispatchInit() {
    // All four, so that a re-enabled emitter never points at an entry it did not find this time.
    sizeTexStartIdx = colorTexStartIdx = colorGradientTexStartIdx = velocityTexStartIdx = -1;
    UpdateColorOverLifeTexture();
    UpdateSizeOverLifeBuffer();
    UpdateColorGradientBuffer();
    UpdateVelocityOverLifeBuffer();
    batchData = CommonPoolMgr::Get<ParticleBatchData>();
    batchData->emitter = this;
    if (isColorOverLifeTime) {
        batchData->colorOverLifeTime = colorOverLife;
        batchData->colorOverTimeList = colorOverTimeArray;
        batchData->colorOverTimeStartIdx = colorTexStartIdx;
    }
    if (isSizeOverLifeTime) {
        batchData->sizeOverTimeList = sizeOverTimeArray;
        batchData->sizeOfLifeTime = sizeOverLifeTime;
        batchData->sizeOverTimeStartIdx = sizeTexStartIdx;
    }
    // Modes from 2 up are Gradient, RandomBetweenTwoCurve and Curve. This has to be the same test
    // as in UpdateVelocityOverLifeBuffer, which prepares nothing for the two lower modes.
    if (isVelocityOverLife && int(velocityOverLifeTimeMode) >= 2) {
        batchData->velocityOverTimeList = velocityOverTimeArray;
        batchData->velocityOverLifeTime = velocityOverLifeTime;
        batchData->velocityOverTimeStartIdx = velocityTexStartIdx;
    }
    if (colorMode == ValueMode::Gradient) {
        batchData->colorGradientList = colorGradientArray;
        batchData->colorGradient = colorGradient;
        batchData->colorGradientStartIdx = colorGradientTexStartIdx;
    }
    batchData->enableTexSheetAnima = enableTexSheetAnimation;
    batchData->startFrame = startFrame;
    batchData->frameCount = frameCount;
    batchData->gridSize = gridSize;
    batchData->cycles = cycles;
    // The mesh goes into this record only for the Mesh shape, while the emit record gets it for
    // any shape.
    if (emissionShape == EmissionShape::Mesh) batchData->mesh = emissionMesh;
    // Registered before DispatchEmit, which copies the record's id into the emit record.
    if (GPUParticleEmitterMgr* manager = Manager()) manager->AddParticleBatchData(batchData);
    DispatchEmit();
}

void GPUParticleEmitterBatch::UpdateColorOverLifeTexture() {
    if (!isColorOverLifeTime || !colorOverLife) return;
    // A negative result means that no equal gradient is known, and it is also used when there is
    // no manager. The emitter then bakes its own list.
    const int shared = Manager() ? Manager()->GetColorOverLifeTimeIdx(colorOverLife) : -1;
    if (shared >= 0) {
        // Entries lie end to end, Steps + 1 values each: entry 0 starts at 0 and entry 3 at 3 *
        // (Steps + 1).
        colorTexStartIdx = (Steps + 1) * shared;
        return;
    }
    colorOverTimeArray = CommonPoolMgr::Get<ColorList>();
    colorSteps = Steps;
    // Samples are 0.1 apart, so i = 5 reads the gradient at 0.5. The spacing is a constant of its
    // own: changing Steps alters how far the sampling reaches, not how dense it is.
    for (int i = 0; i <= Steps; ++i) colorOverTimeArray->push_back(colorOverLife->Evaluate(i * 0.1f));
}

void GPUParticleEmitterBatch::UpdateSizeOverLifeBuffer() {
    if (!isSizeOverLifeTime) return;
    // The record is needed before the lookup, which takes it as the key. It is built once and kept
    // over later enablings; a record set beforehand is used as it is and must have its `curve`,
    // because baking dereferences it.
    if (!sizeOverLifeTime) {
        sizeOverLifeTime = CommonPoolMgr::Get<TwoVector3CurveTimeData>();
        sizeOverLifeTime->curve = CurveRecord(sizeOverLifeX, sizeOverLifeY, sizeOverLifeZ,
                                              {sizeOverLifeXMult, sizeOverLifeYMult, sizeOverLifeZMult});
    }
    const int shared = Manager() ? Manager()->GetSizeOverLifeTimeIdx(sizeOverLifeTime) : -1;
    if (shared >= 0) {
        sizeTexStartIdx = (Steps + 1) * shared;
        return;
    }
    sizeOverTimeArray = CommonPoolMgr::Get<VectorList>();
    sizeSteps = Steps;
    for (int i = 0; i <= Steps; ++i) sizeOverTimeArray->push_back(Sample(*sizeOverLifeTime->curve, i * 0.1f));
}

void GPUParticleEmitterBatch::UpdateColorGradientBuffer() {
    // A missing gradient leaves both the offset at -1 and the list empty, even in Gradient mode.
    if (colorMode != ValueMode::Gradient || !colorGradient) return;
    const int shared = Manager() ? Manager()->GetColorGradientIdx(colorGradient) : -1;
    if (shared >= 0) {
        colorGradientTexStartIdx = (Steps + 1) * shared;
        return;
    }
    colorGradientArray = CommonPoolMgr::Get<ColorList>();
    sizeSteps = Steps;
    for (int i = 0; i <= Steps; ++i) colorGradientArray->push_back(colorGradient->Evaluate(i * 0.1f));
}

void GPUParticleEmitterBatch::UpdateVelocityOverLifeBuffer() {
    if (!isVelocityOverLife || int(velocityOverLifeTimeMode) < 2) return;
    if (!velocityOverLifeTime) {
        // The object's accumulated scale goes into the multipliers, not into the curves. With a
        // scale of 2 and a multiplier of 3, a curve value of 0.5 becomes a velocity of 3. Since
        // the record is kept, the scale is the one found when it was built.
        const Vector3 s = GetScale(&GetTransform());
        velocityOverLifeTime = CommonPoolMgr::Get<TwoVector3CurveTimeData>();
        velocityOverLifeTime->curve =
            CurveRecord(velocityOverLifeX, velocityOverLifeY, velocityOverLifeZ,
                        s * Vector3(velocityOverLifeXMult, velocityOverLifeYMult, velocityOverLifeZMult));
        // The second set is filled in for every mode that gets here, so records built here always
        // have both, and Equals compares both.
        velocityOverLifeTime->curveOther = CurveRecord(
            velocityOverLifeXOther, velocityOverLifeYOther, velocityOverLifeZOther,
            s * Vector3(velocityOverLifeXOtherMult, velocityOverLifeYOtherMult, velocityOverLifeZOtherMult));
    }
    const int shared = Manager() ? Manager()->GetVelocityOverLifeIdx(velocityOverLifeTime) : -1;
    if (shared >= 0) {
        // An entry is twice as long as one for size, as it has room for two curve sets: entry 2
        // starts at 4 * (Steps + 1).
        velocityTexStartIdx = 2 * (Steps + 1) * shared;
        return;
    }
    velocityOverTimeArray = CommonPoolMgr::Get<VectorList>();
    for (int i = 0; i <= Steps; ++i)
        velocityOverTimeArray->push_back(Sample(*velocityOverLifeTime->curve, i * 0.1f));
    // The second set follows the whole first one, so its sample i lies at Steps + 1 + i.
    if (velocityOverLifeTimeMode == ValueMode::RandomBetweenTwoCurve)
        for (int i = 0; i <= Steps; ++i)
            velocityOverTimeArray->push_back(Sample(*velocityOverLifeTime->curveOther, i * 0.1f));
}

void GPUParticleEmitterBatch::DispatchEmit() {
    // Without emission no emit record exists, so `emitData` stays null and DispatchClear has to
    // test it.
    if (!enableEmission) return;
    emitData = CommonPoolMgr::Get<ParticleEmitData>();
    ParticleEmitData& d = *emitData;
    d.id = batchData ? batchData->id : 0;
    d.emitter = this;
    d.shape = emissionShape;
    // Only one of the radius settings applies, chosen by shape. Box, Mesh and None use none of
    // them and keep the record's reset value of 0.
    switch (emissionShape) {
    case EmissionShape::Sphere: d.radius = sphereRadius; break;
    case EmissionShape::Cone: d.radius = coneRadius, d.angle = coneAngle, d.coneLength = coneLength; break;
    case EmissionShape::Circle: d.radius = circleRadius; break;
    case EmissionShape::Edge: d.radius = edgeRadius; break;
    case EmissionShape::HemiSphere: d.radius = hemiSphereRadius; break;
    default: break;
    }
    d.radiusThickness = radiusThickness;
    d.arc = arc;
    d.shapeScale = shapeScale;
    const Transform& transform = GetTransform();
    // The factors apply from right to left: a point is scaled by the object and by the shape, then
    // turned by the shape's rotation and last by the object's. A point (1, 0, 0) with an object
    // scale of 2 and a shape scale of (3, 1, 1) is at (6, 0, 0) before it turns. Position is no
    // part of it and travels in `startPos`.
    d.shapeMatrix = glm::mat4_cast(transform.Rotation()) * glm::mat4_cast(FromEulerAngles(shapeRotation)) *
                    glm::scale(Matrix4x4(1), shapeScale) * glm::scale(Matrix4x4(1), GetScale(&transform));
    d.size = size;
    // The second value is passed on only in the mode that needs it; otherwise the record keeps its
    // default. Colour and rotation below follow the same pattern.
    if (sizeMode == ValueMode::RandomBetweenTwoValue) d.sizeRandom = sizeRandom;
    d.sizeMode = sizeMode;
    d.color = startColor;
    if (colorMode == ValueMode::RandomBetweenTwoValue) d.randColor2 = randColor2;
    d.colorMode = colorMode;
    d.startPos = transform.Position();
    d.rotation = rotation;
    if (rotationMode == ValueMode::RandomBetweenTwoValue) d.rotationRandom = rotationRandom;
    d.rotationMode = rotationMode;
    d.space = simulationSpace;
    d.minLifeTime = minLifetime, d.maxLifeTime = maxLifetime;
    d.pivot = Vector4(pivot, 0);
    d.startSpeed = velocity, d.speedMode = velocityMode, d.randSpeed = velocityRandom;
    d.limitVelocityMode = limitVelocityMode;
    d.isLimitVelocityOverLife = isLimitVelocityOverLife ? 1 : 0;
    d.limitVelocityOverLifeTimeSpeed = limitVelocityOverLifeTimeSpeed;
    d.dampen = dampen;
    d.mesh = emissionMesh;
    d.meshType = meshType;
    if (GPUParticleEmitterMgr* manager = Manager()) manager->AddParticleEmitData(emitData);
}

void GPUParticleEmitterBatch::DispatchClear() {
    // Disabling and destroying both lead here, so the second call must do nothing until the
    // emitter is enabled again.
    if (isClear) return;
    isClear = true;
    // Has to come before the record is recycled, because recycling sets its id to 0 and drops its
    // lists and its emitter.
    if (GPUParticleEmitterMgr* manager = Manager()) manager->RemoveParticleBatchData(batchData);
    CommonPoolMgr::Put(std::move(batchData));
    batchData = nullptr;
    if (emitData) CommonPoolMgr::Put(std::move(emitData));
    emitData = nullptr;
    // The lists go back after the records that shared them have let go. Each call also nulls the
    // member, so the next enabling starts without a list.
    GiveBack(colorOverTimeArray);
    GiveBack(sizeOverTimeArray);
    GiveBack(colorGradientArray);
    GiveBack(velocityOverTimeArray);
}

// Multiplies the local scales from the object up to its root, where the missing parent ends the
// recursion with 1. A parent scale of 2 and a local scale of (1, 3, 1) give (2, 6, 2). Rotations
// between the levels are not taken into account.
Vector3 GPUParticleEmitterBatch::GetScale(const Transform* transform) {
    if (!transform) return {1, 1, 1};
    return GetScale(transform->Parent()) * transform->LocalScale();
}

Vector3 GPUParticleEmitterBatch::GetLinearVelocityOverLifeTime() const {
    const bool linear =
        velocityMode == ValueMode::Constant || velocityMode == ValueMode::RandomBetweenTwoValue;
    // Scaled axis by axis: (3, 0, 0) under a scale of (2, 1, 1) becomes (6, 0, 0).
    return isVelocityOverLife && linear ? GetScale(&GetTransform()) * velocityOverLifeLinear : Vector3(0);
}

Vector3 GPUParticleEmitterBatch::GetLinearVelocityOverLifeTimeOther() const {
    return isVelocityOverLife && velocityMode == ValueMode::RandomBetweenTwoValue
               ? GetScale(&GetTransform()) * velocityOverLifeLinearOther
               : Vector3(0);
}

// Unlike the linear velocities, this is not multiplied by the object's scale.
Vector3 GPUParticleEmitterBatch::GetAngularVelocity() const {
    return isRotationOverLifeTime ? Vector3(angularVelocityX, angularVelocityY, angularVelocityZ)
                                  : Vector3(0);
}

// Folds the switch into the value, giving zero when the limit is off. The emit record instead
// carries the speed unchanged with a separate flag.
Vector3 GPUParticleEmitterBatch::GetLimitVelocity() const {
    return isLimitVelocityOverLife ? limitVelocityOverLifeTimeSpeed : Vector3(0);
}

}  // namespace qel::GPUParticles
