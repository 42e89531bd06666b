/*
 * Pins how Int2 converts from floats, does integer and float arithmetic, hashes and prints. The
 * cases sit at the edges: halves, negative fractions, values beyond the int range, and sums that
 * overflow. Each test stands alone and shares no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <unordered_set>

#include "core/Int2.h"

using engine::Vector2;
using engine::Vector3;
using game::Int2;

TEST(Int2, FloorTruncatesTowardZeroAndRoundSendsHalvesToEven) {
    struct Case {
        float x, y;
        Int2 floor, round;
    };
    // Floor takes -1.5 to -1, where std::floor gives -2. Round takes 2.5 to 2 but 3.5 to 4, and
    // 1e20 saturates at INT_MAX.
    const Case cases[] = {
        {-1.5f, 2.5f, {-1, 2}, {-2, 2}},
        {1.9f, -0.9f, {1, 0}, {2, -1}},
        {3.5f, -2.5f, {3, -2}, {4, -2}},
        {1e20f, -1e20f, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int2::Floor(c.x, c.y), c.floor) << c.x << "," << c.y;
        EXPECT_EQ(Int2::Floor(Vector2(c.x, c.y)), c.floor);
        EXPECT_EQ(Int2::Round(c.x, c.y), c.round) << c.x << "," << c.y;
    }
}

TEST(Int2, ArithmeticKeepsIntegersOrWidensToFloatVectors) {
    Int2 a(7, -7);
    EXPECT_EQ(a + Int2(1, 2), Int2(8, -5));
    EXPECT_EQ(a - Int2(1, 2), Int2(6, -9));
    EXPECT_EQ(a * 3, Int2(21, -21));
    EXPECT_EQ(a / 2, Int2(3, -3));  // toward zero
    // The divisor's type picks the result: 2 gives integer 3, 2.0f gives 3.5.
    EXPECT_EQ(a / 2.0f, Vector2(3.5f, -3.5f));
    EXPECT_EQ(a * 0.5f, Vector2(3.5f, -3.5f));
    EXPECT_EQ(a + Vector2(0.5f, 0.25f), Vector2(7.5f, -6.75f));
    EXPECT_EQ(a - Vector2(0.5f, 0.25f), Vector2(6.5f, -7.25f));
    Vector3 v = Int2(2, 3);
    EXPECT_EQ(v, Vector3(2, 3, 0));
    EXPECT_EQ(Int2::One, Int2(1, 1));
    EXPECT_EQ(Int2::Zero, Int2());
}

TEST(Int2, OverflowWrapsAndDivisionByZeroThrows) {
    EXPECT_EQ(Int2(INT_MAX, INT_MIN) + Int2(1, -1), Int2(INT_MIN, INT_MAX));
    // Plain int division of INT_MIN by -1 is undefined in C++; here it wraps to INT_MIN.
    EXPECT_EQ(Int2(INT_MIN, 4) / -1, Int2(INT_MIN, -4));
    EXPECT_THROW(Int2(1, 1) / 0, std::domain_error);
}

TEST(Int2, HashTextAndEquality) {
    EXPECT_EQ(Int2(1, 2).GetHashCode(), 397 ^ 2);
    EXPECT_EQ(Int2(-1, 0).GetHashCode(), -397);
    // INT_MAX * 397 is 2^31 - 397 modulo 2^32.
    EXPECT_EQ(Int2(INT_MAX, 0).GetHashCode(), 2147483251);  // wraps in 32 bits
    EXPECT_EQ(Int2(3, -4).ToString(), "(3, -4)");
    EXPECT_NE(Int2(1, 2), Int2(2, 1));
    std::unordered_set<Int2> cells{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(cells.size(), 2u);
}
