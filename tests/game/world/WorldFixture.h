// The arena of the world-object tests: a walled floor with the physics knight on it, the game's rules, an
// inventory that lists every item kind with the scene's prices, and the real templates from assets/.
#pragma once

#include <functional>

#include "EngineFixture.h"
#include "../character/KnightRig.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/AchievementsManager.h"
#include "game/progression/AchievementsFixture.h"

namespace worldtest {

using namespace engine;
using namespace game;

class WorldTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        // Much of what follows is static state that outlives a single test, so it is reset before
        // any object is made. Objects created later then find the right assets, seed and
        // difficulty.
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        AnimationSets::Clear();
        testutil::InstallAchievements();
        Random::ClearOverrides();
        Random::InitState(5);
        Input::Reset();
        LevelGenerator::difficulty = GeneratorDifficulty::Easy;
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        rules = GameObject::Create("Rules")->AddComponent<GameRules>();
        rules->SetEnabled(false);  // no boot move to the menu
        rules->freezingEffects = {"enemies/Ice1"};
        auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
        // Both arrays are indexed by item number, so a price and a pickup at the same place belong
        // to one item; the cup at 6 costs 45. A new kind before or at the end of the range needs
        // an entry in both, or the loop reads past them.
        const int prices[] = {0, 30, 60, 40, 35, 50, 45, 100, 25};
        const char* pickups[] = {"items/Coin",        "items/HeartPotion", "items/BrokenSword",
                                 "items/GoldenNecklace", "items/GoldenCandle", "items/GoldenIngot",
                                 "items/GoldenCup",   "items/GoldenCrown", "items/GoldenKey"};
        for (int id = 0; id <= static_cast<int>(ItemID::GoldenKey); ++id) {
            ItemData data;
            data.itemID = static_cast<ItemID>(id);
            data.itemPrice = prices[id];
            data.itemPreff = pickups[id];
            inventory->items.push_back(data);
        }
        // Runs once the list is complete, so the inventory starts with all the item kinds known.
        inventory->Awake();
        // The floor's centre is at -2 and it is 4 high, so its top is at 0, the height at which
        // the knight is placed. The walls' inner faces are at -20 and 20.
        testutil::MakeSolid({0, -2}, {44, 4}, "Floor");
        testutil::MakeSolid({-22, 6}, {4, 20}, "WallL");
        testutil::MakeSolid({22, 6}, {4, 20}, "WallR");
        GameObject* roomNode = GameObject::Create("Room");
        room = roomNode->AddComponent<LevelBox>();
        rules->currentLevelBox = room;
        knight = testutil::MakePhysicsKnight({0, 0});
        knight->outOfKnives = "fx/Question";
        Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 0, "", "");
        // Half a second lets him settle on the floor. The protection is ended after that, so a
        // test that hurts him at once is not held up by the respawn.
        Frames(30);
        EndProtection();
    }
    void TearDown() override {
        // Keys and random overrides are static, and a test that stopped at a failed assertion may
        // have left them set.
        Input::Reset();
        Random::ClearOverrides();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }

    void EndProtection() {
        knight->damagedTime = 0;
        knight->immortalTime = 0;
        knight->stopMotionByTime = 0;
        knight->isMotionStopped = false;
    }
    // A template's copy in the room, and its component of type T.
    template <class T>
    T* Place(const char* templateName, Vector3 at) {
        GameObject* g = Spawn(templateName, at, 0, room->transform());
        EXPECT_NE(g, nullptr) << templateName;
        T* t = g ? g->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << templateName;
        return t;
    }
    // Stands the knight still at `x` on the floor for `seconds`, as a player using what is there.
    void StandAt(float x, float seconds) {
        knight->transform()->SetPosition({x, 0, 0});
        knight->SetVelocity({});
        // A frame is a sixtieth of a second, so 2.1 seconds are 126 frames. The added half rounds
        // to the nearest, since a product just below a whole number would otherwise lose a frame.
        Frames(static_cast<int>(seconds * 60 + 0.5f));
    }
    // Returns how many frames it waited, zero if the condition already held, and -1 if it never
    // came true, so callers assert a result of at least zero. The condition is checked once more
    // after the last frame.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return done() ? limit : -1;
    }
    static int Count(const char* name) {
        int n = 0;
        World::Get().ForEachObject([&](GameObject* g) { n += g->name == name && !g->IsDestroyRequested(); });
        return n;
    }

    GameRules* rules = nullptr;
    LevelBox* room = nullptr;
    Character* knight = nullptr;
};

}  // namespace worldtest
