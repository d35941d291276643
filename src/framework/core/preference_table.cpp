#include "framework/core/preference_table.h"

#include "engine/base/failure.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace qel {
namespace {

uint64_t HashOf(std::string_view key) {
    return std::hash<std::string_view>()(key);
}

uint32_t HighHalf(uint64_t hash) {
    return static_cast<uint32_t>(hash >> 32);
}

}  // namespace

size_t PreferenceTable::SlotOf(std::string_view key, uint64_t hash) const {
    for (size_t i = Home(hash);; i = (i + 1) & (_slots.size() - 1)) {
        const Slot& slot = _slots[i];
        if (slot.Place == Slot::Vacant) return i;
        if (slot.HashHigh == HighHalf(hash) && _entries[slot.Place].Key == key) return i;
    }
}

const PreferenceTable::Value* PreferenceTable::Find(std::string_view key) const {
    if (_size == 0) return nullptr;
    const Slot& slot = _slots[SlotOf(key, HashOf(key))];
    return slot.Place == Slot::Vacant ? nullptr : &_entries[slot.Place].Content;
}

bool PreferenceTable::Set(std::string key, Value value) {
    MakeRoomFor(_size + 1);
    const uint64_t hash = HashOf(key);
    Slot& slot = _slots[SlotOf(key, hash)];
    const bool added = slot.Place == Slot::Vacant;
    if (added) {
        if (_freePlaces.empty()) {
            slot.Place = static_cast<uint32_t>(_entries.size());
            _entries.emplace_back();
        } else {
            slot.Place = _freePlaces.back();
            _freePlaces.pop_back();
        }
        slot.HashHigh = HighHalf(hash);
        _entries[slot.Place] = {std::move(key), std::move(value), hash, true};
        ++_size;
    } else {
        _entries[slot.Place].Content = std::move(value);
    }
    HashSize = std::max(HashSize, static_cast<int32_t>(_size));
    ++Version;
    return added;
}

void PreferenceTable::Remove(std::string_view key) {
    if (_size == 0) return;
    size_t hole = SlotOf(key, HashOf(key));
    if (_slots[hole].Place == Slot::Vacant) return;
    _entries[_slots[hole].Place] = {};
    _freePlaces.push_back(_slots[hole].Place);
    --_size;
    ++Version;
    // Moves back each later slot of the run that may sit at the hole, so that no search stops short.
    const size_t mask = _slots.size() - 1;
    for (size_t next = (hole + 1) & mask; _slots[next].Place != Slot::Vacant; next = (next + 1) & mask) {
        const size_t home = Home(_entries[_slots[next].Place].Hash);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            _slots[hole] = _slots[next];
            hole = next;
        }
    }
    _slots[hole] = {};
}

void PreferenceTable::Clear() {
    _entries.clear();
    _freePlaces.clear();
    _slots.clear();
    _size = 0;
    ++Version;
}

void PreferenceTable::Reserve(size_t count) {
    _entries.reserve(count);
    MakeRoomFor(count);
}

void PreferenceTable::MakeRoomFor(size_t count) {
    if (count * 2 <= _slots.size()) return;
    if (count >= Slot::Vacant / 2) throw Failure("a preference table holds fewer than {} entries", count);
    _slots.assign(std::bit_ceil(std::max<size_t>(count * 2, 16)), {});
    for (size_t place = 0; place < _entries.size(); ++place) {
        const Entry& entry = _entries[place];
        if (!entry.InUse) continue;
        size_t i = Home(entry.Hash);
        while (_slots[i].Place != Slot::Vacant) i = (i + 1) & (_slots.size() - 1);
        _slots[i] = {static_cast<uint32_t>(place), HighHalf(entry.Hash)};
    }
}

}  // namespace qel
