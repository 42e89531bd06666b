/*
 * Pins how GameDataManager lays typed values out in a store of single entries. The manager adds a
 * type suffix to the caller's name, and lists and dictionaries become a count entry plus numbered
 * entries. Cases write through the manager and read raw keys through Store(), or the other way
 * round, so the key spelling itself is under test. Where the file matters, Save and then Reopen
 * must come before the reads. Missing, malformed or damaged entries read as defaults or empty
 * containers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "EngineFixture.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/ProfileStoreFixture.h"

using game::GameDataManager;
using testutil::LogCapture;

class GameDataManagerTest : public testutil::ProfileStoreTest {};

TEST_F(GameDataManagerTest, LongsShareTheBoolEntryWhichThenReadsFalse) {
    // A long is stored as text under the name plus "Bool", the same entry SetBool uses. One name
    // can therefore hold a long or a bool, and writing either replaces the other. "42" is no text
    // for true, so GetBool returns false.
    GameDataManager::SetLong("Time_NextDayData", 42);
    EXPECT_EQ(Store().GetString("Time_NextDayDataBool"), "42");
    EXPECT_FALSE(Store().HasKey("Time_NextDayData"));
    EXPECT_FALSE(GameDataManager::GetBool("Time_NextDayData"));
    EXPECT_EQ(GameDataManager::GetLong("Time_NextDayData"), 42);

    // The two ends of the 64-bit range must survive as text, through the file as well.
    GameDataManager::SetLong("min", INT64_MIN);
    GameDataManager::SetLong("max", INT64_MAX);
    GameDataManager::SetBool("flag", true);
    GameDataManager::SetBool("off", false);
    Store().Save();
    Reopen();
    EXPECT_EQ(GameDataManager::GetLong("min"), INT64_MIN);
    EXPECT_EQ(GameDataManager::GetLong("max"), INT64_MAX);
    EXPECT_EQ(Store().GetString("flagBool"), "True");
    EXPECT_EQ(Store().GetString("offBool"), "False");
    EXPECT_TRUE(GameDataManager::GetBool("flag"));
    EXPECT_FALSE(GameDataManager::GetBool("off"));
}

TEST_F(GameDataManagerTest, StoredTextParsesAsLongOrBool) {
    struct Case {
        const char* text;
        int64_t asLong;
        bool asBool;
        bool logged;  // a malformed number is reported
    };
    // Blanks around the number and a single sign are accepted. Anything else makes the whole text
    // malformed and gives 0, not the leading digits: "12abc" reads as 0, not 12. GetLong also
    // reports words such as "True", although GetBool accepts that one in either case shown.
    const Case cases[] = {
        {"", 0, false, false},
        {"17", 17, false, false},
        {" 17 ", 17, false, false},
        {"+5", 5, false, false},
        {"-3", -3, false, false},
        {"9223372036854775808", 0, false, true},  // one past the largest
        {"12abc", 0, false, true},
        {"1.5", 0, false, true},
        {"1,000", 0, false, true},
        {"+-3", 0, false, true},
        {"True", 0, true, true},
        {" true ", 0, true, true},
        {"FALSE", 0, false, true},
        {"yes", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        Store().SetString("KBool", c.text);
        // A new capture per row keeps the last row's message out. The log is checked before
        // GetBool runs, so it reflects GetLong alone.
        LogCapture log;
        EXPECT_EQ(GameDataManager::GetLong("K"), c.asLong);
        EXPECT_EQ(log.Contains("KBool"), c.logged);
        EXPECT_EQ(GameDataManager::GetBool("K"), c.asBool);
    }
    // Missing, or stored as another type: the defaults.
    EXPECT_EQ(GameDataManager::GetLong("absent"), 0);
    EXPECT_FALSE(GameDataManager::GetBool("absent"));
    // The entry exists under the right key but holds an integer, not text, so the result is 0 and
    // not 5.
    Store().SetInt("numBool", 5);
    EXPECT_EQ(GameDataManager::GetLong("num"), 0);
}

TEST_F(GameDataManagerTest, ShorterListReadsItsOwnLengthAndLeavesStaleEntries) {
    GameDataManager::SetListInt("L", {1, 2, 3});
    // Rewrites the count and element 0 only. The count decides how far a read goes, so the old
    // elements 1 and 2 stay in the store unseen.
    GameDataManager::SetListInt("L", {9});
    EXPECT_EQ(GameDataManager::GetListInt("L"), std::vector<int>{9});
    EXPECT_EQ(Store().GetInt("LIntArray"), 1);
    EXPECT_EQ(Store().GetInt("LIntArray2"), 3);  // left behind, never read

    GameDataManager::SetListString("S", {"a", "b"});
    // An empty list sets the count to 0 and removes nothing, so "a" is still stored.
    GameDataManager::SetListString("S", {});
    EXPECT_TRUE(GameDataManager::GetListString("S").empty());
    EXPECT_EQ(Store().GetString("SStringArray0"), "a");

    // 3e-40 lies below the smallest normal float, and 0.1 has no exact binary form; comparing for
    // equality after the reopen demands that the file keeps full float precision.
    GameDataManager::SetListFloat("F", {0.1f, -2.5f, 3e-40f});
    Store().Save();
    Reopen();
    EXPECT_EQ(GameDataManager::GetListFloat("F"), (std::vector<float>{0.1f, -2.5f, 3e-40f}));
    EXPECT_EQ(Store().GetInt("FFloatArray"), 3);
    EXPECT_EQ(GameDataManager::GetListInt("L"), std::vector<int>{9});
}

TEST_F(GameDataManagerTest, BadCountsReadAsEmpty) {
    EXPECT_TRUE(GameDataManager::GetListInt("missing").empty());
    Store().SetInt("negIntArray", -4);
    // Element 0 is there, yet the negative count alone makes the list empty.
    Store().SetInt("negIntArray0", 1);
    EXPECT_TRUE(GameDataManager::GetListInt("neg").empty());

    // A damaged count must not build a list of two billion defaults.
    LogCapture log;
    Store().SetInt("hugeIntArray", INT_MAX);
    Store().SetInt("hugeDicStrStr", INT_MAX);
    Store().SetInt("hugeListIntint", INT_MAX);
    EXPECT_TRUE(GameDataManager::GetListInt("huge").empty());
    EXPECT_TRUE(GameDataManager::GetDicStrStr("huge").empty());
    EXPECT_TRUE(GameDataManager::GetListListInt("huge").empty());
    // These two reads each leave one message that names the full stored key, suffix included.
    EXPECT_EQ(log.Count("hugeIntArray"), 1);
    EXPECT_EQ(log.Count("hugeDicStrStr"), 1);
}

TEST_F(GameDataManagerTest, DictionaryEntriesUseTheFixedKeyParts) {
    // Key and value go to two entries with the same index, and the number of pairs to a third. The
    // spelling of these parts is the storage format: changing a letter would leave data already
    // saved unread.
    GameDataManager::SetDiction("Utlis_Video_day", std::map<std::string, std::string>{{"A", "2"}});
    EXPECT_EQ(Store().GetString("Utlis_Video_dayDicKeyInt0"), "A");
    EXPECT_EQ(Store().GetString("Utlis_Video_dayDicVlueInt0"), "2");
    EXPECT_EQ(Store().GetInt("Utlis_Video_dayDicStrStr"), 1);
    EXPECT_EQ(Store().KeyCount(), 3u);

    // Integer pairs use the same key and value parts as string pairs, but their count is kept
    // under "DicArray" instead of "DicStrStr".
    GameDataManager::SetDiction("I", std::map<int, int>{{3, 4}});
    EXPECT_EQ(Store().GetInt("IDicKeyInt0"), 3);
    EXPECT_EQ(Store().GetInt("IDicVlueInt0"), 4);
    EXPECT_EQ(Store().GetInt("IDicArray"), 1);

    // A list value is stored as an ordinary list whose name is the dictionary's name plus the
    // position, not the key: key 5 at position 0 gives "D0". A separate list saved as "D0" would
    // therefore share these entries.
    GameDataManager::SetDiction("D", std::map<int, std::vector<int>>{{5, {1, 2}}});
    EXPECT_EQ(Store().GetInt("DDicKeyArray0"), 5);
    EXPECT_EQ(Store().GetInt("D0IntArray"), 2);
    EXPECT_EQ(Store().GetInt("D0IntArray1"), 2);
    EXPECT_EQ(Store().GetInt("DDicArray"), 1);

    GameDataManager::SetDiction("T", std::map<std::string, std::vector<std::string>>{{"k", {"v"}}});
    EXPECT_EQ(Store().GetString("TDicKeyArray0"), "k");
    EXPECT_EQ(Store().GetString("T0StringArray0"), "v");
    EXPECT_EQ(Store().GetInt("TDicArray"), 1);

    // The inner lists are ordinary lists named "NListIntint0" and "NListIntint1". The empty one
    // still writes its count of 0, which keeps its place in the outer list.
    GameDataManager::SetListListInt("N", {{1}, {}});
    EXPECT_EQ(Store().GetInt("NListIntint0IntArray0"), 1);
    EXPECT_EQ(Store().GetInt("NListIntint0IntArray"), 1);
    EXPECT_EQ(Store().GetInt("NListIntint1IntArray"), 0);
    EXPECT_EQ(Store().GetInt("NListIntint"), 2);
}

TEST_F(GameDataManagerTest, EveryDictionaryKindRoundTripsThroughTheFile) {
    const std::map<int, int> intInt{{-1, 10}, {7, 70}};
    const std::map<std::string, std::string> strStr{{"shopVideo", "5"}, {"DayGift", "1700000000"}};
    // Key 2 has an empty list: it must come back as a key with no elements, not vanish. The string
    // lists and the list of lists below hold the same edge case.
    const std::map<int, std::vector<int>> intList{{1, {1, 2, 3}}, {2, {}}};
    const std::map<std::string, std::vector<int>> strList{{"a", {4}}, {"b", {5, 6}}};
    const std::map<int, std::vector<std::string>> intStrList{{0, {"x", "y"}}};
    const std::map<std::string, std::vector<std::string>> strStrList{{"p", {"q"}}, {"r", {}}};
    const std::vector<std::vector<int>> listList{{1, 2}, {}, {3}};
    GameDataManager::SetDiction("ii", intInt);
    GameDataManager::SetDiction("ss", strStr);
    GameDataManager::SetDiction("il", intList);
    GameDataManager::SetDiction("sl", strList);
    GameDataManager::SetDiction("is", intStrList);
    GameDataManager::SetDiction("sx", strStrList);
    GameDataManager::SetListListInt("ll", listList);
    Store().Save();
    Reopen();
    EXPECT_EQ(GameDataManager::GetDicIntInt("ii"), intInt);
    EXPECT_EQ(GameDataManager::GetDicStrStr("ss"), strStr);
    EXPECT_EQ(GameDataManager::GetDictionIntInt("il"), intList);
    EXPECT_EQ(GameDataManager::GetDictionStringInt("sl"), strList);
    EXPECT_EQ(GameDataManager::GetDictionIntString("is"), intStrList);
    EXPECT_EQ(GameDataManager::GetDictionstringString("sx"), strStrList);
    EXPECT_EQ(GameDataManager::GetListListInt("ll"), listList);
    EXPECT_TRUE(GameDataManager::GetDicStrStr("never").empty());
}

TEST_F(GameDataManagerTest, VectorsReadMissingComponentsAsZero) {
    Store().SetFloat("PVector2X", 1.5f);
    EXPECT_EQ(GameDataManager::GetVector2("P"), engine::Vector2(1.5f, 0));
    GameDataManager::SetVector3("Q", {0.1f, -2, 1e30f});
    EXPECT_EQ(Store().GetFloat("QVector3Z"), 1e30f);
    // Drops the middle component only: Y reads as 0 while X and Z keep their values.
    Store().DeleteKey("QVector3Y");
    EXPECT_EQ(GameDataManager::GetVector3("Q"), engine::Vector3(0.1f, 0, 1e30f));
    GameDataManager::SetVector2("R", {3, 4});
    EXPECT_EQ(Store().GetFloat("RVector2Y"), 4.0f);
}
