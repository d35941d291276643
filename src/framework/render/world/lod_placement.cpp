/*
 * Chooses detail levels from distance and then trades detail against a triangle budget. A pass
 * calls Begin, then Count or AddPinned for each list, then Budget, which moves the collected
 * candidates one level at a time and keeps the running total in step. Both directions pick the
 * next list from a heap of gaps, where a gap is how far a list stands above its minimum level.
 * Heap entries are not updated in place: one that no longer matches its list is dropped when it
 * reaches the top.
 */
#include "framework/render/world/lod_placement.h"

#include <algorithm>

namespace qel {
namespace {

constexpr int NoGapChosen = 999;  // The running best that the smallest-gap choice starts from.

}  // namespace

// A list at level 0 given minimum 2 moves to 2 at once. A list at level 2 given minimum 0 stays
// there unless it is important, and is left for the budget to refine.
void LodListState::SetMinLevel(int level) {
    minLevel = level;
    if (currLevel < level) {
        currLevel = level;
        changed = true;
        RequestRefresh();
    }
    if (isImportant && minLevel < currLevel) {
        currLevel = minLevel;
        changed = true;
        RequestRefresh();
    }
}

void LodPlacement::Begin() {
    // The candidates are plain pointers that own nothing, so those of the last pass must go before
    // their lists can disappear. Clearing keeps the capacity.
    _coarsen.clear();
    _refine.clear();
    _total = 0;
}

// Thresholds differ by direction, so a list near a boundary does not flicker. With the default
// ranges and four levels, a list at level 0 and distance 450 goes to 2, since 450 is above 400. At
// 350 no test holds and it stays; it refines to 1 only below 320.
int LodPlacement::DistanceLevel(int last, int current, float distance, const Ranges& ranges) {
    struct Test {
        int MinLast;
        bool Farther;  ///< Coarsens when the distance is above the threshold, else refines below it.
        int Bound;     ///< The current level is at most this when coarsening, at least when refining.
        int Level;
    };
    static constexpr Test Tests[] = {{3, true, 2, 3},  {2, true, 1, 2},  {1, true, 0, 1},
                                     {0, false, 1, 0}, {1, false, 2, 1}, {2, false, 3, 2}};
    for (size_t i = 0; i < std::size(Tests) && i < ranges.size(); ++i) {
        const Test& test = Tests[i];
        const float threshold = float(ranges[i]);
        // Skips a test that needs more levels than the list has, so the result never exceeds the
        // last level.
        if (last < test.MinLast) continue;
        const bool holds = test.Farther ? current <= test.Bound && distance > threshold
                                        : current >= test.Bound && distance < threshold;
        if (holds) return test.Level;
    }
    return -1;
}

// A list may become a candidate in both directions: at level 1 of four with minimum 0 it can go
// either way. Important lists add to the total but are not candidates.
bool LodPlacement::Count(LodListState& list) {
    const int count = list.TriangleCount(list.currLevel);
    if (count < 1) return false;
    _total += count;
    if (list.isImportant) return true;
    if (list.currLevel > list.minLevel) _refine.push_back(&list);
    if (list.currLevel < list.LevelCount() - 1) _coarsen.push_back(&list);
    return true;
}

bool LodPlacement::Budget(int32_t maxTriangles) {
    // Only one of the two runs: refining follows a pass that was within the budget from the start.
    return Coarsen(maxTriangles) || Refine(maxTriangles);
}

// The cursor only moves forward, since an emptied slot is not filled again during the run. At
// least one slot must still hold a list, which the callers ensure by first finding a live heap
// entry.
uint32_t LodPlacement::FirstLeft(std::vector<LodListState*>& lists, uint32_t& first) const {
    while (!lists[first]) ++first;
    return first;
}

bool LodPlacement::Coarsen(int32_t maxTriangles) {
    if (_total <= maxTriangles || _coarsen.empty()) return false;
    // The smallest gap above the minimum goes first, and the earliest list of equal gaps.
    const auto later = [](const Entry& a, const Entry& b) {
        return a.Gap != b.Gap ? a.Gap > b.Gap : a.Position > b.Position;
    };
    const auto gapOf = [](const LodListState& list) { return list.currLevel - list.minLevel; };
    _heap.clear();
    for (uint32_t i = 0; i < _coarsen.size(); ++i) _heap.push_back({gapOf(*_coarsen[i]), i});
    std::make_heap(_heap.begin(), _heap.end(), later);
    uint32_t first = 0;
    while (_total > maxTriangles) {
        // An entry is stale when its list has left the candidates, or has moved since the entry
        // was pushed and now has another gap.
        while (!_heap.empty() && (!_coarsen[_heap.front().Position] ||
                                  gapOf(*_coarsen[_heap.front().Position]) != _heap.front().Gap)) {
            std::pop_heap(_heap.begin(), _heap.end(), later);
            _heap.pop_back();
        }
        if (_heap.empty()) break;
        const Entry top = _heap.front();
        // A gap of 999 or more does not beat the starting best, so the first remaining candidate
        // is taken instead.
        const uint32_t position = top.Gap < NoGapChosen ? top.Position : FirstLeft(_coarsen, first);
        if (position == top.Position) {
            std::pop_heap(_heap.begin(), _heap.end(), later);
            _heap.pop_back();
        }
        LodListState& list = *_coarsen[position];
        _total += list.TriangleCount(list.currLevel + 1) - list.TriangleCount(list.currLevel);
        // Raising the level also widens the gap, which spreads the loss: of two lists at gap 0,
        // the second moves before the first moves again.
        ++list.currLevel;
        list.changed = true;
        if (list.currLevel >= list.LevelCount() - 1) {
            _coarsen[position] = nullptr;
        } else {
            _heap.push_back({gapOf(list), position});
            std::push_heap(_heap.begin(), _heap.end(), later);
        }
    }
    return true;
}

bool LodPlacement::Refine(int32_t maxTriangles) {
    if (_total > maxTriangles || _refine.empty()) return false;
    // The largest gap goes first, the earliest of equal gaps; but only a gap above the first candidate's
    // minimum level beats that first candidate.
    const auto lower = [](const Entry& a, const Entry& b) {
        return a.Gap != b.Gap ? a.Gap < b.Gap : a.Position > b.Position;
    };
    const auto gapOf = [](const LodListState& list) { return list.currLevel - list.minLevel; };
    _heap.clear();
    for (uint32_t i = 0; i < _refine.size(); ++i) _heap.push_back({gapOf(*_refine[i]), i});
    std::make_heap(_heap.begin(), _heap.end(), lower);
    uint32_t first = 0;
    for (;;) {
        while (!_heap.empty() && (!_refine[_heap.front().Position] ||
                                  gapOf(*_refine[_heap.front().Position]) != _heap.front().Gap)) {
            std::pop_heap(_heap.begin(), _heap.end(), lower);
            _heap.pop_back();
        }
        if (_heap.empty()) break;
        const Entry top = _heap.front();
        const uint32_t firstLeft = FirstLeft(_refine, first);
        // With a top gap of 2, a first candidate whose minimum is 0 gives way, while one whose
        // minimum is 2 goes first itself.
        const uint32_t position = top.Gap > _refine[firstLeft]->minLevel ? top.Position : firstLeft;
        if (position == top.Position) {
            std::pop_heap(_heap.begin(), _heap.end(), lower);
            _heap.pop_back();
        }
        LodListState& list = *_refine[position];
        const int64_t total =
            _total - list.TriangleCount(list.currLevel) + list.TriangleCount(list.currLevel - 1);
        // A list whose next step does not fit is out for the rest of the pass, while others may
        // still fit. At a total of 28000 and a limit of 30000, going from 2000 to 5000 triangles
        // would give 31000 and is refused.
        if (total > maxTriangles) {
            _refine[position] = nullptr;
            continue;
        }
        --list.currLevel;
        list.changed = true;
        _total = total;
        if (list.currLevel <= list.minLevel) {
            _refine[position] = nullptr;
        } else {
            _heap.push_back({gapOf(list), position});
            std::push_heap(_heap.begin(), _heap.end(), lower);
        }
    }
    return true;
}

}  // namespace qel
