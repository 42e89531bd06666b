#include <gtest/gtest.h>

#include "engine/Math.h"

using namespace engine;

TEST(Mathf, RoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [v, expected] : cases) EXPECT_EQ(Mathf::RoundToInt(v), expected) << v;
}

TEST(Mathf, FloatToIntSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::SaturatingInt(NAN), 0);
}

TEST(Vector, ZeroNormalisesToZero) {
    EXPECT_EQ(Vector2().normalized(), Vector2());
    EXPECT_EQ(Vector3().normalized(), Vector3());
}

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
}

TEST(Color, ParsesHexWithAndWithoutAlpha) {
    Color c;
    ASSERT_TRUE(Color::Parse("#FF000080", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    ASSERT_TRUE(Color::Parse("00FF00", c));
    EXPECT_FLOAT_EQ(c.g, 1);
    EXPECT_FALSE(Color::Parse("#12", c));
}
