/*
 * Checks PreferenceTable by itself: the order of its entries, the reuse of freed places, and
 * lookup under heavy change. The first test follows a few keys by hand, and the second applies the
 * same random changes to the table and to a std::map and then compares the two.
 */
#include "framework/core/preference_table.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <map>
#include <random>

namespace qel::test {
namespace {

using testing::ElementsAre;

std::vector<std::string> Keys(const PreferenceTable& table) {
    std::vector<std::string> keys;
    table.ForEach([&](const std::string& key, const PreferenceTable::Value&) { keys.push_back(key); });
    return keys;
}

TEST(PreferenceTable, KeepsEntryOrderAndGivesANewKeyTheLastFreedPlace) {
    PreferenceTable table;
    for (const char* key : {"a", "b", "c", "d"}) EXPECT_TRUE(table.Set(key, 1));
    EXPECT_FALSE(table.Set("b", 2.5f));
    table.Remove("b");
    table.Remove("d");
    table.Remove("absent");
    // The places are a, b, c, d. "b" was freed first and "d" last, so "e" takes the place of "d",
    // "f" that of "b", and "g" goes to the end.
    EXPECT_TRUE(table.Set("e", 3));
    EXPECT_TRUE(table.Set("f", 4));
    EXPECT_TRUE(table.Set("g", 5));
    EXPECT_THAT(Keys(table), ElementsAre("a", "f", "c", "e", "g"));
    EXPECT_EQ(table.Size(), 5u);
    EXPECT_EQ(table.HashSize, 5);
    // Four new keys, one overwrite, two removals and three more keys make ten; removing "absent"
    // does not count.
    EXPECT_EQ(table.Version, 10u);
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find("a"), nullptr);
}

// Growth, removal in the middle of crowded runs and reused places, against a plain map.
TEST(PreferenceTable, FindsWhatAPlainMapFindsThroughRandomChanges) {
    std::mt19937 random(15);
    PreferenceTable table;
    std::map<std::string, int32_t> expected;
    for (int step = 0; step < 40'000; ++step) {
        const std::string key = fmt::format("key{}", random() % 3'000);
        if (random() % 3 == 0) {
            table.Remove(key);
            expected.erase(key);
        } else {
            const auto value = static_cast<int32_t>(step);
            EXPECT_EQ(table.Set(key, value), expected.insert_or_assign(key, value).second) << key;
        }
        // The size asked for may be smaller than what the table holds, and no entry may be lost
        // then.
        if (step % 97 == 0) table.Reserve(random() % 4'000);
    }
    ASSERT_EQ(table.Size(), expected.size());
    // Runs over every key the loop could have drawn, so removed keys must be missing too.
    for (int i = 0; i < 3'000; ++i) {
        const std::string key = fmt::format("key{}", i);
        const PreferenceTable::Value* value = table.Find(key);
        const auto found = expected.find(key);
        ASSERT_EQ(value != nullptr, found != expected.end()) << key;
        if (value) {
            EXPECT_EQ(std::get<int32_t>(*value), found->second) << key;
        }
    }
}

}  // namespace
}  // namespace qel::test
