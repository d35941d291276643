#pragma once

#include "engine/base/delegate.h"
#include "engine/base/math.h"
#include "engine/reflect/object.h"
#include "engine/tween/easing.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class Camera;
class SceneObject;
class Transform;

/// What a tween does at the end of each loop but the last: start again, turn round, or go on from where it is.
enum class LoopType { Restart, Yoyo, Incremental };

/// Which part of the frame moves a tween.
enum class UpdateType { Normal, Late, Fixed };

/// How a rotation tween turns: the shortest way, the whole way even beyond a turn, or by the angles added
/// about the world's or the object's own axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

/// How a path runs through its waypoints: in straight lines, or on a smooth curve through each of them.
enum class TweenPathType { Linear, CatmullRom };

/// How an object on a path turns to face its way: not at all; its forward axis along the path; or, for a path
/// in the x-y plane, about z only, its up axis (seen from above) or its right axis (seen from the side) along
/// the path.
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

/// A timed change: a delay, then `loops` runs of its duration, shaped by its ease. It belongs to the tween
/// runner from its creation until it is killed; a killed tween that may be recycled goes back to the pool and
/// is handed out again, so a script must not touch it after its kill.
class Tween : public Shared {
public:
    virtual ~Tween() = default;

    Ease ease = Ease::Linear;
    int32_t loops = 1;  ///< -1 for ever.
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    float timeScale = 1;
    bool speedBased = false;  ///< The duration is a speed in units per second.
    bool relative = false;    ///< The end value is added to the start value.
    bool autoKill = true;     ///< Killed once complete.
    bool recyclable = false;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    std::string id;
    Ref<Object> target;     ///< Killed when it is destroyed.
    Ref<SceneObject> link;  ///< Killed when this object is destroyed, once set with SetLink.

    /// A tweener drives objects of its first target's class only, and throws for any other.
    virtual void SetTarget(Object* object) { target = object; }
    void SetLink(SceneObject* object);

    Delegate<> onStart, onPlay, onPause, onRewind, onUpdate, onStepComplete, onComplete, onKill;
    /// A path tween reached the waypoint of that index; 0 is where it started.
    Delegate<int32_t> onWaypointChange;

    void Play();
    void Pause();
    void Restart(bool includeDelay = true);
    void Rewind(bool includeDelay = true);
    /// Goes to the end first when `complete`.
    void Kill(bool complete = false);
    void Complete();
    /// To a time within the loops, delay excluded.
    void Goto(float to, bool andPlay = false);

    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int32_t CompletedLoops() const;
    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return _playing && !_killed; }
    bool IsComplete() const;
    bool IsInSequence() const { return _inSequence; }

    /// Moves on by the frame's time, for the runner. Gives false once the tween is to be dropped.
    bool Step(float deltaTime);

protected:
    /// Shows the value at `eased` (0 at the start, 1 at the end) of loop number `loop`.
    virtual void Apply(float eased, int32_t loop) = 0;
    /// Takes the start values, the first time it moves.
    virtual void Begin() {}
    virtual bool TargetGone() const;
    /// Back to the state of a new tween, for recycling.
    virtual void Reset();

    float _duration = 0;

private:
    friend class Sequence;
    friend class Tweens;

    /// Shows the tween at `position` and sends the callbacks of what that passed.
    void Render(float position, bool fromSequence);
    float Total() const;

    float _position = 0, _waited = 0;
    bool _playing = true, _begun = false, _started = false, _killed = false, _inSequence = false;
    bool _completeSent = false, _linked = false;
};

/// The way of a path tween: its waypoints and how it runs through them, and what it has worked out of them.
struct TweenPath {
    /// Turns the target to face a direction.
    using Turner = void (*)(Object&, Vector3 direction, PathMode mode);

    std::vector<Vector3> Waypoints;  ///< After the start; added to the start when the tween is relative.
    TweenPathType Type = TweenPathType::Linear;
    PathMode Mode = PathMode::Ignore;
    Turner Turn = nullptr;

    std::vector<Vector3> Points;  ///< The start, then the waypoints, from the tween's beginning on.
    std::vector<float> Lengths;   ///< The distance to each step of the path, a few steps a segment.
    int32_t Waypoint = -1, Loop = -1;
    float LastEased = 0;

    /// Lays the path out from `start`.
    void Begin(Vector3 start, bool relative);
    float Length() const { return Lengths.empty() ? 0 : Lengths.back(); }
    /// The point at a distance along the path, and where it lies among the waypoints: 1.5 is half way from
    /// the first after the start to the second.
    Vector3 At(float distance, float& among) const;
    Vector3 OnSegment(size_t segment, float along) const;
    /// Back to a new path's state, keeping the room it has.
    void Clear();
};

/// Moves one value of a target from a start to an end value: a position, an angle, a scale, a size; or a
/// position along a path of waypoints. The value is read and written through two plain functions, so every
/// kind shares one class and no frame allocates.
class Tweener final : public Tween {
public:
    using Getter = Vector4 (*)(Object&);
    using Setter = void (*)(Object&, Vector4);

    enum class Shape { Straight, Jump, Shake, Path };

    Getter Get = nullptr;
    Setter Set = nullptr;
    Shape Form = Shape::Straight;
    Vector4 startValue{0}, endValue{0};
    bool startGiven = false;
    float jumpPower = 0;
    int32_t numJumps = 1;
    Vector3 shakeStrength{0};
    int32_t vibrato = 10;         ///< Shakes per second.
    bool shortestAngles = false;  ///< Turns each angle the short way round.
    /// Only a path tween has one; it stays with a recycled tween, so that the next path needs no room.
    std::unique_ptr<TweenPath> path;

    Vector4 StartValue() const { return startValue; }
    Vector4 EndValue() const { return endValue; }
    /// A new start; with a duration above 0, a new duration too.
    void ChangeStartValue(Vector4 value, float duration = -1);
    void ChangeEndValue(Vector4 value, float duration = -1, bool snapStartValue = false);
    void SetDuration(float duration) { _duration = duration; }
    void SetTarget(Object* object) override;

    /// The length of the path, once the tween has begun; 0 for other tweens.
    float PathLength() const { return path ? path->Length() : 0; }

protected:
    void Apply(float eased, int32_t loop) override;
    void Begin() override;
    void Reset() override;

private:
    void ApplyPath(Object& object, float eased, int32_t loop);
    void ReachWaypoint(float among, bool forward);

    friend class Tweens;

    const ClassInfo* _drives = nullptr;  ///< What Get and Set take.
};

/// Tweens, intervals and callbacks laid out on one time line and played as one tween.
class Sequence final : public Tween {
public:
    void Append(const std::shared_ptr<Tween>& tween);
    void Prepend(const std::shared_ptr<Tween>& tween);
    void Insert(float at, const std::shared_ptr<Tween>& tween);
    /// At the start of the last tween appended or joined.
    void Join(const std::shared_ptr<Tween>& tween);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(Delegate<> callback);
    void PrependCallback(Delegate<> callback);
    void InsertCallback(float at, Delegate<> callback);

protected:
    void Apply(float eased, int32_t loop) override;
    bool TargetGone() const override { return false; }
    void Reset() override;

private:
    struct Entry {
        float At = 0;
        std::shared_ptr<Tween> Child;
        Delegate<> Callback;
    };
    void Adopt(const std::shared_ptr<Tween>& tween);
    void Shift(float seconds);

    std::vector<Entry> _entries;
    float _lastAt = 0, _shown = -1;
};

/// Runs every tween: creates them (from the pool when it can), moves them each frame, kills them.
class Tweens {
public:
    static std::shared_ptr<Tweener> NewTweener(Object& target, Tweener::Getter get, Tweener::Setter set,
                                               Vector4 endValue, float duration);
    static std::shared_ptr<Sequence> NewSequence();

    /// Moves the tweens of one kind of update on.
    static void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);

    static void KillAll(bool complete = false);
    /// Kills those of a target or of an id; gives how many.
    static int32_t Kill(const Object* target, bool complete = false);
    static int32_t KillById(const std::string& id, bool complete = false);
    /// Empties the pool of recycled tweens.
    static void ClearCachedTweens();
    static int32_t PlayingCount();
    static int32_t PooledCount();
    /// Room for this many tweens and this many in the pool, so that they need no allocation later. Throws for
    /// more than a million or so.
    static void SetCapacity(int32_t tweens, int32_t pooled);
};

}  // namespace qel
