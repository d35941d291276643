#pragma once

#include "engine/base/delegate.h"
#include "engine/reflect/object.h"

#include <vector>

namespace qel {

/// A list of notifications that a widget sends, such as a button's clicks or a tween's end. Scripts and
/// components add to it; a one-shot entry is dropped after the first time it runs.
///
/// Running it calls the entries that it held when the run began, so an entry may change the list or
/// destroy the widget that sends it. Main thread only.
class WidgetEvent : public Shared {
public:
    /// Adds `listener` unless it is there already (the same Lua function counts as the same listener).
    void Add(Delegate<> listener, bool oneShot = false);

    /// Replaces every entry by this one; nil empties the list.
    void Set(Delegate<> listener);
    void Remove(const Delegate<>& listener);
    void Clear() { _entries.clear(); }
    int32_t Count() const { return static_cast<int32_t>(_entries.size()); }
    bool IsEmpty() const { return _entries.empty(); }

    void Execute();

private:
    struct Entry {
        Delegate<> Listener;
        bool OneShot = false;
    };
    std::vector<Entry> _entries;
};

}  // namespace qel
