/*
 * Covers the Util helpers for angles, vectors, float packing, hashing, sequences and logging,
 * along with the small int and bool conversions of Extensions. Most tests compare single calls
 * with worked values; the sequence tests record what the callbacks see and in what order. Two
 * pieces of state outlive a call: the engine::Random seed, set before drawing, and the log sink,
 * which its test clears again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "core/Extensions.h"
#include "core/Int2.h"
#include "core/Util.h"
#include "engine/Random.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using game::Util;

namespace {
void ExpectNear(Vector2 actual, Vector2 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}
}  // namespace

TEST(Util, ConvertToRomainCoversZeroToTen) {
    // Zero is written N, and numbers outside 0..10 give an empty text rather than an error.
    const std::pair<int, const char*> cases[] = {{0, "N"},  {1, "I"},  {4, "IV"}, {8, "VIII"},
                                                 {9, "IX"}, {10, "X"}, {11, ""},  {-1, ""}};
    for (auto [n, text] : cases) EXPECT_EQ(Util::ConvertToRomain(n), text) << n;
}

TEST(Util, ClampAngleIntoSignedHalfTurn) {
    // The half turn has one form, +180: both -180 and 540 come out as 180.
    const std::pair<float, float> cases[] = {{190, -170}, {180, 180},  {-180, 180}, {540, 180},
                                             {360, 0},    {-90, -90}, {-1e-6f, 0}};
    for (auto [angle, expected] : cases) EXPECT_NEAR(Util::ClampAngle(angle), expected, 1e-4f) << angle;
}

TEST(Util, ClampAngleToRangeIncludingRangesThroughZero) {
    struct Case {
        float angle, min, max, expected;
    };
    // The range 350..30 runs through zero. There 100 goes to 30 and 300 to 350, the nearer end
    // each time, and -5 comes back as 355, not as the negative angle passed in.
    const Case cases[] = {
        {-20, 10, 90, 90},  // 340 is past the far end of the range
        {50, 10, 90, 50},   {5, 10, 90, 10},    {100, 10, 90, 90},  {10, 10, 90, 90},
        {10, 350, 30, 10},  {-5, 350, 30, 355}, {100, 350, 30, 30}, {300, 350, 30, 350},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Util::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in " << c.min << ".." << c.max;
}

TEST(Util, AngleZMeasuresFromUpTowardsLeft) {
    // Left is +90 and right is -90. A vector as short as 1e-6 counts as having no direction and
    // gives 0, not -90.
    const std::pair<Vector2, float> flat[] = {{{0, 1}, 0},    {{-1, 0}, 90}, {{1, 0}, -90},
                                              {{0, -1}, 180}, {{0, 0}, 0},   {{1e-6f, 0}, 0}};
    for (auto [v, expected] : flat) EXPECT_NEAR(Util::AngleZ(v), expected, 1e-3f) << v.x << "," << v.y;
    // Only x and y matter: (0, 0, 5) is treated like the zero vector, and (-1, 0, 3) still gives
    // 90.
    const std::pair<Vector3, float> deep[] = {{{0, 0, 5}, 0}, {{-1, 0, 3}, 90}, {{1, 1, 0}, -45}};
    for (auto [v, expected] : deep) EXPECT_NEAR(Util::AngleZ(v), expected, 1e-3f) << v.x << "," << v.y << "," << v.z;
}

TEST(Util, VectorHelpers) {
    // The dot product is 6 and the length of onNormal is 3, hence 18; the true projection has
    // length 2.
    EXPECT_FLOAT_EQ(Util::Proj({2, 0}, {3, 0}), 18);  // scaled by |onNormal|, not divided
    EXPECT_FLOAT_EQ(Util::Cross({1, 0}, {0, 1}), 1);
    // The two RotateZ overloads take different units, so switching a call between Vector2 and
    // Vector3 means converting its angle too.
    ExpectNear(Util::RotateZ(Vector2(1, 0), 90.0f), {0, 1});  // degrees
    Vector3 r = Util::RotateZ(Vector3(1, 0, 5), engine::Mathf::PI / 2);  // radians
    EXPECT_NEAR(r.x, 0, 1e-5f);
    EXPECT_NEAR(r.y, 1, 1e-5f);
    EXPECT_EQ(r.z, 5);
    EXPECT_EQ(Util::Rotate90({1, 2}), Vector2(-2, 1));
    ExpectNear(Util::NearestPointOnLine({1, 5}, {0, 0}, {4, 0}), {1, 0});
    ExpectNear(Util::NearestPointOnLine({7, 5}, {0, 0}, {4, 0}), {7, 0});  // the line is not clipped
    // The distance is signed: for a line running along +x, points above it are negative and points
    // below it positive.
    EXPECT_FLOAT_EQ(Util::DistToLine({1, 5}, {0, 0}, {4, 0}), -5);
    EXPECT_FLOAT_EQ(Util::DistToLine({1, -2}, {0, 0}, {4, 0}), 2);
    EXPECT_EQ(Util::Set(engine::Color(0.1f, 0.2f, 0.3f, 0.4f), 2, 1), engine::Color(0.1f, 0.2f, 1, 0.4f));
    // Channel 2 is blue, as the line above shows; an index past the last channel leaves the colour
    // unchanged.
    EXPECT_EQ(Util::Set(engine::Color(0.1f, 0.2f, 0.3f, 0.4f), 7, 1), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Util::WithXY(Vector3(1, 2, 3), {7, 8}), Vector3(7, 8, 3));
    EXPECT_EQ(Util::Div(Vector4(8, 6, 4, 2), Vector4(2, 3, 4, 2)), Vector4(4, 2, 1, 1));
}

TEST(Util, FloatPackingDecodesWith254) {
    EXPECT_EQ(Util::EncodeFloatRGBA(0.5f), Vector4(0.5f, 0.5f, 0.5f, 0));
    // Each 0.5 channel decodes as 0.5 * 254 = 127 out of 255, and the channels weigh 1, 1/255 and
    // 1/65025. The sum is within about 1e-7 of 0.5.
    EXPECT_FLOAT_EQ(Util::DecodeFloatRGBA(Util::EncodeFloatRGBA(0.5f)), 127.0f / 255 * (1 + 1.0f / 255 + 1.0f / 65025));
    EXPECT_FLOAT_EQ(Util::DecodeFloatRGBA({1, 0, 0, 0}), 254.0f / 255);
    // Out-of-range channels saturate instead of overflowing the integer conversion.
    EXPECT_FLOAT_EQ(Util::DecodeFloatRGBA({1e20f, 0, 0, 0}), 1);
}

TEST(Util, ExactComparisons) {
    engine::Matrix4x4 a, b;
    EXPECT_TRUE(Util::FastEquals(a, b));
    // No tolerance applies: a difference of 1e-7 in one cell makes the matrices unequal.
    b(3, 2) = 1e-7f;
    EXPECT_FALSE(Util::FastEquals(a, b));
    EXPECT_TRUE(Util::Equals(engine::Color32(1, 2, 3, 4), engine::Color32(1, 2, 3, 4)));
    EXPECT_FALSE(Util::Equals(engine::Color32(1, 2, 3, 4), engine::Color32(1, 2, 3, 5)));
}

TEST(Util, HashCombinesIn32Bits) {
    EXPECT_EQ(Util::Hash(), 23);
    // The hash starts at 23 and each value is folded in as hash * 31 + value, so the order of
    // arguments matters.
    EXPECT_EQ(Util::Hash(1), 23 * 31 + 1);
    EXPECT_EQ(Util::Hash(1, 2), (23 * 31 + 1) * 31 + 2);
    // An Int2 enters through its own hash code, and the enum below through its numeric value, 2
    // for Storm.
    EXPECT_EQ(Util::Hash(game::Int2(1, 2)), 23 * 31 + (397 ^ 2));
    EXPECT_EQ(Util::Hash(game::OrbElement::Storm), 23 * 31 + 2);
    // The exact sum is 22103 + 32 * INT_MAX; modulo 2^32 the second term is -32, leaving 22071.
    EXPECT_EQ(Util::Hash(INT_MAX, INT_MAX), 22071);  // wraps
    EXPECT_NE(Util::Hash(1, 2), Util::Hash(2, 1));
}

TEST(Util, RandomElementIsUniform) {
    engine::Random::InitState(99);
    const std::vector<char> items{'a', 'b', 'c'};
    int counts[3] = {};
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[Util::RandomElement(items) - 'a'];
    // A share over 30000 draws has a standard deviation of about 0.003, so 0.015 leaves room for
    // noise yet catches a skewed pick.
    for (int c : counts) EXPECT_NEAR(c / double(draws), 1.0 / 3, 0.015);
    EXPECT_THROW(Util::RandomElement(std::vector<int>{}), std::invalid_argument);
}

TEST(Util, MinHelpersKeepTheFirstOfEqualKeys) {
    // b and d share the smallest key, 3; the earlier one must win in all three helpers.
    const std::vector<std::pair<char, int>> list{{'a', 5}, {'b', 3}, {'c', 7}, {'d', 3}};
    auto key = [](const auto& p) { return p.second; };
    EXPECT_EQ(Util::IndexOfMin(list, key), 1);
    EXPECT_EQ(Util::MinBy(list, key).first, 'b');
    EXPECT_EQ(Util::MinByOrDefault(list, key).first, 'b');

    // Pointer elements make the default value a plain nullptr. For an empty list IndexOfMin gives
    // -1 and MinBy throws, so only MinByOrDefault needs no check beforehand.
    const std::vector<int*> none;
    auto deref = [](int* p) { return *p; };
    EXPECT_EQ(Util::IndexOfMin(none, deref), -1);
    EXPECT_THROW(Util::MinBy(none, deref), std::invalid_argument);
    EXPECT_EQ(Util::MinByOrDefault(none, deref), nullptr);
}

TEST(Util, SafeIterateBackwardSurvivesRemoval) {
    std::vector<int> list{1, 2, 3, 4, 5};
    std::vector<std::pair<int, int>> seen;
    Util::SafeIterateBackward(list, [&](int value, int index) {
        seen.emplace_back(value, index);
        // Erasing the current element moves only those after it, which were already visited. When
        // 4 at index 3 goes, 5 slides down to index 3 and the walk continues with 3 at index 2.
        if (value % 2 == 0) list.erase(list.begin() + index);
    });
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}}));

    // An action that empties the list ends the walk instead of reading past the end.
    std::vector<int> other{1, 2, 3, 4};
    int calls = 0;
    // The action may also take the value alone, without the index.
    Util::SafeIterateBackward(other, [&](int) {
        ++calls;
        other.clear();
    });
    EXPECT_EQ(calls, 1);
}

TEST(Util, ForEachRunsTheActionOnlyAsTheSequenceIsWalked) {
    std::vector<std::string> trace;
    std::list<int> source{10, 20, 30};
    auto view = Util::ForEach(source, [&](int v, int i) { trace.push_back("act " + std::to_string(v) + "@" + std::to_string(i)); });
    EXPECT_TRUE(trace.empty());
    for (int v : view) trace.push_back("got " + std::to_string(v));
    // The action runs for one element just before that element is handed out, so the two kinds of
    // entry alternate instead of all actions coming first.
    EXPECT_EQ(trace, (std::vector<std::string>{"act 10@0", "got 10", "act 20@1", "got 20", "act 30@2", "got 30"}));

    int sum = 0, calls = 0;
    // The vector is a temporary, so the view has to keep it alive for the loops that follow.
    auto owned = Util::ForEach(std::vector<int>{1, 2, 3}, [&](int) { ++calls; });
    for (int round = 0; round < 2; ++round)
        for (int v : owned) sum += v;
    // Two walks over 1 + 2 + 3 give 12.
    EXPECT_EQ(sum, 12);
    EXPECT_EQ(calls, 6);  // every walk calls the action again
}

TEST(Util, LogJoinsValueTextsThroughTheSink) {
    std::vector<std::string> lines;
    // Without a sink the line is dropped, not kept for later: it is missing from the expected
    // list.
    Util::Log("no sink yet");
    Util::SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
    Util::Log("hp", 3, 2.5f, true, game::OrbElement::Storm, game::Int2(1, -2), std::string("end"));
    Util::LogArray(std::vector<int>{1, 2, 3});
    // The sink holds a reference to the local lines, so it must be cleared before the test
    // returns.
    Util::SetLogSink(nullptr);
    Util::Log("dropped");
    // Bools print as True, enums by name and Int2 through its text form, joined by a comma and a
    // space.
    EXPECT_EQ(lines, (std::vector<std::string>{"hp, 3, 2.5, True, Storm, (1, -2), end", "1, 2, 3"}));
}

TEST(Extensions, IntAndBoolConversions) {
    // A negative number counts as not zero here, yet ToBoolean below treats it as false, so the
    // two are not interchangeable.
    EXPECT_TRUE(game::IntExtension::NotZero(-1));
    EXPECT_FALSE(game::IntExtension::NotZero(0));
    EXPECT_TRUE(game::IntExtension::IsZero(0));
    EXPECT_EQ(game::BoolExtension::ToNum(true), 1);
    EXPECT_EQ(game::BoolExtension::ToNum(false), 0);
    EXPECT_EQ(game::Extensions::ToInt(true), 1);
    EXPECT_TRUE(game::Extensions::ToBoolean(2));
    EXPECT_FALSE(game::Extensions::ToBoolean(-1));  // only positive numbers are true
    EXPECT_FALSE(game::Extensions::ToBoolean(0));
}
