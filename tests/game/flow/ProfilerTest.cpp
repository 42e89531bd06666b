/*
 * Checks how profile values become typed rows in the settings file, which defaults apply to absent
 * keys, what the two clean-ups remove and which writes outlive a killed process. The tests write
 * through Profiler, then either read the file directly with RawRows or reopen the store and read
 * the values back, so the disk and the memory are checked apart. They share the process-wide
 * SettingsStore, which the fixture opens on a temporary file. Order matters: a plain character or
 * setting write can be lost until Save, an achievement write or a clean-up flushes it, and that
 * flush takes earlier writes along.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "SqliteRaw.h"
#include "game/flow/Profiler.h"
#include "game/flow/ProfileStoreFixture.h"

using game::Profiler;
using game::ShopItemID;
using testutil::RawRows;

namespace {

// Compares the whole row, written as key, type name, storage type and value with bars between
// them, so a value stored under the wrong type fails just like a wrong value.
bool HasRow(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace

class ProfilerTest : public testutil::ProfileStoreTest {};

TEST_F(ProfilerTest, EachGroupWritesPrefixPlusKeyWithItsEncoding) {
    Profiler::SetCharacterInt("Gold", 5);
    Profiler::SetCharacterString("Orbs", "1;2");
    Profiler::SetSettingStringValue("Language", "english");
    Profiler::SetSettingBoolValue("ToggleBlood", false);
    Profiler::SetSettingBoolValue("ToggleMusic", true);
    Profiler::SetSpecialMarker("TutorialEnds0", true);
    Profiler::SetStatisticsValue("AdCounter", 2);
    Profiler::SetItemPurchased(ShopItemID::CrystalsChest);
    Profiler::SetAchievementValue("Wealth1_0", 4);  // flushes everything above with it

    // The rows are expected in byte order of their keys, not in the order written: SGS_ and STS_
    // come before Shop_ because capitals sort before small letters. Flags are stored as the
    // integers 0 and 1.
    EXPECT_EQ(RawRows(path), (std::vector<std::string>{
                                 "Ach_Wealth1_0|int|integer|4",
                                 "Ch_Gold|int|integer|5",
                                 "Ch_Orbs|string|text|1;2",
                                 "M_TutorialEnds0|int|integer|1",
                                 "SGS_Language|string|text|english",
                                 "SGS_ToggleBlood|int|integer|0",
                                 "SGS_ToggleMusic|int|integer|1",
                                 "STS_AdCounter|int|integer|2",
                                 "Shop_CrystalsChest|int|integer|1",
                             }));

    // Memory is emptied and the file read again, so the values below must come from disk.
    Reopen();
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), 5);
    EXPECT_EQ(Profiler::GetCharacterString("Orbs", ""), "1;2");
    EXPECT_EQ(Profiler::GetSettingValue("Language"), "english");
    // The defaults passed for these flags are the opposite of what was stored, so a read that
    // missed the row and fell back to its default would fail.
    EXPECT_FALSE(Profiler::GetSettingValueAsBool("ToggleBlood", true));
    EXPECT_TRUE(Profiler::GetSettingValueAsBool("ToggleMusic", false));
    EXPECT_TRUE(Profiler::GetSpecialMarker("TutorialEnds0", false));
    EXPECT_EQ(Profiler::GetStatisticsValue("AdCounter", 0), 2);
    EXPECT_TRUE(Profiler::IsItemPurchased(ShopItemID::CrystalsChest));
    EXPECT_FALSE(Profiler::IsItemPurchased(ShopItemID::AdBlock));
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth1_0"), 4);
}

TEST_F(ProfilerTest, FlagsReadTheirDefaultUntilWrittenAndAnyNonZeroAsTrue) {
    for (const char* toggle : {"ToggleBlood", "ToggleSound", "ToggleMusic"})
        EXPECT_TRUE(Profiler::GetSettingValueAsBool(toggle, true)) << toggle;
    // This default is false where the toggles above use true, which shows that the caller's
    // default is returned and not a fixed one. The getters without a default give an empty string
    // or 0.
    EXPECT_FALSE(Profiler::GetSettingValueAsBool("SettingsDetected", false));
    EXPECT_FALSE(Profiler::GetSpecialMarker("TournamentFirstInfo", false));
    EXPECT_EQ(Profiler::GetSettingValue("TournamentEmail"), "");
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth1_0"), 0);

    Profiler::SetSettingBoolValue("ToggleSound", false);
    Profiler::Save();
    Reopen();
    // The stored value is 0 and the default is true, so a stored false must not be mistaken for an
    // absent key.
    EXPECT_FALSE(Profiler::GetSettingValueAsBool("ToggleSound", true));

    // Hand-edited or older values: non-zero is true, whatever the sign.
    Store().SetInt("SGS_ToggleMusic", 2);
    Store().SetInt("M_TutorialEnds1", -1);
    // An existing row with 0 still means not purchased: the value decides, not the presence of the
    // key.
    Store().SetInt("Shop_AdBlock", 0);
    Store().SetInt("Shop_CoinsBag", 5);
    EXPECT_TRUE(Profiler::GetSettingValueAsBool("ToggleMusic", false));
    EXPECT_TRUE(Profiler::GetSpecialMarker("TutorialEnds1", false));
    EXPECT_FALSE(Profiler::IsItemPurchased(ShopItemID::AdBlock));
    EXPECT_TRUE(Profiler::IsItemPurchased(ShopItemID::CoinsBag));
}

TEST_F(ProfilerTest, FreshInstallReadsWhatCleanCharacterWrites) {
    struct IntKey {
        const char* key;
        int value;  // both the default on read and the value after a reset
    };
    // Hearts is the one entry that does not go back to 0. The run below sets each entry to 41, a
    // value none of them resets to, so a key the clean-up missed would show on disk.
    const IntKey ints[] = {{"LevelID", 0},        {"IsPlaying", 0}, {"WorldID", 0},  {"Hearts", 3},
                           {"Gold", 0},           {"KnivesLevel", 0}, {"ImmortalsLevel", 0}, {"JumpsLevel", 0},
                           {"GameKills", 0},      {"GameGold", 0},  {"GameItems", 0}, {"GameTime", 0}};
    const char* strings[] = {"Orbs", "StatusEffects", "Inventory"};

    // With no keys in the store, the reads that follow can return nothing but their defaults.
    EXPECT_EQ(Store().KeyCount(), 0u);
    for (const IntKey& k : ints) EXPECT_EQ(Profiler::GetCharacterInt(k.key, k.value), k.value) << k.key;
    for (const char* k : strings) EXPECT_EQ(Profiler::GetCharacterString(k, ""), "") << k;

    // A run in progress, and what must outlive it.
    for (const IntKey& k : ints) Profiler::SetCharacterInt(k.key, 41);
    for (const char* k : strings) Profiler::SetCharacterString(k, "1;2;3");
    // Crystals, the level paths and the boss tag share the Ch_ prefix with the keys that are
    // reset, so CleanCharacter has to work from named keys; wiping by prefix would lose them.
    Profiler::SetCharacterInt("Crystals", 17);
    for (const char* k : {"LevelPath_0", "LevelPath_1", "LevelPath_2"}) Profiler::SetCharacterString(k, "3|1|4");
    Profiler::SetCharacterInt("CorruptedKing", 6);  // a boss tag
    Profiler::SetSpecialMarker("TutorialEnds0", true);
    Profiler::SetSettingBoolValue("ToggleMusic", false);
    Profiler::SetAchievementValue("Wealth1_0", 9);

    Profiler::CleanCharacter();

    // Checked on disk without a Close, so the reset is known to be flushed by itself.
    const auto rows = RawRows(path);
    for (const IntKey& k : ints)
        EXPECT_TRUE(HasRow(rows, std::string("Ch_") + k.key + "|int|integer|" + std::to_string(k.value))) << k.key;
    // The expected row ends right after the last bar: a string is reset by storing empty text, and
    // its row stays in the file.
    for (const char* k : strings) EXPECT_TRUE(HasRow(rows, std::string("Ch_") + k + "|string|text|")) << k;
    EXPECT_TRUE(HasRow(rows, "Ch_Crystals|int|integer|17"));
    for (const char* k : {"LevelPath_0", "LevelPath_1", "LevelPath_2"})
        EXPECT_TRUE(HasRow(rows, std::string("Ch_") + k + "|string|text|3|1|4")) << k;
    EXPECT_TRUE(HasRow(rows, "Ch_CorruptedKing|int|integer|6"));
    EXPECT_TRUE(HasRow(rows, "M_TutorialEnds0|int|integer|1"));
    EXPECT_TRUE(HasRow(rows, "SGS_ToggleMusic|int|integer|0"));
    EXPECT_TRUE(HasRow(rows, "Ach_Wealth1_0|int|integer|9"));
    // The total is 12 numbers, 3 strings, Crystals, 3 level paths, the boss tag and 3 rows from
    // other groups, 23 in all. It catches stray rows that the checks by name would not notice.
    EXPECT_EQ(rows.size(), std::size(ints) + std::size(strings) + 1 + 3 + 1 + 3);
}

TEST_F(ProfilerTest, CleanAllWipesEveryKeyAndFlushes) {
    Profiler::SetCharacterInt("Crystals", 3);
    Profiler::SetAchievementValue("Wealth1_0", 1);
    // These two keys are written straight to the store, outside the Profiler groups, so the wipe
    // must cover the whole store and not just the known prefixes.
    Store().SetString("Lumo_Priva", "1");
    Store().SetInt("TermsOfUseAndAdviceAndPrivacyPolicy_key_save", 1);
    Profiler::Save();
    // Four rows must be on disk first, otherwise an empty file after CleanAll would prove nothing.
    ASSERT_EQ(RawRows(path).size(), 4u);

    Profiler::CleanAll();
    EXPECT_TRUE(RawRows(path).empty());
    EXPECT_EQ(Store().KeyCount(), 0u);
    EXPECT_EQ(Store().GetString("Lumo_Priva", "0"), "0");
}

// The child opens the store, runs `body` and kills itself with SIGKILL: no destructor, no exit handler.
static void RunAndKill(const std::string& path, const std::function<void()>& body) {
    engine::SettingsStore::Get().Close();  // no open connection is shared across the fork
    // The child gets a copy of the stdio buffers, so output still pending here could otherwise be
    // written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // _exit skips the exit handlers and static destructors inherited from the test process.
        // Code 3 means the store did not open, and 4 that the process got past the kill.
        if (!engine::SettingsStore::Get().Open(path)) _exit(3);
        body();
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Death by SIGKILL is the one accepted end. The raw wait status is printed, so on Linux exit
    // code 3 reads as 768. A failed assertion returns from this helper alone, and the calling test
    // goes on.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST_F(ProfilerTest, FlushedValuesSurviveAKilledProcess) {
    // Gold has to be set after the achievement: set before it, the achievement's own flush would
    // write it too.
    RunAndKill(path, [] {
        Profiler::SetAchievementValue("Wealth1_0", 7);
        Profiler::SetCharacterInt("Gold", 999);  // not flushed: lost with the process
    });
    // The second child starts from the file the first one left, so its Save must also keep the
    // achievement already there.
    RunAndKill(path, [] {
        Profiler::SetCharacterInt("Crystals", 12);
        Profiler::Save();
        Profiler::SetSettingStringValue("Language", "lost");
    });

    // RunAndKill closed the store in this process, and the children changed only their own copies
    // of its memory, so it is opened again to read what reached the disk.
    ASSERT_TRUE(Store().Open(path));
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth1_0"), 7);
    EXPECT_EQ(Profiler::GetCharacterInt("Crystals", 0), 12);
    // The unflushed writes are gone, which shows the kill really skipped every clean-up.
    EXPECT_FALSE(Store().HasKey("Ch_Gold"));
    EXPECT_FALSE(Store().HasKey("SGS_Language"));
}
