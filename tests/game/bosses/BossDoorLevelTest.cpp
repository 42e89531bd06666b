// Boss doors in generated levels: the real boot into "Game", the real rooms; a boss door leads into its boss's
// room, and a beaten boss keeps away from the doors for some levels.
#include <set>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/LaunchOptions.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "game/bosses/BossRoom.h"
#include "game/flow/Profiler.h"
#include "game/level/DynamicDoor.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "publisher/HeaiUI.h"

using namespace engine;
using namespace game;

namespace {

class BossDoorLevelTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
        LaunchOptions::Get().loadScene = "Game";
    }
    void TearDown() override {
        LaunchOptions::Get().loadScene.clear();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
    }
    LevelGenerator* Level(int level, uint64_t seed, const char* beaten = nullptr, int beatenAt = 0) {
        engine::Engine::Get().Reset();
        SettingsStore::Get().DeleteAll();
        Random::InitState(seed);
        SettingsStore::Get().SetString(game::HeaiUI::kConsentKey, "1");
        Profiler::SetCharacterInt("LevelID", level);
        if (beaten) Profiler::SetCharacterInt(beaten, beatenAt);
        SceneManager::Get().LoadScene("LoadingScene");
        for (int i = 0; i < 900; ++i) {
            LevelGenerator* g = LevelGenerator::currentLevel.get();
            if (g && g->isGenerated) return g;
            Frames(1);
        }
        return nullptr;
    }
    // The boss doors of the level that lead somewhere, with the tag of the room behind each.
    static std::vector<std::pair<BossRoomDoor*, BossRoom*>> OpenBossDoors() {
        std::vector<std::pair<BossRoomDoor*, BossRoom*>> out;
        for (BossRoomDoor* d : World::Get().FindObjectsOfType<BossRoomDoor>()) {
            if (d->gameObject()->IsDestroyRequested() || !d->connectedNestedLocation) continue;
            out.emplace_back(d, d->connectedNestedLocation->GetComponentInChildren<BossRoom>(true));
        }
        return out;
    }
};

TEST_F(BossDoorLevelTest, BossDoorsLeadToTheirBossesAndABeatenBossKeepsAway) {
    std::set<std::string> met;
    std::string firstTag;
    uint64_t firstSeed = 0;
    for (uint64_t seed = 1; seed < 40 && met.size() < 2; ++seed) {
        ASSERT_NE(Level(12, seed), nullptr) << seed;
        for (auto& [door, room] : OpenBossDoors()) {
            ASSERT_NE(room, nullptr) << "a boss door leads into a boss room";
            EXPECT_EQ(room->bossTag, door->bossTag);
            if (firstTag.empty()) firstTag = door->bossTag, firstSeed = seed;
            met.insert(door->bossTag);
        }
    }
    ASSERT_FALSE(met.empty()) << "some level led to a boss";
    // The same level with that boss beaten two levels ago: its door stays shut.
    ASSERT_NE(Level(12, firstSeed, firstTag.c_str(), 10), nullptr);
    for (auto& [door, room] : OpenBossDoors()) EXPECT_NE(door->bossTag, firstTag);
}

}  // namespace
