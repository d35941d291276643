/*
 * Pins down the growable lists that hold widget geometry, the pool that recycles them, and the
 * helpers that build quad indices and name shaders for draw calls. The pool files lists by
 * capacity, so the exact capacities expected of a list decide where the pool finds it again. The
 * pool and the quad index buffer are static and outlive a test, which is why the pool test begins
 * by emptying the pool. Steps within a test build on one another, so moving one changes the
 * numbers expected after it.
 */
#include "engine/widgets/cached_geometries.h"
#include "engine/widgets/ui_draw_call_shaders.h"
#include "engine/widgets/widget_draw_call.h"

#include <gtest/gtest.h>

#include <numeric>

namespace qel::test {
namespace {

TEST(BufferedList, GrowsByDoublingAndKeepsItsBufferWhenCleared) {
    VaryingIntList list;
    EXPECT_EQ(list.GetBufferPointer(), nullptr);
    list.Add(1);
    EXPECT_EQ(list.Capacity(), 32);
    // With the 1 already added this makes 41 elements, so the 33rd no longer fits in 32 and the
    // capacity doubles once, to 64.
    for (int i = 0; i < 40; ++i) list.Add(i);
    EXPECT_EQ(list.Capacity(), 64);
    const int* buffer = list.GetBufferPointer();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 64);
    EXPECT_EQ(list.GetBufferPointer(), nullptr) << "an empty list shows no elements";
    list.Add(7);
    EXPECT_EQ(list.GetBufferPointer(), buffer) << "refilling allocates nothing";

    list.Insert(99, 8);  // Beyond the size, it appends.
    list.Insert(0, 6);
    EXPECT_EQ(std::vector(list.begin(), list.end()), (std::vector{6, 7, 8}));
    EXPECT_EQ(list.Pop(), 8);
    EXPECT_EQ(list.ToArray()[2], 0) << "the popped slot is cleared";
    // 100 does not fit in 64, so the capacity doubles to 128; Trim then cuts it to the two
    // elements left, 6 and 7.
    list.MakeLargerThan(100);
    EXPECT_EQ(list.Capacity(), 128);
    list.Trim();
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(VaryingIntList().Pop(), 0);

    // Appending many at once grows past them, and keeps what was there.
    std::vector<int> many(70);
    std::iota(many.begin(), many.end(), 100);
    // The trimmed list holds two, and 2 + 70 = 72 elements need a capacity of 128. Index 71 is the
    // 70th element added: 100 + 69 = 169.
    list.AddRange(many.data(), 70);
    list.AddRange(many.data(), 0);
    EXPECT_EQ(list.Count(), 72);
    EXPECT_EQ(list.Capacity(), 128);
    EXPECT_EQ(list[0], 6);
    EXPECT_EQ(list[1], 7);
    EXPECT_EQ(list[2], 100);
    EXPECT_EQ(list[71], 169);
}

TEST(BufferedList, ApproximateArraysArePowersOfTwoThatAreReused) {
    VaryingIntList list;
    EXPECT_TRUE(list.ToApproximateArray().empty());
    for (int i = 1; i <= 5; ++i) list.Add(i);
    // Five elements round up to a length of 8, with zeros behind them. The span looks into memory
    // that is used again, so a later call changes what it shows: the sixth element turns up in
    // `first[5]`.
    const std::span<int> first = list.ToApproximateArray();
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(std::vector(first.begin(), first.end()), (std::vector{1, 2, 3, 4, 5, 0, 0, 0}));
    list.Add(6);
    EXPECT_EQ(list.ToApproximateArray().data(), first.data());
    EXPECT_EQ(first[5], 6);
    list.Clear();
    list.Add(1);
    EXPECT_EQ(list.ToApproximateArray().size(), 2u);
}

TEST(VaryingList, ShowsOnlyTheElementsInUseWithoutCopying) {
    VaryingVector3List list;
    for (int i = 0; i < 3; ++i) list.Add({float(i), 0, 0});
    size_t seen = 0;
    const Vector3* at = nullptr;
    // Ten are asked for but three exist, so the callback sees three, at the address of the list's
    // own buffer.
    list.AsArrayOfLength(10, [&](std::span<const Vector3> items) { seen = items.size(), at = items.data(); });
    EXPECT_EQ(seen, 3u);
    EXPECT_EQ(at, list.GetBufferPointer());
    EXPECT_EQ(list.OriginalLength(), 32) << "the buffer keeps its whole length";
    EXPECT_EQ(list.AsArrayOfLength(uint64_t(2)).size(), 2u);
    EXPECT_TRUE(list.AsArrayOfLength(uint64_t(0)).empty());
    bool called = false;
    // A length of zero, a null callback and an empty list must all pass quietly, without a call.
    list.AsArrayOfLength(0, [&](auto) { called = true; });
    list.AsArrayOfLength(5, nullptr);
    VaryingVector3List().TrimBuffer([&](auto) { called = true; });
    EXPECT_FALSE(called);
}

TEST(CachedGeometries, ListsComeBackBySizeClass) {
    CachedGeometries::Clear();
    // The level is the exponent of the smallest power of two that holds the capacity: 1024 gives
    // 10, 1025 already 11, and 0, having none, gives -1.
    const struct {
        int capacity, level;
    } levels[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {1024, 10}, {1025, 11}, {2048, 11}};
    for (const auto& [capacity, level] : levels)
        EXPECT_EQ(CachedGeometries::WhichPowerOfTwo(capacity), level);

    // An empty list, or none, leaves the pool as it was.
    CachedGeometries::Push(std::unique_ptr<VaryingVector3List>());
    CachedGeometries::Push(std::make_unique<VaryingVector3List>());
    EXPECT_EQ(CachedGeometries::PooledCount(), 0);

    // 4000 and 3000 both round up to 4096, level 12, so the pull finds the pushed list. The raw
    // pointer only serves to compare identity after ownership has moved.
    auto big = std::make_unique<VaryingVector3List>(4000);
    const VaryingVector3List* pushed = big.get();
    CachedGeometries::Push(std::move(big));
    std::unique_ptr<VaryingVector3List> pulled;
    CachedGeometries::Pull(3000, pulled);
    EXPECT_EQ(pulled.get(), pushed);
    EXPECT_EQ(CachedGeometries::PooledCount(), 0);

    // A pull of nothing skips the pool; a small pull takes its own class.
    auto small = std::make_unique<VaryingVector3List>(64);
    const VaryingVector3List* smallOne = small.get();
    CachedGeometries::Push(std::move(small));
    std::unique_ptr<VaryingVector3List> none;
    CachedGeometries::Pull(0, none);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(CachedGeometries::PooledCount(), 1);
    std::unique_ptr<VaryingVector3List> fresh;
    CachedGeometries::Pull(40, fresh);
    EXPECT_EQ(fresh.get(), smallOne);

    // The lists of a new widget are smaller than any buffer that a list makes, so they come from that class.
    auto least = std::make_unique<VaryingVector3List>(1);
    const VaryingVector3List* leastOne = least.get();
    EXPECT_EQ(least->Capacity(), 32);
    CachedGeometries::Push(std::move(least));
    std::unique_ptr<VaryingVector3List> four;
    // 4 is level 2 while the pushed list, with its capacity of 32, is level 5, so looking in the
    // exact class alone would miss it.
    CachedGeometries::Pull(4, four);
    EXPECT_EQ(four.get(), leastOne);

    // A list that already holds enough is kept.
    CachedGeometries::Pull(10, fresh);
    EXPECT_EQ(fresh.get(), smallOne);

    EXPECT_FALSE(CachedGeometries::isV3Ok({0, NAN, 0}));
    EXPECT_FALSE(CachedGeometries::isColorOK({0, 0, 0, NAN}));
    fresh->Add({NAN, 1, NAN});
    CachedGeometries::CleanV3Source(*fresh);
    EXPECT_EQ((*fresh)[0], Vector3(0, 1, 0));
}

TEST(WidgetDrawCall, SharesOneQuadIndexBufferAndNamesClippedShaders) {
    // Eight vertices make two quads, and a quad takes six indices: two triangles that share its
    // first and third corners.
    WidgetDrawCall::GenerateCachedIndexBuffer(8, 12);
    const auto indices = WidgetDrawCall::mCache.AsArrayOfLength(uint64_t(12));
    EXPECT_EQ(std::vector(indices.begin(), indices.end()), (std::vector{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // The third quad starts at vertex 8 and fills indices 12 to 17 with 8, 9, 10, 10, 11, 8.
    WidgetDrawCall::GenerateCachedIndexBuffer(12, 18);
    EXPECT_EQ(WidgetDrawCall::mCache[17], 8) << "it grows from where it stopped";

    // A clip count goes at the end of the name behind a `Hidden/` prefix, and replaces a count
    // already there instead of following it. With neither clips nor a texture the name stays as it
    // is.
    const struct {
        std::string name;
        int clips;
        bool texture;
        std::string expected;
    } names[] = {
        {"Unlit/Transparent Colored", 0, false, "Unlit/Transparent Colored"},
        {"Unlit/Transparent Colored", 2, false, "Hidden/Unlit/Transparent Colored 2"},
        {"Hidden/Unlit/Transparent Colored 1", 3, false, "Hidden/Unlit/Transparent Colored 3"},
        {"Unlit/Transparent Colored (SoftClip)", 0, true, "Hidden/Unlit/Transparent Colored (TextureClip)"},
        {"GUI/Text Shader", 1, false, "Hidden/Unlit/Text 1"},
        {"Custom/Sprite Stencil Clip", 2, false, "Custom/Sprite Stencil Clip"},
    };
    for (const auto& [name, clips, texture, expected] : names)
        EXPECT_EQ(WidgetDrawCall::ClippedShaderName(name, clips, texture), expected) << name;

    EXPECT_EQ(UIDrawCallShaders::GetReplaceShader("anything"), "") << "without an instance";
    WidgetDrawCall::ClearEmptyMaterial();  // Without one, nothing happens.
}

}  // namespace
}  // namespace qel::test
