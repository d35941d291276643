#include "framework/core/preference_table.h"

#include <algorithm>

namespace qel {

const PreferenceTable::Value* PreferenceTable::Find(const std::string& key) const {
    const auto found = _places.find(key);
    return found == _places.end() ? nullptr : &_entries[found->second].Content;
}

bool PreferenceTable::Set(std::string key, Value value) {
    const size_t vacant = _freePlaces.empty() ? _entries.size() : _freePlaces.back();
    const auto [place, added] = _places.try_emplace(std::move(key), vacant);
    if (added && _freePlaces.empty()) _entries.emplace_back();
    if (added && !_freePlaces.empty()) _freePlaces.pop_back();
    _entries[place->second] = {&place->first, std::move(value)};
    HashSize = std::max(HashSize, static_cast<int32_t>(Size()));
    ++Version;
    return added;
}

void PreferenceTable::Remove(const std::string& key) {
    const auto found = _places.find(key);
    if (found == _places.end()) return;
    _entries[found->second] = {};
    _freePlaces.push_back(found->second);
    _places.erase(found);
    ++Version;
}

void PreferenceTable::Clear() {
    _entries.clear();
    _freePlaces.clear();
    _places.clear();
    ++Version;
}

void PreferenceTable::Reserve(size_t count) {
    _places.reserve(count);
    _entries.reserve(count);
}

}  // namespace qel
