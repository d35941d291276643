#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qel {

/// The content of the preference file: typed values by key, in the order of their insertion. A new entry
/// takes the place that was freed last.
///
/// Files hold up to some hundred thousand entries, so the keys live in the entries themselves and a flat index
/// of places finds them: a load allocates only the texts, not a node per entry.
class PreferenceTable {
public:
    /// Null is an absent string. Entries that share a string in the file share it here too, so a table never
    /// takes much more memory than its file.
    using String = std::shared_ptr<const std::string>;
    using Value = std::variant<int32_t, float, String>;

    uint32_t Version = 0;  ///< Counts the changes.
    int32_t HashSize = 0;  ///< The capacity announced to other readers of the file; 0 until the first entry.

    PreferenceTable() = default;
    PreferenceTable(PreferenceTable&&) = default;
    PreferenceTable& operator=(PreferenceTable&&) = default;

    size_t Size() const { return _size; }
    const Value* Find(std::string_view key) const;

    /// True when the key is new.
    bool Set(std::string key, Value value);
    void Remove(std::string_view key);
    void Clear();
    void Reserve(size_t count);

    /// Calls `visit(key, value)` in entry order.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const Entry& entry : _entries) {
            if (entry.InUse) visit(entry.Key, entry.Content);
        }
    }

private:
    struct Entry {
        std::string Key;
        Value Content;
        uint64_t Hash = 0;
        bool InUse = false;  ///< False for a free place.
    };

    /// A place in `_entries`, with the high half of its key's hash to skip most comparisons of keys.
    struct Slot {
        static constexpr uint32_t Vacant = UINT32_MAX;
        uint32_t Place = Vacant;
        uint32_t HashHigh = 0;
    };

    /// The slot that holds `key`, or the vacant one where it would go.
    size_t SlotOf(std::string_view key, uint64_t hash) const;
    size_t Home(uint64_t hash) const { return hash & (_slots.size() - 1); }
    void MakeRoomFor(size_t count);

    std::vector<Entry> _entries;
    std::vector<uint32_t> _freePlaces;
    std::vector<Slot> _slots;  ///< Open addressing with linear probing; a power of two, at most half full.
    size_t _size = 0;
};

}  // namespace qel
