/*
 * Runs tweens from creation to recycling. The runner keeps the active tweens in one list; its
 * update steps each one, which uses up the delay and then renders a position on the tween's time
 * line. Rendering takes the start values the first time, turns the position into a loop number and
 * an eased progress, lets the tweener or sequence apply that, and then sends the callbacks. A
 * sequence renders its children directly, so they leave the runner's list once adopted. Killing
 * just marks a tween; a later update drops it and, if it is recyclable, resets it into a pool for
 * the next request.
 */
#include "engine/tween/tweens.h"

#include "engine/base/failure.h"
#include "engine/reflect/class_info.h"
#include "engine/tween/transform_tweens.h"
#include "engine/world/scene_object.h"
#include "engine/world/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qel {
namespace {

// Slots can be null while an update runs, since it moves each tween out of the list as it steps
// it; code that walks the list from a callback has to check for that.
std::vector<std::shared_ptr<Tween>>& Active() {
    static std::vector<std::shared_ptr<Tween>> active;
    return active;
}
std::vector<std::shared_ptr<Tweener>>& PooledTweeners() {
    static std::vector<std::shared_ptr<Tweener>> pool;
    return pool;
}
std::vector<std::shared_ptr<Sequence>>& PooledSequences() {
    static std::vector<std::shared_ptr<Sequence>> pool;
    return pool;
}

/// A direction that stays the same for one shake, from a plain integer hash.
Vector3 ShakeDirection(uint32_t step) {
    // Each call advances the captured step, so three calls give three different numbers. The top
    // 24 bits fit a float exactly and are scaled to lie from -1 up to, but not including, 1.
    auto next = [&step] {
        step = step * 1664525u + 1013904223u;
        return static_cast<float>(step >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    };
    // Braces fix the order of evaluation, so x, y and z are drawn in that order and the same step
    // gives the same direction.
    Vector3 direction{next(), next(), next()};
    const float length = glm::length(direction);
    return length > 0 ? direction / length : Vector3{0, 1, 0};
}

/// Each segment of a path is measured in this many steps, so that a tween moves along it evenly.
constexpr int PathSteps = 16;

/// The curve from `b` to `c` that passes through its neighbours `a` and `d` smoothly.
Vector3 CatmullRom(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    // At t = 0 the terms reduce to b and at t = 1 to c, so neighbouring segments meet at their
    // shared waypoint.
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (3.0f * b - a - 3.0f * c + d) * t3);
}

}  // namespace

bool Tween::TargetGone() const {
    return !target.Get();
}

// Infinity stands for endless looping, and callers test for it before they use the result as a
// length. A negative duration counts as 0.
float Tween::Total() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return std::max(_duration, 0.f) * static_cast<float>(loops);
}

float Tween::Duration(bool includeLoops) const {
    return includeLoops ? Total() : _duration;
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || _duration <= 0) return _position;
    // The cap keeps a finished tween at the end of its last loop instead of at the start of one
    // more. With 3 loops of 2 seconds, position 5 gives 1, and position 6 gives 2 rather than 0.
    const int32_t loop = std::min(CompletedLoops(), loops < 0 ? INT32_MAX : loops - 1);
    return _position - static_cast<float>(std::max(loop, 0)) * _duration;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    const float whole = Duration(includeLoops);
    if (std::isinf(whole)) return 0;
    // With no length there is nothing to divide by, so the result is 1 once complete and 0 before.
    return whole > 0 ? Elapsed(includeLoops) / whole : (IsComplete() ? 1.f : 0.f);
}

int32_t Tween::CompletedLoops() const {
    if (_duration <= 0) return IsComplete() ? std::max(loops, 0) : 0;
    const auto done = static_cast<int32_t>(std::floor(_position / _duration));
    return loops < 0 ? done : std::min(done, loops);
}

bool Tween::IsComplete() const {
    // A tween of zero length has position 0 and total 0 from the outset; asking for _begun keeps
    // it from counting as complete before it has shown its end.
    return loops >= 0 && _begun && _position >= Total();
}

void Tween::Play() {
    // New tweens are playing already, so calling this on one sends no onPlay.
    if (_playing || _killed) return;
    _playing = true;
    onPlay();
}

void Tween::Pause() {
    if (!_playing || _killed) return;
    _playing = false;
    onPause();
}

void Tween::Restart(bool includeDelay) {
    if (_killed) return;
    // Setting the waited time to the full delay is how the delay is skipped.
    _waited = includeDelay ? 0 : delay;
    _completeSent = false;
    Render(0, false);
    const bool was = _playing;
    _playing = true;
    if (!was) onPlay();
}

void Tween::Rewind(bool includeDelay) {
    if (_killed) return;
    _waited = includeDelay ? 0 : delay;
    _completeSent = false;
    // A tween that has not begun is left alone, because rendering it would take its start value
    // and send onStart.
    if (_begun) Render(0, false);
    _playing = false;
    onRewind();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    // An endless tween has no end to go to, and one without its target has nothing to show it on.
    if (complete && loops >= 0 && !TargetGone()) Render(Total(), false);
    // Marked before the callback, so that a Kill from within onKill returns at once. The tween
    // stays in the runner's list until the next update, of whatever type.
    _killed = true;
    onKill();
}

void Tween::Complete() {
    if (_killed || loops < 0) return;
    Render(Total(), false);
    if (autoKill) Kill();
}

void Tween::Goto(float to, bool andPlay) {
    if (_killed) return;
    _waited = delay;
    // Going back arms onComplete again, so it is sent when the end is reached once more.
    if (to < _position) _completeSent = false;
    Render(to, false);
    _playing = andPlay;
}

void Tween::Render(float position, bool fromSequence) {
    // Begin comes before onStart, so that the callback already finds the start value taken.
    if (!_begun) {
        _begun = true;
        Begin();
    }
    if (!_started) {
        _started = true;
        onStart();
    }
    // Must be worked out after Begin, which turns the speed of a speed-based tween into a
    // duration.
    const float total = Total();
    position = std::clamp(position, 0.f, total);
    // Counted before the position changes, so that the loops finished by this move can be told
    // apart below.
    const int32_t before = CompletedLoops();
    _position = position;
    int32_t loop = 0;
    float progress = 1;
    if (_duration > 0) {
        loop = static_cast<int32_t>(std::floor(position / _duration));
        progress = (position - static_cast<float>(loop) * _duration) / _duration;
        // The exact end belongs to the last loop. With 3 loops of 2 seconds, position 6 gives loop
        // 3 and progress 0, which would show the start again; it becomes loop 2 at progress 1.
        if (loops >= 0 && loop >= loops) loop = loops - 1, progress = 1;
    } else {
        loop = std::max(loops - 1, 0);
    }
    // Odd loops run backwards: with a duration of 2, position 2.5 is a quarter into loop 1 and
    // shows progress 0.75.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    // The ends are exact, whatever the curve.
    const float eased = progress >= 1 ? 1.f : progress <= 0 ? 0.f : Eased(ease, progress);
    Apply(eased, loopType == LoopType::Incremental ? loop : 0);
    onUpdate();
    // A long step sends one call for each loop it finishes, and a move backwards sends none.
    for (int32_t done = before; done < CompletedLoops(); ++done) onStepComplete();
    if (IsComplete() && !_completeSent) {
        // Set before the callback, so that rendering the end again from within it does not send
        // onComplete twice.
        _completeSent = true;
        onComplete();
    }
    (void)fromSequence;
}

bool Tween::Step(float deltaTime) {
    if (_killed) return false;
    // _linked tells a link whose object is gone from one that was not set, as both read as null.
    if (TargetGone() || (link.Get() == nullptr && _linked)) {
        Kill();
        return false;
    }
    // A paused tween stays in the list, with its delay standing still as well.
    if (!_playing) return true;
    float seconds = deltaTime * timeScale;
    if (_waited < delay) {
        _waited += seconds;
        if (_waited < delay) return true;
        // What is left of the step after the delay goes into the motion: with a delay of 0.5 and
        // 0.4 waited, a step of 0.2 moves the tween by 0.1.
        seconds = _waited - delay;
        _waited = delay;
    }
    Render(_position + seconds, false);
    if (IsComplete() && autoKill) Kill();
    return !_killed;
}

void Tween::Reset() {
    ease = Ease::Linear;
    loops = 1;
    loopType = LoopType::Restart;
    delay = 0;
    timeScale = 1;
    // Recycling has to be asked for again after each reuse.
    speedBased = relative = recyclable = ignoreTimeScale = false;
    autoKill = true;
    updateType = UpdateType::Normal;
    id.clear();
    target = nullptr;
    link = nullptr;
    _linked = false;
    // Emptying the callbacks keeps a reused tween from calling those of its previous user.
    onStart = onPlay = onPause = onRewind = onUpdate = onStepComplete = onComplete = onKill = {};
    onWaypointChange = {};
    _duration = _position = _waited = 0;
    _playing = true;
    _begun = _started = _killed = _inSequence = _completeSent = false;
}

void Tween::SetLink(SceneObject* object) {
    link = object;
    _linked = object != nullptr;
}

void Tweener::ChangeStartValue(Vector4 value, float duration) {
    startValue = value;
    // Keeps Begin from overwriting this value with the target's current one.
    startGiven = true;
    if (duration > 0) _duration = duration;
}

void Tweener::ChangeEndValue(Vector4 value, float duration, bool snapStartValue) {
    // Begin runs once, so after the first move this value is used as it stands, without the
    // relative or shortest-angle adjustment.
    endValue = value;
    if (duration > 0) _duration = duration;
    if (snapStartValue)
        if (Object* object = target.Get(); object && Get) startValue = Get(*object), startGiven = true;
}

void Tweener::SetTarget(Object* object) {
    // The getter and setter cast without checking, so an object of another class has to be stopped
    // here. Null passes, and the next step then kills the tween.
    if (object && _drives && !object->Class().IsA(*_drives))
        throw Failure("this tweener drives a {}, and cannot take {} '{}'", _drives->Name,
                      object->Class().Name, object->Name());
    target = object;
}

void Tweener::Begin() {
    Object* object = target.Get();
    if (!object || !Get) return;
    if (!startGiven) startValue = Get(*object);
    if (Form == Shape::Path && path) {
        path->Begin(Vector3(startValue), relative);
        // The whole way from start to last point becomes the difference that an incremental loop
        // shifts by.
        endValue = Vector4(path->Points.back(), 0);
        // The duration held a speed until now: a path 10 long at speed 5 takes 2 seconds.
        if (speedBased && _duration > 0) _duration = PathLength() / _duration;
        return;
    }
    if (Form == Shape::Shake)
        endValue = startValue;
    else if (relative)
        endValue = startValue + endValue;
    if (shortestAngles)
        for (int axis = 0; axis < 3; ++axis) {
            // The result lies within half a turn of the start: from 350 to 10 the difference is
            // -340, which becomes 20, so the end is 370 and the tween turns on through 360.
            float turn = std::fmod(endValue[axis] - startValue[axis], 360.f);
            if (turn > 180) turn -= 360;
            if (turn < -180) turn += 360;
            endValue[axis] = startValue[axis] + turn;
        }
    // Comes last, so that the distance is the one really travelled, after the relative and
    // shortest-angle changes.
    if (speedBased && _duration > 0) _duration = glm::length(endValue - startValue) / _duration;
}

void TweenPath::Begin(Vector3 start, bool relative) {
    Points.clear();
    Points.push_back(start);
    // Relative waypoints are each measured from the start, not from the waypoint before.
    for (const Vector3& point : Waypoints) Points.push_back(relative ? start + point : point);
    // Lengths begins with 0 and gains PathSteps entries a segment, so an entry's index gives its
    // segment and step; At depends on this layout. Two waypoints make two segments and 33 entries.
    Lengths.assign(1, 0.0f);
    for (size_t segment = 0; segment + 1 < Points.size(); ++segment) {
        Vector3 last = Points[segment];
        for (int step = 1; step <= PathSteps; ++step) {
            const Vector3 next = OnSegment(segment, static_cast<float>(step) / PathSteps);
            Lengths.push_back(Lengths.back() + glm::length(next - last));
            last = next;
        }
    }
    // -1 means that no waypoint has been reached, so the first one reported is 0, the start.
    Waypoint = Loop = -1;
    LastEased = 0;
}

Vector3 TweenPath::OnSegment(size_t segment, float along) const {
    const Vector3 b = Points[segment], c = Points[segment + 1];
    // Returning the points themselves avoids rounding at the joints.
    if (along <= 0) return b;
    if (along >= 1) return c;
    if (Type == TweenPathType::Linear) return b + (c - b) * along;
    // Beyond the ends the path goes on straight, so that it leaves its first point and reaches its last one
    // without slowing to a stop.
    const Vector3 a = segment > 0 ? Points[segment - 1] : 2.0f * b - c;
    const Vector3 d = segment + 2 < Points.size() ? Points[segment + 2] : 2.0f * c - b;
    return CatmullRom(a, b, c, d, along);
}

// Finds the measured step that holds the distance and interpolates within it, so that equal
// distances take equal time even where the curve's own parameter runs unevenly. Needs at least one
// point.
Vector3 TweenPath::At(float distance, float& among) const {
    const float total = Length();
    if (Points.size() < 2 || distance >= total) {
        among = static_cast<float>(Points.size() - 1);
        return Points.back();
    }
    if (distance <= 0) {
        among = 0;
        return Points.front();
    }
    // The step that holds the distance: its start lies at or before it, its end beyond.
    const auto after = std::upper_bound(Lengths.begin(), Lengths.end(), distance);
    // The distance lies strictly between 0 and the total here, so there is an entry on either side
    // of it.
    const auto step = static_cast<size_t>(after - Lengths.begin()) - 1;
    const float span = Lengths[step + 1] - Lengths[step];
    const float within = span > 0 ? (distance - Lengths[step]) / span : 0;
    // Step 24 is in segment 1, 8 of 16 steps along, which makes `among` 1.5.
    const size_t segment = step / PathSteps;
    const float along = (static_cast<float>(step % PathSteps) + within) / PathSteps;
    among = static_cast<float>(segment) + along;
    return OnSegment(segment, along);
}

void TweenPath::Clear() {
    Waypoints.clear();
    Type = TweenPathType::Linear;
    Mode = PathMode::Ignore;
    Turn = nullptr;
    Points.clear();
    Lengths.clear();
    Waypoint = Loop = -1;
    LastEased = 0;
}

void Tweener::ReachWaypoint(float among, bool forward) {
    // The last waypoint passed: behind the point, whichever way it goes.
    const auto waypoint = static_cast<int32_t>(forward ? std::floor(among) : std::ceil(among));
    const int32_t from = path->Waypoint;
    if (waypoint == from) return;
    // Stored before the callbacks, so that one which moves the tween does not cause the same
    // waypoints to be sent again.
    path->Waypoint = waypoint;
    // Each waypoint passed in the step, in the order of passing. A callback may kill the tween, which keeps
    // its path until it is recycled.
    if (from < waypoint)
        for (int32_t passed = from + 1; passed <= waypoint; ++passed) onWaypointChange(passed);
    else
        for (int32_t passed = from - 1; passed >= waypoint; --passed) onWaypointChange(passed);
}

void Tweener::ApplyPath(Object& object, float eased, int32_t loop) {
    TweenPath& way = *path;
    if (way.Points.empty()) return;
    const float total = way.Length(), distance = eased * total;
    float among = 0;
    Vector3 point = way.At(distance, among);
    // Each incremental loop carries on from where the one before ended.
    if (loop > 0) point += Vector3(endValue - startValue) * static_cast<float>(loop);
    Set(object, Vector4(point, 0));
    // Has to be read before LastEased is updated further down.
    const bool forward = eased >= way.LastEased;
    if (way.Turn && way.Mode != PathMode::Ignore && total > 0) {
        // The direction comes from two points a thousandth of the length to either side, cut off
        // at the ends of the path, where one side remains.
        const float reach = total * 1e-3f;
        float ignored = 0;
        const Vector3 ahead = way.At(std::min(distance + reach, total), ignored) -
                              way.At(std::max(distance - reach, 0.0f), ignored);
        // Where the two points nearly coincide there is no direction to face, and the object keeps
        // its rotation. On the way back it faces the way it moves.
        if (glm::length(ahead) > 1e-6f) way.Turn(object, forward ? ahead : -ahead, way.Mode);
    }
    // A new loop that starts at the start meets the waypoints afresh.
    const int32_t run = loops < 0 ? CompletedLoops() : std::min(CompletedLoops(), loops - 1);
    if (run != way.Loop && loopType != LoopType::Yoyo && way.Loop >= 0) way.Waypoint = -1;
    way.Loop = run;
    way.LastEased = eased;
    // Comes last because callbacks may move or kill the tween; by now the point is set and the
    // path's state is stored.
    ReachWaypoint(among, forward);
}

void Tweener::Apply(float eased, int32_t loop) {
    Object* object = target.Get();
    if (!object || !Set) return;
    if (Form == Shape::Path && path) return ApplyPath(*object, eased, loop);
    Vector4 from = startValue, to = endValue;
    if (loop > 0) {
        // From 0 to 10, loop 2 runs from 20 to 30.
        const Vector4 shift = (endValue - startValue) * static_cast<float>(loop);
        from += shift, to += shift;
    }
    Vector4 value = TweenBlend(from, to, eased);
    if (Form == Shape::Jump && eased > 0 && eased < 1) {
        const float hop = eased * static_cast<float>(std::max(numJumps, 1));
        const float within = hop - std::floor(hop);
        // The parabola is 0 at both ends of a hop and 1 in its middle. With 2 hops, eased 0.25 is
        // half way through the first, so y is raised by the full jumpPower.
        value.y += jumpPower * 4 * within * (1 - within);
    } else if (Form == Shape::Shake && eased < 1) {
        // The direction holds until this number changes: at 10 shakes a second, 0.35 seconds gives
        // 3. The offset fades with progress and is gone at the end.
        const auto step = static_cast<uint32_t>(Elapsed() * static_cast<float>(std::max(vibrato, 1)));
        value += Vector4(ShakeDirection(step + 1) * shakeStrength * (1 - eased), 0);
    }
    Set(*object, value);
}

void Tweener::Reset() {
    Tween::Reset();
    Get = nullptr;
    Set = nullptr;
    _drives = nullptr;
    Form = Shape::Straight;
    startValue = endValue = Vector4(0);
    startGiven = shortestAngles = false;
    jumpPower = 0;
    numJumps = 1;
    shakeStrength = Vector3(0);
    vibrato = 10;
    // The path object stays with the tweener, and its vectors keep their capacity.
    if (path) path->Clear();
}

void Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    // A null child is refused because an entry without one is taken for a callback.
    if (!tween || tween.get() == this) throw std::invalid_argument("A sequence needs another tween to hold");
    if (tween->_inSequence) throw std::invalid_argument("The tween is in a sequence already");
    // Makes the runner drop the tween at its next update; otherwise both it and the sequence would
    // move it.
    tween->_inSequence = true;
    tween->_playing = true;
}

void Sequence::Insert(float at, const std::shared_ptr<Tween>& tween) {
    Adopt(tween);
    at = std::max(at, 0.f);
    _entries.push_back({at, tween, {}});
    _lastAt = at;
    // Uses the child's loops, duration and delay as they are now; changing them later does not
    // lengthen the sequence. A child of 2 seconds with a delay of 0.5, put at 2, ends at 4.5. An
    // endless child leaves the length as it is.
    const float end = at + tween->Total() + tween->delay;
    if (!std::isinf(end)) _duration = std::max(_duration, end);
}

void Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Insert(_duration, tween);
}

void Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Insert(_lastAt, tween);
}

void Sequence::Shift(float seconds) {
    for (Entry& entry : _entries) entry.At += seconds;
    _duration += seconds;
    _lastAt += seconds;
}

void Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
    Adopt(tween);
    const float length = tween->Total() + tween->delay;
    // The others move up before the new entry is put in, which would otherwise be shifted too.
    Shift(length);
    _entries.insert(_entries.begin(), {0, tween, {}});
    _lastAt = 0;
}

void Sequence::AppendInterval(float seconds) {
    _duration += std::max(seconds, 0.f);
}

void Sequence::PrependInterval(float seconds) {
    Shift(std::max(seconds, 0.f));
}

void Sequence::AppendCallback(Delegate<> callback) {
    InsertCallback(_duration, std::move(callback));
}

void Sequence::PrependCallback(Delegate<> callback) {
    // Goes to the front of the list and so runs before other entries at time 0. Callbacks take no
    // time, so nothing is shifted.
    _entries.insert(_entries.begin(), {0, nullptr, std::move(callback)});
}

void Sequence::InsertCallback(float at, Delegate<> callback) {
    // Neither the length nor the place that Join uses is changed by a callback.
    _entries.push_back({std::max(at, 0.f), nullptr, std::move(callback)});
}

void Sequence::Apply(float eased, int32_t) {
    const float now = eased * _duration;
    const bool forward = now >= _shown;
    auto show = [&](Entry& entry) {
        if (!entry.Child) {
            // A callback runs when a forward move passes its time: going from 0.9 to 1.1 runs one
            // at 1, and going back does not. _shown starts at -1, so one at 0 runs on the first
            // showing.
            if (forward && now >= entry.At && (_shown < entry.At || (_shown < 0 && entry.At == 0)))
                entry.Callback();
            return;
        }
        Tween& child = *entry.Child;
        if (child._killed) return;
        const float local = now - entry.At - child.delay;
        // Rendering a child too early would make it take its start value before the tweens ahead
        // of it have done their work. One that has begun is still rendered, clamped to its start,
        // so that going backwards restores it.
        if (local < 0 && !child._begun) return;  // Not reached yet.
        // This bypasses Step, so the child's own pause, timeScale and autoKill have no effect
        // here, and it survives for further loops.
        child.Render(local, true);
    };
    // Backwards, the later tweens go first, so that each value ends on the earliest tween's.
    if (forward)
        for (Entry& entry : _entries) show(entry);
    else
        for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry) show(*entry);
    _shown = now;
}

void Sequence::Reset() {
    Tween::Reset();
    // Lets go of the children, which are not put into the pool by this.
    _entries.clear();
    _lastAt = 0;
    _shown = -1;
}

std::shared_ptr<Tweener> Tweens::NewTweener(Object& target, Tweener::Getter get, Tweener::Setter set,
                                            Vector4 endValue, float duration) {
    auto& pool = PooledTweeners();
    std::shared_ptr<Tweener> tween;
    if (!pool.empty()) {
        tween = std::move(pool.back());
        pool.pop_back();
    } else {
        tween = std::make_shared<Tweener>();
    }
    tween->target = &target;
    // Recorded from the first target, for SetTarget to check later ones against.
    tween->_drives = &target.Class();
    tween->Get = get;
    tween->Set = set;
    tween->endValue = endValue;
    tween->SetDuration(duration);
    // The list shares ownership, so the tween runs even if the caller drops the result.
    Active().push_back(tween);
    return tween;
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto& pool = PooledSequences();
    std::shared_ptr<Sequence> sequence;
    if (!pool.empty()) {
        sequence = std::move(pool.back());
        pool.pop_back();
    } else {
        sequence = std::make_shared<Sequence>();
    }
    Active().push_back(sequence);
    return sequence;
}

void Tweens::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    auto& active = Active();
    size_t kept = 0;
    // Tweens that callbacks create meanwhile join at the end and move in this same pass.
    for (size_t i = 0; i < active.size(); ++i) {
        // The local pointer keeps the tween alive while its callbacks run, even if they add tweens
        // and the list reallocates. For the same reason the loop uses an index and reads the size
        // afresh.
        std::shared_ptr<Tween> tween = std::move(active[i]);
        bool keep;
        if (tween->_inSequence)
            keep = false;  // Its sequence moves it now.
        else if (tween->updateType != type)
            keep = !tween->_killed;
        else
            keep = tween->Step(tween->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
        if (keep) {
            // Kept tweens close up towards the front in their order; kept cannot exceed i, so no
            // unvisited slot is overwritten.
            active[kept++] = std::move(tween);
        } else if (tween->recyclable && !tween->_inSequence) {
            // Reset before pooling, so that what the pool hands out is like new. A tween in a
            // sequence is left alone, as the sequence still uses it.
            tween->Reset();
            if (auto tweener = std::dynamic_pointer_cast<Tweener>(tween))
                PooledTweeners().push_back(tweener);
            else if (auto sequence = std::dynamic_pointer_cast<Sequence>(tween))
                PooledSequences().push_back(sequence);
        }
    }
    active.resize(kept);
}

void Tweens::KillAll(bool complete) {
    for (size_t i = 0; i < Active().size(); ++i) {
        // The copy stays valid if an onKill callback adds tweens; those are reached by this loop
        // and killed too.
        std::shared_ptr<Tween> tween = Active()[i];
        if (tween && !tween->_inSequence) tween->Kill(complete);
    }
}

int32_t Tweens::Kill(const Object* target, bool complete) {
    int32_t count = 0;
    for (size_t i = 0; i < Active().size(); ++i) {
        std::shared_ptr<Tween> tween = Active()[i];
        // A null target matches nothing; without that test it would match tweens that have no
        // target.
        if (tween && tween->IsActive() && target && tween->target.Get() == target)
            tween->Kill(complete), ++count;
    }
    return count;
}

int32_t Tweens::KillById(const std::string& id, bool complete) {
    int32_t count = 0;
    for (size_t i = 0; i < Active().size(); ++i) {
        std::shared_ptr<Tween> tween = Active()[i];
        if (tween && tween->IsActive() && tween->id == id) tween->Kill(complete), ++count;
    }
    return count;
}

void Tweens::ClearCachedTweens() {
    PooledTweeners().clear();
    PooledSequences().clear();
}

int32_t Tweens::PlayingCount() {
    return static_cast<int32_t>(std::count_if(Active().begin(), Active().end(), [](const auto& tween) {
        // Children of a sequence are left out, so a sequence counts as one.
        return tween && tween->IsPlaying() && !tween->IsInSequence();
    }));
}

int32_t Tweens::PooledCount() {
    return static_cast<int32_t>(PooledTweeners().size() + PooledSequences().size());
}

void Tweens::SetCapacity(int32_t tweens, int32_t pooled) {
    constexpr int32_t Most = 1 << 20;
    // Both numbers are checked before any room is set aside, so a refused call changes nothing.
    // Below that, negative numbers count as 0, and reserve does not shrink what is there.
    if (tweens > Most || pooled > Most)
        throw Failure("room for {} tweens and {} pooled ones is more than the {} that may be set aside",
                      tweens, pooled, Most);
    Active().reserve(static_cast<size_t>(std::max(tweens, 0)));
    PooledTweeners().reserve(static_cast<size_t>(std::max(pooled, 0)));
}

}  // namespace qel
