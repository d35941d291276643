/*
 * Drives the life of components: waking, enabling, starting, frame callbacks, routines and ending.
 * Refresh is the centre, comparing what a component should be with what it is and running the
 * callbacks that close the gap. Newly enabled components wait in a shared queue until
 * StartNewComponents starts them and puts them on the callback lists, which RunCallbacks then
 * walks. Each component stores its own index in every list, so it can leave without a search.
 */
#include "engine/world/component.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/world/scene_object.h"

namespace qel {

/// The components that get one of the frame callbacks. Leaving makes a hole, so a walk is never disturbed.
class Component::CallbackList {
public:
    static CallbackList& Of(FrameCallback callback) { return All()[static_cast<size_t>(callback)]; }

    static std::array<CallbackList, 3>& All() {
        static std::array lists = {CallbackList(0, &Component::Update),
                                   CallbackList(1, &Component::LateUpdate),
                                   CallbackList(2, &Component::FixedUpdate)};
        return lists;
    }

    void Join(Component& component) {
        // Only the mark Unlisted lets a component in; one marked NotOverridden stays out for good.
        if (component._listIndex[_id] != Unlisted) return;
        CloseHoles();
        component._listIndex[_id] = static_cast<int32_t>(_members.size());
        _members.push_back(&component);
    }

    void Leave(Component& component, int32_t mark) {
        int32_t& index = component._listIndex[_id];
        if (index < 0) return;
        // The slot is emptied rather than erased, which keeps the indices of all other members
        // valid. The mark records whether the component may join again.
        _members[std::exchange(index, mark)] = nullptr;
        ++_holes;
    }

    void Run() {
        _walking = true;
        // The count is taken once, so members that join during the walk wait for the next one.
        // Indexing stays valid even if the vector grows.
        for (size_t i = 0, count = _members.size(); i < count; ++i) {
            if (Component* component = _members[i]) Log::Guard([&] { (component->*_callback)(); });
        }
        _walking = false;
        CloseHoles();
    }

private:
    CallbackList(size_t id, void (Component::*callback)()) : _id(id), _callback(callback) {}

    void CloseHoles() {
        // Closing up pays only when more than half the slots are empty: with 10 slots, 5 holes
        // stay and 6 are removed. During a walk it would shift members past the loop's index.
        if (_walking || _holes * 2 <= _members.size()) return;
        std::erase(_members, nullptr);
        _holes = 0;
        for (int32_t index = 0; Component * component : _members) component->_listIndex[_id] = index++;
    }

    size_t _id;
    void (Component::*_callback)();
    std::vector<Component*> _members;
    size_t _holes = 0;
    bool _walking = false;
};

namespace {

std::vector<Ref<Component>> unstarted;

bool HasLabel(const detail::RoutineState& routine, std::string_view label) {
    // An empty label matches every routine that has a label, but none without one.
    return label.empty() ? !routine.Label.empty() : routine.Label == label;
}

}  // namespace

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

const std::string& Component::Name() const {
    return _object->Name();
}

void Component::SetName(std::string name) {
    _object->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    Refresh();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string label) {
    if (IsEnding() || !_object->IsActiveInHierarchy()) {
        throw Failure("a routine cannot start on '{}', which is inactive", Name());
    }
    const auto state = std::make_shared<detail::RoutineState>();
    routine._coroutine.promise().State = state.get();
    state->Owner = this;
    state->IndexInOwner = _routines.size();
    state->Label = std::move(label);
    state->RootFailure = &routine._coroutine.promise().Failure;
    // Takes the coroutine handle out of the argument, so that the state holds it from here on.
    state->Root = state->Innermost = std::exchange(routine._coroutine, nullptr);
    _routines.push_back(state);
    // The first step runs at once, inside this call, so the routine is already on the list in case
    // that step stops it.
    state->Resume();
    return RoutineHandle(state);
}

void Component::StopAllRoutines() {
    // Walks a copy because stopping a routine may change the list; the shared pointers also keep
    // each state alive meanwhile.
    for (const auto& routine : std::vector(_routines)) routine->Stop();
}

void Component::StopLabelledRoutines(std::string_view label) {
    for (const auto& routine : std::vector(_routines)) {
        if (HasLabel(*routine, label)) routine->Stop();
    }
}

bool Component::HasLabelledRoutine(std::string_view label) const {
    return std::ranges::any_of(_routines, [&](const auto& routine) { return HasLabel(*routine, label); });
}

void Component::StartNewComponents() {
    // A Start may add further components, which start in this same frame.
    for (size_t i = 0; i < unstarted.size(); ++i) {
        Component* component = unstarted[i];
        // Skips components that are gone or were disabled while waiting; those queue again when
        // enabled. One switched off and on again is queued twice, and the started flag stops a
        // second Start.
        if (!component || !component->_running || component->_started) continue;
        component->_started = true;
        component->JoinLists();
        Log::Guard([&] { component->Start(); });
    }
    unstarted.clear();
}

void Component::RunCallbacks(FrameCallback callback) {
    CallbackList::Of(callback).Run();
}

template <class Call>
void Component::ForEachAwake(Call call) {
    for (Object* object : Objects::All()) {
        auto* component = dynamic_cast<Component*>(object);
        // The enabled flag is not checked, so a disabled component on an active object hears of
        // pause and quit too.
        if (!component || component->IsEnding() || !component->_woken) continue;
        if (component->_object->IsActiveInHierarchy()) Log::Guard([&] { call(*component); });
    }
}

void Component::AnnouncePause(bool paused) {
    ForEachAwake([=](Component& component) { component.OnApplicationPause(paused); });
}

void Component::AnnounceQuit() {
    ForEachAwake([](Component& component) { component.OnApplicationQuit(); });
}

void Component::Update() {
    // Reached only when a class does not override the callback or calls the base version: the
    // component then leaves this list for good, which spares later frames an empty call.
    CallbackList::Of(FrameCallback::Update).Leave(*this, NotOverridden);
}

void Component::LateUpdate() {
    CallbackList::Of(FrameCallback::LateUpdate).Leave(*this, NotOverridden);
}

void Component::FixedUpdate() {
    CallbackList::Of(FrameCallback::FixedUpdate).Leave(*this, NotOverridden);
}

void Component::OnEnd() {
    // An ending component counts as inactive, so this stops its routines and runs OnDisable, if it
    // was running, before OnDestroy.
    Refresh();
    Log::Guard([this] { OnDestroy(); });
    std::erase(_object->_components, this);
}

/// Brings the component in line with its object. Every callback may change either again, and so come back
/// here.
void Component::Refresh() {
    const bool active = !IsEnding() && _object->IsActiveInHierarchy();
    if (!active) StopAllRoutines();
    if (active && !_woken) {
        // Set before the call, so that a change made inside Wake cannot wake it twice. Refresh
        // then begins anew, because Wake may have changed the object or the enabled flag.
        _woken = true;
        Log::Guard([this] { Wake(); });
        return Refresh();
    }
    if (_running == (active && _enabled)) return;

    // Flipped before the callback, so that a nested Refresh compares against the new state.
    _running = !_running;
    if (!_running) {
        LeaveLists();
    } else if (_started) {
        JoinLists();
    } else {
        // The first time, OnEnable runs now but Start and the frame callbacks wait for
        // StartNewComponents.
        unstarted.emplace_back(this);
    }
    Log::Guard([this] { _running ? OnEnable() : OnDisable(); });
}

void Component::JoinLists() {
    for (CallbackList& list : CallbackList::All()) list.Join(*this);
}

void Component::LeaveLists() {
    // A list the component has left as NotOverridden keeps that mark, because Leave ignores
    // negative indices.
    for (CallbackList& list : CallbackList::All()) list.Leave(*this, Unlisted);
}

void Component::SkipAllCallbacks() {
    // Counting as woken and started keeps it from Wake, Start and the queue, and the marks keep it
    // off the lists; OnEnable and OnDisable still run.
    _woken = _started = true;
    _listIndex.fill(NotOverridden);
}

}  // namespace qel
