/*
 * Registers the particle enums, value types, modules, system and renderer with the engine's
 * reflection, under the names that scripts and content use. DeclareParticleClasses is the way in
 * and runs the four Declare functions, from the enums up to the system that brings the rest
 * together. Each binds C++ members to strings, and the two need not match: the member `velocity`
 * goes out as "velocityOverLifetime". The system's modules pass through GetModule and SetModule,
 * which hand out shared pointers and keep a module from becoming null.
 */
#include "engine/particles/particles_classes.h"

#include "engine/base/failure.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/reflect/classes.h"

namespace qel {
namespace {

// Each enumerator is paired with its name by hand, so the order of a list carries no meaning and
// need not follow the C++ enum. A new enumerator gets no script name until a pair is added here.
void DeclareEnums(Classes& classes) {
    // A new curve mode also needs a case in MinMaxCurve::Evaluate, which gives 0 for a mode it
    // doesn't handle.
    classes.Enum<CurveMode>("ParticleSystemCurveMode", {{"Constant", CurveMode::Constant},
                                                        {"Curve", CurveMode::Curve},
                                                        {"TwoCurves", CurveMode::TwoCurves},
                                                        {"TwoConstants", CurveMode::TwoConstants}});
    // MinMaxGradient::Evaluate falls back to colorMax for a mode that it has no case for, so a new
    // mode has to be added there too.
    classes.Enum<GradientMode>("ParticleSystemGradientMode", {{"Color", GradientMode::Color},
                                                              {"Gradient", GradientMode::Gradient},
                                                              {"TwoGradients", GradientMode::TwoGradients},
                                                              {"TwoColors", GradientMode::TwoColors},
                                                              {"RandomColor", GradientMode::RandomColor}});
    classes.Enum<SimulationSpace>("ParticleSystemSimulationSpace",
                                  {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    classes.Enum<ScalingMode>("ParticleSystemScalingMode", {{"Hierarchy", ScalingMode::Hierarchy},
                                                            {"Local", ScalingMode::Local},
                                                            {"Shape", ScalingMode::Shape}});
    // StopEmitting is also the default that DeclareSystem gives to Stop.
    classes.Enum<ParticleStopBehavior>("ParticleSystemStopBehavior",
                                       {{"StopEmittingAndClear", ParticleStopBehavior::StopEmittingAndClear},
                                        {"StopEmitting", ParticleStopBehavior::StopEmitting}});
    classes.Enum<ParticleShapeType>("ParticleSystemShapeType", {{"Sphere", ParticleShapeType::Sphere},
                                                                {"Hemisphere", ParticleShapeType::Hemisphere},
                                                                {"Cone", ParticleShapeType::Cone},
                                                                {"Box", ParticleShapeType::Box},
                                                                {"Circle", ParticleShapeType::Circle},
                                                                {"Edge", ParticleShapeType::Edge}});
    classes.Enum<SubEmitterType>("ParticleSystemSubEmitterType",
                                 {{"Birth", SubEmitterType::Birth}, {"Death", SubEmitterType::Death}});
    classes.Enum<SheetAnimation>("ParticleSystemAnimationType", {{"WholeSheet", SheetAnimation::WholeSheet},
                                                                 {"SingleRow", SheetAnimation::SingleRow}});
    classes.Enum<CustomDataMode>("ParticleSystemCustomDataMode", {{"Disabled", CustomDataMode::Disabled},
                                                                  {"Vector", CustomDataMode::Vector},
                                                                  {"Color", CustomDataMode::Color}});
    classes.Enum<ParticleRenderMode>("ParticleSystemRenderMode",
                                     {{"Billboard", ParticleRenderMode::Billboard},
                                      {"Stretch", ParticleRenderMode::Stretch},
                                      {"HorizontalBillboard", ParticleRenderMode::HorizontalBillboard},
                                      {"VerticalBillboard", ParticleRenderMode::VerticalBillboard}});
    classes.Enum<ParticleSortMode>("ParticleSystemSortMode",
                                   {{"None", ParticleSortMode::None},
                                    {"Distance", ParticleSortMode::Distance},
                                    {"OldestInFront", ParticleSortMode::OldestInFront},
                                    {"YoungestInFront", ParticleSortMode::YoungestInFront}});
}

// The value types are built by named functions such as "Constant" and "Between". Captureless
// lambdas serve where there is no plain function to point at, as for a constructor, or where the
// script's signature differs from the C++ one.
void DeclareValues(Classes& classes) {
    using C = MinMaxCurve;
    // Writing a constant or a curve doesn't change the mode, and Evaluate reads only what the mode
    // calls for: in Constant mode a new constantMin has no effect. Evaluate's random number is
    // optional for scripts, though not in C++; at the default 0.5, Between(2, 6) gives 4, the
    // middle of its range.
    classes.Add<C>("MinMaxCurve")
        .Field<&C::mode>("mode")
        .Field<&C::constantMin>("constantMin")
        .Field<&C::constantMax>("constantMax")
        .Field<&C::curveMultiplier>("curveMultiplier")
        .Field<&C::curveMin>("curveMin")
        .Field<&C::curveMax>("curveMax")
        .Function<[](float value) { return C(value); }>("Constant", "value")
        .Function<&C::Between>("Between", "min", "max")
        .Function<&C::OfCurve>("Curve", "multiplier", "curve")
        .Function<&C::BetweenCurves>("BetweenCurves", "multiplier", "min", "max")
        .Function<[](const C& curve, float time, float random) { return curve.Evaluate(time, random); }>(
            "Evaluate", "curve", "time", Arg("random", 0.5f));
    using G = MinMaxGradient;
    // With the default random number of 0.5, TwoColors gives the even blend of its colours, and
    // RandomColor gives the middle of its gradient whatever the time.
    classes.Add<G>("MinMaxGradient")
        .Field<&G::mode>("mode")
        .Field<&G::colorMin>("colorMin")
        .Field<&G::colorMax>("colorMax")
        .Field<&G::gradientMin>("gradientMin")
        .Field<&G::gradientMax>("gradientMax")
        .Function<[](Color color) { return G(color); }>("Constant", "color")
        .Function<&G::BetweenColors>("BetweenColors", "min", "max")
        .Function<&G::OfGradient>("Gradient", "gradient")
        .Function<[](const G& gradient, float time, float random) {
            return gradient.Evaluate(time, random);
        }>("Evaluate", "gradient", "time", Arg("random", 0.5f));
    using B = ParticleBurst;
    classes.Add<B>("ParticleSystemBurst")
        .Field<&B::time>("time")
        .Field<&B::count>("count")
        .Field<&B::cycleCount>("cycleCount")
        .Field<&B::repeatInterval>("repeatInterval")
        .Field<&B::probability>("probability")
        .Function<[](float time, float count, int32_t cycles, float interval) {
            // The braces fill the struct by position, so this order has to follow the order of its
            // members. Probability is no argument of "New"; a script changes it through its field.
            return B{time, count, cycles, interval, 1};
        }>("New", "time", "count", Arg("cycleCount", 1), Arg("repeatInterval", 0.01f));
    using S = ParticleSubEmitter;
    // AddSubEmitter in DeclareModules takes the emitter, the type and the two inherit flags. The
    // probability and the count have no argument there, so these fields are the way to them.
    classes.Add<S>("ParticleSystemSubEmitter")
        .Field<&S::emitter>("emitter")
        .Field<&S::type>("type")
        .Field<&S::inheritColor>("inheritColor")
        .Field<&S::inheritSize>("inheritSize")
        .Field<&S::emitProbability>("emitProbability")
        .Field<&S::emitCount>("emitCount");
}

// Module fields are bound straight to the members, with no setter between, so a write is neither
// checked nor announced. The code that reads a module has to cope with whatever value it finds. A
// class name follows the script's name for the module, which may be longer than the C++ one.
void DeclareModules(Classes& classes) {
    using M = ParticleMain;
    // A maxParticles of 500,000 is accepted here, yet the system holds no more than
    // ParticleSystem::MostParticles, 100,000. A duration of 0 can be written as well;
    // ParticleSystem::NormalizedTime tests for it before it divides.
    classes.Add<M>("ParticleSystemMainModule")
        .Field<&M::duration>("duration")
        .Field<&M::loop>("loop")
        .Field<&M::prewarm>("prewarm")
        .Field<&M::startDelay>("startDelay")
        .Field<&M::startLifetime>("startLifetime")
        .Field<&M::startSpeed>("startSpeed")
        .Field<&M::startSize>("startSize")
        .Field<&M::startRotation>("startRotation")
        .Field<&M::startColor>("startColor")
        .Field<&M::gravityModifier>("gravityModifier")
        .Field<&M::simulationSpace>("simulationSpace")
        .Field<&M::simulationSpeed>("simulationSpeed")
        .Field<&M::scalingMode>("scalingMode")
        .Field<&M::playOnAwake>("playOnAwake")
        .Field<&M::maxParticles>("maxParticles");
    using E = ParticleEmission;
    // burstCount has a getter alone, so it always follows the size of `bursts` and can't be set.
    // AddBurst appends without looking for an equal entry, so adding the same burst twice leaves
    // two.
    classes.Add<E>("ParticleSystemEmissionModule")
        .Field<&E::enabled>("enabled")
        .Field<&E::rateOverTime>("rateOverTime")
        .Field<&E::rateOverDistance>("rateOverDistance")
        .Field<&E::bursts>("bursts")
        .Property<[](const E& e) { return int32_t(e.bursts.size()); }>("burstCount")
        .Method<[](E& e, ParticleBurst burst) { e.bursts.push_back(burst); }>("AddBurst", "burst");
    using Sh = ParticleShape;
    classes.Add<Sh>("ParticleSystemShapeModule")
        .Field<&Sh::enabled>("enabled")
        .Field<&Sh::shapeType>("shapeType")
        .Field<&Sh::radius>("radius")
        .Field<&Sh::radiusThickness>("radiusThickness")
        .Field<&Sh::angle>("angle")
        .Field<&Sh::arc>("arc")
        .Field<&Sh::position>("position")
        .Field<&Sh::rotation>("rotation")
        .Field<&Sh::scale>("scale")
        .Field<&Sh::randomDirectionAmount>("randomDirectionAmount");
    using V = ParticleVelocity;
    classes.Add<V>("ParticleSystemVelocityOverLifetimeModule")
        .Field<&V::enabled>("enabled")
        .Field<&V::x>("x")
        .Field<&V::y>("y")
        .Field<&V::z>("z")
        .Field<&V::space>("space")
        .Field<&V::speedModifier>("speedModifier");
    using Co = ParticleColor;
    classes.Add<Co>("ParticleSystemColorOverLifetimeModule")
        .Field<&Co::enabled>("enabled")
        .Field<&Co::color>("color");
    using Si = ParticleSize;
    classes.Add<Si>("ParticleSystemSizeOverLifetimeModule")
        .Field<&Si::enabled>("enabled")
        .Field<&Si::size>("size");
    using R = ParticleRotation;
    classes.Add<R>("ParticleSystemRotationOverLifetimeModule")
        .Field<&R::enabled>("enabled")
        .Field<&R::angularVelocity>("angularVelocity");
    using N = ParticleNoise;
    classes.Add<N>("ParticleSystemNoiseModule")
        .Field<&N::enabled>("enabled")
        .Field<&N::strength>("strength")
        .Field<&N::frequency>("frequency")
        .Field<&N::scrollSpeed>("scrollSpeed")
        .Field<&N::octaveCount>("octaveCount")
        .Field<&N::damping>("damping");
    using Sub = ParticleSubEmitters;
    // subEmittersCount is a method in C++ but reads as a property in scripts. A script that leaves
    // out the inherit flags gets false for both.
    classes.Add<Sub>("ParticleSystemSubEmittersModule")
        .Field<&Sub::enabled>("enabled")
        .Field<&Sub::subEmitters>("subEmitters")
        .Property<&Sub::SubEmittersCount>("subEmittersCount")
        .Method<&Sub::AddSubEmitter>("AddSubEmitter", "emitter", "type", Arg("inheritColor", false),
                                     Arg("inheritSize", false))
        .Method<&Sub::RemoveSubEmitter>("RemoveSubEmitter", "index")
        .Method<&Sub::GetSubEmitterSystem>("GetSubEmitterSystem", "index");
    using T = ParticleTextureSheet;
    classes.Add<T>("ParticleSystemTextureSheetAnimationModule")
        .Field<&T::enabled>("enabled")
        .Field<&T::numTilesX>("numTilesX")
        .Field<&T::numTilesY>("numTilesY")
        .Field<&T::animation>("animation")
        .Field<&T::rowIndex>("rowIndex")
        .Field<&T::frameOverTime>("frameOverTime")
        .Field<&T::startFrame>("startFrame")
        .Field<&T::cycleCount>("cycleCount");
    using Tr = ParticleTrails;
    classes.Add<Tr>("ParticleSystemTrailModule")
        .Field<&Tr::enabled>("enabled")
        .Field<&Tr::ratio>("ratio")
        .Field<&Tr::lifetime>("lifetime")
        .Field<&Tr::minVertexDistance>("minVertexDistance")
        .Field<&Tr::widthOverTrail>("widthOverTrail")
        .Field<&Tr::colorOverTrail>("colorOverTrail")
        .Field<&Tr::inheritParticleColor>("inheritParticleColor")
        .Field<&Tr::dieWithParticles>("dieWithParticles")
        .Field<&Tr::sizeAffectsWidth>("sizeAffectsWidth");
    using Cu = ParticleCustomData;
    // The numbered fields hold the settings of the two streams side by side, while the methods
    // take the stream as an argument.
    classes.Add<Cu>("ParticleSystemCustomDataModule")
        .Field<&Cu::enabled>("enabled")
        .Field<&Cu::mode1>("mode1")
        .Field<&Cu::mode2>("mode2")
        .Field<&Cu::vector1>("vector1")
        .Field<&Cu::vector2>("vector2")
        .Field<&Cu::color1>("color1")
        .Field<&Cu::color2>("color2")
        .Method<&Cu::SetMode>("SetMode", "stream", "mode")
        .Method<&Cu::SetVector>("SetVector", "stream", "component", "curve")
        .Method<&Cu::SetColor>("SetColor", "stream", "color");
}

/// A system always has each of its modules: nil is refused, from scripts and from content alike.
template <auto Module>
auto GetModule(const ParticleSystem& system) {
    // Returns a copy of the shared pointer, not of the module, so a script's change to the result
    // reaches the system at once. The const on the system doesn't extend to the module behind the
    // pointer. A caller that keeps the result also keeps that module alive after SetModule has put
    // another in its place.
    return system.*Module;
}

// The parameter's type is worked out from the member: for &P::main, remove_cvref_t strips the
// reference that declval brings and leaves std::shared_ptr<ParticleMain>. One template thus serves
// modules of different types.
template <auto Module>
void SetModule(ParticleSystem& system,
               std::remove_cvref_t<decltype(std::declval<ParticleSystem>().*Module)> module) {
    // The test comes before the assignment, so a refused write leaves the old module in place. The
    // system relies on this, since it follows these pointers without a test, as NormalizedTime
    // does with main->duration.
    if (!module) throw Failure("a particle system's module cannot be nil");
    // Stores the pointer it is given and clones nothing, so a module given to two systems this way
    // is shared by both. The old module is freed unless something else still holds it.
    system.*Module = std::move(module);
}

// A member pointer doesn't carry C++ default arguments, so the defaults are written again in each
// Arg. They have to be kept in step with the declarations in ParticleSystem by hand, or scripts
// and C++ calls would behave differently.
void DeclareSystem(Classes& classes) {
    using P = ParticleSystem;
    // The modules use accessor pairs instead of plain member pointers so that SetModule can refuse
    // null. "renderer" is looked up on the scene object at each read and not stored, so it follows
    // a renderer that is added or replaced later. A property with one function is read-only, as
    // "isPlaying" is; "time" and "randomSeed" also write, through their setters. The script's
    // "IsAlive" calls AnyAlive, so it asks about emission and particles and not about the
    // component.
    classes.Add<P, Component>("ParticleSystem")
        .Field<&GetModule<&P::main>, &SetModule<&P::main>>("main")
        .Field<&GetModule<&P::emission>, &SetModule<&P::emission>>("emission")
        .Field<&GetModule<&P::shape>, &SetModule<&P::shape>>("shape")
        .Field<&GetModule<&P::velocity>, &SetModule<&P::velocity>>("velocityOverLifetime")
        .Field<&GetModule<&P::color>, &SetModule<&P::color>>("colorOverLifetime")
        .Field<&GetModule<&P::size>, &SetModule<&P::size>>("sizeOverLifetime")
        .Field<&GetModule<&P::rotation>, &SetModule<&P::rotation>>("rotationOverLifetime")
        .Field<&GetModule<&P::noise>, &SetModule<&P::noise>>("noise")
        .Field<&GetModule<&P::subEmitters>, &SetModule<&P::subEmitters>>("subEmitters")
        .Field<&GetModule<&P::textureSheet>, &SetModule<&P::textureSheet>>("textureSheetAnimation")
        .Field<&GetModule<&P::trails>, &SetModule<&P::trails>>("trails")
        .Field<&GetModule<&P::customData>, &SetModule<&P::customData>>("customData")
        .Field<&P::useAutoRandomSeed>("useAutoRandomSeed")
        .Property<[](const P& p) { return p.GetSceneObject().GetComponent<ParticleRenderer>(); }>("renderer")
        .Property<&P::IsPlaying>("isPlaying")
        .Property<&P::IsPaused>("isPaused")
        .Property<&P::IsStopped>("isStopped")
        .Property<&P::IsEmitting>("isEmitting")
        .Property<&P::ParticleCount>("particleCount")
        .Property<&P::GetTime, &P::SetTime>("time")
        .Property<&P::GetRandomSeed, &P::SetRandomSeed>("randomSeed")
        .Method<&P::Play>("Play", Arg("withChildren", true))
        .Method<&P::Pause>("Pause", Arg("withChildren", true))
        .Method<&P::Stop>("Stop", Arg("withChildren", true),
                          Arg("stopBehavior", ParticleStopBehavior::StopEmitting))
        .Method<&P::Clear>("Clear", Arg("withChildren", true))
        .Method<&P::Simulate>("Simulate", "t", Arg("withChildren", true), Arg("restart", true),
                              Arg("fixedTimeStep", true))
        .Method<&P::Emit>("Emit", "count")
        .Method<&P::AnyAlive>("IsAlive", Arg("withChildren", true))
        .Method<&P::GetCustomParticleData>("GetCustomParticleData", "stream")
        .Method<&P::SetCustomParticleData>("SetCustomParticleData", "customData", "stream")
        .Method<&P::GetTrailPositions>("GetTrailPositions", "particle");
    using R = ParticleRenderer;
    // Registered with Renderer as its base, so only the particle-specific fields are listed here.
    classes.Add<R, Renderer>("ParticleSystemRenderer")
        .Field<&R::renderMode>("renderMode")
        .Field<&R::sortMode>("sortMode")
        .Field<&R::lengthScale>("lengthScale")
        .Field<&R::velocityScale>("velocityScale")
        .Field<&R::trailMaterial>("trailMaterial");
}

}  // namespace

void DeclareParticleClasses(Classes& classes) {
    // The enums come first because later steps use their values: the default behaviour of Stop in
    // DeclareSystem is a ParticleStopBehavior.
    DeclareEnums(classes);
    DeclareValues(classes);
    DeclareModules(classes);
    DeclareSystem(classes);
}

}  // namespace qel
