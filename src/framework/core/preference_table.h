#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace qel {

/// The content of the preference file: typed values by key, in the order of their insertion. A new entry
/// takes the place that was freed last.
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

    size_t Size() const { return _places.size(); }
    const Value* Find(const std::string& key) const;

    /// True when the key is new.
    bool Set(std::string key, Value value);
    void Remove(const std::string& key);
    void Clear();
    void Reserve(size_t count);

    /// Calls `visit(key, value)` in entry order.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const Entry& entry : _entries) {
            if (entry.Key) visit(*entry.Key, entry.Content);
        }
    }

private:
    struct Entry {
        const std::string* Key = nullptr;  ///< Lies in `_places`; null for a free place.
        Value Content;
    };

    std::unordered_map<std::string, size_t> _places;
    std::vector<Entry> _entries;
    std::vector<size_t> _freePlaces;
};

}  // namespace qel
