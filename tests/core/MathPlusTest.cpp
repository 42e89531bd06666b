/*
 * Checks the geometry, trajectory, angle, curve and random helpers of MathPlus against hand-worked
 * values, or by feeding a result back into the formula it should satisfy. Vector results go
 * through ExpectNear, since trigonometry leaves rounding errors. Tests that draw random numbers
 * seed the shared engine::Random first, so their outcome is repeatable. The logging test adds a
 * sink and mutes stderr, and undoes both before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/MathPlus.h"
#include "engine/Log.h"
#include "engine/Random.h"

using engine::Vector2;
using engine::Vector3;
using game::MathPlus;

namespace {
void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
}  // namespace

TEST(MathPlus, AngleBetweenVector2IsSignedFromTheXAxis) {
    struct Case {
        Vector2 a, b;
        float degrees;
    };
    // The angle belongs to the direction from a to b: from (2, 2) to (1, 1) that is (-1, -1),
    // hence -135. Coincident points have no direction and give 0.
    const Case cases[] = {
        {{0, 0}, {0, -1}, -90}, {{0, 0}, {-1, 0}, 180}, {{0, 0}, {1, 1}, 45},
        {{2, 2}, {1, 1}, -135}, {{1, 1}, {1, 1}, 0},    {{0, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MathPlus::AngleBetweenVector2(c.a, c.b), c.degrees, 1e-3f) << c.b.x << "," << c.b.y;
}

TEST(MathPlus, RotatePointAroundPivotAppliesZThenXThenY) {
    ExpectNear(MathPlus::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, {0, 0, 90}), {1, 2, 0});
    // z turns +x to +y, then x turns +y to +z, then y turns +z to +x.
    ExpectNear(MathPlus::RotatePointAroundPivot({1, 0, 0}, {}, {90, 0, 90}), {0, 0, 1});
    // Traced with all three turns: (1, 0, 0) goes to (0, 1, 0) by z, to (0, 0, 1) by x, and back
    // to (1, 0, 0) by y. Another order would end elsewhere.
    ExpectNear(MathPlus::RotatePointAroundPivot({1, 0, 0}, {}, {90, 90, 90}), {1, 0, 0});
    ExpectNear(MathPlus::RotatePointAroundPivot({0, 1, 0}, {}, {0, 90, 0}), {0, 1, 0});
}

TEST(MathPlus, TrajectoryVelocityLandsOnTargetAfterT) {
    Vector3 origin(1, 2, 0), target(-4, 0.5f, 0);
    float t = 1.1f;
    Vector3 v = MathPlus::CalculateTrajectoryVelocity(origin, target, t);
    // Constant acceleration puts the body at origin + v*t + g*t*t/2, so the velocity is right if
    // this gives the target.
    Vector3 landed = origin + v * t + MathPlus::Gravity * (0.5f * t * t);
    ExpectNear(landed, target);
    // No velocity covers a distance in zero time; the result is the zero vector.
    EXPECT_EQ(MathPlus::CalculateTrajectoryVelocity(origin, target, 0), Vector3());
}

TEST(MathPlus, ClosestPointOnSegmentClampsToEnds) {
    struct Case {
        Vector3 a, b, p, expected;
    };
    // The points at x = -2 and x = 9 project outside the segment 0..4 and must come back as its
    // ends.
    const Case cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}, {1, 0, 0}},
        {{0, 0, 0}, {4, 0, 0}, {-2, 1, 0}, {0, 0, 0}},
        {{0, 0, 0}, {4, 0, 0}, {9, -1, 0}, {4, 0, 0}},
        {{2, 2, 0}, {2, 2, 0}, {5, 5, 0}, {2, 2, 0}},  // zero-length segment
    };
    for (const auto& c : cases) ExpectNear(MathPlus::GetClosestPointOnLineSegment(c.a, c.b, c.p), c.expected);
}

TEST(MathPlus, GetRandomNumberFavoursInnerEntries) {
    engine::Random::InitState(2024);
    const int numbers[] = {10, 20, 30};
    int counts[3] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        int n = MathPlus::GetRandomNumber(numbers);
        ASSERT_TRUE(n == 10 || n == 20 || n == 30) << n;
        // Maps 10, 20, 30 to counters 0, 1, 2; the assertion above keeps the index in range.
        ++counts[n / 10 - 1];
    }
    // Over 60000 draws a share has a standard deviation of about 0.002, so a tolerance of 0.015 is
    // over seven times the expected noise.
    EXPECT_NEAR(counts[0] / double(draws), 0.25, 0.015);
    EXPECT_NEAR(counts[1] / double(draws), 0.50, 0.015);
    EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.015);

    const int one[] = {7};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(MathPlus::GetRandomNumber(one), 7);
    // An empty list gives 0, which a caller can't tell from a drawn 0.
    EXPECT_EQ(MathPlus::GetRandomNumber({}), 0);
    EXPECT_EQ(MathPlus::GetRandom(5, 5), 5);
    // A reversed range returns its first argument, as an empty one does.
    EXPECT_EQ(MathPlus::GetRandom(5, -3), 5);
}

TEST(MathPlus, PercentAndBetween) {
    EXPECT_FLOAT_EQ(MathPlus::Percent(200, 50), 25);
    // The total comes first and the part second; a zero total gives infinity rather than an error.
    EXPECT_TRUE(std::isinf(MathPlus::Percent(0, 5)));
    // The two bounds may come in either order, and the next line shows that a bound itself counts
    // as between.
    EXPECT_TRUE(MathPlus::IsBetweenNumbers(5, 10, 0));
    EXPECT_TRUE(MathPlus::IsBetweenNumbers(10, 0, 10));
    EXPECT_FALSE(MathPlus::IsBetweenNumbers(-1, 0, 10));
    // 350 - 10 is 340, so the short way round is 340 - 360 = -20.
    EXPECT_FLOAT_EQ(MathPlus::CirclePolus(10, 350), -20);
}

TEST(MathPlus, ClampAngleFollowsTheHalfCircleRule) {
    struct Case {
        float angle, min, max, expected;
    };
    // The rule differs from Util::ClampAngle: -20 in 10..90 gives 10 here, while Util reads it as
    // 340 and gives 90.
    const Case cases[] = {
        {50, 10, 90, 50},   {5, 10, 90, 10},     {100, 10, 90, 90},   {-20, 10, 90, 10},
        {370, 10, 90, 10},  {200, 190, 350, 200}, {30, -30, 60, 30},  {180, 100, 200, 180},
        {-720, 0, 90, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MathPlus::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in " << c.min << ".." << c.max;
}

TEST(MathPlus, BezierCurvesAndDerivative) {
    Vector3 p0(0, 0, 0), p1(1, 0, 0), cp0(0, 1, 0), cp1(1, 1, 0);
    ExpectNear(MathPlus::CalculateBezier(p0, p1, cp0, cp1, 0), p0);
    ExpectNear(MathPlus::CalculateBezier(p0, p1, cp0, cp1, 1), p1);
    // The end points come before the control points. At 0.5 the cubic weights are 1/8, 3/8, 3/8,
    // 1/8, so y is 3/8 + 3/8 = 0.75 and x is 3/8 + 1/8 = 0.5.
    ExpectNear(MathPlus::CalculateBezier(p0, p1, cp0, cp1, 0.5f), {0.5f, 0.75f, 0});
    ExpectNear(MathPlus::CalculateBezier({0, 0, 0}, {2, 0, 0}, {1, 2, 0}, 0.5f), {1, 1, 0});
    const float t = 0.3f, h = 1e-3f;
    // A central difference serves as an independent slope; its step and float rounding call for
    // the looser tolerance below.
    Vector3 slope = (MathPlus::CalculateBezier(p0, p1, cp0, cp1, t + h) -
                     MathPlus::CalculateBezier(p0, p1, cp0, cp1, t - h)) / (2 * h);
    ExpectNear(MathPlus::CalculateBezierDerivative(p0, p1, cp0, cp1, t), slope, 1e-2f);
}

TEST(MathPlus, RotationsTurnTheDocumentedWay) {
    const float quarter = engine::Mathf::PI / 2;
    ExpectNear(MathPlus::LocalRotation({1, 0}, quarter), {0, 1, 0});        // counter-clockwise
    ExpectNear(MathPlus::RotateByRadians({1, 1}, {2, 1}, quarter), {1, 0, 0});  // clockwise
    // An arc of length pi on a radius of 2 is pi / 2 radians, turned clockwise from (2, 0) to (0,
    // -2).
    ExpectNear(MathPlus::RotateByArc({0, 0}, {2, 0}, engine::Mathf::PI), {0, -2, 0});
    // With a zero radius no angle can be derived from the arc, and the point stays put.
    ExpectNear(MathPlus::RotateByArc({3, 3}, {3, 3}, 1), {3, 3, 0});
}

TEST(MathPlus, MiddlePointIsHalfTheExtent) {
    const Vector2 points[] = {{1, 2}, {5, -2}, {3, 4}};
    // x spans 1..5 and y spans -2..4, so the halves are 2 and 3. This is a size, not a position:
    // the centre of that box is (3, 1).
    EXPECT_EQ(MathPlus::GetMiddlePoint(points), Vector2(2, 3));
}

TEST(MathPlus, OscillateIsATriangleWaveThatLeavesTheRangeForLowInputs) {
    struct Case {
        float input, min, max, expected;
    };
    // The wave repeats after twice the range: 2.25 in 0..1 acts as 0.25, and 1.5 is on the way
    // down at 0.5. An input of -1.5 gives 1.5, outside the range.
    const Case cases[] = {
        {-1.5f, 0, 1, 1.5f}, {0.25f, 0, 1, 0.25f}, {1.5f, 0, 1, 0.5f},
        {2.25f, 0, 1, 0.25f}, {0.5f, 2, 4, 2.5f},  {3, 3, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MathPlus::Oscillate(c.input, c.min, c.max), c.expected, 1e-5f) << c.input;
}

TEST(MathPlus, TrajectoryAnglesBothHitTheTarget) {
    Vector3 start(1, 0, 0), target(8, 2, 0);
    const float speed = 12;
    std::optional<float> high, low;
    // The target is passed before the start, the reverse of CalculateTrajectoryVelocity.
    MathPlus::CalculateTrajectoryAngle(high, low, target, start, speed);
    ASSERT_TRUE(high && low);
    EXPECT_GT(*high, *low);
    for (float degrees : {*high, *low}) {
        float a = degrees * engine::Mathf::Deg2Rad;
        float dx = 7, c = std::cos(a);
        // Height of the flight path at the target's horizontal distance, 8 - 1 = 7; both angles
        // must reach the target's height of 2.
        float y = dx * std::tan(a) - 9.81f * dx * dx / (2 * speed * speed * c * c);
        EXPECT_NEAR(y, 2, 1e-3f) << degrees;
    }
    // Speed 1 can't reach the target. Both optionals still hold angles from the call above, so
    // this also proves that they are cleared.
    MathPlus::CalculateTrajectoryAngle(high, low, target, start, 1);
    EXPECT_FALSE(high.has_value());
    EXPECT_FALSE(low.has_value());
}

TEST(MathPlus, GetAngleLogsNoneWhenOutOfReach) {
    std::vector<std::string> lines;
    int sink = engine::Log::AddSink([&](engine::Log::Level, std::string_view t) { lines.emplace_back(t); });
    engine::Log::SetStderr(false);
    EXPECT_NEAR(MathPlus::GetAngle({0, 0}, {10, 0}, 10, 9.81f), 1.1308265f, 1e-5f);
    EXPECT_TRUE(lines.empty());
    // Out of reach returns 0, itself a valid angle; only the log line tells the two apart.
    EXPECT_EQ(MathPlus::GetAngle({0, 0}, {100, 0}, 1, 9.81f), 0);
    engine::Log::SetStderr(true);
    // The sink writes to the local lines by reference, so it must be removed before the test
    // returns.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(lines, std::vector<std::string>{"NONE: 0"});
}

TEST(MathPlus, ArrayOfNumbersBetweenIsDistinctAndStopsWhenTheRangeRunsOut) {
    engine::Random::InitState(7);
    struct Case {
        int min, max, count;
        size_t size;
    };
    // The upper bound is excluded: 0..5 holds five values, so asking for 10 yields 5. Negative
    // counts and empty or reversed ranges yield nothing.
    const Case cases[] = {{10, 100, 7, 7}, {0, 5, 10, 5}, {0, 5, 0, 0}, {0, 5, -3, 0}, {5, 5, 2, 0}, {6, 2, 2, 0}};
    for (const auto& c : cases) {
        auto numbers = MathPlus::GetArrayOfNumbersBetween(c.min, c.max, c.count);
        EXPECT_EQ(numbers.size(), c.size) << c.min << ".." << c.max << " x" << c.count;
        // A set drops duplicates, so equal sizes prove that the numbers are distinct.
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
        for (int n : numbers) {
            EXPECT_GE(n, c.min);
            EXPECT_LT(n, c.max);
        }
    }
}
