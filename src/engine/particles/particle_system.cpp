/*
 * Runs a particle system: playback control, birth, motion, death and the sub-emitters that births
 * and deaths set off. A frame goes from Update to Advance, which emits, moves, removes the dead
 * and raises the revision by which the renderer notices a change; Simulate and prewarming reach
 * the same Advance through RunFor. The lists _particles and _trails run in parallel by index, as
 * do _orphanTrails and _orphanLifetimes, so whatever changes one must change its partner. Emitting
 * and playing are separate states: a system that has ceased to emit plays on while its particles
 * live.
 */
#include "engine/particles/particle_system.h"

#include "engine/base/failure.h"
#include "engine/world/scene_object.h"
#include "engine/world/time.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace qel {
namespace {

// Seconds in a step of RunFor when fixed steps are asked for; Update passes its frame time on
// uncut.
constexpr float LongestStep = 1.f / 30;

// What a script may ask for without hanging the frame or filling the memory.
constexpr int MostSteps = 10000;
// Bounds the loop in RunEmission. With the shortest cycle it allows, 0.001 seconds, this still
// covers one second of a step, and time beyond that emits nothing.
constexpr int MostCyclesInAStep = 1000;
constexpr size_t MostTrailPoints = 1000;

uint32_t NewSeed() {
    static std::random_device device;
    return device();
}

Vector3 RandomUnit(float u, float v) {
    // An even choice of height z gives an even spread over the sphere's surface, where two even
    // angles would crowd the poles. The max keeps rounding from putting a negative number under
    // the root. For example, u = 0.5 and v = 0 give (1, 0, 0).
    const float z = u * 2 - 1, angle = v * glm::two_pi<float>(), r = std::sqrt(std::max(0.f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

// The modules' few operations.

void ParticleSubEmitters::AddSubEmitter(ParticleSystem* emitter, SubEmitterType type, bool inheritColor,
                                        bool inheritSize) {
    if (!emitter) throw Failure("AddSubEmitter: no particle system");
    // Probability and count keep their defaults, so a new entry emits one particle for each event.
    subEmitters.push_back({emitter, type, inheritColor, inheritSize});
}

void ParticleSubEmitters::RemoveSubEmitter(int32_t index) {
    if (index < 0 || index >= SubEmittersCount())
        throw Failure("RemoveSubEmitter: index {} is out of range", index);
    // Later entries move down, so their indices shrink by one.
    subEmitters.erase(subEmitters.begin() + index);
}

ParticleSystem* ParticleSubEmitters::GetSubEmitterSystem(int32_t index) const {
    // An index out of range gives null here, whereas RemoveSubEmitter throws.
    if (index < 0 || index >= SubEmittersCount()) return nullptr;
    return subEmitters[size_t(index)].emitter.Get();
}

namespace {
void CheckStream(int32_t stream) {
    if (stream != 1 && stream != 2)
        throw Failure("custom data stream {} does not exist: it is 1 or 2", stream);
}
}  // namespace

void ParticleCustomData::SetMode(int32_t stream, CustomDataMode mode) {
    CheckStream(stream);
    (stream == 1 ? mode1 : mode2) = mode;
}

void ParticleCustomData::SetVector(int32_t stream, int32_t component, MinMaxCurve curve) {
    CheckStream(stream);
    if (component < 0 || component > 3)
        throw Failure("custom data component {} does not exist: it is 0 to 3", component);
    auto& vectors = stream == 1 ? vector1 : vector2;
    // The vectors are public and may have been given another length, so four entries are restored
    // before one is indexed.
    vectors.resize(4);
    vectors[size_t(component)] = std::move(curve);
}

void ParticleCustomData::SetColor(int32_t stream, MinMaxGradient color) {
    CheckStream(stream);
    (stream == 1 ? color1 : color2) = std::move(color);
}

// Playing.

void ParticleSystem::Wake() {
    if (main->playOnAwake) Play(false);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetSceneObject().GetComponents<ParticleSystem>(SceneObject::Reach::Children, true);
}

// A paused system resumes where it was, and one that is still emitting is left alone. Any other
// restarts, and particles still alive from an earlier run stay, since Restart does not clear them.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        if (system->_paused) {
            system->_paused = false;
            continue;
        }
        if (system->_playing && system->_emitting) continue;
        system->Restart();
    }
}

void ParticleSystem::Restart() {
    // A new seed is drawn only when Stop, or Simulate with a restart, has reset the start flag, or
    // on the first start. With useAutoRandomSeed off, the same seed replays the same sequence.
    if (useAutoRandomSeed && !_started) _seed = NewSeed();
    _random.seed(_seed);
    _started = true;
    _time = 0;
    _rateCarry = _distanceCarry = 0;
    _delay = main->startDelay.Evaluate(0, Random());
    // Movement from before the start must not count towards the emission over distance.
    _lastWorldPosition = GetTransform().Position();
    _playing = _emitting = true;
    _paused = false;
    // Has to come last: Advance does nothing while paused, and emits only once _emitting is set.
    if (main->prewarm && main->loop) RunFor(std::max(main->duration, 0.f), true);
}

void ParticleSystem::RunFor(float seconds, bool fixedTimeStep) {
    // Written as a negation so that a NaN is turned away as well.
    if (!(seconds > 0)) return;
    // A very long run takes longer steps rather than hold up the frame.
    const double wanted = fixedTimeStep ? std::ceil(double(seconds) / LongestStep) : 1;
    const int steps = int(std::clamp(wanted, 1.0, double(MostSteps)));
    for (int i = 0; i < steps; ++i) Advance(seconds / float(steps));
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren))
        if (system->_playing) system->_paused = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->_emitting = false;
        system->_paused = false;
        // The next start counts as a fresh one, which lets it draw a new seed.
        system->_started = false;
        // Emission must be off by now, because Clear ends the playing only of a system that does
        // not emit.
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) system->Clear(false);
        system->_playing = !system->_particles.empty();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->_particles.clear();
        system->_trails.clear();
        system->_orphanTrails.clear();
        system->_orphanLifetimes.clear();
        // A system that is still emitting plays on and fills up again.
        if (!system->_emitting) system->_playing = false;
        ++system->_revision;
    }
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart, bool fixedTimeStep) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw Failure("Simulate: {} seconds cannot be simulated", seconds);
    for (ParticleSystem* system : Family(withChildren)) {
        if (restart) {
            system->Clear(false);
            system->_started = false;
            system->Restart();
        } else if (!system->_playing) {
            system->Restart();
        }
        // Advance returns at once for a paused system, and an earlier Simulate leaves it paused.
        system->_paused = false;
        system->RunFor(seconds, fixedTimeStep);
        // Left paused, so that Update does not carry on from the simulated moment; Play resumes
        // from it.
        if (system->_playing) system->_paused = true;
    }
}

void ParticleSystem::Emit(int32_t count) {
    // Emit works on a system that was never played, so the seeding that Restart would do happens
    // here.
    if (!_started) {
        if (useAutoRandomSeed) _seed = NewSeed();
        _random.seed(_seed);
        _started = true;
    }
    for (int32_t i = 0, room = Room(); i < std::min(count, room); ++i) EmitOne(nullptr, nullptr, nullptr);
    // Makes Update move the new particles and let them age, without turning on the regular
    // emission.
    if (!_particles.empty()) _playing = true;
}

int32_t ParticleSystem::Room() const {
    // The outer max covers a maxParticles that was lowered below the number alive, or is negative.
    return std::max(0, std::min(main->maxParticles, MostParticles) - ParticleCount());
}

// Whole particles are born and the fraction waits for later steps: a carry of 2.4 emits two and
// leaves 0.4. At 10 a second and 60 frames a second, a frame adds about 0.17, so one is born
// roughly every sixth frame.
void ParticleSystem::EmitCarried(float& carry) {
    // Beyond the limit nothing is born, so what is carried need not count higher.
    carry = std::min(carry, float(Room()) + 1);
    while (carry >= 1) {
        carry -= 1;
        EmitOne(nullptr, nullptr, nullptr);
    }
}

void ParticleSystem::EmitAt(Vector3 worldPosition, const Color* inheritedColor, const float* inheritedSize) {
    const Vector3 at = main->simulationSpace == SimulationSpace::World
                           ? worldPosition
                           : Vector3(glm::inverse(SimulationToWorld()) * Vector4(worldPosition, 1));
    EmitOne(&at, inheritedColor, inheritedSize);
    if (!_particles.empty()) _playing = true;
}

bool ParticleSystem::AnyAlive(bool withChildren) const {
    // Family is not const because it hands out mutable systems; this loop only reads them.
    for (ParticleSystem* system : const_cast<ParticleSystem*>(this)->Family(withChildren))
        if (system->_emitting || !system->_particles.empty() || !system->_orphanTrails.empty()) return true;
    return false;
}

void ParticleSystem::SetTime(float time) {
    // Moves only the cycle's clock; particles that are alive neither age nor move by it.
    _time = std::clamp(time, 0.f, std::max(main->duration, 0.f));
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    _seed = seed;
    _random.seed(seed);
}

std::vector<Vector4> ParticleSystem::GetCustomParticleData(int32_t stream) const {
    CheckStream(stream);
    std::vector<Vector4> data;
    data.reserve(_particles.size());
    for (const Particle& p : _particles) data.push_back(stream == 1 ? p.custom1 : p.custom2);
    return data;
}

// Surplus values are ignored, and particles beyond the end of the data keep theirs. A stream whose
// mode is Vector or Color is overwritten at the next step while custom data is enabled.
void ParticleSystem::SetCustomParticleData(const std::vector<Vector4>& data, int32_t stream) {
    CheckStream(stream);
    for (size_t i = 0; i < std::min(data.size(), _particles.size()); ++i)
        (stream == 1 ? _particles[i].custom1 : _particles[i].custom2) = data[i];
    ++_revision;
}

// Points come oldest first. An index out of range gives an empty list, and trails that outlived
// their particle are not reachable here.
std::vector<Vector3> ParticleSystem::GetTrailPositions(int32_t particle) const {
    std::vector<Vector3> points;
    if (particle < 0 || size_t(particle) >= _trails.size()) return points;
    for (const TrailPoint& point : _trails[size_t(particle)]) points.push_back(point.position);
    return points;
}

// Space and scale.

Vector3 ParticleSystem::LinearScale() const {
    switch (main->scalingMode) {
    case ScalingMode::Hierarchy: return GetTransform().LossyScale();
    case ScalingMode::Local: return GetTransform().LocalScale();
    // The scale has no part in the matrix in this mode; EmitOne applies it to the place of birth
    // instead.
    case ScalingMode::Shape: return {1, 1, 1};
    }
    return {1, 1, 1};
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    const Transform& t = GetTransform();
    // LinearScale replaces the transform's own scale so that the scaling mode holds wherever this
    // matrix is used: in drawing, for gravity and for sub-emitters.
    return ComposeMatrix(t.Position(), t.Rotation(), LinearScale());
}

Vector3 ParticleSystem::ParticleScale() const {
    return LinearScale();
}

// The simulation.

void ParticleSystem::Update() {
    if (_playing && !_paused) Advance(Time::DeltaTime() * main->simulationSpeed);
}

void ParticleSystem::Advance(float seconds) {
    if (seconds <= 0 || _paused) return;
    // Goes first because it stamps the trail points and scrolls the noise of this step.
    _runningTime += seconds;
    if (_emitting) RunEmission(seconds);
    // Runs after emission, so newborns move and age by the whole step too. Removing the dead comes
    // after that, so that none which expired in this step is drawn.
    Move(seconds);
    RemoveDead();
    // Orphan trails keep the system playing, since only Move shortens them.
    if (!_emitting && _particles.empty() && _orphanTrails.empty()) _playing = false;
    ++_revision;
}

void ParticleSystem::RunEmission(float dt) {
    if (_delay > 0) {
        // A step that outlasts the delay emits for the rest: with 0.01 seconds to wait and a step
        // of 0.03, 0.02 remain.
        const float waited = std::min(_delay, dt);
        _delay -= waited;
        dt -= waited;
        if (dt <= 0) return;
    }
    // Keeps the division below from zero and lets each cycle use up some time.
    const float duration = std::max(main->duration, 1e-3f);
    const ParticleEmission& e = *emission;
    float left = dt;
    _time = std::min(_time, duration);  // the duration may have been shortened since
    for (int cycles = 0; left > 0 && _emitting && cycles < MostCyclesInAStep; ++cycles) {
        // A step is cut at the cycle's end. With a duration of 1, a time of 0.9 and a step of 0.3,
        // the pieces are 0.1 and then 0.2 of the next cycle.
        const float step = std::min(left, duration - _time);
        const float from = _time, to = _time + step;
        if (e.enabled) {
            _rateCarry += std::max(0.f, e.rateOverTime.Evaluate(from / duration, Random())) * step;
            // Bursts come before the steady rate, so they have first claim on the room that is
            // left.
            EmitBursts(from, to);
        }
        _time = to;
        left -= step;
        if (e.enabled) EmitCarried(_rateCarry);
        if (_time >= duration - 1e-6f) {
            if (main->loop) {
                // Exactly zero, because EmitBursts fires a burst at time 0 only for a piece that
                // begins at 0. The small tolerance above spares a last piece of almost no length.
                _time = 0;
            } else {
                _time = duration;
                _emitting = false;
            }
        }
    }
    if (e.enabled && main->simulationSpace == SimulationSpace::World) {
        const Vector3 now = GetTransform().Position();
        // A move of 0.5 units at a rate of 4 adds two particles.
        _distanceCarry += glm::length(now - _lastWorldPosition) *
                          std::max(0.f, e.rateOverDistance.Evaluate(NormalizedTime(), Random()));
        _lastWorldPosition = now;
        EmitCarried(_distanceCarry);
    }
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& burst : emission->bursts) {
        // The floor on the interval keeps the divisions finite, and a cycle count below 1 still
        // counts as one burst.
        const double interval = std::max(burst.repeatInterval, 1e-4f),
                     last = std::max(burst.cycleCount, 1) - 1;
        // Only the repeats that fall into this step: the first after `from`, up to `to`.
        const double first = std::clamp(std::floor((from - burst.time) / interval), 0.0, last + 1);
        const double end = std::clamp(std::floor((to - burst.time) / interval), -1.0, last);
        for (double cycle = first; cycle <= end; ++cycle) {
            // Multiplied out rather than added up, so rounding does not build up over many
            // repeats. The test that follows leaves out `from` and takes in `to`, so a burst on
            // the border of two pieces fires once.
            const float at = burst.time + float(cycle * interval);
            // A burst at the cycle's start fires when a step begins there; others when a step passes them.
            const bool inside = at == 0 ? from == 0 : (at > from && at <= to);
            // Each repeat rolls its own chance.
            if (!inside || Random() > burst.probability) continue;
            const float count = std::round(std::max(0.f, burst.count.Evaluate(from, Random())));
            // Limited while still a float, since a huge count would not fit the integer.
            const int32_t emitted = int32_t(std::min(count, float(Room())));
            for (int32_t i = 0; i < emitted; ++i) EmitOne(nullptr, nullptr, nullptr);
        }
    }
}

// Gives a position and a unit direction in the system's own space, before the system's scale.
std::pair<Vector3, Vector3> ParticleSystem::ShapePoint() {
    const ParticleShape& s = *shape;
    if (!s.enabled) return {{0, 0, 0}, {0, 0, 1}};
    const float arc = glm::radians(std::clamp(s.arc, 0.f, 360.f));
    const float inner = 1 - std::clamp(s.radiusThickness, 0.f, 1.f);
    // A share of the volume or area, not yet a distance; a thickness of 0 makes it 1, the surface.
    const float along = inner + (1 - inner) * Random();
    Vector3 position{0, 0, 0}, direction{0, 0, 1};
    switch (s.shapeType) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
        direction = RandomUnit(Random(), Random());
        if (s.shapeType == ParticleShapeType::Hemisphere) direction.z = std::abs(direction.z);
        // The cube root fills the volume evenly, as outer shells hold more space: a share of 0.5
        // lies at about 0.79 of the radius. Discs use the square root for the same reason.
        position = direction * s.radius * std::cbrt(along);
        break;
    }
    case ParticleShapeType::Cone: {
        const float angle = Random() * arc, r = std::sqrt(along);
        const Vector2 round{std::cos(angle) * r, std::sin(angle) * r};
        position = Vector3(round * s.radius, 0);
        // The tilt grows with the distance from the axis: a particle at the centre goes straight
        // along z, one on the rim at the full angle. The limit of 89 degrees keeps the tangent
        // finite.
        const float spread = std::tan(glm::radians(std::clamp(s.angle, 0.f, 89.f)));
        direction = glm::normalize(Vector3(round * spread, 1));
        break;
    }
    case ParticleShapeType::Box:
        // A cube of side 1 about the origin; only the shape's scale gives it a size.
        position = Vector3(Random() - 0.5f, Random() - 0.5f, Random() - 0.5f);
        direction = {0, 0, 1};
        break;
    case ParticleShapeType::Circle: {
        const float angle = Random() * arc, r = std::sqrt(along);
        direction = {std::cos(angle), std::sin(angle), 0};
        position = direction * r * s.radius;
        break;
    }
    case ParticleShapeType::Edge:
        position = {(Random() * 2 - 1) * s.radius, 0, 0};
        direction = {0, 1, 0};
        break;
    }
    if (s.randomDirectionAmount > 0) {
        const float amount = std::clamp(s.randomDirectionAmount, 0.f, 1.f);
        const Vector3 mixed = glm::mix(direction, RandomUnit(Random(), Random()), amount);
        // Opposite directions can cancel out when mixed, and normalizing nothing would give NaN,
        // so the shape's own direction then stays.
        if (glm::length(mixed) > 1e-5f) direction = glm::normalize(mixed);
    }
    const Quaternion turn = FromEulerAngles(s.rotation);
    // Scale, then turn, then shift. The direction is only turned, which keeps its length at 1.
    position = s.position + turn * (position * s.scale);
    direction = turn * direction;
    return {position, direction};
}

// A given position must already be in simulation space, as EmitAt makes it. The order of the
// random draws is part of what a seed reproduces, so a draw added in between changes the effects
// that follow.
void ParticleSystem::EmitOne(const Vector3* at, const Color* inheritedColor, const float* inheritedSize) {
    if (Room() == 0) return;
    const float t = NormalizedTime();
    const ParticleMain& m = *main;
    Particle p;
    // Kept for life, so that a choice between two curves stays the same from step to step instead
    // of flickering.
    p.random = Random();
    auto [position, direction] = ShapePoint();
    if (m.scalingMode == ScalingMode::Shape) position *= GetTransform().LossyScale();
    const float speed = m.startSpeed.Evaluate(t, Random());
    if (at) {
        p.position = *at;
        p.velocity = direction * speed;
        if (m.simulationSpace == SimulationSpace::World)
            p.velocity = GetTransform().TransformDirection(p.velocity);
    } else if (m.simulationSpace == SimulationSpace::World) {
        // Fixed in the world at birth, so moving the object later leaves the particle behind.
        p.position = SimulationToWorld() * Vector4(position, 1);
        p.velocity = GetTransform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.lifetime = std::max(m.startLifetime.Evaluate(t, Random()), 1e-3f);
    p.startSize = inheritedSize ? *inheritedSize : std::max(m.startSize.Evaluate(t, Random()), 0.f);
    p.size = p.startSize;
    p.rotation = glm::radians(m.startRotation.Evaluate(t, Random()));
    p.startColor = inheritedColor ? *inheritedColor : m.startColor.Evaluate(t, Random());
    p.color = p.startColor;
    p.serial = ++_serial;
    p.hasTrail = trails->enabled && Random() < trails->ratio;
    _particles.push_back(p);
    // Particles without a trail get an empty entry too, because the two lists share their index.
    _trails.emplace_back();
    if (p.hasTrail) _trails.back().push_back({p.position, _runningTime});
    TriggerSubEmitters(p, SubEmitterType::Birth);
}

void ParticleSystem::Move(float dt) {
    const ParticleMain& m = *main;
    const float systemTime = NormalizedTime();
    // The fixed 0.5 gives all particles the same pull when the modifier is a range.
    const Vector3 gravity{0, -Gravity * m.gravityModifier.Evaluate(systemTime, 0.5f), 0};
    // Gravity pulls down in the world, whatever the system's space.
    const Vector3 localGravity = m.simulationSpace == SimulationSpace::World
                                     ? gravity
                                     : Vector3(glm::inverse(SimulationToWorld()) * Vector4(gravity, 0));
    const Quaternion toWorld = GetTransform().Rotation();
    const ParticleVelocity& v = *velocity;
    const ParticleNoise& n = *noise;
    const ParticleCustomData& c = *customData;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.age += dt;
        const float life = p.NormalizedAge();
        p.velocity += localGravity * dt;
        // Built anew in each step, whereas the velocity above accumulates gravity.
        p.animatedVelocity = {0, 0, 0};
        float speedModifier = 1;
        if (v.enabled) {
            Vector3 extra{v.x.Evaluate(life, p.random), v.y.Evaluate(life, p.random),
                          v.z.Evaluate(life, p.random)};
            const bool local = m.simulationSpace == SimulationSpace::Local;
            // The extra velocity is turned into the simulation's space only when the two spaces
            // differ.
            if (v.space == SimulationSpace::Local && !local) extra = toWorld * extra;
            if (v.space == SimulationSpace::World && local) extra = glm::inverse(toWorld) * extra;
            p.animatedVelocity = extra;
            speedModifier = v.speedModifier.Evaluate(life, p.random);
        }
        if (n.enabled) {
            const float frequency = std::max(n.frequency, 1e-4f);
            float strength = n.strength.Evaluate(life, p.random);
            if (n.damping) strength /= frequency;
            const Vector3 q = p.position * frequency + Vector3(0, 0, _runningTime * n.scrollSpeed);
            Vector3 drift{0, 0, 0};
            float amplitude = 1, scale = 1;
            for (int octave = 0; octave < std::clamp(n.octaveCount, 1, 4); ++octave) {
                const Vector3 s = q * scale;
                // One noise function serves all three axes; the far offsets make their values
                // unrelated. Successive octaves weigh 1, 0.5, 0.25 and 0.125, each twice as fine
                // as the one before.
                drift += amplitude * Vector3(GradientNoise(s), GradientNoise(s + Vector3(31.4f, 0, 0)),
                                             GradientNoise(s + Vector3(0, 47.2f, 0)));
                amplitude *= 0.5f;
                scale *= 2;
            }
            p.animatedVelocity += drift * strength;
        }
        p.position += (p.velocity + p.animatedVelocity) * speedModifier * dt;
        // Starts from the size at birth, so the curve does not compound from step to step; the
        // colour below does the same.
        p.size = p.startSize * (size->enabled ? std::max(size->size.Evaluate(life, p.random), 0.f) : 1.f);
        if (rotation->enabled)
            p.angularVelocity = glm::radians(rotation->angularVelocity.Evaluate(life, p.random));
        p.rotation += p.angularVelocity * dt;
        p.color = p.startColor;
        if (color->enabled) {
            const Color over = color->color.Evaluate(life, p.random);
            p.color = {p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
        }
        if (c.enabled) {
            const auto stream = [&](CustomDataMode mode, const std::vector<MinMaxCurve>& vectors,
                                    const MinMaxGradient& colors, Vector4& out) {
                // A disabled stream is left untouched, so values that a script has set stay.
                if (mode == CustomDataMode::Vector) {
                    for (size_t k = 0; k < std::min<size_t>(4, vectors.size()); ++k)
                        out[int(k)] = vectors[k].Evaluate(life, p.random);
                } else if (mode == CustomDataMode::Color) {
                    const Color value = colors.Evaluate(life, p.random);
                    out = {value.r, value.g, value.b, value.a};
                }
            };
            stream(c.mode1, c.vector1, c.color1, p.custom1);
            stream(c.mode2, c.vector2, c.color2, p.custom2);
        }
        if (p.hasTrail) {
            auto& points = _trails[i];
            // A part of 0.5 and a particle lifetime of 4 keep a point for two seconds.
            const float keep = std::max(trails->lifetime.Evaluate(life, p.random), 0.f) * p.lifetime;
            std::erase_if(points, [&](const TrailPoint& point) { return _runningTime - point.born > keep; });
            if (points.empty() || glm::length(points.back().position - p.position) >=
                                      std::max(trails->minVertexDistance, 1e-4f))
                points.push_back({p.position, _runningTime});
            // At most one point is added in a step, so dropping the oldest one holds the limit.
            if (points.size() > MostTrailPoints) points.erase(points.begin());
        }
    }
    // Orphans gain no points, so they shrink from the tail as their points expire.
    for (size_t i = 0; i < _orphanTrails.size(); ++i) {
        std::erase_if(_orphanTrails[i], [&](const TrailPoint& point) {
            return _runningTime - point.born > _orphanLifetimes[i];
        });
    }
}

// Survivors are moved down over the dead in one pass, which keeps their order.
void ParticleSystem::RemoveDead() {
    size_t kept = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        if (_particles[i].age >= _particles[i].lifetime) {
            // A chain of sub-emitters can lead back and add to this very list, so the loop works
            // by index and holds no reference across the call.
            TriggerSubEmitters(_particles[i], SubEmitterType::Death);
            if (!trails->dieWithParticles && _trails[i].size() > 1) {
                _orphanTrails.push_back(std::move(_trails[i]));
                // Worked out now in seconds, because the particle it depends on is about to go.
                _orphanLifetimes.push_back(std::max(trails->lifetime.Evaluate(1, _particles[i].random), 0.f) *
                                           _particles[i].lifetime);
            }
            continue;
        }
        // Without this test a trail would be moved onto itself, which may leave it empty.
        if (kept != i) {
            _particles[kept] = _particles[i];
            _trails[kept] = std::move(_trails[i]);
        }
        ++kept;
    }
    _particles.resize(kept);
    _trails.resize(kept);
    // Runs backwards so that an erasure shifts only entries already looked at. A single point
    // makes no ribbon, so it goes too.
    for (size_t i = _orphanTrails.size(); i-- > 0;) {
        if (_orphanTrails[i].size() > 1) continue;
        _orphanTrails.erase(_orphanTrails.begin() + ptrdiff_t(i));
        _orphanLifetimes.erase(_orphanLifetimes.begin() + ptrdiff_t(i));
    }
}

// Takes the particle by value, since emission further down the chain may reallocate the list it
// came from. The depth limit ends systems that trigger one another in a ring after five nested
// calls.
void ParticleSystem::TriggerSubEmitters(Particle particle, SubEmitterType type) {
    if (!subEmitters->enabled || _subEmitterDepth > 4) return;
    const Vector3 world = main->simulationSpace == SimulationSpace::World
                              ? particle.position
                              : Vector3(SimulationToWorld() * Vector4(particle.position, 1));
    ++_subEmitterDepth;
    for (const ParticleSubEmitter& sub : subEmitters->subEmitters) {
        ParticleSystem* target = sub.emitter;
        if (!target || target == this || sub.type != type || Random() > sub.emitProbability) continue;
        // The current colour and size are passed on, not those at birth, so a particle that faded
        // before its death hands on the faded colour.
        for (int32_t i = 0, times = std::min(sub.emitCount, target->Room()); i < times; ++i)
            target->EmitAt(world, sub.inheritColor ? &particle.color : nullptr,
                           sub.inheritSize ? &particle.size : nullptr);
    }
    --_subEmitterDepth;
}

}  // namespace qel
