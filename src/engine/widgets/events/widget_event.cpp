/*
 * Keeps listeners in the order they were added, each at most once, and calls them in that order.
 * Add and Remove both go by SameListener, which compares the identities of the targets one by one,
 * so the same targets in another order make a different listener.
 */
#include "engine/widgets/events/widget_event.h"

#include <algorithm>

namespace qel {
namespace {

bool SameListener(const Delegate<>& a, const Delegate<>& b) {
    const auto left = a.Targets(), right = b.Targets();
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](const auto& x, const auto& y) { return x->Identity() == y->Identity(); });
}

}  // namespace

void WidgetEvent::Add(Delegate<> listener, bool oneShot) {
    if (!listener) return;
    for (Entry& entry : _entries) {
        if (SameListener(entry.Listener, listener)) {
            // Adding a listener again keeps its place and only takes the new flag, so a lasting
            // entry can become one-shot.
            entry.OneShot = oneShot;
            return;
        }
    }
    _entries.push_back({std::move(listener), oneShot});
}

void WidgetEvent::Set(Delegate<> listener) {
    _entries.clear();
    Add(std::move(listener));
}

void WidgetEvent::Remove(const Delegate<>& listener) {
    std::erase_if(_entries, [&](const Entry& entry) { return SameListener(entry.Listener, listener); });
}

void WidgetEvent::Execute() {
    if (_entries.empty()) return;
    // The one-shot entries leave before anything runs, so that one which adds itself again stays.
    const std::vector<Entry> running = _entries;
    std::erase_if(_entries, [](const Entry& entry) { return entry.OneShot; });
    for (const Entry& entry : running) entry.Listener();
}

}  // namespace qel
