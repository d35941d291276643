#pragma once

#include "engine/world/routine.h"

#include <array>

namespace qel {

class SceneObject;
class Transform;

enum class FrameCallback { Update, LateUpdate, FixedUpdate };

/// A piece of behaviour on a scene object. What its callbacks throw is logged, and the frame goes on.
class Component : public Object {
public:
    SceneObject& GetSceneObject() const { return *_object; }
    Transform& GetTransform() const;

    /// Those of its scene object.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _running; }
    bool HasWoken() const { return _woken; }

    /// Runs the routine up to its first wait. It is stopped when the object is deactivated or this component
    /// destroyed, but not when the component is disabled. Throws while the object is inactive.
    RoutineHandle StartRoutine(Routine routine, std::string label = {});
    void StopAllRoutines();

    /// These two reach the routines that were started with a label, or with any label when it is empty.
    void StopLabelledRoutines(std::string_view label);
    bool HasLabelledRoutine(std::string_view label) const;

    /// Copies its whole scene object, and gives its own counterpart there.
    Object& Clone() const override;

    /// For the frame loop.
    static void StartNewComponents();
    static void RunCallbacks(FrameCallback callback);

    /// These two reach every component that has woken and whose object is active, oldest first.
    static void AnnouncePause(bool paused);
    static void AnnounceQuit();

protected:
    Component() = default;

    /// Once, when its object is first active, even while the component is disabled.
    virtual void Wake() {}
    virtual void OnEnable() {}

    /// Once, at the start of the first frame that it is active and enabled, before its first Update.
    virtual void Start() {}
    virtual void OnDisable() {}

    /// Also when it never woke. The rest of a hierarchy that is destroyed with it is still alive.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend struct detail::RoutineState;
    class CallbackList;
    static constexpr int32_t Unlisted = -1, NotOverridden = -2;

    // The base versions take the component off their list for good, so only overriders cost time in a frame.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();

    void OnEnd() final;
    void Refresh();
    void JoinLists();
    void LeaveLists();
    void SkipAllCallbacks();
    template <class Call>
    static void ForEachAwake(Call call);

    SceneObject* _object = nullptr;
    std::vector<std::shared_ptr<detail::RoutineState>> _routines;
    std::array<int32_t, 3> _listIndex = {Unlisted, Unlisted, Unlisted};
    bool _enabled = true, _woken = false, _started = false, _running = false;
};

}  // namespace qel
