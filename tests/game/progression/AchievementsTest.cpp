// Achievements with the shipped records, notice and window: progress stored in the profile and clamped to its
// target, the unlock and its notice, recorded progress committed or dropped, damaged stored counts, the paged
// window, and a count that is on disk the moment it is set.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "SqliteRaw.h"
#include "TempDir.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "audio/SoundObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "devtools/DeveloperTools.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Profiler.h"
#include "game/progression/AchievementsFixture.h"
#include "game/progression/UIAchievementsManager.h"
#include "game/progression/UIAchievementsUnlockManager.h"

using namespace engine;
using namespace game;

namespace {

// Runs each test on a settings database of its own, with the real records and notice spawned, so
// stored progress can be checked in the file as well as through the manager.
class Achievements : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The store opens before anything is written, so the language and all later progress go to
        // this test's file. The language is set ahead of the lexicon because the tests compare
        // English titles.
        ASSERT_TRUE(SettingsStore::Get().Open(dir.File("profile.db")));
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        Spawn("audio/SoundCatalogue");
        manager = testutil::InstallAchievements();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(Spawn("ui/AchievementNotice"), nullptr);
        // Gives the spawned objects one frame before the test body uses them.
        Frames(1);
    }
    // The scene is torn down while the store is still open. The store then closes before dir, a
    // member of the fixture, is destroyed.
    void TearDown() override {
        EngineTest::TearDown();
        SettingsStore::Get().Close();
        SettingsStore::Get().DeleteAll();
    }
    // A missing notice gives a text that no title matches, so a comparison fails with a readable
    // message instead of following a null pointer.
    static std::string NoticeTitle() {
        UIAchievementsUnlockManager* n = UIAchievementsUnlockManager::manager.get();
        return n && n->achievementTitle ? n->achievementTitle->text : "<no notice>";
    }
    static bool NoticeShown() {
        UIAchievementsUnlockManager* n = UIAchievementsUnlockManager::manager.get();
        return n && n->mainPanel && n->mainPanel->gameObject()->activeSelf();
    }
    // Reads the target from the records, so the tests keep working when a target is retuned. The
    // id must have a record with at least one condition.
    static int Target(AchievementID id) { return AchievementsManager::FindAchievementData(id)->conditions[0]; }

    testutil::TempDir dir;
    AchievementsManager* manager = nullptr;
};

TEST_F(Achievements, TheShippedRecordsAreTheFortyInOrderEachWithATargetAndAText) {
    ASSERT_EQ(AchievementsManager::AchievementsCount(), 40);
    // The upper end may lie past the last record: asking for 0 to 100 returns the 40 that exist.
    const auto all = AchievementsManager::GetAchievementsInRange(0, 100);
    ASSERT_EQ(all.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const auto& a = *all[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(a.achievementID), i) << "display order is the enumeration's";
        ASSERT_FALSE(a.conditions.empty()) << EnumName(a.achievementID);
        EXPECT_GT(a.conditions[0], 0) << EnumName(a.achievementID);
        // The title must be more than its own lookup key, and a brace left in the description
        // would be a placeholder that nobody filled.
        EXPECT_NE(a.GetTitleLX(), "Achievement." + EnumName(a.achievementID) + ".Title");
        EXPECT_EQ(a.GetDescriptionLX().find('{'), std::string::npos) << "targets filled in: " << a.GetDescriptionLX();
    }
    // The tiers rise.
    for (auto family : {std::vector{AchievementID::Wealth1, AchievementID::Wealth2, AchievementID::Wealth3, AchievementID::Wealth4},
                        std::vector{AchievementID::Traveler1, AchievementID::Traveler2, AchievementID::Traveler3,
                                    AchievementID::Traveler4, AchievementID::Traveler5}})
        for (std::size_t i = 1; i < family.size(); ++i) EXPECT_LT(Target(family[i - 1]), Target(family[i]));
    EXPECT_EQ(AchievementsManager::GetAchievementsInRange(40, 44).size(), 0u);
    // Only records 38 and 39 lie in this range. The row before it starts at 40, just past the end,
    // and gives an empty list instead of an error.
    EXPECT_EQ(AchievementsManager::GetAchievementsInRange(38, 44).size(), 2u);
}

TEST_F(Achievements, SolidProgressIsStoredClampedToItsTargetUnlocksWithItsNoticeAndThenStops) {
    const int target = Target(AchievementID::Wealth1);
    AchievementsManager::SolidCondition(AchievementID::Wealth1, target / 5);
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth1_0"), target / 5);
    EXPECT_EQ(AchievementsManager::GetAchievementProgress(AchievementID::Wealth1),
              std::to_string(target / 5) + "/" + std::to_string(target));
    // Comparing with exactly 20 relies on the target being a multiple of 5. A retuned target that
    // is not would store a rounded-down fifth.
    EXPECT_FLOAT_EQ(AchievementsManager::GetAchievementPercent(AchievementID::Wealth1), 20);
    EXPECT_FALSE(NoticeShown());

    // The step is added to what is stored: a fifth plus the whole target is 1.2 times the target,
    // which is cut back to the target before it is written.
    AchievementsManager::SolidCondition(AchievementID::Wealth1, target);  // past the target
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth1_0"), target) << "clamped";
    EXPECT_TRUE(AchievementsManager::IsUnlocked(AchievementID::Wealth1));
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(NoticeTitle(), "Pocket money");
    EXPECT_EQ(UIAchievementsUnlockManager::manager->achievementIcon->sprite.name(), "progression/ach_wealth1");
    EXPECT_EQ(SoundObject::lastSingletonName, "AchievementUnlock");
    // In this pair x is the number of achievements and y the number unlocked.
    EXPECT_EQ(AchievementsManager::GetUnlockedAchievementsCount().x, 40);
    EXPECT_EQ(AchievementsManager::GetUnlockedAchievementsCount().y, 1);

    // Negative steps never lower a stored count below 0, and an unlocked one is never written again.
    AchievementsManager::SolidCondition(AchievementID::Wealth1, -target);
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth1_0"), target);
    AchievementsManager::SolidCondition(AchievementID::Wealth2, -5);
    EXPECT_EQ(Profiler::GetAchievementValue("Wealth2_0"), 0);
}

TEST_F(Achievements, TheNoticeSlidesInHoldsOnRealTimeEvenPausedAndLeaves) {
    // With the time scale at 0 scaled time stands still, so a notice timed by it would never move.
    Time::timeScale = 0;  // a paused game
    AchievementsManager::SolidCondition(AchievementID::JourneyBeginning, 1);
    UIRect* panel = UIAchievementsUnlockManager::manager->mainPanel.get();
    ASSERT_TRUE(NoticeShown());
    Frames(30);  // 0.5 s: in
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, UIAchievementsUnlockManager::kShownY);
    // Sixty frames make a second, so this reaches 3.5 s in all. The 40 frames after it end at
    // about 4.2 s, past the hold and the slide out.
    Frames(60 * 3);
    EXPECT_TRUE(NoticeShown()) << "held three seconds";
    Frames(40);
    EXPECT_FALSE(NoticeShown()) << "and gone after sliding out";
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, UIAchievementsUnlockManager::kHiddenY);
    // The scale is static, so it is put back for the tests that follow.
    Time::timeScale = 1;
}

TEST_F(Achievements, TheDeveloperToolsShowTheFirstNoticeWithoutUnlockingIt) {
    DeveloperTools* tools = DeveloperTools::Create();
    int id = -1;
    // The tool is looked up by title, and its position in the list is the id that UseToolWithID
    // takes. If the title is missing the id stays -1 and the assertion stops the test before the
    // call.
    for (std::size_t i = 0; i < tools->actions.size(); ++i)
        if (tools->actions[i].title == "Show Achievement") id = static_cast<int>(i);
    ASSERT_EQ(id, 21);
    tools->UseToolWithID(id);
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(UIAchievementsUnlockManager::manager->achievementIcon->sprite.name(), "progression/ach_journey");
    // The tool only displays a notice. Nothing is stored, so neither the unlock nor the count may
    // change.
    EXPECT_FALSE(AchievementsManager::IsUnlocked(AchievementID::JourneyBeginning));
    EXPECT_EQ(AchievementsManager::GetUnlockedAchievementsCount().y, 0);
}

TEST_F(Achievements, TwoUnlocksInOneFrameShowTheSecond) {
    AchievementsManager::SolidCondition(AchievementID::JourneyBeginning, 1);
    AchievementsManager::SolidCondition(AchievementID::AlmostAKing, 1);
    // There is a single notice and no queue: the later unlock overwrites the title of the earlier
    // one at once.
    EXPECT_EQ(NoticeTitle(), "Almost a king");
}

TEST_F(Achievements, RecordedProgressCountsOnlyWhenCommitted) {
    // Recorded steps add up in memory, 40 + 2 = 42, and are read with GetRecordedValue.
    // GetConditionValue sees only what has been committed.
    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 40);
    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 2);
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0), 42);
    AchievementsManager::ClearRecords();  // a death, a restart, a level load
    // Saving after a clear has nothing to commit, so the stored count stays at 0 and the 42 is
    // lost for good.
    AchievementsManager::SaveTempAchievements();
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::TimeToSwim, 0), 0);

    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 40);
    AchievementsManager::RecordCondition(AchievementID::Hunter1, 0);  // a zero is committed too
    AchievementsManager::SaveTempAchievements();  // a victory or a lit brazier
    AchievementsManager::ClearRecords();          // right after a commit: nothing left to clear
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::TimeToSwim, 0), 40);
    EXPECT_TRUE(SettingsStore::Get().HasKey("Ach_Hunter1_0"));
    // A commit empties the records as well, so saving twice cannot add the same 40 a second time.
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0), 0);
    // Out-of-range conditions are ignored.
    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 1, 5);
    // With three arguments the condition index comes before the amount, so -1 is the index here
    // and 5 the amount.
    AchievementsManager::SolidCondition(AchievementID::TimeToSwim, -1, 5);
    AchievementsManager::SaveTempAchievements();
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::TimeToSwim, 0), 40);
}

TEST_F(Achievements, DamagedStoredCountsReadAsNoProgressAndNeverUnlock) {
    struct Case {
        const char* what;
        std::string sql;
    } cases[] = {
        {"negative", "INSERT OR REPLACE INTO prefs VALUES('Ach_Hunter1_0', 'int', -7)"},
        {"huge", "INSERT OR REPLACE INTO prefs VALUES('Ach_Hunter1_0', 'int', 2147483647)"},
        {"a text", "INSERT OR REPLACE INTO prefs VALUES('Ach_Hunter1_0', 'string', 'lots')"},
    };
    // The value is planted in the file while the store is closed and read after reopening, so it
    // arrives as it would at the start of a game. Each row also replaces the count of 1 that the
    // previous round left under the same key.
    const std::string path = dir.File("profile.db");
    for (const Case& c : cases) {
        SettingsStore::Get().Close();
        testutil::RawExec(path, c.sql);
        ASSERT_TRUE(SettingsStore::Get().Open(path));
        testutil::LogCapture log;
        // The huge value must not be clamped to the target on reading, since that would count as
        // an unlock. It reads as 0, like the negative number and the text.
        EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Hunter1, 0), 0) << c.what;
        EXPECT_FALSE(AchievementsManager::IsUnlocked(AchievementID::Hunter1)) << c.what;
        EXPECT_FALSE(NoticeShown()) << c.what;
        // Counting goes on from nothing, not from the damaged value.
        AchievementsManager::SolidCondition(AchievementID::Hunter1, 1);
        EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Hunter1, 0), 1) << c.what;
        EXPECT_FALSE(AchievementsManager::IsUnlocked(AchievementID::Hunter1)) << c.what;
    }
}

TEST_F(Achievements, ACountIsOnDiskAsSoonAsItIsSet) {
    AchievementsManager::SolidCondition(AchievementID::Hunter2, 3);
    // Read with another connection while the game's is still open, as after a kill the file is all there is.
    bool found = false;
    // The row is compared as a whole, so the key, the type and the value must all agree, not just
    // the count.
    for (const std::string& row : testutil::RawRows(dir.File("profile.db"))) found |= row == "Ach_Hunter2_0|int|integer|3";
    EXPECT_TRUE(found);
}

TEST_F(Achievements, AnUnknownRecordOrNoManagerChangesNothing) {
    // Records for fewer achievements than exist: the missing one is logged by name.
    manager->achievements.pop_back();
    GameObject::Create("Events")->AddComponent<GameEvents>()->showDebugEvents = true;
    {
        testutil::LogCapture log(false);
        AchievementsManager::SolidCondition(AchievementID::Traveler5, 1);
        AchievementsManager::RecordCondition(AchievementID::Traveler5, 1);
        // One message comes from SolidCondition and one from RecordCondition, so both look the
        // record up before they touch any progress.
        EXPECT_EQ(log.Count("Achievement ID not existed: Traveler5"), 2);
    }
    EXPECT_FALSE(SettingsStore::Get().HasKey("Ach_Traveler5_0"));
    EXPECT_EQ(AchievementsManager::GetAchievementProgress(AchievementID::Traveler5), "0/0");
    EXPECT_EQ(AchievementsManager::GetUnlockedAchievementsCount().x, 40) << "the total is always all of them";

    engine::Destroy(manager->gameObject());
    // Destroyed objects go at the frame's end, so a frame has to pass before the static calls find
    // no manager.
    Frames(1);
    AchievementsManager::SolidCondition(AchievementID::Hunter1, 1);
    EXPECT_FALSE(SettingsStore::Get().HasKey("Ach_Hunter1_0"));
    // Without a manager the static calls answer with neutral values, 0, "0/0" and an empty icon,
    // so their callers need no check of their own.
    EXPECT_EQ(AchievementsManager::AchievementsCount(), 0);
    EXPECT_EQ(AchievementsManager::GetAchievementPercent(AchievementID::Hunter1), 0);
    EXPECT_EQ(AchievementsManager::GetAchievementProgress(AchievementID::Hunter1), "0/0");
    EXPECT_TRUE(AchievementsManager::defaultAchievementIcon().empty());
}

TEST_F(Achievements, ProgressOfSeveralConditionsCountsTheConditionsMet) {
    // Indexing by the enumeration's value works only while the records keep its order, which the
    // first test verifies.
    AchievementsManager::AchievementData* a = &manager->achievements[static_cast<std::size_t>(AchievementID::Twins)];
    a->conditions = {2, 5};
    AchievementsManager::SolidCondition(AchievementID::Twins, 0, 2);
    AchievementsManager::SolidCondition(AchievementID::Twins, 1, 4);
    // With several conditions progress counts those that are met, not the amounts. Condition 0 has
    // its 2 of 2 and condition 1 has 4 of 5, so one of two is met and the percentage is 50.
    EXPECT_EQ(AchievementsManager::GetAchievementProgress(AchievementID::Twins), "1/2");
    EXPECT_FLOAT_EQ(AchievementsManager::GetAchievementPercent(AchievementID::Twins), 50);
    EXPECT_FALSE(AchievementsManager::IsUnlocked(AchievementID::Twins));
    // Adds 1 to the stored 4 and reaches 5, which completes the last open condition and unlocks
    // the record.
    AchievementsManager::SolidCondition(AchievementID::Twins, 1, 1);
    EXPECT_TRUE(AchievementsManager::IsUnlocked(AchievementID::Twins));
    // A target of 0 is complete, never a 0/0 fill.
    a = &manager->achievements[static_cast<std::size_t>(AchievementID::Blink)];
    a->conditions = {0};
    EXPECT_FLOAT_EQ(AchievementsManager::GetAchievementPercent(AchievementID::Blink), 100);
}

TEST_F(Achievements, TheWindowPagesFourRowsAtATimeAndWrapsAround) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* window = Spawn("menu/AchievementsWindow", canvas->transform());
    ASSERT_NE(window, nullptr);
    window->SetActive(true);
    auto* view = window->GetComponent<UIAchievementsManager>();
    const int target = Target(AchievementID::Wealth1);
    // Multiplying before dividing matters in integer arithmetic, as 6 / 25 alone would be 0. The
    // same expression gives the expected row text below.
    AchievementsManager::SolidCondition(AchievementID::Wealth1, target * 6 / 25);  // 24 %
    AchievementsManager::SolidCondition(AchievementID::AlmostAKing, 1);
    view->ShowAchievements();
    // Only the second of the two counts: AlmostAKing reached its target, while Wealth1 stands at
    // 24 percent. Forty records at four to a page make the ten pages.
    EXPECT_EQ(view->achievementsCounter->text, "Unlocked: 1 of 40");
    EXPECT_EQ(view->pagesCounter->text, "1/10");
    UIAchievementPanel* row = view->achievementPanels[2].get();
    EXPECT_EQ(row->title->text, "Pocket money");
    EXPECT_EQ(row->conditionsEmpty->text, std::to_string(target * 6 / 25) + "/" + std::to_string(target));
    EXPECT_EQ(row->conditionsFilled->text, row->conditionsEmpty->text);
    EXPECT_NEAR(row->fillerBar->fillAmount, 0.24f, 1e-4);

    struct Step {
        const char* button;
        const char* page;
        const char* firstTitle;
    } steps[] = {{"Left", "10/10", "Traveller"}, {"Right", "1/10", "The journey begins"}, {"Right", "2/10", "Rich knight"}};
    // The steps build on each other: Left from page 1 wraps to 10, Right wraps back to 1, and the
    // next Right goes on to 2, whose first row is record 4.
    for (const Step& s : steps) {
        ASSERT_TRUE(Input::Tap(window->transform()->Find(std::string("Panel/") + s.button)->gameObject())) << s.button;
        Frames(1);
        EXPECT_EQ(view->pagesCounter->text, s.page);
        EXPECT_EQ(view->achievementPanels[0]->title->text, s.firstTitle);
    }
    // The last page holds four: every row shows.
    view->PageLeft();
    // The loop above ended on page 2, so the first step left reaches page 1 and this one wraps to
    // page 10.
    view->PageLeft();
    for (auto& r : view->achievementPanels) EXPECT_TRUE(r->gameObject()->activeSelf());
    // Fewer records than a page: the rest of the rows hide, and the one page wraps onto itself.
    manager->achievements.resize(2);
    // The view was on page 10, which two records no longer fill. Showing again has to bring it
    // back to an existing page, hence "1/1".
    view->ShowAchievements();
    EXPECT_EQ(view->pagesCounter->text, "1/1");
    EXPECT_TRUE(view->achievementPanels[1]->gameObject()->activeSelf());
    EXPECT_FALSE(view->achievementPanels[2]->gameObject()->activeSelf());
    view->PageLeft();
    EXPECT_EQ(view->achievementPage, 0);
    // With no records at all, paging in either direction must leave the zero-based page at 0 and
    // hide even the first row.
    manager->achievements.clear();
    view->PageLeft();
    view->PageRight();
    EXPECT_EQ(view->achievementPage, 0) << "no records: still the one empty page";
    EXPECT_FALSE(view->achievementPanels[0]->gameObject()->activeSelf());
}

}  // namespace
