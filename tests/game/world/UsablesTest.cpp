// The usable objects from their real templates, used the way a player does: the knight stands still beside
// them until they act. Chests and the mimic, the merchant, the heart well, the stone of life, the spell statue,
// the watching eye, torches, orb sockets and the storyteller.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/ColorEffects.h"
#include "fx/SmartAnimator.h"
#include "game/character/CharacterKnife.h"
#include "game/character/Item.h"
#include "game/character/OrbItem.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "game/world/CharacterSeeker.h"
#include "game/world/CoinPayout.h"
#include "game/world/HeartWell.h"
#include "game/world/KingStoryteller.h"
#include "game/world/Merchant.h"
#include "game/world/OrbSockets.h"
#include "game/world/SpellsStatue.h"
#include "game/world/StoneOfLife.h"
#include "game/world/Torch.h"
#include "game/world/WoodenChest.h"
#include "publisher/UtlisTipsManager.h"
#include "ui/UIDialogs.h"

namespace worldtest {
namespace {

using Usables = WorldTest;

// An exact multiple of fifty ends without an empty coin: 100 gives two fifties and no zero. An
// amount of zero or below gives no coins at all, so a chest without gold needs no special case
// before splitting.
TEST(CoinPayout, PaysFiftiesAndTheRest) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {180, {50, 50, 50, 30}}, {50, {50}}, {49, {49}}, {100, {50, 50}}, {0, {}}, {-5, {}}};
    for (auto& [amount, coins] : cases) EXPECT_EQ(SplitCoins(amount), coins) << amount;
}

TEST(ChestGold, FollowsLockAndDifficulty) {
    struct Case {
        int goldCount;
        bool locked;
        GeneratorDifficulty d;
        int gold;
    };
    // The factor is (difficulty + 1) x 0.5, which makes 0.5 for Easy and 1.5 for Hard, and a lock
    // multiplies it by four. The two half cases together pin the rounding: 12.5 falls to 12 while
    // 13.5 rises to 14, so plain rounding up or cutting off would fail one of them.
    const Case cases[] = {{30, true, GeneratorDifficulty::Hard, 180},  // 4 x 3 x 0.5 x 30
                          {100, false, GeneratorDifficulty::Easy, 50},
                          {0, false, GeneratorDifficulty::Legendary, 0},
                          {25, false, GeneratorDifficulty::Easy, 12},   // 12.5 goes to the even 12
                          {27, false, GeneratorDifficulty::Easy, 14}};  // 13.5 goes to 14
    for (const Case& c : cases) EXPECT_EQ(WoodenChest::GoldFor(c.goldCount, c.locked, c.d), c.gold) << c.goldCount;
    // The merchant's 67.5 would also become 68 with halves rounded up, so this line pins the
    // factor of 1.5 for Average. The rounding rule itself is settled by the 12.5 above.
    EXPECT_EQ(Merchant::PriceFor(45, GeneratorDifficulty::Average), 68) << "1.5 x 45 = 67.5 goes to the even 68";
}

TEST_F(Usables, AChestOpensAfterTwoSecondsOfUseAndPaysOnce) {
    LevelGenerator::difficulty = GeneratorDifficulty::Hard;  // (2 + 1) x 0.5 = 1.5 x goldCount
    // The gold is set after the copy is placed, so the template's own amount does not matter: 80 x
    // 1.5 = 120.
    auto* chest = Place<WoodenChest>("world/Chest", {2.5f, 0, 0});
    chest->goldCount = 80;
    StandAt(2.8f, 1.5f);
    EXPECT_FALSE(chest->isShutdown) << "not before two seconds";
    EXPECT_EQ(knight->gold(), 0);
    // 1.5 seconds were 90 frames; 45 more make 135, a quarter of a second past the two-second
    // mark. The wait is split so that both sides of the limit are checked.
    Frames(45);
    ASSERT_TRUE(chest->isShutdown);
    Frames(10);  // the coins land on the knight
    EXPECT_EQ(knight->gold(), 120) << "coins of 50, 50 and 20 picked up";
    EXPECT_EQ(chest->GetComponent<SpriteRenderer>()->sprite.name(), "props/chest_open");
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::TreasureHunter, 0), 1);
    // Three more seconds are longer than a whole use, so a chest that could be opened again would
    // have paid by now.
    StandAt(2.8f, 3);
    EXPECT_EQ(knight->gold(), 120) << "an open chest gives nothing more";
}

// The same chest is tried twice, without and with the key. The refused try must leave it closed
// but usable, and must restart the use time, or the chest would refuse again on each following
// frame.
TEST_F(Usables, ALockedChestWantsTheGoldenKey) {
    auto* chest = Place<WoodenChest>("world/LockedChest", {2.5f, 0, 0});
    chest->goldCount = 30;
    StandAt(2.8f, 2.2f);
    EXPECT_FALSE(chest->isShutdown);
    EXPECT_EQ(Count("Question"), 1) << "the knight shows he cannot";
    // The knight stood for 2.2 seconds and the try came at two, so about 0.2 seconds of a new use
    // have passed. Without the restart the value would be above two.
    EXPECT_LT(knight->usableTime, 1) << "the use time starts again";

    InventoryManager::AddItem(ItemID::GoldenKey);
    StandAt(2.8f, 2.2f);
    // The 60 gold comes as coins, one of 50 and one of 10, which need a few frames to reach the
    // knight after the lid opens.
    Frames(10);
    EXPECT_TRUE(chest->isShutdown);
    EXPECT_FALSE(InventoryManager::IsItemEquiped(ItemID::GoldenKey)) << "the key is used up";
    EXPECT_EQ(knight->gold(), 60) << "a locked chest pays four times: 4 x 1 x 0.5 x 30";
}

// Unlike a chest, the mimic acts after one second, and its attack has two moments: the start,
// which changes the animation, and the bite later on, which costs a heart. The test looks between
// the two, where it is attacking and all six hearts are still there.
TEST_F(Usables, TheMimicBitesEachSecondOfUse) {
    auto* mimic = Place<ChestMimic>("world/Mimic", {2.5f, 0, 0});
    StandAt(2.8f, 0.9f);
    EXPECT_FALSE(mimic->isAttacking());
    // 54 frames have passed, and these eight bring the use to 62, just over one second.
    Frames(8);
    ASSERT_TRUE(mimic->isAttacking());
    EXPECT_EQ(mimic->smartAnimator->ID, 2);
    EXPECT_EQ(knight->hearts(), 6);
    Frames(40);  // 0.65 s after the start of the attack
    EXPECT_EQ(knight->hearts(), 5);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Twins, 0), 1);

    // The bite sent him to the last brazier (none here: he stays); standing on, he is bitten again.
    EndProtection();
    StandAt(2.8f, 2.5f);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Twins, 0), 2);

    // A knight who stepped away by the time the jaws close is not hurt.
    FramesUntil([&] { return !mimic->isAttacking(); }, 60);
    EndProtection();
    // Hearts are compared with the count at this moment, since the bites above have already taken
    // some.
    const int hearts = knight->hearts();
    knight->transform()->SetPosition({2.8f, 0, 0});
    ASSERT_GE(FramesUntil([&] { return mimic->isAttacking(); }, 120), 0);
    // He leaves on the frame the attack is seen to start, 2.5 units from the mimic, and the 40
    // frames then cover the moment of the bite. What counts is where he is when the jaws close,
    // not where he was when they began.
    knight->transform()->SetPosition({5, 0, 0});
    Frames(40);
    EXPECT_EQ(knight->hearts(), hearts);
}

// The key goes into the inventory first and the cup second, yet the cup is sold first: the item's
// number decides, not the order of picking up. The key has the highest number in the fixture's
// list, so a merchant takes it when no other treasure is left.
TEST_F(Usables, TheMerchantBuysTheLowestNumberedTreasure) {
    LevelGenerator::difficulty = GeneratorDifficulty::Average;
    auto* merchant = Place<Merchant>("world/Merchant", {2.5f, 0, 0});
    InventoryManager::AddItem(ItemID::GoldenKey);
    InventoryManager::AddItem(ItemID::GoldenCup);
    StandAt(2.8f, 2.1f);
    EXPECT_FALSE(InventoryManager::IsItemEquiped(ItemID::GoldenCup));
    EXPECT_TRUE(InventoryManager::IsItemEquiped(ItemID::GoldenKey)) << "one item per use";
    EXPECT_EQ(merchant->smartAnimator->ID, 1);
    // The coins hang beside him (one right, 1.5 up); the knight jumps for them.
    knight->transform()->SetPosition({3.6f, 0, 0});
    Frames(5);
    // The key is held through the rise and released for the fall. Input keeps a key down until it
    // is told otherwise, so without the release he would still be holding jump in the later steps.
    Input::SetKey(Key::Space, true);
    Frames(40);
    Input::SetKey(Key::Space, false);
    Frames(40);
    EXPECT_EQ(knight->gold(), 68) << "1.5 x the cup's 45";

    StandAt(2.8f, 2.1f);
    EXPECT_FALSE(InventoryManager::IsItemEquiped(ItemID::GoldenKey)) << "the key is sold last";
    StandAt(2.8f, 2.1f);
    EXPECT_GE(Count("Question"), 1) << "nothing left to sell";
}

// Adds the pop-up the well asks through. The well leaves its two answers as callbacks in the tips
// manager, and the tests call them the way a button would, which lets time pass or things change
// between question and answer.
class HeartWellTest : public WorldTest {
protected:
    void SetUp() override {
        // The base comes first, because placing the well needs the room and the assets it sets up.
        WorldTest::SetUp();
        GameObject* host = GameObject::Create("Publisher");
        tips = host->AddComponent<UtlisTipsManager>();
        GameObject* pop = GameObject::Create("GeneralPopUp", host->transform());
        tips->GeneralPop = pop;
        well = Place<HeartWell>("world/HeartWell", {2.5f, 0, 0});
    }
    void Answer(bool yes) {
        // The callback is copied before the pop-up is hidden and before it runs, so it stays whole
        // even if the answer makes the manager drop or replace its own.
        auto answer = yes ? tips->BtnYesInfo : tips->BtnNOInfo;
        // A fatal check inside a helper leaves only the helper, so after a missing answer the test
        // goes on to its own expectations.
        ASSERT_TRUE(answer);
        tips->GeneralPop->SetActive(false);
        answer();
    }
    UtlisTipsManager* tips = nullptr;
    HeartWell* well = nullptr;
};

TEST_F(HeartWellTest, FiveHeartsAndSeventyFiveGoldBuyAHeart) {
    knight->SetHearts(5);
    // Exactly the price: one heart is missing and 75 gold is there, so the purchase ends at six
    // hearts and zero gold.
    knight->ChangeGold(75, true);
    StandAt(2.8f, 2.1f);
    ASSERT_TRUE(well->isAsking());
    EXPECT_TRUE(tips->GeneralPop->activeSelf());
    // He stays for longer than another use while the question is open. It has to remain a single
    // question, still waiting for its answer.
    StandAt(2.8f, 3);
    Answer(true);
    EXPECT_EQ(knight->hearts(), 6);
    EXPECT_EQ(knight->gold(), 0);
    EXPECT_EQ(SoundObject::lastSingletonName, "HeartWellUse");
    EXPECT_FALSE(well->isAsking());
}

TEST_F(HeartWellTest, RefusesAFullKnightOrAnEmptyPurse) {
    // Each case breaks one condition alone: the first has plenty of gold but no heart missing, the
    // second misses three hearts but is one gold short of 75.
    const std::pair<int, int> cases[] = {{6, 500}, {3, 74}};
    for (auto [hearts, gold] : cases) {
        knight->SetHearts(hearts);
        // ChangeGold takes a difference, not a total. The second case therefore subtracts: 74 -
        // 500 = -426.
        knight->ChangeGold(gold - knight->gold(), true);
        StandAt(10, 0.7f);  // away, until the last question mark is gone
        StandAt(2.8f, 2.1f);
        EXPECT_FALSE(well->isAsking()) << hearts << " hearts, " << gold << " gold";
        EXPECT_EQ(Count("Question"), 1);
        EXPECT_EQ(knight->hearts(), hearts);
    }
}

// The answer may come long after the question, so the well has to check its conditions again at
// that moment. With 65 gold left, the yes must neither give a heart nor take what remains.
TEST_F(HeartWellTest, AYesAfterThingsChangedOrTheWellWentDoesNothing) {
    knight->SetHearts(5);
    knight->ChangeGold(75, true);
    StandAt(2.8f, 2.1f);
    ASSERT_TRUE(well->isAsking());
    knight->ChangeGold(-10, true);  // spent while the question was open
    Answer(true);
    EXPECT_EQ(knight->hearts(), 5);
    EXPECT_EQ(knight->gold(), 65);

    // Back to 75, so this time hearts and gold both allow the purchase and the missing well is the
    // one thing that can stop it. Asking again also shows that the failed yes did not leave the
    // well stuck.
    knight->ChangeGold(10, true);
    StandAt(2.8f, 2.1f);
    ASSERT_TRUE(well->isAsking());
    Destroy(well->gameObject());
    // Destruction is completed in the frame, so the answer below runs when the well is really
    // gone. A callback that used a bare pointer to it would touch freed memory here.
    Frames(1);
    Answer(true);  // the pop-up outlived the well
    EXPECT_EQ(knight->hearts(), 5);
    EXPECT_EQ(knight->gold(), 75);
}

// Follows one life from stone to knight and back: taking it sets the status effect and the shared
// currentStone, and spending it clears both and shuts down the stone that gave it. Two stones are
// needed to show that the shared state blocks the second one only while the first life is unspent.
TEST_F(Usables, TheStoneOfLifeRevivesTheKnightOnceAndGoesDark) {
    auto* stone = Place<StoneOfLife>("world/StoneOfLife", {2.5f, 0, 0});
    auto* other = Place<StoneOfLife>("world/StoneOfLife", {8.5f, 0, 0});
    StandAt(2.8f, 2.1f);
    ASSERT_TRUE(knight->HasStatusEffect(StatusEffect::StoneOfLife));
    EXPECT_EQ(StoneOfLife::currentStone.get(), stone);
    EXPECT_TRUE(stone->phantomLayer->gameObject()->activeSelf());
    StandAt(8.8f, 2.1f);
    EXPECT_FALSE(other->isShutdown) << "the knight carries one stone's life at a time";
    EXPECT_GE(Count("Question"), 1);

    // His last heart goes: the stone brings him back with three.
    knight->SetHearts(1);
    // The revival happens inside this call: no frame runs before the checks, so hearts, status
    // effect and the stone's layers must all have changed by the time it returns.
    knight->TakeDamage(knight->transform()->position());
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_FALSE(knight->HasStatusEffect(StatusEffect::StoneOfLife));
    EXPECT_FALSE(knight->isGameOver());
    EXPECT_TRUE(stone->isShutdown);
    EXPECT_FALSE(stone->lightLayer->activeSelf());
    EXPECT_TRUE(stone->shutdownLayer->gameObject()->activeSelf());
    EXPECT_EQ(StoneOfLife::currentStone.get(), nullptr);

    // The other stone can give its life now; the spent one cannot.
    EndProtection();
    // 2.5 seconds is longer than the 2.1 that were enough the first time, so the refusal comes
    // from the stone being spent and not from too short a stand.
    StandAt(2.8f, 2.5f);
    EXPECT_FALSE(knight->HasStatusEffect(StatusEffect::StoneOfLife));
    StandAt(8.8f, 2.1f);
    EXPECT_TRUE(knight->HasStatusEffect(StatusEffect::StoneOfLife));
}

TEST_F(Usables, TheSpellStatueShowsLevelsAndOpensTheSpells) {
    auto* statue = Place<SpellsStatue>("world/SpellStatue", {2.5f, 0, 0});
    // Only the knives level is raised, so the two blinks can be compared: theirs starts higher at
    // 0.45 while the jumps stay at -0.25. The frames give the statue time to read the new level.
    knight->AddKnivesLevel(2);
    Frames(2);
    EXPECT_NEAR(statue->knivesBlinks->blink.start, 0.45f, 1e-5);
    EXPECT_NEAR(statue->jumpsBlinks->blink.start, -0.25f, 1e-5);
    // A spells window with only its panel: enough to see it open.
    auto* spells = GameObject::Create("Spells")->AddComponent<UICharacterSpellsManager>();
    GameObject* panel = GameObject::Create("Panel", spells->transform());
    spells->mainPanel = panel;
    // The panel starts hidden, so seeing it visible later means that the statue opened it.
    panel->SetActive(false);
    StandAt(2.8f, 2.4f);
    EXPECT_FALSE(UICharacterSpellsManager::isVisible());
    // The window is still closed after 2.4 seconds and open ten frames later, which shows that it
    // opens with a delay after the use and not at the two-second mark.
    Frames(10);
    EXPECT_TRUE(UICharacterSpellsManager::isVisible());
    EXPECT_TRUE(statue->leftFire->activeSelf());
    EXPECT_EQ(SoundObject::lastSingletonName, "SpellStatueUse");
}

TEST_F(Usables, TheEyeCatchesAKnightWhoMovesWhileItIsRed) {
    auto* eye = Place<CharacterSeeker>("world/Seeker", {4.5f, 0, 0});
    int fired = 0;
    eye->seekerEvent.AddListener([&] { ++fired; });
    // Standing still through red phases is safe.
    StandAt(1, 5);
    EXPECT_FALSE(eye->isShutdown);
    EXPECT_EQ(fired, 0);
    // Walking while it is red fills the gaze.
    ASSERT_GE(FramesUntil([&] { return eye->isSearching(); }, 300), 0);
    Input::SetKey(Key::D, true);
    Frames(20);
    Input::SetKey(Key::A, true);  // both held: he keeps moving back and forth near the eye
    Input::SetKey(Key::D, false);
    Frames(20);
    Input::SetKey(Key::A, false);
    Input::SetKey(Key::D, true);
    // Two endings are possible here: the gaze fills and the eye shuts down, or the red phase runs
    // out first. The test accepts both and uses the second to check that progress falls back to
    // zero before it tries again.
    FramesUntil([&] { return eye->isShutdown || !eye->isSearching(); }, 200);
    Input::SetKey(Key::D, false);
    Input::SetKey(Key::A, false);
    if (!eye->isShutdown) {
        EXPECT_EQ(eye->GetProgress(), 0) << "a red phase that ends forgets the gaze";
        ASSERT_GE(FramesUntil([&] { return eye->isSearching(); }, 300), 0);
        knight->SetVelocity({2, 0});
        for (int i = 0; i < 90 && !eye->isShutdown; ++i) {
            // The direction changes every 20 frames, a third of a second, so at speed 2 he covers
            // about 0.67 units each way. He keeps moving without drifting out of the eye's reach.
            knight->SetVelocity({i % 40 < 20 ? 2.0f : -2.0f, 0});
            Frames(1);
        }
    }
    EXPECT_TRUE(eye->isShutdown);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(eye->yellowEye->activeSelf());
    EXPECT_FALSE(eye->redEye->activeSelf());
}

TEST_F(Usables, TorchesBurnAndGoOutWithTheirLooks) {
    auto* torch = Place<Torch>("world/Torch", {3.5f, 2, 0});
    EXPECT_FALSE(torch->isShutdown);
    EXPECT_TRUE(torch->lightGlow->activeSelf());
    EXPECT_TRUE(torch->orbElementHolder->activeSelf());
    // A torch reacts to the element that would change it. While it burns the water effector is on
    // and the fire one off, and when it goes out the two swap.
    EXPECT_TRUE(torch->orbElementWaterEffector->activeSelf());
    EXPECT_FALSE(torch->orbElementFireEffector->activeSelf());

    // A water knife through the flame puts it out.
    GameObject* g = Spawn("character/Knife", {0, 3.1f, 0});
    auto* knife = g->GetComponent<CharacterKnife>();
    // The element is set before the first frame, so the knife already carries water when it
    // reaches the flame.
    knife->orbElement = OrbElement::Water;
    knife->SetDirection({12, 0, 0});
    ASSERT_GE(FramesUntil([&] { return torch->isShutdown; }, 60), 0);
    EXPECT_FALSE(torch->lightGlow->activeSelf());
    EXPECT_EQ(torch->smartAnimator->ID, 1);
    EXPECT_TRUE(torch->orbElementFireEffector->activeSelf());
    EXPECT_FALSE(torch->orbElementHolder->activeSelf());
    EXPECT_TRUE(torch->loopFireSound->isLerpMuteEnabled);

    // A fire knife lights it again.
    g = Spawn("character/Knife", {0, 3.1f, 0});
    knife = g->GetComponent<CharacterKnife>();
    knife->orbElement = OrbElement::Fire;
    knife->SetDirection({12, 0, 0});
    ASSERT_GE(FramesUntil([&] { return !torch->isShutdown; }, 60), 0);
    EXPECT_EQ(torch->smartAnimator->ID, 0);
    EXPECT_TRUE(torch->lightGlow->activeSelf());
    EXPECT_FALSE(torch->loopFireSound->isLerpMuteEnabled);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::LetThereBeLight, 0), 1);

    // The heights are written from 1.75, a quarter below the torch: 0.3 above that finds it and
    // 0.45 does not. The sideways check is separate, with 0.1 beside the torch counting as near
    // and 0.3 not.
    EXPECT_EQ(Torch::GetTourchNear({3.5f, 1.75f + 0.3f, 0}), torch);
    EXPECT_EQ(Torch::GetTourchNear({3.5f, 1.75f + 0.45f, 0}), nullptr);
    EXPECT_TRUE(Torch::IsNearTourch({3.6f, 2, 0}));
    EXPECT_FALSE(Torch::IsNearTourch({3.8f, 2, 0}));
}

TEST_F(Usables, OrbSocketsHoldOrbsTheKnightCanTake) {
    // A stand decided at generation; the random table's empties leave it empty.
    Random::Overrides draws;
    // Each whole-number draw now returns 5, which makes the table's choice certain. The overrides
    // are cleared right after generation, so the rest of the test draws normally.
    draws.intRange = [](int, int) { return 5; };  // the table's sixth entry: Storm
    Random::SetOverrides(draws);
    auto* stand = Place<OrbStand>("world/OrbStand", {2.5f, 0, 0});
    stand->OnGenerate(GeneratorDifficulty::Easy);
    Random::ClearOverrides();
    EXPECT_EQ(stand->currentOrbElement, OrbElement::Storm);
    Frames(1);
    auto orbs = stand->gameObject()->GetComponentsInChildren<OrbItem>();
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_EQ(orbs[0]->orbElement, OrbElement::Storm);
    // The knight reaches up and takes it.
    knight->transform()->SetPosition({2.5f, 0.2f, 0});
    Frames(20);
    EXPECT_TRUE(knight->HasOrb(OrbElement::Storm));

    // A catcher takes one orb of its element, once; an element out of range is refused with a line.
    auto* catcher = Place<OrbCatcher>("world/OrbCatcherFire", {8.5f, 0, 0});
    testutil::LogCapture log;
    // Zero and nine both lie outside the orb elements. Each must log one error and leave the
    // catcher open, so that the valid fire orb after them still fits.
    catcher->OnCatcher(0);
    catcher->OnCatcher(9);
    EXPECT_FALSE(catcher->isShutdown);
    EXPECT_EQ(log.errors.size(), 2u);
    catcher->OnCatcher(static_cast<int>(OrbElement::Fire));
    EXPECT_TRUE(catcher->isShutdown);
    EXPECT_EQ(SoundObject::lastSingletonName, "OrbCatch");
    EXPECT_FALSE(catcher->effector->activeSelf());
    // Water is a valid element, so no range check stops it; the catcher refuses because it is
    // already shut down. Both the single orb and the remembered element show that nothing was
    // replaced.
    catcher->OnCatcher(static_cast<int>(OrbElement::Water));
    Frames(1);
    EXPECT_EQ(catcher->gameObject()->GetComponentsInChildren<OrbItem>().size(), 1u) << "never two orbs";
    EXPECT_EQ(catcher->currentOrbElement, OrbElement::Fire);
}

TEST_F(Usables, TheStorytellerSpeaksOnceAndStopsTheKnight) {
    // The dialog window must exist before the knight reaches the king, since the story is shown
    // through it.
    ASSERT_NE(Spawn("ui/Dialogs", Vector3()), nullptr);
    auto* king = Place<KingStoryteller>("world/KingStoryteller", {6.5f, 0, 0});
    king->hideAfterDialog = true;
    Input::SetKey(Key::D, true);
    ASSERT_GE(FramesUntil([&] { return king->isShutdown; }, 200), 0);
    EXPECT_TRUE(UIDialogs::isVisible());
    // The walking key is still held during these frames, so a speed of zero shows that the dialog
    // stops him and not the player letting go.
    Frames(5);
    EXPECT_NEAR(knight->velocity().x, 0, 1e-4) << "he stops to listen";
    Input::SetKey(Key::D, false);
    // Three lines, one tap each; the king then leaves.
    for (int i = 0; i < 3 && UIDialogs::isVisible(); ++i) {
        UIDialogs::manager->OnTap();
        Frames(30);
    }
    EXPECT_FALSE(UIDialogs::isVisible());
    EXPECT_FALSE(king->gameObject()->activeSelf());
    // The king is only deactivated, not destroyed, so his component can still be called. Here
    // isShutdown is already set, and the call must not open the dialog again.
    king->OnCharacterTrigger();  // a second walk-in tells nothing more
    EXPECT_FALSE(UIDialogs::isVisible());
}

}  // namespace
}  // namespace worldtest
