// Enemies in the real "Game" scene with the real rooms: what a generated level holds, difficulty by
// difficulty.
#include <map>
#include <set>
#include <string>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/LaunchOptions.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "publisher/HeaiUI.h"

using namespace engine;
using namespace game;

namespace {

class EnemyLevelsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
        SettingsStore::Get().DeleteAll();
        Random::ClearOverrides();
        LevelGenerator::difficulty = GeneratorDifficulty::Easy;
        LevelGenerator::CompletedLevels = 0;
        LaunchOptions::Get().loadScene = "Game";
    }
    void TearDown() override {
        LaunchOptions::Get().loadScene.clear();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
    }
    // Boots into "Game" at that level and plays until the knight is placed.
    LevelGenerator* Level(int level, uint64_t seed) {
        Random::InitState(seed);
        // Consent was given on an earlier start: the boot goes on to the level.
        SettingsStore::Get().SetString(game::HeaiUI::kConsentKey, "1");
        Profiler::SetCharacterInt("LevelID", level);
        SceneManager::Get().LoadScene("LoadingScene");
        for (int i = 0; i < 900; ++i) {
            LevelGenerator* g = LevelGenerator::currentLevel.get();
            if (g && g->isGenerated) return g;
            Frames(1);
        }
        return nullptr;
    }
    // The kinds of the live enemies, by their template's type name.
    static std::map<std::string, int> Kinds() {
        std::map<std::string, int> kinds;
        for (Unit* u : World::Get().FindObjectsOfType<Unit>())
            if (!u->gameObject()->IsDestroyRequested()) ++kinds[u->TypeName()];
        return kinds;
    }
};

TEST_F(EnemyLevelsTest, ALegendaryLevelSixtyHoldsEveryKindAndPlaysCleanly) {
    testutil::LogCapture log;
    // Which kinds a level draws depends on every draw before them (rooms, chests, traps): take the first of a
    // few seeds whose level holds all six.
    const char* all[] = {"Archer", "Bat", "Ghost", "Spellbinder", "VoidStone", "Worm"};
    std::map<std::string, int> kinds;
    for (uint64_t seed = 3; seed < 13; ++seed) {
        engine::Engine::Get().Reset();
        SettingsStore::Get().DeleteAll();
        LevelGenerator* g = Level(60, seed);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(LevelGenerator::difficulty, GeneratorDifficulty::Legendary);
        kinds = Kinds();
        bool every = true;
        for (const char* kind : all) every = every && kinds.count(kind);
        if (every) break;
    }
    for (const char* kind : all) EXPECT_GT(kinds.count(kind) ? kinds.at(kind) : 0, 0) << kind;
    // The knight stands at the first brazier while the level's enemies act around him.
    Frames(300);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(EnemyLevelsTest, EachDifficultyKeepsOnlyTheKindsItAllows) {
    const std::map<std::string, GeneratorDifficulty> lowest = {
        {"Archer", GeneratorDifficulty::Easy},      {"Bat", GeneratorDifficulty::Easy},
        {"Spellbinder", GeneratorDifficulty::Average}, {"Ghost", GeneratorDifficulty::Hard},
        {"Worm", GeneratorDifficulty::Hard},        {"VoidStone", GeneratorDifficulty::Mythical}};
    std::set<GeneratorDifficulty> seen;
    for (int level = 2; level <= 60 && seen.size() < 5; level += 2) {
        engine::Engine::Get().Reset();
        SettingsStore::Get().DeleteAll();
        ASSERT_NE(Level(level, 5), nullptr) << level;
        const GeneratorDifficulty d = LevelGenerator::difficulty;
        if (!seen.insert(d).second) continue;
        SCOPED_TRACE("level " + std::to_string(level) + ", " + EnumName(d));
        for (auto& [kind, n] : Kinds())
            EXPECT_LE(static_cast<int>(lowest.at(kind)), static_cast<int>(d)) << n << " " << kind;
    }
    EXPECT_EQ(seen.size(), 5u) << "every difficulty was drawn";
}

}  // namespace
