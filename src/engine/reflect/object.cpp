/*
 * Keeps every Object in a table of slots and carries it from creation to the release of its
 * memory. Adopt gives a new object a slot; Destroy only queues it in `doomed`, while DestroyNow
 * ends it on the spot and moves it from its slot to `ended`. Collect works through both lists,
 * which is why plain pointers outlive the end of their object until then.
 */
#include "engine/reflect/object.h"

#include "engine/base/failure.h"
#include "engine/base/log.h"
#include "engine/reflect/content.h"
#include "engine/reflect/lua_objects.h"

#include <algorithm>
#include <ranges>

namespace qel {
namespace {

std::vector<uint32_t> freeSlots;
std::vector<Ref<Object>> doomed;
std::vector<std::shared_ptr<Object>> ended;
int64_t lastId = 0;

void RequireUnpinned(const Object& object) {
    if (!object.IsPinned()) return;
    throw Failure("the {} '{}' cannot be destroyed on its own", object.Class().Name, object.Name());
}

}  // namespace

std::vector<Objects::Slot> Objects::_slots;

const ClassInfo& Reflected::Class() const {
    if (!_class) _class = &ClassInfo::Nearest(*this);
    return *_class;
}

Object& Object::Clone() const {
    Object& copy = Class().Create();
    copy.SetName(Name());
    // The map pairs the original with its copy, for stored fields that refer to the object itself.
    CopyFields(*this, copy, {{this, &copy}});
    return copy;
}

void Objects::Adopt(std::unique_ptr<Object> object) {
    // A full table first grows by one empty slot, so that the code below has a single case: with
    // slots 0 to 2 taken, index 3 is listed as free and used at once.
    if (freeSlots.empty()) {
        freeSlots.push_back(static_cast<uint32_t>(_slots.size()));
        _slots.emplace_back();
    }
    object->_id = ++lastId;
    object->_slot = freeSlots.back();
    _slots[freeSlots.back()].Occupant = std::move(object);
    freeSlots.pop_back();
}

std::vector<Object*> Objects::All() {
    std::vector<Object*> all;
    for (const Slot& slot : _slots) {
        if (slot.Occupant) all.push_back(slot.Occupant.get());
    }
    // Slots are reused, so their order says nothing about age: the newest object may sit in slot
    // 0.
    std::ranges::sort(all, {}, &Object::Id);
    return all;
}

void Objects::Collect() {
    // Ending and freeing may each destroy further objects.
    while (!doomed.empty() || !ended.empty()) {
        // Goes by index and reads the size anew, because OnEnd may call Destroy and so append to
        // `doomed`. An object that was queued twice or has ended meanwhile reads as null here and
        // is skipped.
        for (size_t i = 0; i < doomed.size(); ++i) Log::Guard([&] { DestroyNow(doomed[i]); });
        doomed.clear();
        for (size_t i = 0; i < ended.size(); ++i) ended[i].reset();
        ended.clear();
    }
}

void Objects::Clear() {
    // Callbacks may create objects while others end, so the table is listed again until it is
    // empty.
    for (auto all = All(); !all.empty(); all = All()) {
        for (Object* object : all | std::views::reverse) {
            object->_pinned = false;
            DestroyNow(object);
        }
        Collect();
    }
    Collect();
}

bool Objects::BeginEnd(Object& object) {
    if (object.IsEnding()) return false;
    object._life = Object::Life::Ending;
    return true;
}

// A Ref taken at generation 1 stops matching once the slot is at 2, even when a new object moves
// in. Generation 0 is that of an empty Ref, so a count that wraps around to it retires the slot.
void Objects::FinishEnd(Object& object) {
    object._life = Object::Life::Ended;
    Slot& slot = _slots[object._slot];
    ended.push_back(std::move(slot.Occupant));
    Lua::Forget(ended.back());
    // A slot whose generations are used up is left empty, so that no old Ref comes back to life.
    if (++slot.Generation != 0) freeSlots.push_back(object._slot);
}

void Destroy(Object* object) {
    if (!object || object->IsEnding()) return;
    RequireUnpinned(*object);
    doomed.emplace_back(object);
}

void DestroyNow(Object* object) {
    if (!object || object->IsEnding()) return;
    RequireUnpinned(*object);
    // Marked before OnEnd runs, so that a callback that destroys the same object again returns at
    // once instead of recursing.
    Objects::BeginEnd(*object);
    Log::Guard([&] { object->OnEnd(); });
    Objects::FinishEnd(*object);
}

}  // namespace qel
