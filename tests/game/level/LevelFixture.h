// A "Game" scene in miniature: the generator with fixture room sets, the rules, the knight and the items.
#pragma once

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelGenerator.h"

namespace testutil {

// Caches, the difficulty, the completed count and the random overrides are static and outlive a
// test's objects, so both ends of a test clear what the next one could inherit.
class LevelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The template and room-info caches are emptied after the root changes, so fixture names
        // cannot resolve to entries loaded under another root.
        engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/level");
        engine::Templates::ClearCache();
        game::LevelGenerator::ClearRoomInfoCache();
        engine::SettingsStore::Get().DeleteAll();
        engine::Random::ClearOverrides();
        // With the seed fixed, tests that do not stub their draws see the same sequence on each
        // run.
        engine::Random::InitState(7);
        game::LevelGenerator::difficulty = game::GeneratorDifficulty::Easy;
        game::LevelGenerator::CompletedLevels = 0;
    }
    void TearDown() override {
        // Overrides go first: tests install lambdas that capture locals of the test body by
        // reference, and those locals no longer exist here.
        engine::Random::ClearOverrides();
        EngineTest::TearDown();
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
        game::LevelGenerator::ClearRoomInfoCache();
    }
    // The generator and its companions; rooms come from the fixture sets.
    game::LevelGenerator* MakeGame() {
        engine::GameObject::Create("Rules")->AddComponent<game::GameRules>();
        engine::GameObject::Create("Knight")->AddComponent<game::Character>();
        auto* inv = engine::GameObject::Create("Inventory")->AddComponent<game::InventoryManager>();
        game::ItemData potion;
        potion.itemID = game::ItemID::HeartPotion;
        potion.itemPreff = "props/Potion";
        inv->items.push_back(potion);
        auto* g = engine::GameObject::Create("Generator")->AddComponent<game::LevelGenerator>();
        // Order matters, because level paths store a room's index in its list: StartA is 0, StartB
        // is 1 and Tutorial0 is 3.
        g->startBoxiesBase = {"rooms/StartA", "rooms/StartB", "rooms/StartWell", "rooms/Tutorial0"};
        g->middleBoxiesBase = {"rooms/MiddleH", "rooms/MiddleV"};
        g->endBoxiesBase = {"rooms/EndH"};
        g->containers = {"props/Chest"};
        g->merchantPreff = "props/Merchant";
        g->groundTraps = {"props/GroundTrap"};
        g->groundEnemies = {"props/GroundEnemy"};
        return g;
    }
};

}  // namespace testutil
