/*
 * Pins down the numeric rules of the maths helpers and the random generator, mostly at their
 * edges: halves, overflow, zero vectors, wrapped angles and empty ranges.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"

using namespace engine;

TEST(Mathf, RoundsHalvesToEven) {
    // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [v, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
}

TEST(Mathf, FloatToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::SaturatingInt(NAN), 0);
}

TEST(Vector, ZeroNormalisesToZero) {
    EXPECT_EQ(Vector2().normalized(), Vector2());
    EXPECT_EQ(Vector3().normalized(), Vector3());
}

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    // 350 - 10 is 340, and a full turn less is -20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
}

TEST(Color, ParsesHexWithAndWithoutAlpha) {
    Color c;
    ASSERT_TRUE(Color::Parse("#FF000080", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    // 0x80 is 128, and 128 / 255 is about 0.502, hence the tolerance.
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    ASSERT_TRUE(Color::Parse("00FF00", c));
    EXPECT_FLOAT_EQ(c.g, 1);
    EXPECT_FALSE(Color::Parse("#12", c));
}

#include "engine/Random.h"

TEST(Random, IntegerRangesExcludeTheTopAndRealRangesReachBothEnds) {
    Random::InitState(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // An even spread gives about 1000 hits per value.
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = Random::Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Random::InitState(99);
    int a = Random::Range(0, 1000000);
    float b = Random::value();
    Random::InitState(99);
    // The draws must be repeated in the same order to match.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::value(), b);
}
