#include "framework/render/world/lod_placement.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

/// Levels with fixed triangle counts.
class Levels final : public LodListState {
public:
    Levels(std::vector<int> counts, int level, int minimum = 0) : _counts(std::move(counts)) {
        currLevel = level;
        minLevel = minimum;
    }
    int LevelCount() const override { return static_cast<int>(_counts.size()); }
    int TriangleCount(int level) override { return _counts[level]; }
    bool Refreshed = false;

private:
    void RequestRefresh() override { Refreshed = true; }
    std::vector<int> _counts;
};

TEST(LodPlacement, DistanceBandsAreStrictAndTakeTheFirstTestThatHolds) {
    const auto& ranges = LodPlacement::DefaultRanges;
    const struct {
        int Last, Current;
        float Distance;
        int Level;
    } cases[] = {
        {3, 0, 601, 3},  {3, 0, 600, 2},  {3, 0, 401, 2}, {3, 0, 400, 1},  {3, 0, 201, 1},  {3, 0, 200, -1},
        {3, 1, 119, 0},  {3, 1, 120, -1}, {3, 2, 319, 1}, {3, 2, 320, -1}, {3, 3, 519, 2},  {3, 3, 121, 1},
        {3, 3, 520, -1}, {3, 3, 600, -1}, {1, 0, 700, 1}, {2, 0, 700, 2},  {0, 0, 700, -1}, {3, 2, 601, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LodPlacement::DistanceLevel(c.Last, c.Current, c.Distance, ranges), c.Level)
            << "last " << c.Last << ", current " << c.Current << ", distance " << c.Distance;
    }
    EXPECT_EQ(LodPlacement::DistanceLevel(3, 0, 700, {}), -1) << "no thresholds, no tests";
    EXPECT_EQ(LodPlacement::DistanceLevel(3, 3, 10, {600, 400, 200}), -1) << "the refining tests are missing";
}

TEST(LodPlacement, SetMinLevelNeverShowsAFinerLevelAndPinsAnImportantList) {
    Levels plain({9, 6, 3, 1}, 0), important({9, 6, 3, 1}, 3);
    important.isImportant = true;
    plain.SetMinLevel(2);
    important.SetMinLevel(1);
    EXPECT_EQ(plain.currLevel, 2);
    EXPECT_TRUE(plain.changed && plain.Refreshed);
    EXPECT_EQ(important.currLevel, 1);
    plain.changed = false;
    plain.SetMinLevel(0);
    EXPECT_EQ(plain.currLevel, 2) << "a lower minimum only lets the budget refine";
    EXPECT_FALSE(plain.changed);
}

TEST(LodPlacement, CoarsensTheSmallestGapFirstAndTheEarliestOfATie) {
    // Each list: 100, 60, 30, 10 triangles.
    Levels a({100, 60, 30, 10}, 0), b({100, 60, 30, 10}, 1, 1), c({100, 60, 30, 10}, 0);
    Levels* lists[] = {&a, &b, &c};  // all with a gap of 0; the second shows 60 at its level
    LodPlacement placement;
    placement.Begin();
    for (Levels* list : lists) placement.Count(*list);
    EXPECT_EQ(placement.Total(), 260);
    EXPECT_TRUE(placement.Budget(200));
    // Gaps 0, 0, 0: the first goes to 1 (220), then the second to 2 (190), which fits.
    EXPECT_EQ(a.currLevel, 1);
    EXPECT_EQ(b.currLevel, 2);
    EXPECT_EQ(c.currLevel, 0);
    EXPECT_EQ(placement.Total(), 190);

    // One list may be coarsened several times in a pass, down to its last level and out of the running.
    Levels alone({100, 60, 30, 10}, 0);
    placement.Begin();
    placement.Count(alone);
    EXPECT_TRUE(placement.Budget(5));
    EXPECT_EQ(alone.currLevel, 3);
    EXPECT_EQ(placement.Total(), 10);
}

TEST(LodPlacement, RefinesTheLargestGapWhileTheFinerLevelFits) {
    // The first candidate's minimum level, 2, is the bar that a gap must pass to beat it.
    Levels a({80, 40, 20, 10}, 3, 2), b({80, 40, 20, 10}, 3, 2), c({80, 40, 20, 10}, 3, 0);
    LodPlacement placement;
    placement.Begin();
    for (Levels* list : {&a, &b, &c}) placement.Count(*list);
    EXPECT_EQ(placement.Total(), 30);
    EXPECT_TRUE(placement.Budget(60));
    // Gaps 1, 1, 3: the third (3 > 2) goes to level 2 (total 40). Its gap of 2 no longer passes the bar, so the
    // first goes to 2 (50) and leaves, then the second (60, exactly the budget, which is accepted). The third's
    // next step would make 80, so it stays.
    EXPECT_EQ(c.currLevel, 2);
    EXPECT_EQ(a.currLevel, 2);
    EXPECT_EQ(b.currLevel, 2);
    EXPECT_EQ(placement.Total(), 60);

    // With all gaps 1 and the bar at 2, the first candidate is chosen.
    Levels first({80, 40, 20, 10}, 3, 2), second({80, 40, 20, 10}, 3, 2);
    placement.Begin();
    for (Levels* list : {&first, &second}) placement.Count(*list);
    EXPECT_TRUE(placement.Budget(30));
    EXPECT_EQ(first.currLevel, 2);
    EXPECT_EQ(second.currLevel, 3);
}

TEST(LodPlacement, LeavesImportantListsToTheirMinimumAndRefinesNothingOverBudget) {
    Levels important({100, 50}, 0), plain({100, 50}, 1);
    important.isImportant = true;
    LodPlacement placement;
    placement.Begin();
    placement.Count(important);
    placement.Count(plain);
    EXPECT_FALSE(placement.Budget(10)) << "nothing that the budget may move";
    EXPECT_EQ(important.currLevel, 0);
    EXPECT_EQ(plain.currLevel, 1);
}

}  // namespace
}  // namespace qel::test
