/*
 * Drives the flow between levels: loads through the loading scene, the loading bar, what a victory
 * stores, run metrics, pausing and the saved position. The fixture puts GameEvents and GameRules
 * on one object at level 0; cases then call mostly static entry points and step frames, since
 * loads and pauses advance only with them. Much of the state is static and outlives a case, so
 * SetUp clears it before the rules are created. Waits for a load are capped at a number of frames,
 * so a load that never ends fails a check and does not hang the run.
 */
#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/character/Character.h"
#include "game/enemies/Bat.h"
#include "game/flow/FrameRateLocker.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/PositionsSaver.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/AchievementsManager.h"
#include "publisher/UIADLoading.h"
#include "ui/UILevelEnd.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIPauseMenu.h"
#include "game/progression/AchievementsFixture.h"

using namespace engine;
using namespace game;

namespace {

class GameFlow : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/flow");
        Templates::ClearCache();
        // Stored values outlive a case, and the checks below expect exact counts, so they start
        // from an empty store.
        SettingsStore::Get().DeleteAll();
        testutil::InstallAchievements();
        // A case may end with a load still under way. If the flag stayed set, the next case's
        // requests would all be dropped.
        LoadingSceneManager::loadingInProgress = false;
        LoadingMonitor::bootShown = 0;
        UILevelEnd::shownCount = 0;
        GameObject* rules = GameObject::Create("GameRules");
        events = rules->AddComponent<GameEvents>();
        // The line about a dropped load request is logged only while this is on.
        events->showDebugEvents = true;
        rules->AddComponent<GameRules>();
        GameRules::SetCurrentLevelData(0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    GameEvents* events = nullptr;
};

TEST_F(GameFlow, ALoadGoesThroughTheLoadingSceneAndRunsTheCallbackLast) {
    // The first two flags start at the opposite of what is expected, so a callback that never ran
    // cannot pass for a good one.
    bool called = false, inProgressDuringCallback = true, managerDuringCallback = false;
    GameRules::LoadLevel("Target", [&] {
        called = true;
        inProgressDuringCallback = LoadingSceneManager::loadingInProgress;
        managerDuringCallback = GameObject::Find("LoadingManager") != nullptr;
    });
    // Set by the request itself, before any frame has run; this is what turns a second request
    // away.
    EXPECT_TRUE(LoadingSceneManager::loadingInProgress);
    EXPECT_EQ(LoadingSceneManager::lastLoadedLevel, "Target");
    bool sawLoadingScene = false;
    // The loop stops in the frame in which the callback ran, so the checks after it see the state
    // right behind the callback. The loading scene is loaded only for part of the time, hence the
    // running OR.
    for (int i = 0; i < 200 && !called; ++i) {
        Frames(1);
        sawLoadingScene |= SceneManager::Get().GetSceneByName("LoadingScene").isLoaded;
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(sawLoadingScene);
    EXPECT_FALSE(inProgressDuringCallback) << "the callback may start the next load";
    EXPECT_TRUE(managerDuringCallback) << "\"LoadingManager\" goes after the callback";
    EXPECT_FALSE(SceneManager::Get().GetSceneByName("LoadingScene").isLoaded);
    EXPECT_EQ(SceneManager::Get().GetActiveScene().name, "Target");
    EXPECT_NE(GameObject::Find("GameRules"), nullptr) << "the rules survive every load";
    // The manager is still there during the callback and gone one frame later.
    Frames(1);
    EXPECT_EQ(GameObject::Find("LoadingManager"), nullptr);
}

TEST_F(GameFlow, ASecondRequestDuringALoadIsDroppedWithALogLine) {
    testutil::LogCapture log;
    int calls = 0;
    LoadingSceneManager::LoadScene("Target", 0, [&] { ++calls; });
    // Adds 100 and not 1, so a total of 1 proves both that the first callback ran once and that
    // this one did not run.
    LoadingSceneManager::LoadScene("Other", 0, [&] { calls += 100; });
    EXPECT_EQ(log.Count("[Loading] Loading enabled!"), 1);
    // Runs all 200 frames with no early exit, so that a request which had been queued instead of
    // dropped would have time to show itself.
    for (int i = 0; i < 200; ++i) Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);

    events->showDebugEvents = false;
    LoadingSceneManager::LoadScene("Target", 0, nullptr);
    LoadingSceneManager::LoadScene("Other", 0, nullptr);
    // The second request is turned away here as well; the count staying at 1 means only that
    // nothing was logged.
    EXPECT_EQ(log.Count("[Loading] Loading enabled!"), 1) << "the line shows only with debug events on";
}

TEST_F(GameFlow, AFailedLoadDoesNotBlockLaterLoads) {
    testutil::LogCapture log;
    // FAIL in the callback makes the case fail if a load that found no scene still reports
    // completion.
    LoadingSceneManager::LoadScene("Missing", 0, [] { FAIL() << "no callback for a failed load"; });
    for (int i = 0; i < 100; ++i) Frames(1);
    // The failure must clear this flag; left set, it would block the load of "Target" below.
    EXPECT_FALSE(LoadingSceneManager::loadingInProgress);
    EXPECT_TRUE(log.Contains("[Loading] Missing failed"));
    bool called = false;
    LoadingSceneManager::LoadScene("Target", 0, [&] { called = true; });
    for (int i = 0; i < 200 && !called; ++i) Frames(1);
    EXPECT_TRUE(called);
}

TEST_F(GameFlow, TheLoadingBarShowsProgressOnlyWhenItChanges) {
    struct Counting : LoadingMonitor {};
    LoadingSceneManager::LoadScene("Target", 0, nullptr);
    std::vector<int> shown;
    for (int i = 0; i < 200 && LoadingSceneManager::loadingInProgress; ++i) {
        Frames(1);
        // There is no monitor until the loading scene is up, so the pointer is tested in each
        // frame. Only a changed value is recorded, which means a sorted list is a strictly rising
        // one.
        if (LoadingMonitor* m = LoadingMonitor::loadingMonitor.get())
            if (shown.empty() || shown.back() != m->shownSprite) shown.push_back(m->shownSprite);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "progress only grows";
    EXPECT_GT(shown.back(), 0);
}

// The boot waits on the loading screen before its first load: the bar fills over that wait, and the load
// after it goes on from there; it never runs back to empty, and the next load starts from empty again.
TEST_F(GameFlow, TheBootsBarFillsOverItsWaitAndItsLoadGoesOnFromThere) {
    // What the bar shows as each frame is drawn (a monitor not yet started shows its empty bar).
    static std::vector<int> shown;
    // The list is static because a local class such as Watch cannot use the function's automatic
    // variables. It therefore keeps its contents between runs and has to be emptied first.
    shown.clear();
    struct Watch : Component {
        BRAZIER_COMPONENT(Watch)
        void LateUpdate() override {
            LoadingMonitor* m = LoadingMonitor::loadingMonitor.get();
            // A negative sprite index, from a monitor that has not started, counts as the empty
            // bar 0; -1 stands for no monitor and is not recorded.
            const int now = m ? std::max(m->shownSprite, 0) : -1;
            if (m && (shown.empty() || shown.back() != now)) shown.push_back(now);
        }
    };
    GameObject* watch = GameObject::Create("Watch");
    // The watcher has to outlive the scene changes, or recording would stop at the first load.
    DontDestroyOnLoad(watch);
    watch->AddComponent<Watch>();
    SceneManager::Get().LoadScene("LoadingScene");
    SceneManager::Get().Update();
    Frames(1);
    GameRules::gameRules->StopAllRoutines();  // the load below stands in for the rules' own move
    // Three seconds at sixty frames each, the length of the boot's wait.
    Frames(60 * 3);
    const int booted = LoadingMonitor::SpriteIndex(LoadingMonitor::kBootShare, 7);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), booted) << "the three seconds fill the bar that far";
    // Since only changes are recorded, the steps 0 to booted appear once each: booted + 1 entries,
    // with none skipped.
    EXPECT_EQ(static_cast<int>(shown.size()), booted + 1) << "through every step on the way";

    LoadingSceneManager::LoadScene("Target", 0, nullptr);
    // Marks where the load's own entries begin. If the bar simply carries on at booted nothing new
    // is recorded for it, so the loop below sees only later changes.
    const std::size_t before = shown.size();
    for (int i = 0; i < 200 && LoadingSceneManager::loadingInProgress; ++i) Frames(1);
    ASSERT_FALSE(LoadingSceneManager::loadingInProgress);
    for (std::size_t i = before; i < shown.size(); ++i) EXPECT_GE(shown[i], booted) << "the load's bar starts where the boot's ended";
    // The load used up the share left by the boot and set it back to 0, which is why the next load
    // begins with an empty bar.
    EXPECT_EQ(LoadingMonitor::bootShown, 0) << "served once";

    shown.clear();
    LoadingSceneManager::LoadScene("Target", 0, nullptr);
    for (int i = 0; i < 200 && LoadingSceneManager::loadingInProgress; ++i) Frames(1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0) << "a later load starts from empty";
}

TEST(LoadingMonitor, SpriteIndexIsComputedInFloatAndClamped) {
    // Progress outside 0 to 1 is held within the sprites: 1.1 of 7 gives the last index 6, and
    // -0.3 gives 0. With no sprites there is no valid index and the result is -1.
    const std::tuple<float, int, int> cases[] = {
        {0.0f, 7, 0}, {0.5f, 7, 3}, {1.0f, 7, 6}, {1.1f, 7, 6}, {-0.3f, 7, 0}, {1.1f, 3, 2}, {0.5f, 0, -1}};
    for (auto [progress, count, expected] : cases)
        EXPECT_EQ(LoadingMonitor::SpriteIndex(progress, count), expected) << progress << " of " << count;
}

TEST_F(GameFlow, VictoryAtTheDeepestLevelKeepsTheLevelInRange) {
    // Victory normally stores the current level plus one; at the maximum it must store the maximum
    // itself.
    GameRules::SetCurrentLevelData(GameRules::kMaxLevelID);
    GameRules::Victory();
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), GameRules::kMaxLevelID);
}

TEST_F(GameFlow, VictoryStoresTheRunAndShowsTheLevelEndOnce) {
    GameRules::SetCurrentLevelData(4);
    GameObject* metricsObject = GameObject::Create("Metrics");
    metricsObject->AddComponent<GameMetrics>();
    // Has to come before the values are set, because metrics written earlier are dropped.
    GameMetrics::AwakeMetrics();
    GameMetrics::SetValue("Kills", 12);
    GameMetrics::AddValue("Gold", 40);
    GameMetrics::AddValue("Items", 2);
    GameObject::Create("Knight")->AddComponent<Character>();
    // 5 hearts and 77 gold belong to the character and are stored as "Hearts" and "Gold". The 40
    // gold in the metrics is a separate figure, stored as "GameGold".
    Character::RespawnCharacter({0, 0, 0}, 5, 77, 0, 0, 0, "", "");
    LevelGenerator::levelTime = 61.9f;
    // Three bats that are not awake still count as one step of the achievement.
    for (int i = 0; i < 3; ++i) GameObject::Create("Bat")->AddComponent<Bat>();

    GameRules::Victory();
    // Does nothing, as this level's victory has already been counted. Without that guard the
    // achievements and the level-end screen below would be counted twice.
    GameRules::Victory();

    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 5);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 5);
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), 77);
    EXPECT_EQ(Profiler::GetCharacterInt("GameKills", 0), 12);
    EXPECT_EQ(Profiler::GetCharacterInt("GameGold", 0), 40);
    EXPECT_EQ(Profiler::GetCharacterInt("GameItems", 0), 2);
    EXPECT_EQ(Profiler::GetCharacterInt("GameTime", 0), 61) << "the clock is floored";
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::SleepLittleChild, 0), 1) << "one per victory";
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::JourneyBeginning, 0), 1) << "victory runs once per level";
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Traveler5, 0), 1);
    EXPECT_EQ(UILevelEnd::shownCount, 1);

    // Setting the level data makes a victory possible again; Traveler5 rising to 2 at the end
    // shows that this one ran.
    GameRules::SetCurrentLevelData(5);
    for (Bat* b : FindObjectsOfType<Bat>()) b->isAwaken = true;
    GameRules::Victory();
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::SleepLittleChild, 0), 1) << "no sleeping bat, nothing";
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Traveler5, 0), 2);
}

TEST_F(GameFlow, VictoryOnTheFirstLevelStoresLevelOneAndCommitsRecords) {
    // A recorded value is kept apart from the achievement's real count. Victory adds it to that
    // count and empties the record, so 3 moves from one to the other.
    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 3);
    GameRules::Victory();
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 1);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::TimeToSwim, 0), 3);
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0), 0);
}

TEST_F(GameFlow, LoadLevelDiscardsRecordedProgress) {
    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 3);
    // Loading a level without a victory throws the record away. This happens in the call itself,
    // so no frame is needed.
    GameRules::LoadLevel("Target", nullptr);
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0), 0);
}

TEST_F(GameFlow, MetricsIgnoreWritesBeforeAwakeAndSurviveAsTheRunGoesOn) {
    GameMetrics::SetValue("Kills", 3);
    EXPECT_EQ(GameMetrics::GetValue("Kills"), 0) << "no manager";
    GameObject::Create("Metrics")->AddComponent<GameMetrics>();
    GameMetrics::AddValue("Kills", 3);
    EXPECT_EQ(GameMetrics::GetValue("Kills"), 0) << "no dictionary before AwakeMetrics";
    GameMetrics::AwakeMetrics();
    GameMetrics::AddValue("Kills", 3);
    GameMetrics::AddValue("Kills", 2);
    GameMetrics::AwakeMetrics();  // keeps what is there
    // 3 + 2: the two writes made before AwakeMetrics left nothing, and the second AwakeMetrics did
    // not clear the sum.
    EXPECT_EQ(GameMetrics::GetValue("Kills"), 5);
    EXPECT_EQ(GameMetrics::GetValue("Never"), 0);
}

TEST_F(GameFlow, PauseFollowsFocusAndEveryScreenInTheRule) {
    GameRules* rules = GameRules::gameRules.get();
    rules->isFocused = true;
    // The pause state is worked out anew as frames run, so a frame must pass between a change and
    // its check.
    Frames(1);
    EXPECT_FALSE(GameRules::isPaused);
    rules->OnApplicationFocus(false);
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused) << "sent to the background, no screen open";
    rules->OnApplicationFocus(true);
    // Raised one at a time to show that either is enough to pause by itself. They are lowered
    // again inside the loop, which also leaves the statics clear for later cases.
    bool* flags[] = {&GameRules::isForcedPause, &UIADLoading::visible};
    for (bool* f : flags) {
        *f = true;
        Frames(1);
        EXPECT_TRUE(GameRules::isPaused);
        *f = false;
        Frames(1);
        EXPECT_FALSE(GameRules::isPaused);
    }
}

TEST_F(GameFlow, ASecondRulesObjectDestroysItself) {
    GameRules* first = GameRules::gameRules.get();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<GameRules>();
    // The second object removes itself with its whole GameObject, while the static pointer keeps
    // the first.
    Frames(1);
    EXPECT_EQ(GameRules::gameRules.get(), first);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST(FrameRateLocker, SixtyFromTwentySevenHundredMegabytes) {
    // The limit is inclusive: 2700 megabytes already gets 60, one less gets 30.
    EXPECT_EQ(FrameRateLocker::TargetFor(2700), 60);
    EXPECT_EQ(FrameRateLocker::TargetFor(2699), 30);
}

TEST_F(GameFlow, LogErrorWritesTheDebugLineAndTheErrorLog) {
    testutil::LogCapture log;
    GameEvents::LogError("bad thing");
    EXPECT_TRUE(log.Contains("[ERROR] bad thing"));
    // The message reaches two places: a log line with the "[ERROR]" prefix and the error list with
    // the bare text.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "bad thing");
}

}  // namespace

namespace {

TEST_F(GameFlow, PositionsSaverKeepsTheKnightsPlaceForOneRestore) {
    auto* knight = GameObject::Create("Knight")->AddComponent<Character>();
    knight->transform()->SetPosition({12, 3, 0});
    // The saved place is static, so it is cleared before the first check.
    PositionsSaver::Clear();
    EXPECT_FALSE(PositionsSaver::IsSaved());
    PositionsSaver::Save();
    EXPECT_TRUE(PositionsSaver::IsSaved());
    EXPECT_EQ(PositionsSaver::SavedPosition(), Vector3(12, 3, 0));
    // Moves the knight away, so that finding him at (12, 3) again can only be the work of Restore.
    knight->transform()->SetPosition({0, 0, 0});
    PositionsSaver::Restore();
    EXPECT_EQ(knight->transform()->position(), Vector3(12, 3, 0));
    PositionsSaver::Clear();
    EXPECT_FALSE(PositionsSaver::IsSaved());
}

}  // namespace
