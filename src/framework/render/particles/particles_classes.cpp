/*
 * Registers the GPU particle types with the engine's class registry, so that scene content can
 * name them and fill in their fields. The single entry point runs four helpers: the enums first,
 * then the burst record, the emitter, and last the manager with the camera's pass. Each helper
 * only adds to the Classes object it is given and keeps no state of its own. The strings are the
 * names content uses, so they have to stay in step with the data as well as with the C++ members
 * beside them.
 */
#include "engine/reflect/classes.h"
#include "framework/render/particles/gpu_particle_emitter_mgr.h"
#include "framework/render/particles/gpu_particle_pass.h"
#include "framework/render/render_classes.h"

namespace qel {
namespace {

using namespace GPUParticles;

// Ties each content name to its enumerator explicitly, so reordering an enum in C++ cannot shift
// the names. A new enumerator has no name here until its pair is added, and the compiler does not
// point out the gap.
void DeclareEnums(Classes& classes) {
    // Only content names these values.
    classes
        .Enum<SimulationSpace>("GPUParticles.SimulationSpace", {{"Local", SimulationSpace::Local},
                                                                {"World", SimulationSpace::World},
                                                                {"Custom", SimulationSpace::Custom}})
        .WithoutGlobal();
    // The strings repeat the enumerators letter for letter, down to the singular
    // "RandomBetweenTwoValue". Changing one of them changes what content has to write.
    classes
        .Enum<ValueMode>("GPUParticles.ValueMode",
                         {{"Constant", ValueMode::Constant},
                          {"RandomBetweenTwoValue", ValueMode::RandomBetweenTwoValue},
                          {"Gradient", ValueMode::Gradient},
                          {"RandomBetweenTwoCurve", ValueMode::RandomBetweenTwoCurve},
                          {"Curve", ValueMode::Curve}})
        .WithoutGlobal();
    // Sphere, Cone, HemiSphere, Circle and Edge each have a radius field of their own on the
    // emitter, declared below, while ParticleEmitParam has a single radius for the kernels. A new
    // round shape therefore touches this list, the emitter's fields and the emit record.
    classes
        .Enum<EmissionShape>("GPUParticles.EmissionShape", {{"None", EmissionShape::None},
                                                            {"Sphere", EmissionShape::Sphere},
                                                            {"Box", EmissionShape::Box},
                                                            {"Cone", EmissionShape::Cone},
                                                            {"Mesh", EmissionShape::Mesh},
                                                            {"HemiSphere", EmissionShape::HemiSphere},
                                                            {"Circle", EmissionShape::Circle},
                                                            {"Edge", EmissionShape::Edge}})
        .WithoutGlobal();
    classes
        .Enum<DirectionType>("GPUParticles.DirectionType",
                             {{"Outwards", DirectionType::Outwards}, {"Uniform", DirectionType::Uniform}})
        .WithoutGlobal();
    // No name stands for "not a mesh": ParticleEmitParam::meshType marks that case with -1,
    // outside these pairs.
    classes
        .Enum<MeshType>(
            "GPUParticles.MeshType",
            {{"Vertex", MeshType::Vertex}, {"Edge", MeshType::Edge}, {"Triangle", MeshType::Triangle}})
        .WithoutGlobal();
    classes
        .Enum<RenderingMethod>("GPUParticles.RenderingMethod",
                               {{"Billboard", RenderingMethod::Billboard}, {"Mesh", RenderingMethod::Mesh}})
        .WithoutGlobal();
}

// Declares the authored half of a burst. The kernels' ParticleBrustParam has eight fields; the
// three missing here, lastBrustTime, brustStartTime and currentCycle, are running state that
// content has no reason to set.
void DeclareRecords(Classes& classes) {
    using B = ParticleBrustParamClass;
    // Added without a base class, unlike the components below: it is a plain value, not something
    // placed on an object. The spelling "brust" is part of the stored names, so it has to change
    // in the strings and in content together or not at all.
    classes.Add<B>("GPUParticles.ParticleBrustParamClass")
        .WithoutGlobal()
        .Stored<&B::brustTime>("brustTime")
        .Stored<&B::brustCount>("brustCount")
        .Stored<&B::cycles>("cycles")
        .Stored<&B::interval>("interval")
        .Stored<&B::brustEndTime>("brustEndTime");
}

// Lists the emitter's fields one by one, since a field is known to content only through its line
// here. The compiler checks the member pointer but not the string, so a mistyped name or a
// forgotten line still builds. The list states no limits either: bounds such as the manager's
// MAX_PARTICLE of 32 or MAX_BRUSTCOUNT of 5 have to be kept elsewhere.
void DeclareEmitter(Classes& classes) {
    using E = GPUParticleEmitterBatch;
    // Per-axis settings are spelled out, as there is no grouped form. Velocity over life takes
    // four lines for each axis: for X they are velocityOverLifeX, velocityOverLifeXOther and a
    // Mult for each of the two, so three axes make twelve lines. Size over life has no Other and
    // takes two per axis, six in all. A new per-axis setting needs its X, Y and Z lines together.
    classes.Add<E, Component>("GPUParticles.GPUParticleEmitterBatch")
        .WithoutGlobal()
        .Stored<&E::sortingGroup>("sortingGroup")
        .Stored<&E::looping>("looping")
        .Stored<&E::maxParticles>("maxParticles")
        .Stored<&E::simulationSpace>("simulationSpace")
        .Stored<&E::timeScale>("timeScale")
        .Stored<&E::pivot>("pivot")
        .Stored<&E::colorMode>("colorMode")
        .Stored<&E::startColor>("startColor")
        .Stored<&E::randColor2>("randColor2")
        .Stored<&E::colorOverLife>("colorOverLife")
        .Stored<&E::colorGradient>("colorGradient")
        .Stored<&E::isColorOverLifeTime>("isColorOverLifeTime")
        .Stored<&E::sizeMode>("sizeMode")
        .Stored<&E::size>("size")
        .Stored<&E::sizeRandom>("sizeRandom")
        .Stored<&E::isSizeOverLifeTime>("isSizeOverLifeTime")
        .Stored<&E::sizeOverLifeX>("sizeOverLifeX")
        .Stored<&E::sizeOverLifeY>("sizeOverLifeY")
        .Stored<&E::sizeOverLifeZ>("sizeOverLifeZ")
        .Stored<&E::sizeOverLifeXMult>("sizeOverLifeXMult")
        .Stored<&E::sizeOverLifeYMult>("sizeOverLifeYMult")
        .Stored<&E::sizeOverLifeZMult>("sizeOverLifeZMult")
        .Stored<&E::rotationMode>("rotationMode")
        .Stored<&E::rotation>("rotation")
        .Stored<&E::rotationRandom>("rotationRandom")
        .Stored<&E::isRotationOverLifeTime>("isRotationOverLifeTime")
        .Stored<&E::angularVelocityX>("angularVelocityX")
        .Stored<&E::angularVelocityY>("angularVelocityY")
        .Stored<&E::angularVelocityZ>("angularVelocityZ")
        .Stored<&E::minLifetime>("minLifetime")
        .Stored<&E::maxLifetime>("maxLifetime")
        .Stored<&E::enableEmission>("enableEmission")
        .Stored<&E::emissionRate>("emissionRate")
        .Stored<&E::brustList>("brustList")
        .Stored<&E::emissionShape>("emissionShape")
        .Stored<&E::sphereRadius>("sphereRadius")
        .Stored<&E::coneRadius>("coneRadius")
        .Stored<&E::coneAngle>("coneAngle")
        .Stored<&E::coneLength>("coneLength")
        .Stored<&E::shapeScale>("shapeScale")
        .Stored<&E::shapeRotation>("shapeRotation")
        .Stored<&E::arc>("arc")
        .Stored<&E::meshType>("meshType")
        .Stored<&E::emissionMesh>("emissionMesh")
        .Stored<&E::circleRadius>("circleRadius")
        .Stored<&E::radiusThickness>("radiusThickness")
        .Stored<&E::edgeRadius>("edgeRadius")
        .Stored<&E::hemiSphereRadius>("hemiSphereRadius")
        .Stored<&E::directionType>("directionType")
        .Stored<&E::direction>("direction")
        .Stored<&E::velocity>("velocity")
        .Stored<&E::velocityMode>("velocityMode")
        .Stored<&E::velocityRandom>("velocityRandom")
        .Stored<&E::isLimitVelocityOverLife>("isLimitVelocityOverLife")
        .Stored<&E::limitVelocityMode>("limitVelocityMode")
        .Stored<&E::limitVelocityOverLifeTimeSpeed>("limitVelocityOverLifeTimeSpeed")
        .Stored<&E::dampen>("dampen")
        .Stored<&E::isVelocityOverLife>("isVelocityOverLife")
        .Stored<&E::velocityOverLifeTimeMode>("velocityOverLifeTimeMode")
        .Stored<&E::orbital>("orbital")
        .Stored<&E::orbitalOffset>("orbitalOffset")
        .Stored<&E::velocityOverLifeX>("velocityOverLifeX")
        .Stored<&E::velocityOverLifeY>("velocityOverLifeY")
        .Stored<&E::velocityOverLifeZ>("velocityOverLifeZ")
        .Stored<&E::velocityOverLifeXOther>("velocityOverLifeXOther")
        .Stored<&E::velocityOverLifeYOther>("velocityOverLifeYOther")
        .Stored<&E::velocityOverLifeZOther>("velocityOverLifeZOther")
        .Stored<&E::velocityOverLifeXMult>("velocityOverLifeXMult")
        .Stored<&E::velocityOverLifeYMult>("velocityOverLifeYMult")
        .Stored<&E::velocityOverLifeZMult>("velocityOverLifeZMult")
        .Stored<&E::velocityOverLifeXOtherMult>("velocityOverLifeXOtherMult")
        .Stored<&E::velocityOverLifeYOtherMult>("velocityOverLifeYOtherMult")
        .Stored<&E::velocityOverLifeZOtherMult>("velocityOverLifeZOtherMult")
        .Stored<&E::velocityOverLifeLinear>("velocityOverLifeLinear")
        .Stored<&E::velocityOverLifeLinearOther>("velocityOverLifeLinearOther")
        .Stored<&E::enableTexSheetAnimation>("enableTexSheetAnimation")
        .Stored<&E::gridSize>("gridSize")
        .Stored<&E::startFrame>("startFrame")
        .Stored<&E::frameCount>("frameCount")
        .Stored<&E::cycles>("cycles");
}

// Declares the two components that exist once per scene setup rather than once per effect: the
// simulation's manager and the pass on the camera.
void DeclareManager(Classes& classes) {
    using M = GPUParticleEmitterMgr;
    // Only the debug switch and the two kinds of asset are stored; the manager's buffers, textures
    // and lookup lists are public members too, but they are runtime state and stay out of content.
    // The order of sortingMaterialList matters: GPUParticlePass uses the position as the group
    // number, so the third material, at index 2, draws group 2. Inserting one in the middle
    // renumbers the groups after it.
    classes.Add<M, Component>("GPUParticles.GPUParticleEmitterMgr")
        .WithoutGlobal()
        .Stored<&M::isDebug>("isDebug")
        .Stored<&M::computeShader>("computeShader")
        .Stored<&M::sortingMaterialList>("sortingMaterialList");
    // Nothing is stored, because the component's one member is the pass object it hands out. The
    // renderer finds it through its other base, IAfterTransparentPassStub, which is not named
    // here.
    classes.Add<GPUParticlePass, Component>("GPUParticles.GPUParticlePass").WithoutGlobal();
}

}  // namespace

// Scene content places and sets up the emitters, their manager and the camera's pass; scripts never call them,
// so none has a global table or a member for Lua.
void DeclareGpuParticleClasses(Classes& classes) {
    // Value types come first and the components that hold them after. A new helper has to be
    // called from here, or its classes stay unregistered.
    DeclareEnums(classes);
    DeclareRecords(classes);
    DeclareEmitter(classes);
    DeclareManager(classes);
}

}  // namespace qel
