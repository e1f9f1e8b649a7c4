/*
 * Checks a seeded generator from three sides: exact outputs for fixed seeds, bounds at the edges
 * of each kind of draw, and rough evenness over many draws. Every test builds its own Random from
 * a literal seed, so a failure repeats on the next run. Draws advance shared state inside the
 * generator, so adding, removing or reordering them can change the values that follow in that
 * test. The uniformity test sorts its draws into buckets and scores the counts with ChiSquare.
 */
#include "platform/engine/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Pinned outputs of this implementation. A change here means saved replays and seeded
// scenes no longer play the same: change them only on purpose.
TEST(RandomTest, GoldenSequences) {
    Random r(12345);
    const uint32_t bits[] = {0x89f4befdu, 0x94e95a78u, 0x7a8293bcu, 0xf0f3ccf8u, 0x4b9122d4u};
    for (uint32_t expected : bits) {
        EXPECT_EQ(r.NextUInt32(), expected);
    }

    r.Seed(0);
    const uint32_t zeroSeed[] = {0xdec9045du, 0x9a089d75u, 0xab77d362u};
    for (uint32_t expected : zeroSeed) {
        EXPECT_EQ(r.NextUInt32(), expected);
    }

    r.Seed(12345);
    // The seed is that of the first block, so these are the same draws as floats. They fit the top
    // 24 bits over 2^24 - 1: 0x89f4be / 0xffffff rounds to 0x1.13e97ep-1.
    const float values[] = {0x1.13e97ep-1f, 0x1.29d2b6p-1f, 0x1.ea0a4ep-2f, 0x1.e1e79ap-1f,
                            0x1.2e448ap-2f};
    for (float expected : values) {
        EXPECT_EQ(r.Value(), expected);
    }

    r.Seed(2024);
    const int32_t ints[] = {12, 31, 78, 3, 73, 72, 83, 7};
    for (int32_t expected : ints) {
        EXPECT_EQ(r.Range(0, 100), expected);
    }

    r.Seed(2024);
    // Same seed as the integers above, and the positions agree: about -1.205 lies 0.1295 of the
    // way from -2.5 to 7.5, where the integer draw gave 12 out of 100.
    const float floats[] = {-0x1.348192p+0f, 0x1.647f2ap-1f, 0x1.56392ep+2f, -0x1.17ap+1f};
    for (float expected : floats) {
        EXPECT_EQ(r.Range(-2.5f, 7.5f), expected);
    }
}

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    Random a(99);
    Random b(99);
    Random other(100);
    std::vector<uint32_t> first;
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.NextUInt32();
        first.push_back(x);
        EXPECT_EQ(x, b.NextUInt32());
        differences += x != other.NextUInt32() ? 1 : 0;
    }
    EXPECT_GT(differences, 990);

    a.Seed(99);
    for (uint32_t expected : first) {
        ASSERT_EQ(a.NextUInt32(), expected);
    }
}

TEST(RandomTest, IntegerRangesStayInBounds) {
    struct Case {
        int32_t min;
        int32_t maxExclusive;
    };
    // The last two spans, 2^32 - 1 and 2^31, do not fit in an int32_t, so a mapping that subtracts
    // in 32 bits would show here.
    const Case cases[] = {
        {0, 1},
        {0, 2},
        {-5, 5},
        {10, 13},
        {0, 1000000007},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
        {-1, std::numeric_limits<int32_t>::max()},
    };
    Random r(7);
    for (const Case& c : cases) {
        int32_t lowest = std::numeric_limits<int32_t>::max();
        int32_t highest = std::numeric_limits<int32_t>::min();
        for (int i = 0; i < 20000; ++i) {
            const int32_t v = r.Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min) << c.min << ".." << c.maxExclusive;
            ASSERT_LT(v, c.maxExclusive) << c.min << ".." << c.maxExclusive;
            lowest = v < lowest ? v : lowest;
            highest = v > highest ? v : highest;
        }
        // Only spans this narrow can be expected to show both ends in 20000 draws: {10, 13} must
        // reach 10 and 12. The subtraction is 64-bit because the widest case overflows an int32_t.
        if (static_cast<int64_t>(c.maxExclusive) - c.min <= 3) {
            EXPECT_EQ(lowest, c.min);
            EXPECT_EQ(highest, c.maxExclusive - 1);
        }
    }
}

TEST(RandomTest, EmptyOrInvertedIntegerRangeGivesMin) {
    Random r(1);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 4), 5);
    EXPECT_EQ(r.Range(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()),
              std::numeric_limits<int32_t>::max());
}

TEST(RandomTest, FloatValuesAndRangesAreInclusive) {
    Random r(3);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = v < lowest ? v : lowest;
        highest = v > highest ? v : highest;
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);

    struct Case {
        float a;
        float b;
    };
    // Ends may come in either order, and equal ends leave one possible result. In the last case b
    // - a overflows a float to infinity, hence the finiteness check.
    const Case cases[] = {
        {-2.5f, 7.5f},
        {7.5f, -2.5f},
        {1.0f, 1.0f},
        {0.1f, 0.3f},
        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        const float lo = c.a < c.b ? c.a : c.b;
        const float hi = c.a < c.b ? c.b : c.a;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.a, c.b);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(RandomTest, ChanceHonoursItsEnds) {
    Random r(11);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        // Value includes both 0 and 1, so one bare comparison cannot serve both ends: 1 < 1 would
        // fail a certain chance, and 0 <= 0 would pass an impossible one.
        ASSERT_FALSE(r.Chance(0.0f));
        ASSERT_FALSE(r.Chance(-1.0f));
        ASSERT_FALSE(r.Chance(std::nanf("")));
        ASSERT_TRUE(r.Chance(1.0f));
        ASSERT_TRUE(r.Chance(2.0f));
        hits += r.Chance(0.25f) ? 1 : 0;
    }
    // 10000 draws at p = 0.25: the standard deviation is about 43.
    EXPECT_NEAR(hits, 2500, 250);
}

// Sums squared deviation over expectation; `expected` must not be zero. Counts of 100500 and 99500
// against 100000 give 2.5 + 2.5 = 5.
double ChiSquare(const std::vector<int>& counts, double expected) {
    double sum = 0.0;
    for (int c : counts) {
        sum += (c - expected) * (c - expected) / expected;
    }
    return sum;
}

// Fixed seeds, so these never flake; the bounds are the 0.1% tails of the chi-square
// distribution, loose enough for any sound generator and tight enough to catch a mapping
// that favours some buckets.
TEST(RandomTest, DrawsAreRoughlyUniform) {
    constexpr int DRAWS = 200000;

    Random r(20240611);
    std::vector<int> ints(10, 0);
    for (int i = 0; i < DRAWS; ++i) {
        ++ints[r.Range(0, 10)];
    }
    EXPECT_LT(ChiSquare(ints, DRAWS / 10.0), 27.9);  // 9 degrees of freedom

    std::vector<int> values(16, 0);
    for (int i = 0; i < DRAWS; ++i) {
        // A draw of exactly 1.0 gives bucket 16, one past the end, so it is counted in bucket 15.
        int bucket = static_cast<int>(r.Value() * 16.0f);
        ++values[bucket > 15 ? 15 : bucket];
    }
    EXPECT_LT(ChiSquare(values, DRAWS / 16.0), 37.7);  // 15 degrees of freedom

    // A span just above 2^31 is where a modulo mapping is most biased: it would put
    // five eighths of all draws in the lower half.
    const int32_t wideMax = std::numeric_limits<int32_t>::max();
    const int32_t wideMin = -(1 << 30);
    // The span is 3 * 2^30 - 1, too wide for an int32_t, so it is halved in 64 bits; the half fits
    // again and puts the middle at 536870911.
    const int32_t middle = wideMin + static_cast<int32_t>((static_cast<int64_t>(wideMax) - wideMin) / 2);
    std::vector<int> halves(2, 0);
    for (int i = 0; i < DRAWS; ++i) {
        ++halves[r.Range(wideMin, wideMax) < middle ? 0 : 1];
    }
    EXPECT_LT(ChiSquare(halves, DRAWS / 2.0), 10.9);  // 1 degree of freedom
}

}  // namespace
}  // namespace engine
