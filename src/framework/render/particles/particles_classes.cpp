#include "engine/reflect/classes.h"
#include "framework/render/particles/gpu_particle_emitter_mgr.h"
#include "framework/render/particles/gpu_particle_pass.h"
#include "framework/render/render_classes.h"

namespace qel {
namespace {

using namespace GPUParticles;

void DeclareEnums(Classes& classes) {
    classes.Enum<SimulationSpace>("GPUParticles.SimulationSpace", {{"Local", SimulationSpace::Local},
                                                                   {"World", SimulationSpace::World},
                                                                   {"Custom", SimulationSpace::Custom}});
    classes.Enum<ValueMode>("GPUParticles.ValueMode",
                            {{"Constant", ValueMode::Constant},
                             {"RandomBetweenTwoValue", ValueMode::RandomBetweenTwoValue},
                             {"Gradient", ValueMode::Gradient},
                             {"RandomBetweenTwoCurve", ValueMode::RandomBetweenTwoCurve},
                             {"Curve", ValueMode::Curve}});
    classes.Enum<EmissionShape>("GPUParticles.EmissionShape", {{"None", EmissionShape::None},
                                                               {"Sphere", EmissionShape::Sphere},
                                                               {"Box", EmissionShape::Box},
                                                               {"Cone", EmissionShape::Cone},
                                                               {"Mesh", EmissionShape::Mesh},
                                                               {"HemiSphere", EmissionShape::HemiSphere},
                                                               {"Circle", EmissionShape::Circle},
                                                               {"Edge", EmissionShape::Edge}});
    classes.Enum<DirectionType>("GPUParticles.DirectionType",
                                {{"Outwards", DirectionType::Outwards}, {"Uniform", DirectionType::Uniform}});
    classes.Enum<MeshType>(
        "GPUParticles.MeshType",
        {{"Vertex", MeshType::Vertex}, {"Edge", MeshType::Edge}, {"Triangle", MeshType::Triangle}});
    classes.Enum<RenderingMethod>("GPUParticles.RenderingMethod", {{"Billboard", RenderingMethod::Billboard},
                                                                   {"Mesh", RenderingMethod::Mesh}});
}

void DeclareRecords(Classes& classes) {
    using B = ParticleBrustParamClass;
    classes.Add<B>("GPUParticles.ParticleBrustParamClass")
        .Constructor()
        .Field<&B::brustTime>("brustTime")
        .Field<&B::brustCount>("brustCount")
        .Field<&B::cycles>("cycles")
        .Field<&B::interval>("interval")
        .Field<&B::brustEndTime>("brustEndTime");
}

void DeclareEmitter(Classes& classes) {
    using E = GPUParticleEmitterBatch;
    classes.Add<E, Component>("GPUParticles.GPUParticleEmitterBatch")
        .Property<[](const E&) { return std::string(E::VERSION); }>("VERSION")
        .Property<[](const E& e) { return e.isClear; }>("isClear")
        .Field<&E::sortingGroup>("sortingGroup")
        .Property<[](const E& e) { return e.sortingGroupIdx; }>("sortingGroupIdx")
        .Field<&E::looping>("looping")
        .Field<&E::maxParticles>("maxParticles")
        .Field<&E::simulationSpace>("simulationSpace")
        .Field<&E::timeScale>("timeScale")
        .Field<&E::pivot>("pivot")
        .Field<&E::colorMode>("colorMode")
        .Field<&E::startColor>("startColor")
        .Field<&E::randColor2>("randColor2")
        .Field<&E::colorOverLife>("colorOverLife")
        .Field<&E::colorGradient>("colorGradient")
        .Field<&E::isColorOverLifeTime>("isColorOverLifeTime")
        .Property<[](const E& e) { return e.colorTexStartIdx; }>("colorTexStartIdx")
        .Property<[](const E& e) { return e.colorGradientTexStartIdx; }>("colorGradientTexStartIdx")
        .Field<&E::sizeMode>("sizeMode")
        .Field<&E::size>("size")
        .Field<&E::sizeRandom>("sizeRandom")
        .Field<&E::isSizeOverLifeTime>("isSizeOverLifeTime")
        .Field<&E::sizeOverLifeX>("sizeOverLifeX")
        .Field<&E::sizeOverLifeY>("sizeOverLifeY")
        .Field<&E::sizeOverLifeZ>("sizeOverLifeZ")
        .Field<&E::sizeOverLifeXMult>("sizeOverLifeXMult")
        .Field<&E::sizeOverLifeYMult>("sizeOverLifeYMult")
        .Field<&E::sizeOverLifeZMult>("sizeOverLifeZMult")
        .Property<[](const E& e) { return e.sizeTexStartIdx; }>("sizeTexStartIdx")
        .Field<&E::rotationMode>("rotationMode")
        .Field<&E::rotation>("rotation")
        .Field<&E::rotationRandom>("rotationRandom")
        .Field<&E::isRotationOverLifeTime>("isRotationOverLifeTime")
        .Field<&E::angularVelocityX>("angularVelocityX")
        .Field<&E::angularVelocityY>("angularVelocityY")
        .Field<&E::angularVelocityZ>("angularVelocityZ")
        .Field<&E::minLifetime>("minLifetime")
        .Field<&E::maxLifetime>("maxLifetime")
        .Field<&E::enableEmission>("enableEmission")
        .Field<&E::emissionRate>("emissionRate")
        .Field<&E::brustList>("brustList")
        .Field<&E::emissionShape>("emissionShape")
        .Field<&E::sphereRadius>("sphereRadius")
        .Field<&E::coneRadius>("coneRadius")
        .Field<&E::coneAngle>("coneAngle")
        .Field<&E::coneLength>("coneLength")
        .Field<&E::shapeScale>("shapeScale")
        .Field<&E::shapeRotation>("shapeRotation")
        .Field<&E::arc>("arc")
        .Field<&E::meshType>("meshType")
        .Field<&E::emissionMesh>("emissionMesh")
        .Field<&E::circleRadius>("circleRadius")
        .Field<&E::radiusThickness>("radiusThickness")
        .Field<&E::edgeRadius>("edgeRadius")
        .Field<&E::hemiSphereRadius>("hemiSphereRadius")
        .Field<&E::directionType>("directionType")
        .Field<&E::direction>("direction")
        .Field<&E::velocity>("velocity")
        .Field<&E::velocityMode>("velocityMode")
        .Field<&E::velocityRandom>("velocityRandom")
        .Field<&E::isLimitVelocityOverLife>("isLimitVelocityOverLife")
        .Field<&E::limitVelocityMode>("limitVelocityMode")
        .Field<&E::limitVelocityOverLifeTimeSpeed>("limitVelocityOverLifeTimeSpeed")
        .Field<&E::dampen>("dampen")
        .Field<&E::isVelocityOverLife>("isVelocityOverLife")
        .Field<&E::velocityOverLifeTimeMode>("velocityOverLifeTimeMode")
        .Field<&E::orbital>("orbital")
        .Field<&E::orbitalOffset>("orbitalOffset")
        .Field<&E::velocityOverLifeX>("velocityOverLifeX")
        .Field<&E::velocityOverLifeY>("velocityOverLifeY")
        .Field<&E::velocityOverLifeZ>("velocityOverLifeZ")
        .Field<&E::velocityOverLifeXOther>("velocityOverLifeXOther")
        .Field<&E::velocityOverLifeYOther>("velocityOverLifeYOther")
        .Field<&E::velocityOverLifeZOther>("velocityOverLifeZOther")
        .Field<&E::velocityOverLifeXMult>("velocityOverLifeXMult")
        .Field<&E::velocityOverLifeYMult>("velocityOverLifeYMult")
        .Field<&E::velocityOverLifeZMult>("velocityOverLifeZMult")
        .Field<&E::velocityOverLifeXOtherMult>("velocityOverLifeXOtherMult")
        .Field<&E::velocityOverLifeYOtherMult>("velocityOverLifeYOtherMult")
        .Field<&E::velocityOverLifeZOtherMult>("velocityOverLifeZOtherMult")
        .Field<&E::velocityOverLifeLinear>("velocityOverLifeLinear")
        .Field<&E::velocityOverLifeLinearOther>("velocityOverLifeLinearOther")
        .Property<[](const E& e) { return e.velocityTexStartIdx; }>("velocityTexStartIdx")
        .Field<&E::enableTexSheetAnimation>("enableTexSheetAnimation")
        .Field<&E::gridSize>("gridSize")
        .Field<&E::startFrame>("startFrame")
        .Field<&E::frameCount>("frameCount")
        .Field<&E::cycles>("cycles")
        .Method<&E::GetEmitterId>("GetEmitterId")
        .Method<&E::GetAliveCount>("GetAliveCount");
}

void DeclareManager(Classes& classes) {
    using M = GPUParticleEmitterMgr;
    classes.Add<M, Component>("GPUParticles.GPUParticleEmitterMgr")
        .Property<[]() -> M* { return M::Instance.Get(); }>("Instance")
        .Function<&M::IsSupport>("IsSupport")
        .Field<&M::isDebug>("isDebug")
        .Field<&M::computeShader>("computeShader")
        .Field<&M::sortingMaterialList>("sortingMaterialList")
        .Property<[](const M& m) { return m.currentBufferCount; }>("currentBufferCount")
        .Property<[](const M& m) { return m.bufferSize; }>("bufferSize")
        .Property<[](const M& m) { return m.groupCount; }>("groupCount")
        .Property<[](const M& m) { return m.realParticleCount; }>("realParticleCount")
        .Property<[](const M& m) { return m.isSupport; }>("isSupport")
        .Method<&M::GetGroupStartIdx>("GetGroupStartIdx", "group")
        .Method<&M::GetGroupParticleCount>("GetGroupParticleCount", "group")
        .Method<&M::SetMaterialParam>("SetMaterialParam")
        .Method<&M::RefreshUpdateParam>("RefreshUpdateParam");
    classes.Add<GPUParticlePass, Component>("GPUParticles.GPUParticlePass");
}

}  // namespace

void DeclareGpuParticleClasses(Classes& classes) {
    DeclareEnums(classes);
    DeclareRecords(classes);
    DeclareEmitter(classes);
    DeclareManager(classes);
}

}  // namespace qel
