// The spells window and the treasury with the shipped templates and a knight: prices and pips, a level bought
// and what it costs, too little gold opening the crystal exchange, a stale button at the last level, the
// exchange with its re-checked balance and the Gift of Midas, damaged crystal counts, and the daily gift.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TempDir.h"
#include "audio/SoundObject.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/progression/AchievementsFixture.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "game/progression/UITreasury.h"
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;

namespace {

// Fixture for the spells window and the treasury. SetUp builds the real windows and one knight,
// Run gives him the gold and levels a test needs, and the tests then press buttons by path through
// Tap or call the managers directly. Gold is looked at in two places, on the knight and in the
// stored run, so a change has to reach both.
class Spells : public testutil::EngineTest {
protected:
    // The store opens on a file in the temporary directory before the first setting is written.
    // The language is fixed to English before the Lexicon spawns, because the exchange question is
    // later compared word for word.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SettingsStore::Get().Open(dir.File("profile.db")));
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        Spawn("audio/SoundCatalogue");
        testutil::InstallAchievements();
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        for (const char* t : {"ui/ModalPanels", "ui/SpellsWindow", "ui/Treasury"}) ASSERT_NE(Spawn(t), nullptr) << t;
        GameObject::Create("Knight")->AddComponent<Character>();
        knight = Character::active.get();
        ASSERT_NE(knight, nullptr);
        Frames(1);
    }
    // The base teardown runs while the store is still open, so objects that go away with it can
    // still reach their settings. The stored values are dropped last, so gold and crystals of one
    // test don't turn up in the next.
    void TearDown() override {
        EngineTest::TearDown();
        SettingsStore::Get().Close();
        SettingsStore::Get().DeleteAll();
    }
    // Respawns the same knight with 3 hearts and the given gold and spell levels, so a test can
    // call it repeatedly and keep its pointer. The check at the end works both ways: a run without
    // Midas must also start without the effect.
    void Run(int gold, int knives, int immortals, int jumps, bool midas = false) {
        Character::RespawnCharacter({0, 0, 0}, 3, gold, knives, immortals, jumps, "", midas ? "3" : "");
        if (midas) knight->AddStatusEffect(StatusEffect::GiftOfMidas, false);
        ASSERT_EQ(knight->HasStatusEffect(StatusEffect::GiftOfMidas), midas);
    }
    static GameObject* Ui(const std::string& path) { return GameObject::Find(path); }
    // The frame after the tap lets the windows open, close or redraw before the caller looks at
    // them.
    static bool Tap(const std::string& path) {
        const bool ok = Input::Tap(Ui(path));
        Frames(1);
        return ok;
    }
    // Spell ids count from 1 (1 knives, 2 shields, 3 jumps) while the list counts from 0, so id 3
    // reads element 2. An id of 0 would wrap round to a huge index.
    static UICharacterSpellBlank* Blank(int id) {
        return UICharacterSpellsManager::manager->spellBlanks[static_cast<std::size_t>(id - 1)].get();
    }
    // Active in the hierarchy means that a hidden parent hides the object too. A path that finds
    // nothing also counts as not shown.
    static bool Shown(const std::string& path) {
        GameObject* g = Ui(path);
        return g && g->activeInHierarchy();
    }
    // Returns a readable marker when there is no modal, so a failed comparison prints it instead
    // of crashing on a null pointer.
    static std::string ModalText() {
        UIModalPanelsManager* m = UIModalPanelsManager::manager.get();
        return m && m->modalText ? m->modalText->text : "<no modal>";
    }
    static constexpr const char* kSpells = "SpellsWindow/MainPanel/Panel";

    // Holds the store's file. As a member it is destroyed only after TearDown has closed the
    // store.
    testutil::TempDir dir;
    Character* knight = nullptr;
};

// The levels are chosen to show three states at once: knives at 1 have one full pip and a next
// price of 1750, jumps at 0 cost 250, and shields at 3 are at their end.
TEST_F(Spells, TheWindowShowsEachSpellsPipsAndTheNextPriceAndPausesTheGame) {
    Run(300, 1, 3, 0);
    UICharacterSpellsManager::Show();
    Frames(1);
    EXPECT_TRUE(UICharacterSpellsManager::isVisible());
    // The pause is asked of the game rules themselves, so the window has to count as a reason to
    // pause and not merely be drawn.
    EXPECT_TRUE(GameRules::ComputePaused(true));
    EXPECT_TRUE(Shown("Treasury/CoinsInfo")) << "the gold panel comes along";
    EXPECT_EQ(Blank(1)->goldCount->text, "1750");
    EXPECT_EQ(Blank(1)->spellsLevels[0]->sprite.name(), "progression/pip_full");
    EXPECT_EQ(Blank(1)->spellsLevels[1]->sprite.name(), "progression/pip_empty");
    EXPECT_EQ(Blank(3)->goldCount->text, "250");
    // At the last level: no price, the mark of mastery, nothing to buy.
    EXPECT_EQ(Blank(2)->goldCount->text, "- - -");
    EXPECT_TRUE(Blank(2)->maxUpgrade->activeSelf());
    EXPECT_FALSE(Blank(2)->upgradeButton->activeSelf());
    // The lack-of-gold mark must stay off as well: with no further level for sale, 300 gold is
    // neither enough nor too little.
    EXPECT_FALSE(Blank(2)->notEnoughGold->activeSelf());
    ASSERT_TRUE(Tap(std::string(kSpells) + "/Close"));
    EXPECT_FALSE(UICharacterSpellsManager::isVisible());
    EXPECT_FALSE(Shown("Treasury/CoinsInfo"));
}

TEST_F(Spells, ALevelIsBoughtWithGoldAndChangesTheKnight) {
    Run(300, 0, 0, 0);
    UICharacterSpellsManager::Show();
    ASSERT_TRUE(Tap(std::string(kSpells) + "/Blank1/Upgrade"));
    EXPECT_EQ(knight->knivesLevel(), 1);
    // The first knife level costs 250, so 300 leaves 50. That is well short of the 1750 for the
    // second level, which the repeated presses below rely on.
    EXPECT_EQ(knight->gold(), 50);
    EXPECT_EQ(knight->maxKnives(), 2) << "one more knife";
    EXPECT_EQ(SoundObject::lastSingletonName, "SpellUpgrade");
    EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::KnowledgeIsPower), 1);
    EXPECT_EQ(Blank(1)->goldCount->text, "1750") << "redrawn";
    // A second press in the same frame finds too little gold: nothing more is bought, the exchange opens.
    UICharacterSpellsManager::manager->OnUpgradeSpell(1);
    UICharacterSpellsManager::manager->OnUpgradeSpell(1);
    EXPECT_EQ(knight->knivesLevel(), 1);
    EXPECT_EQ(knight->gold(), 50);
    EXPECT_TRUE(UITreasury::isShopVisible());
    EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::KnowledgeIsPower), 1);
}

// Each row calls the upgrade directly, without the button, so the manager itself has to refuse.
// 249 gold is one short of 250 and opens the exchange. The last shield level costs exactly 4000
// and leaves 0. At a level already complete no gold is taken and no exchange opens, yet Easily
// still counts because all three spells are at 3.
TEST_F(Spells, TooLittleGoldOpensTheExchangeAndTheLastLevelSellsNothing) {
    struct Case {
        const char* what;
        int gold, knives, immortals, jumps, spell;
        int goldAfter, levelAfter;
        bool shop;
        int knowledge, element, easily;
    } cases[] = {
        {"249 gold for the first knife level", 249, 0, 0, 0, 1, 249, 0, true, 0, 0, 0},
        {"the last shield level completes all three", 4000, 3, 2, 3, 2, 0, 3, false, 1, 1, 1},
        {"a stale button at the last level", 4000, 3, 3, 3, 3, 4000, 3, false, 0, 0, 1},
        {"a spell that does not exist", 4000, 0, 0, 0, 7, 4000, 0, false, 0, 0, 0},
    };
    // Progress and the exchange outlast a row, so both are reset first. Otherwise the exchange
    // opened by the first row would still be visible in the second.
    for (const Case& c : cases) {
        testutil::InstallAchievements();
        UITreasury::CloseShop();
        Run(c.gold, c.knives, c.immortals, c.jumps);
        UICharacterSpellsManager::Show();
        UICharacterSpellsManager::manager->OnUpgradeSpell(c.spell);
        const int level = c.spell == 1 ? knight->knivesLevel() : c.spell == 2 ? knight->immortalsLevel() : knight->jumpsLevel();
        EXPECT_EQ(knight->gold(), c.goldAfter) << c.what;
        // Spell 7 has no level of its own, and the choice above falls through to jumps for it, so
        // the level is compared for real spells only.
        if (c.spell <= 3) {
            EXPECT_EQ(level, c.levelAfter) << c.what;
        }
        EXPECT_EQ(UITreasury::isShopVisible(), c.shop) << c.what;
        EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::KnowledgeIsPower), c.knowledge) << c.what;
        EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::YourElement), c.element) << c.what;
        EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::Easily), c.easily) << c.what;
    }
}

TEST_F(Spells, CrystalsBecomeGoldAfterAConfirmationThatChecksTheBalanceAgain) {
    Run(10, 0, 0, 0, true);
    // The stored gold starts level with the knight's 10, so both can be checked against the same
    // sum after the exchange.
    Profiler::SetCharacterInt("Gold", 10);
    Profiler::SetCharacterInt("Crystals", 57);
    UITreasury::ShowShop();
    Frames(1);
    // 57 crystals: 10 and all, not 100 or 1000.
    const char* kConv = "Treasury/ShopInfo/Panel/Convertation/Convert";
    // The digit appended to the path picks the button: 1 is for 10 crystals, 2 for 100, 3 for 1000
    // and 4 for all of them.
    EXPECT_TRUE(Shown(std::string(kConv) + "1"));
    EXPECT_FALSE(Shown(std::string(kConv) + "2"));
    EXPECT_FALSE(Shown(std::string(kConv) + "3"));
    EXPECT_TRUE(Shown(std::string(kConv) + "4"));
    ASSERT_TRUE(Tap(std::string(kConv) + "4"));
    EXPECT_EQ(ModalText(), "Exchange <b>57</b> crystals for <b>57</b> gold?\nCrystals left: 0\nGift of Midas adds a fifth more gold!")
        << "with the Midas line";
    ASSERT_TRUE(Tap("ModalPanels/MainPanel/Modal/Yes"));
    EXPECT_EQ(Profiler::GetCharacterInt("Crystals", -1), 0);
    // A fifth more on 57 is 68.4, which becomes 68, so the knight ends with 78. The question
    // itself names the plain 57 and mentions the bonus on its own line.
    EXPECT_EQ(knight->gold(), 10 + 68) << "57 with a fifth more, rounded down";
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), 10 + 68) << "kept in the stored run at once";
    EXPECT_FALSE(Shown("Treasury/ShopInfo/Panel/Convertation")) << "nothing left to exchange";

    // A second answer to a question already answered, or crystals spent meanwhile, exchanges nothing.
    Profiler::SetCharacterInt("Crystals", 150);
    UITreasury::ShowShop();
    Frames(1);
    EXPECT_TRUE(Shown(std::string(kConv) + "2"));
    EXPECT_FALSE(Shown(std::string(kConv) + "3"));
    ASSERT_TRUE(Tap(std::string(kConv) + "2"));
    // The question was asked with 150 crystals, enough for 100. Lowering the count to 99 while it
    // is open means that only a fresh look at the balance on Yes can refuse.
    Profiler::SetCharacterInt("Crystals", 99);
    ASSERT_TRUE(Tap("ModalPanels/MainPanel/Modal/Yes"));
    EXPECT_EQ(Profiler::GetCharacterInt("Crystals", -1), 99);
    EXPECT_EQ(knight->gold(), 78);
}

// A negative count, one past the limit and the largest int all read as 0 instead of being clamped
// to something that could be spent.
TEST_F(Spells, DamagedCrystalCountsGrantNothing) {
    Run(0, 0, 0, 0);
    for (int stored : {-40, UITreasury::kMaxCrystals + 1, 2147483647}) {
        Profiler::SetCharacterInt("Crystals", stored);
        testutil::LogCapture log;
        EXPECT_EQ(UITreasury::Crystals(), 0) << stored;
        UITreasury::ShowShop();
        Frames(1);
        EXPECT_FALSE(Shown("Treasury/ShopInfo/Panel/Convertation")) << stored;
        // The panel is hidden, so the button and the answer are called directly: even then,
        // exchanging all must grant no gold.
        UITreasury::treasuryManager->OnConvertationButton(4);
        UITreasury::treasuryManager->ValidateConvertation(true);
        EXPECT_EQ(knight->gold(), 0) << stored;
    }
    // Neither does a button that is not one of the four.
    Profiler::SetCharacterInt("Crystals", 500);
    // 500 is a sound balance, so only the button number can be the reason that no question
    // appears.
    UITreasury::treasuryManager->OnConvertationButton(9);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
}

TEST_F(Spells, TheDailyGiftIsFiftyGoldOrSixtyWithMidas) {
    for (bool midas : {false, true}) {
        Run(0, 0, 0, 0, midas);
        // Cleared so that the second pass doesn't build on the 50 gold stored by the first. With
        // Midas the gift is 50 and a fifth, which is 60.
        Profiler::SetCharacterInt("Gold", 0);
        UITreasury::treasuryManager->Video_Gold();
        EXPECT_EQ(knight->gold(), midas ? 60 : 50);
        EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), midas ? 60 : 50);
    }
}

}  // namespace
