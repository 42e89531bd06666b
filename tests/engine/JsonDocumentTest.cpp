// Answers from outside read by position: arrays and objects alike, texts with and without their quotes,
// numbers that may not fit, and nesting that is refused before it can hurt.
#include <gtest/gtest.h>

#include <string>

#include "engine/JsonDocument.h"

using namespace engine;

namespace {

TEST(JsonDocument, MembersByPositionKeepTheOrderTheyArrivedIn) {
    auto doc = JsonDocument::Parse(R"({"z": "first", "a": 2, "m": null, "b": [1, {"y": true}]})");
    ASSERT_TRUE(doc);
    JsonNode root = doc->Root();
    ASSERT_EQ(root.Count(), 4u);
    // Text gives a member as JSON, quotes included; TextValue drops the quotes of a string.
    EXPECT_EQ(root.Member(0).Text(), "\"first\"");
    EXPECT_EQ(root.Member(0).TextValue(), "first");
    EXPECT_EQ(root.Member(1).TextValue(), "2");
    EXPECT_EQ(root.Member(2).TextValue(), "null");
    // Nested values are written out again without the spaces of the input.
    EXPECT_EQ(root.Member(3).Text(), R"([1,{"y":true}])");
    EXPECT_EQ(root.Member(3).Member(1).Member(0).TextValue(), "true");
    EXPECT_EQ(root.Find("a")->AsInt64(), 2);
    EXPECT_FALSE(root.Find("missing"));
    // Four members mean positions 0 to 3. A bad position throws, whereas Find answers a missing
    // name with an empty result.
    EXPECT_THROW(root.Member(4), std::out_of_range);
    EXPECT_THROW(root.Member(0).Member(0), std::out_of_range) << "a plain value has no members";
    EXPECT_EQ(root.Member(0).Count(), 0u);
}

TEST(JsonDocument, BadTextAndDeepNestingAreErrorsNotCrashes) {
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse("<html>", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(JsonDocument::Parse(""));
    EXPECT_FALSE(JsonDocument::Parse("[1, 2"));
    const int limit = JsonDocument::kMaxDepth;
    // Nesting of exactly kMaxDepth is accepted, so the limit is inclusive. One level more, though
    // well formed, is refused in the next check.
    EXPECT_TRUE(JsonDocument::Parse(std::string(limit, '[') + "1" + std::string(limit, ']')));
    EXPECT_FALSE(JsonDocument::Parse(std::string(limit + 1, '[') + std::string(limit + 1, ']')));
    // These brackets are also never closed, yet the error must speak of depth: the check has to
    // act on the way down, before the end of the text is reached.
    EXPECT_FALSE(JsonDocument::Parse(std::string(200000, '['), &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(JsonDocument, NumbersThatDoNotFitAreNone) {
    // The second number is INT64_MAX + 1. It must come back empty, not wrapped or clamped, and 1.5
    // must not be cut to 1.
    auto doc = JsonDocument::Parse(R"([9223372036854775807, 9223372036854775808, -5, 1.5, 1e40, "7"])");
    ASSERT_TRUE(doc);
    JsonNode r = doc->Root();
    EXPECT_EQ(r.Member(0).AsInt64(), INT64_MAX);
    EXPECT_FALSE(r.Member(1).AsInt64());
    EXPECT_EQ(r.Member(2).AsInt64(), -5);
    EXPECT_FALSE(r.Member(3).AsInt64());
    EXPECT_FALSE(r.Member(4).AsInt64());
    EXPECT_FALSE(r.Member(5).AsInt64()) << "a text is not a number";
}

TEST(JsonDocument, WholeNumbersParseStrictly) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Surrounding spaces and a single sign are allowed; a fraction, a hex prefix, trailing letters
    // or an empty text are not. 2147483648 is one past the top of the range and gives no value.
    const Case cases[] = {{"42", 42},        {" -7 ", -7},      {"+3", 3},          {"2147483647", 2147483647},
                          {"2147483648", {}}, {"", {}},          {"1.0", {}},        {"12a", {}},
                          {"+-1", {}},        {"0x10", {}},      {"99999999999999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_FALSE(ParseInt64("9223372036854775808"));
}

}  // namespace
