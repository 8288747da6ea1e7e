/*
 * Checks a random generator: its raw sequence, integer and float ranges, shuffling and choice. A
 * fixed seed makes the draws repeatable, so the shuffle can be replayed on a second generator with
 * the same seed. Two generators made without a seed are expected to differ.
 */
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

TEST(Random, SeededSequenceIsTheReferenceXoshiro256StarStar) {
    // Reference values of xoshiro256** seeded through splitmix64 from 42.
    engine::Random random(42);
    EXPECT_EQ(random.NextUInt64(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(random.NextUInt64(), 0x6104d9866d113a7eULL);
    EXPECT_EQ(random.NextUInt64(), 0xae17533239e499a1ULL);
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = random.Range(-2, 3);
        ASSERT_GE(r, -2);
        ASSERT_LT(r, 3);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 5u);
    // Empty or reversed integer bounds return the first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
    // The span is 2^32 - 1, which does not fit in a signed 32-bit integer.
    int wide = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangesAreClosed) {
    engine::Random random(11);
    // These start beyond the opposite ends of the range, so the first draw replaces both.
    float lowest = 1, highest = -1;
    for (int i = 0; i < 5000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = random.Range(-0.8f, 0.8f);
        ASSERT_GE(r, -0.8f);
        ASSERT_LE(r, 0.8f);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_LT(lowest, -0.7f);
    EXPECT_GT(highest, 0.7f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    float reversed = random.Range(1.0f, -1.0f);
    EXPECT_GE(reversed, -1.0f);
    EXPECT_LE(reversed, 1.0f);
}

TEST(Random, ShuffleSwapsEachPositionWithARangeDrawFromItToTheEnd) {
    std::vector<int> items(10);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> expected = items;
    engine::Random replay(99);
    // The replay fixes the order and bounds of the draws: position i swaps with one from i to 9,
    // itself included. A change to either in Shuffle would alter the results for existing seeds.
    for (int i = 0; i < 10; ++i) std::swap(expected[i], expected[replay.Range(i, 10)]);

    engine::Random random(99);
    random.Shuffle(items);
    EXPECT_EQ(items, expected);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    std::vector<int> empty;
    random.Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Random, ChooseAndSeedlessConstruction) {
    engine::Random random(3);
    std::vector<std::string> options = {"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.Choose(options));
    EXPECT_EQ(seen.size(), 3u);
    engine::Random a, b;
    EXPECT_NE(a.NextUInt64(), b.NextUInt64());
    double d = random.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
}

}  // namespace
