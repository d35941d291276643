#pragma once

#include "engine/reflect/object.h"

#include <array>
#include <vector>

namespace qel {

/// What the placement reads and moves of one list of detail levels. Level 0 is the finest, the last the
/// coarsest.
class LodListState : public Shared {
public:
    bool isImportant = false;  ///< Shows its minimum level always, and the budget never moves it.
    int32_t fixLevel = -1;     ///< -1 places the list; any other level pins it there.
    int32_t currLevel = 0;
    bool changed = false;  ///< The next application switches its mesh.
    int32_t minLevel = 0;  ///< The finest level that the list may show; set by every placement.
    /// The missing level that the list was last applied on, or -1 after a level that is there. A missing level
    /// is applied once, as a level whose load failed is asked for once.
    int32_t appliedHole = -1;

    virtual int LevelCount() const = 0;

    /// Of a level that exists.
    virtual int TriangleCount(int level) = 0;

    /// Never finer than its minimum, and exactly its minimum when important.
    void SetMinLevel(int level);
    int32_t GetMinLevel() const { return minLevel; }

protected:
    /// The flag that asks the pass to apply its changed lists.
    virtual void RequestRefresh() = 0;
};

/// The placement that both level-of-detail managers share: the distance bands, then a triangle budget that
/// coarsens or refines one list a level at a time. Its candidate lists are kept, so a pass allocates nothing
/// once they have grown, and each choice costs a logarithm of their length.
class LodPlacement {
public:
    /// The six distance thresholds, in the order of the tests.
    using Ranges = std::vector<int32_t>;
    static inline const Ranges DefaultRanges = {600, 400, 200, 120, 320, 520};

    void Begin();

    /// The level given by the first distance test that holds for a list with levels up to `last` now at
    /// `current`, or -1. A test whose threshold is missing from `ranges` is passed over.
    static int DistanceLevel(int last, int current, float distance, const Ranges& ranges);

    /// Counts a placed list at its current level, and makes it a candidate. False when it counts nothing.
    bool Count(LodListState& list);

    /// A pinned list counts, but is never moved.
    void AddPinned(int count) { _total += count; }

    /// Brings the total within `maxTriangles`, or refines what still fits. True when it had candidates to
    /// move.
    bool Budget(int32_t maxTriangles);

    int64_t Total() const { return _total; }

private:
    struct Entry {
        int Gap;
        uint32_t Position;
    };
    bool Coarsen(int32_t maxTriangles);
    bool Refine(int32_t maxTriangles);
    uint32_t FirstLeft(std::vector<LodListState*>& lists, uint32_t& first) const;

    std::vector<LodListState*> _coarsen, _refine;
    std::vector<Entry> _heap;
    int64_t _total = 0;
};

}  // namespace qel
