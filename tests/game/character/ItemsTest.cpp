/*
 * Drives pickups, the inventory and stored item strings directly through their public calls, with
 * no physics contact: a test places a pickup, sets its kind and calls CharacterTouch with the
 * knight's object. The effects are then read back from the knight, the metrics, the achievements,
 * the last sound name and the save string. Much of that state is reached through static calls, so
 * the fixture rebuilds it before each test. Destruction is only requested at the touch and carried
 * out in a later frame, so tests run Frames before looking for what is gone or newly spawned.
 */
#include "EngineFixture.h"
#include "engine/physics/Physics2D.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/character/Item.h"
#include "game/character/ItemPresents.h"
#include "game/character/OrbItem.h"
#include "game/flow/GameMetrics.h"
#include "game/progression/AchievementsManager.h"
#include "game/progression/AchievementsFixture.h"

using namespace engine;
using namespace game;

namespace {

// A knight, a metrics counter and an inventory that lists every item kind.
class ItemsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        Physics2D::LoadSettings(BRAZIER_SOURCE_DIR "/assets/physics.json");
        Templates::ClearCache();
        // Clears stored values before achievements, metrics and the knight are set up, so counts
        // such as "Items" start without leftovers from an earlier test.
        SettingsStore::Get().DeleteAll();
        testutil::InstallAchievements();
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
        // One entry per kind, in enum order. This order decides the order of the save string, and
        // one test relies on the last entry being GoldenKey.
        for (const auto& entry : EnumTraits<ItemID>::entries) inventory->items.push_back({entry.value, {}, {}, false, 0});
        knightObject = GameObject::Create("Knight");
        knight = knightObject->AddComponent<Character>();
        knight->orbsBase = {"orbs/OrbFire", "orbs/OrbStorm", "orbs/OrbWater", "orbs/OrbEarth", "orbs/OrbKing"};
        Character::RespawnCharacter({0, 0, 0}, 5, 0, 0, 0, 0, "", "");
    }
    // The asset root and template cache are static and outlive the fixture, so both are reset for
    // the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    template <class T>
    T* Make(Vector3 at) {
        GameObject* g = GameObject::Create("Pickup");
        // The position must be set before the component is added, because the pickup has already
        // snapped to its cell when Make returns.
        g->transform()->SetPosition(at);
        auto* t = g->AddComponent<T>();
        t->debris = "Debris";
        return t;
    }

    InventoryManager* inventory = nullptr;
    GameObject* knightObject = nullptr;
    Character* knight = nullptr;
};

TEST_F(ItemsTest, AnItemSnapsToItsCellAndGivesItselfAndItsEffectOnce) {
    auto* crown = Make<Item>({3.9f, -1.2f, 2});
    // Each axis goes to the middle of its unit cell, rounding down: 3.9 gives 3 + 0.5, and -1.2
    // gives -2 + 0.5 = -1.5, where cutting towards zero would give -0.5. Depth becomes 0.
    EXPECT_EQ(crown->transform()->position(), Vector3(3.5f, -1.5f, 0));
    crown->item = ItemID::GoldenCrown;
    crown->statusEffect = StatusEffect::TrueSight;

    GameObject* stranger = GameObject::Create("Crate");
    crown->CharacterTouch(stranger);
    EXPECT_FALSE(crown->isTaken()) << "only the knight takes pickups";
    crown->CharacterTouch(knightObject);
    crown->CharacterTouch(knightObject);  // a second contact in the same frame
    // The object still exists until the next frame, so crown may be read up to the Frames call
    // below but not after it.
    EXPECT_TRUE(crown->gameObject()->IsDestroyRequested());
    EXPECT_EQ(GameMetrics::GetValue("Items"), 1);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::AlmostAKing, 0), 1);
    EXPECT_TRUE(knight->HasStatusEffect(StatusEffect::TrueSight));
    // Kinds are stored by their enum number; GoldenCrown is 7.
    EXPECT_EQ(InventoryManager::GetItemsSaveString(), "7");
    Frames(1);
    EXPECT_NE(GameObject::Find("Debris"), nullptr);
}

TEST_F(ItemsTest, AHeartPotionStaysWhileTheKnightHasSixHearts) {
    auto* potion = Make<Item>({0, 0, 0});
    potion->item = ItemID::HeartPotion;
    knight->SetHearts(6);
    potion->CharacterTouch(knightObject);
    EXPECT_FALSE(potion->isTaken());
    knight->SetHearts(5);
    potion->CharacterTouch(knightObject);
    EXPECT_TRUE(potion->isTaken());
    EXPECT_EQ(knight->hearts(), 6);
    EXPECT_EQ(SoundObject::lastSingletonName, "HeartPotionUse");
}

TEST_F(ItemsTest, CoinsGiveGoldWithTheGiftAndAreNoItems) {
    auto* coin = Make<Coin>({0, 0, 0});
    Frames(1);
    EXPECT_EQ(SoundObject::lastSingletonName, "CoinSpawn");
    coin->CharacterTouch(knightObject);
    coin->CharacterTouch(knightObject);
    // Two touches pay once: 10 gold, not 20.
    EXPECT_EQ(knight->gold(), 10);
    knight->AddStatusEffect(StatusEffect::GiftOfMidas, false);
    Make<Coin>({0, 0, 0})->CharacterTouch(knightObject);
    // With the gift a coin pays 12 instead of 10, so 10 + 12 = 22.
    EXPECT_EQ(knight->gold(), 22);
    EXPECT_EQ(GameMetrics::GetValue("Items"), 0);
}

TEST_F(ItemsTest, TheRegistryHoldsFiveItemsAndIsItemExistedSeesOnlyThose) {
    std::vector<Item*> lying;
    // Coins count as items here and fill all five registry places, even though they share one
    // cell.
    for (int i = 0; i < 5; ++i) lying.push_back(Make<Coin>({0, 0, 0}));
    auto* sixth = Make<Item>({0, 0, 0});
    // The kind is set after creation throughout these tests, so the registry has to look at a
    // pickup's current kind when asked, not at the one it had on registering.
    sixth->item = ItemID::GoldenCup;
    EXPECT_FALSE(InventoryManager::IsItemExisted(ItemID::GoldenCup)) << "the sixth stays unregistered";
    EXPECT_TRUE(InventoryManager::IsItemExisted(ItemID::Gold));
    sixth->CharacterTouch(knightObject);
    EXPECT_TRUE(InventoryManager::IsItemExisted(ItemID::GoldenCup)) << "it still works as a pickup and is carried";
    Destroy(lying[0]->gameObject());
    // The place is freed when the destruction is carried out, hence the frame before the next
    // pickup is made.
    Frames(1);
    auto* later = Make<Item>({0, 0, 0});
    later->item = ItemID::GoldenIngot;
    EXPECT_TRUE(InventoryManager::IsItemExisted(ItemID::GoldenIngot)) << "a destroyed slot is free again";
}

TEST_F(ItemsTest, TheInventoryStringFollowsSceneOrderAndSkipsBadPieces) {
    struct Case {
        const char* stored;
        // Each load replaces what was carried, which the empty second case shows after "2;8". In
        // the third, the empty piece, "x", 9 and -1 are each logged and skipped, while 2 and 8
        // survive. Spaces around a number are accepted.
        const char* carried;
        int logged;
    } cases[] = {{"8;2", "2;8", 0}, {"", "", 0}, {"2;;x;9;-1;8", "2;8", 4}, {"7 ; 3", "3;7", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        testutil::LogCapture log;
        InventoryManager::AddItemsBySaveString(c.stored);
        EXPECT_EQ(InventoryManager::GetItemsSaveString(), c.carried);
        EXPECT_EQ(log.Count("Skipped a stored item"), c.logged);
    }
    // A kind the scene does not list is never carried, and asking for it does not crash.
    inventory->items.pop_back();  // GoldenKey
    testutil::LogCapture log;
    // GoldenKey is number 8, so with its entry gone just the 2, BrokenSword, is carried.
    InventoryManager::AddItemsBySaveString("8;2");
    EXPECT_EQ(InventoryManager::GetItemsSaveString(), "2");
    EXPECT_TRUE(log.Contains("lists no item GoldenKey"));
    EXPECT_FALSE(InventoryManager::IsItemEquiped(ItemID::GoldenKey));
    InventoryManager::RemoveItem(ItemID::BrokenSword);
    EXPECT_EQ(InventoryManager::GetItemsSaveString(), "");
    InventoryManager::AddItem(ItemID::GoldenCup);
    InventoryManager::DestroyAllItems();
    EXPECT_EQ(InventoryManager::GetItemsSaveString(), "");
}

TEST_F(ItemsTest, WithoutAnInventoryEverythingIsQuiet) {
    Destroy(inventory->gameObject());
    // Lets the destruction happen; the fixture's inventory pointer must not be used from here on.
    Frames(1);
    testutil::LogCapture log;
    InventoryManager::AddItemsBySaveString("2;8");
    InventoryManager::AddItem(ItemID::GoldenKey);
    EXPECT_EQ(InventoryManager::FindItem(ItemID::GoldenKey), nullptr);
    EXPECT_FALSE(InventoryManager::IsItemExisted(ItemID::GoldenKey));
    EXPECT_EQ(InventoryManager::GetItemsSaveString(), "");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ItemsTest, AnOrbPickupIsTakenOnlyWithoutThatElement) {
    auto* fire = Make<OrbItem>({0, 0, 0});
    fire->orbElement = OrbElement::Fire;
    fire->CharacterTouch(knightObject);
    // A repeated touch by the same pickup must not add the orb twice, so the string stays "1".
    fire->CharacterTouch(knightObject);
    EXPECT_EQ(knight->GetOrbsSaveString(), "1");
    EXPECT_EQ(SoundObject::lastSingletonName, "OrbFire");
    auto* second = Make<OrbItem>({0, 0, 0});
    second->orbElement = OrbElement::Fire;
    second->CharacterTouch(knightObject);
    EXPECT_FALSE(second->gameObject()->IsDestroyRequested()) << "left lying";
    EXPECT_EQ(knight->GetOrbsSaveString(), "1");
}

TEST_F(ItemsTest, ItemPresentsGoAfterTheirDelay) {
    auto* show = GameObject::Create("Show")->AddComponent<ItemPresents>();
    // The delay is bracketed, not matched exactly: still present after 140 frames, gone by 160.
    Frames(140);
    EXPECT_FALSE(show->gameObject()->IsDestroyRequested());
    Frames(20);
    EXPECT_EQ(GameObject::Find("Show"), nullptr);
}

}  // namespace
