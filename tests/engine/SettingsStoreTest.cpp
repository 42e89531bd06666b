/*
 * Tests a key-value store kept in an SQLite file: exact round trips, types, batching, damage and
 * use without a file. Set and delete calls change the values in memory at once and reach the file
 * on Save or Close. To see the file apart from that memory, tests reopen the path with a second
 * store or read its rows with raw SQL, and a log capture holds the messages for checking. A file
 * that cannot serve as a store is renamed and replaced, while a single bad value only reads as its
 * default.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "EngineFixture.h"
#include "SqliteRaw.h"
#include "TempDir.h"
#include "engine/SettingsStore.h"

using engine::SettingsStore;
using testutil::LogCapture;
using testutil::RawExec;
using testutil::RawRows;
using testutil::TempDir;

namespace {

// Binary mode keeps the bytes as they are, so two results can be compared for equality. A file
// that is empty or cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lets floats be compared by bit pattern, since == calls -0.0f and 0.0f equal although their bits
// differ, 0x80000000 against 0.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

TEST(SettingsStore, ValuesRoundTripExactlyThroughTheFile) {
    TempDir dir;
    const std::string path = dir.File("nested/folders/profile.db");
    // 1e-45f becomes the smallest subnormal. 16777217 is 2^24 + 1, which a float cannot hold, so
    // the literal is already 16777216 before it is stored.
    const float floats[] = {0.1f, -0.0f, 1e-45f, FLT_MIN, FLT_MAX, -123.456f, 16777217.0f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // The explicit length 10 keeps what follows the nul character; without it that string would
    // end after three characters. The SQL text must come back as data and not run as a statement.
    const std::string strings[] = {"", "plain", "Üñíçødé 中文 ✓", std::string("nul\0inside", 10),
                                   "'); DROP TABLE prefs; --", "line\nbreak"};
    {
        // This store is destroyed at the end of the block, so the reads after it can only come
        // from the file.
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));  // creates the missing folders
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(strings); ++i) store.SetString("s" + std::to_string(i), strings[i]);
        store.SetString("key with 'quotes' and \"more\"", "v");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    // The defaults 7 and "x" are in neither list, so a lost key cannot pass for a stored value.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i), 7)), Bits(floats[i])) << floats[i];
    for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(store.GetString("s" + std::to_string(i), "x"), strings[i]);
    EXPECT_EQ(store.GetString("key with 'quotes' and \"more\""), "v");
    // Two ints, nine floats, six strings and the quoted key make 18.
    EXPECT_EQ(store.KeyCount(), 2 + std::size(floats) + std::size(strings) + 1);
}

TEST(SettingsStore, OneTypePerKeyAndDefaultsForEverythingElse) {
    TempDir dir;
    const std::string path = dir.File("profile.db");
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));

    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("k", 5);
    // A getter of another type gives the caller's default instead of converting: the int 5 does
    // not read as 5.0.
    EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    store.SetString("k", "text");  // another type replaces the value
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "text");
    store.SetFloat("f", 2.5f);
    EXPECT_EQ(store.GetInt("f", 3), 3);
    ASSERT_TRUE(store.Save());
    store.Close();

    // A row reads as key, kind, SQLite storage type and value. k was an int before it became a
    // string, and only its last form is saved.
    EXPECT_EQ(RawRows(path), (std::vector<std::string>{"f|float|real|2.5", "k|string|text|text"}));
}

TEST(SettingsStore, WritesWaitForSaveAndTheValuesStayReadable) {
    TempDir dir;
    const std::string path = dir.File("profile.db");
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < 100; ++i) store.SetInt("k" + std::to_string(i), i);
    EXPECT_EQ(store.GetInt("k42"), 42);
    // RawRows looks at the file and not at the store's memory, so it finds none of the 100 values
    // before Save.
    EXPECT_TRUE(RawRows(path).empty());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(RawRows(path).size(), 100u);
    EXPECT_TRUE(store.Save());  // nothing pending: still a success

    // Close commits what is pending and keeps the values in memory.
    store.SetInt("late", 1);
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("late"), 1);
    EXPECT_EQ(RawRows(path).size(), 101u);
}

TEST(SettingsStore, DeletionsAreCommittedLikeWrites) {
    TempDir dir;
    const std::string path = dir.File("profile.db");
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());

    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(RawRows(path), (std::vector<std::string>{"b|int|integer|2", "c|int|integer|3"}));

    // A wipe followed by new writes in the same batch keeps only the new writes.
    store.DeleteAll();
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_EQ(store.GetInt("b", -1), -1);
    // The save has to clear the old rows before it writes this one; in the other order the new row
    // would be wiped as well.
    store.SetString("fresh", "yes");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(RawRows(path), (std::vector<std::string>{"fresh|string|text|yes"}));
}

TEST(SettingsStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; the path
        // is all they need.
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"no bytes at all", [](const std::string& p) { std::ofstream(p, std::ios::binary); }},
        {"garbage bytes",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x5a') << "not a database"; }},
        {"foreign table",
         [](const std::string& p) { RawExec(p, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 1);"); }},
        {"overwritten page",
         [](const std::string& p) {
             {
                 SettingsStore s;
                 ASSERT_TRUE(s.Open(p));
                 // 2000 values of 40 characters spread the table over many pages, so the page
                 // overwritten below is in use. The block ends the store before its file is
                 // changed from outside.
                 for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'v'));
                 ASSERT_TRUE(s.Save());
             }
             // Opening for both in and out keeps the existing contents; out alone would empty the
             // file first.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096);  // the whole second page: the root of the table's b-tree
             f << std::string(4096, '\x7f');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("profile.db");
        c.make(path);
        // Read before Open touches the file, to compare with the renamed one later.
        const std::string before = ReadFile(path);

        LogCapture log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.KeyCount(), 0u);

        // The old file is kept, unchanged, under a name the log line tells.
        std::string aside;
        // Only the prefix of the new name is known here. SQLite's -wal and -shm side files can
        // share it and are passed over, so aside names the database itself.
        for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().starts_with("profile.db.damaged-") &&
                !entry.path().filename().string().ends_with("-wal") &&
                !entry.path().filename().string().ends_with("-shm"))
                aside = entry.path().string();
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(ReadFile(aside) == before) << "the file moved aside must be as it was found";
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(path), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(aside), std::string::npos) << log.errors[0];
        EXPECT_EQ(store.MovedAsideTo(), aside) << "told, so the game can tell the player";

        store.SetInt("after", 9);
        ASSERT_TRUE(store.Save());
        store.Close();
        // The log capture still runs during this second open, so the count of one below covers
        // both opens.
        SettingsStore again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(again.GetInt("after"), 9);
        EXPECT_TRUE(log.Count("damaged") == 1) << "a second open must not move the fresh store aside";
        EXPECT_EQ(again.MovedAsideTo(), "");
    }
}

TEST(SettingsStore, MalformedValuesReadAsDefaultAndAreKept) {
    TempDir dir;
    const std::string path = dir.File("profile.db");
    // The store accepts these columns, unlike the foreign table above, so only single values are
    // malformed. The value column has no declared type, so SQLite keeps text, real, integer or
    // blob as given. 1099511627776 is 2^40, too large for a 32-bit int.
    RawExec(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
            "INSERT INTO prefs VALUES('textInInt', 'int', 'abc'), ('realInInt', 'int', 1.5),"
            "  ('tooBig', 'int', 1099511627776), ('blobString', 'string', x'00ff'),"
            "  ('unknownKind', 'bool', 1), ('textInFloat', 'float', 'x'),"
            "  ('good', 'int', 4), ('intInFloat', 'float', 3);");
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // A malformed row still counts as a key; reading it gives the default and logs the key in
    // quotes.
    for (const char* key : {"textInInt", "realInInt", "tooBig", "unknownKind"}) {
        EXPECT_EQ(store.GetInt(key, -5), -5) << key;
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_EQ(store.GetString("blobString", "d"), "d");
    EXPECT_EQ(store.GetFloat("textInFloat", 2.0f), 2.0f);
    EXPECT_EQ(store.GetInt("good"), 4);
    EXPECT_EQ(store.GetFloat("intInFloat"), 3.0f);  // a whole number typed into a float row is still a number
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(log.Contains("damaged"));

    // Saving other changes leaves the malformed rows as they are; writing one replaces it.
    store.SetInt("textInInt", 8);
    // Eight rows were inserted; textInInt is replaced under its own key and this one is added,
    // which makes nine.
    store.SetInt("new", 1);
    ASSERT_TRUE(store.Save());
    store.Close();
    const auto rows = RawRows(path);
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "textInInt|int|integer|8"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "textInFloat|float|text|x"), rows.end());
}

TEST(SettingsStore, NaNIsRefusedAndDoesNotSpoilTheSave) {
    TempDir dir;
    const std::string path = dir.File("profile.db");
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetFloat("f", 1.25f);
    // The refused call leaves the earlier 1.25 in place. SQLite turns a bound NaN into NULL, which
    // a NOT NULL column rejects, so passing it on could fail the whole batch.
    store.SetFloat("f", std::nanf(""));
    store.SetInt("other", 3);
    EXPECT_EQ(store.GetFloat("f"), 1.25f);
    EXPECT_TRUE(log.Contains("NaN"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(RawRows(path).size(), 2u);
}

TEST(SettingsStore, WithoutAFileItWorksInMemory) {
    TempDir dir;
    // A regular file where a folder should be: nothing can be created below it.
    std::ofstream(dir.File("blocker")) << "x";
    LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(dir.File("blocker/sub/profile.db")));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(log.errors.empty());
    store.SetInt("a", 1);
    store.SetString("b", "two");
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "two");
    EXPECT_FALSE(store.Save());  // nothing became durable
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(ReadFile(dir.File("blocker")), "x");
}

TEST(SettingsStore, DefaultPathFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // These are copies because later setenv and unsetenv calls can invalidate what getenv
    // returned. After that the old pointers only tell whether a variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/data/here", 1);
    EXPECT_EQ(SettingsStore::DefaultPath(), "/data/here/brazier/profile.db");
    setenv("HOME", "/home/player", 1);
    // A relative XDG_DATA_HOME is treated as if it were not set, so the path is built from HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsStore::DefaultPath(), "/home/player/.local/share/brazier/profile.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::DefaultPath(), "/home/player/.local/share/brazier/profile.db");

    // The environment belongs to the whole process, so it is put back for later tests.
    // XDG_DATA_HOME is already unset here and needs no else, while HOME still holds the test's
    // value. The checks above are EXPECT and not ASSERT, so a failed one still reaches this point.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}
