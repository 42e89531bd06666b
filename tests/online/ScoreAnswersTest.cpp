// The readers of the score server's answers, on answers written out here: rows by position, the quirks of
// the id and score texts, and the answers they refuse.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/JsonDocument.h"
#include "online/ScoreRow.h"

using namespace game;

namespace {

// Pins down how the score server's text answers turn into rows, page numbers, a version and the
// player's own row. A page answer is parsed once, then ReadPageRows takes its first member and
// ReadPageNumbers its third and fourth; the version and own-row readers take the raw text. Some
// unusable values give zero or no result, while others, and answers of the wrong shape, throw, so
// a caller has to be ready for both.
TEST(ScoreAnswers, RowsAreReadByPositionFromArraysAndObjects) {
    auto fromArray = ParseScoreAnswer(R"([[[7, "p1", "120", "a@b.org", "Ann", "3"]], "x", 2, 5])");
    auto fromObject = ParseScoreAnswer(
        R"({"rows": [{"n": 7, "id": "p1", "s": "120", "e": "a@b.org", "nick": "Ann", "place": 3}], "x": 0, "p": "2", "l": 5})");
    for (auto* doc : {fromArray.get(), fromObject.get()}) {
        ASSERT_TRUE(doc);
        std::vector<ScoreRow> rows = ReadPageRows(*doc);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].OriginalId, 7);
        EXPECT_EQ(rows[0].ID, "p1");
        EXPECT_EQ(rows[0].Score, 120);
        // The e-mail is kept as raw JSON text, quotes included, whereas the id, score and nickname
        // lose theirs.
        EXPECT_EQ(rows[0].Email, "\"a@b.org\"");
        EXPECT_EQ(rows[0].NickName, "Ann");
        EXPECT_EQ(rows[0].Place, 3);
        int player = 0, last = 0;
        ReadPageNumbers(*doc, player, last);
        EXPECT_EQ(player, 2);
        EXPECT_EQ(last, 5);
    }
}

TEST(ScoreAnswers, ABareNumberScoreLosesItsFirstAndLastDigitAndAnUnreadableOneIsZero) {
    testutil::LogCapture log;
    // Score and id lose their first and last character as if quotes stood there: 12345 becomes
    // 234, and the id 5 becomes empty.
    auto doc = ParseScoreAnswer(R"([[[1, "p", 12345, null, "A", "1"], [2, "q", "abc", null, null, "2"], [3, 5, "", 1, "C", "3"]], 0, 1, 1])");
    std::vector<ScoreRow> rows = ReadPageRows(*doc);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Score, 234) << "the server must send scores as strings";
    EXPECT_EQ(rows[1].Score, 0);
    EXPECT_EQ(rows[1].NickName, "null");
    EXPECT_EQ(rows[2].ID, "") << "a one-character id text has nothing between its ends";
    EXPECT_EQ(rows[2].Score, 0);
    EXPECT_EQ(rows[2].Email, "1");
    // The object number counts from zero, so 1 is the second row. The second message counted below
    // comes from the empty score of the third row.
    EXPECT_TRUE(log.Contains(R"([TorvelService] Score is null! object number:1; Object:[2,"q","abc",null,null,"2"])"));
    EXPECT_EQ(log.Count("Score is null!"), 2);
}

TEST(ScoreAnswers, TheVersionIsMemberOneAsAWholeNumber) {
    EXPECT_EQ(ReadVersionAnswer(R"(["ok", "12"])"), 12);
    EXPECT_EQ(ReadVersionAnswer(R"({"s": "ok", "v": 3})"), 3);
    // A member that is present but is no whole int gives no result: 3.5 has a fraction,
    // 99999999999 exceeds the int range and null is no number. A missing member or broken JSON
    // throws instead.
    EXPECT_FALSE(ReadVersionAnswer(R"(["ok", "3.5"])"));
    EXPECT_FALSE(ReadVersionAnswer(R"(["ok", "99999999999"])"));
    EXPECT_FALSE(ReadVersionAnswer(R"(["ok", null])"));
    EXPECT_THROW(ReadVersionAnswer(R"(["ok"])"), std::exception);
    EXPECT_THROW(ReadVersionAnswer("not json"), std::exception);
    EXPECT_THROW(ReadVersionAnswer(""), std::exception);
}

TEST(ScoreAnswers, TheOwnRowIsTheFirstMemberOrTheEmptyRow) {
    auto row = ReadOwnRowAnswer(R"([[4, "me", "9", "m@x.org", "Me"]])");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ID, "me");
    EXPECT_EQ(row->Score, 9);
    EXPECT_EQ(row->Place, 0) << "the own row has no place";
    // An empty list or object still yields a row, which keeps it apart from the null answer below,
    // which yields none.
    for (const char* empty : {"[]", "{}"}) {
        auto e = ReadOwnRowAnswer(empty);
        ASSERT_TRUE(e) << empty;
        EXPECT_EQ(e->Score, 0);
        EXPECT_EQ(e->Email, "null");
        EXPECT_EQ(e->NickName, "null");
    }
    EXPECT_FALSE(ReadOwnRowAnswer("null")) << "the server's database error";
    EXPECT_FALSE(ReadOwnRowAnswer("  "));
    EXPECT_THROW(ReadOwnRowAnswer(R"(["not a row"])"), std::exception);
    EXPECT_THROW(ReadOwnRowAnswer(R"([[1e40, "a", "1", null, "n"]])"), std::exception) << "an id that does not fit";
}

TEST(ScoreAnswers, PagesThatCannotBeReadThrow) {
    for (const char* bad : {R"([[[1, "a", "1", null, "n", "x"]], 0, 1, 1])",  // a place that is no number
                            R"([[[1, "a"]], 0, 1, 1])",                          // a row too short
                            R"("text")"}) {
        // Each text is valid JSON, even the bare string, so parsing must succeed and the refusal
        // must come from ReadPageRows.
        auto doc = ParseScoreAnswer(bad);
        ASSERT_TRUE(doc) << bad;
        EXPECT_THROW(ReadPageRows(*doc), std::exception) << bad;
    }
    auto noNumbers = ParseScoreAnswer(R"([[], 0])");
    int player = 0, last = 0;
    EXPECT_THROW(ReadPageNumbers(*noNumbers, player, last), std::exception);
    EXPECT_THROW(ReadPageNumbers(*ParseScoreAnswer(R"([[], 0, "1e99", 1])"), player, last), std::exception);
}

}  // namespace
