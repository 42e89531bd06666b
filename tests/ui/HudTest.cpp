// The authored HUD over a real knight: counters, clock, hearts, knives, effects, stun gauge, items row, notices
// and the splash title; and the HUD drawn headless over the showcase room.
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "../engine/ui/UiTestUtil.h"
#include "EngineFixture.h"
#include "data/Lexicon.h"
#include "engine/Display.h"
#include "engine/LaunchOptions.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/Boss.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "ui/HudTestObjects.h"
#include "ui/UIAmbientColor.h"
#include "ui/UICharacterStats.h"
#include "ui/UICharacterStatusEffects.h"
#include "ui/UICharacterStunned.h"
#include "ui/UIItemsRow.h"
#include "ui/UIKnivesStatus.h"
#include "ui/UILevelTime.h"
#include "ui/UIModalInfoHandler.h"
#include "ModalPanelsFixture.h"
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;

namespace {

// One frame at 60 a second, which lets the frame counts below be read as time: 12 frames are 0.2 s
// and 30 are half a second.
constexpr float kDt = 1.0f / 60.0f;

// Adds nothing to Boss; the clock test needs an object for Boss::currentBoss to point at.
class FightingBoss : public Boss {
    BRAZIER_COMPONENT(FightingBoss)
};

class HudTest : public testutil::EngineTest {
protected:
    // Builds what the HUD reads before the HUD itself: the lexicon, an inventory with an entry for
    // every ItemID, and a knight. The icon names are made from the enum names, which is what the
    // items row test expects to find.
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().ResetPointers();
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
        for (const auto& e : EnumTraits<ItemID>::entries)
            inventory->items.push_back({e.value, std::string("ui/item_") + e.name, {}, false, 0});
        knight = GameObject::Create("Knight")->AddComponent<Character>();
        // The tests count from these values: 5 hearts, 120 gold, knives level 2 and the status
        // effects 4 and 6.
        Character::RespawnCharacter({0, 0, 0}, 5, 120, 2, 3, 0, "", "4;6");
        hud = Spawn("ui/Hud");
        ASSERT_NE(hud, nullptr);
        Frames(1);
    }
    // Puts back the statics that tests here change, which would otherwise reach the next test. The
    // display is closed last, and a test that opened none skips that step.
    void TearDown() override {
        Time::timeScale = 1;
        LaunchOptions::Get().dev = false;
        GameRules::SetCurrentLevelData(0);
        LevelGenerator::levelTime = 0;
        EngineTest::TearDown();
        if (Display::IsOpen()) Display::Close();
    }
    GameObject* At(const std::string& path) const {
        Transform* t = hud->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A wrong path or an object without a Text gives a placeholder, so a check fails with a
    // readable difference and no null is dereferenced.
    std::string TextAt(const std::string& path) const {
        GameObject* g = At(path);
        return g && g->GetComponent<Text>() ? g->GetComponent<Text>()->text : "<none>";
    }
    static int ActiveCount(const std::vector<Ref<GameObject>>& icons) {
        int n = 0;
        for (auto& i : icons) n += i && i->activeSelf();
        return n;
    }
    Character* knight = nullptr;
    GameObject* hud = nullptr;
};

TEST_F(HudTest, TheTemplateWiresEveryPieceAndTheLevelStartsBlack) {
    // Clears what SetUp built, so that the log capture, begun after it, hears the spawn from its
    // first line. No RespawnCharacter follows: the HUD has to cope with a knight that has been
    // given no values yet.
    engine::Engine::Get().Reset();
    testutil::LogCapture log;
    Spawn("system/Lexicon");
    GameObject::Create("Knight")->AddComponent<Character>();
    hud = Spawn("ui/Hud");
    ASSERT_NE(hud, nullptr);
    Frames(2);
    EXPECT_TRUE(log.errors.empty()) << testing::PrintToString(log.errors);
    EXPECT_TRUE(UIItemsRow::itemsRow && UIObtainingTitles::manager && UISplashTitle::manager &&
                UIBlackslides::manager && UIBlackmask::manager && UIAmbientColor::ambientColor && UILevelTime::levelTime);
    auto* stats = At("Canvas/TopLeft/Vitals")->GetComponent<UICharacterStats>();
    EXPECT_EQ(stats->heartsIcons.size(), 6u);
    EXPECT_EQ(stats->brokenHeartsIcons.size(), 6u);
    EXPECT_EQ(stats->immortalsIcons.size(), 3u);
    auto* knives = At("Canvas/TopLeft/Knives")->GetComponent<UIKnivesStatus>();
    ASSERT_EQ(knives->knives.size(), 4u);
    for (auto& k : knives->knives) ASSERT_TRUE(k) << "every knife icon has its animator";
    EXPECT_EQ(At("Canvas/TopLeft/Effects")->GetComponent<UICharacterStatusEffects>()->statusEffects.size(), 8u);
    EXPECT_EQ(UIItemsRow::itemsRow->itemsList.size(), 7u);
    for (auto& f : UIItemsRow::itemsRow->itemsList) EXPECT_TRUE(f.itemGroup && f.helpBox && f.itemIcon);
    // Every place and adjective a world's titles can draw is in the table.
    ASSERT_FALSE(UISplashTitle::manager->titleLists.empty());
    // Each key is looked up and the answer must differ from the key itself. The counts are checked
    // to be above 0 first, since with a count of 0 the loops would run over nothing and pass.
    for (const auto& list : UISplashTitle::manager->titleLists) {
        const std::string root = "Campaign." + EnumName(list.endlessWorld);
        EXPECT_GT(list.placesCount, 0);
        EXPECT_GT(list.adjectivesCount, 0);
        for (int p = 0; p < list.placesCount; ++p)
            EXPECT_NE(Lexicon::GetDef(root + ".Place" + std::to_string(p)), root + ".Place" + std::to_string(p));
        for (int a = 0; a < list.adjectivesCount; ++a)
            EXPECT_NE(Lexicon::GetDef(root + ".Adjective" + std::to_string(a)), root + ".Adjective" + std::to_string(a));
    }
    EXPECT_TRUE(UIBlackmask::isShown()) << "the level is built behind the mask";
    EXPECT_FALSE(UISplashTitle::isVisible());
    EXPECT_FALSE(UIItemsRow::itemsRow->itemsRowPanel->activeSelf()) << "nothing carried";
}

TEST_F(HudTest, CountersFollowTheKnightTheProfileAndTheRules) {
    EXPECT_EQ(TextAt("Canvas/Wallet/Gold/Value"), "120");
    knight->ChangeGold(-20, true);
    Profiler::SetCharacterInt("Crystals", 7);
    GameRules::SetCurrentLevelData(12);
    // 3723.9 s is one hour, two minutes and 3.9 s; the fraction is cut off, not rounded.
    LevelGenerator::levelTime = 3723.9f;
    Frames(2);
    EXPECT_EQ(TextAt("Canvas/Wallet/Gold/Value"), "100");
    EXPECT_EQ(TextAt("Canvas/Wallet/Crystals/Value"), "7");
    EXPECT_EQ(TextAt("Canvas/Level/Number"), "Level 13");
    EXPECT_EQ(TextAt("Canvas/Level/Clock/Time/Value"), "01:02:03");

    // The clock gives way to a boss fight and comes back after it.
    auto* boss = GameObject::Create("Boss")->AddComponent<FightingBoss>();
    Boss::currentBoss = boss;
    Frames(1);
    EXPECT_FALSE(At("Canvas/Level/Clock")->activeSelf());
    Boss::currentBoss = nullptr;
    Frames(1);
    EXPECT_TRUE(At("Canvas/Level/Clock")->activeSelf());

    // P credits gold only with the developer tools on.
    uitest::KeyTo(Key::P, true);
    Frames(1);
    // The key is let go between the two tries, so the second one is a new press and not the first
    // still held.
    uitest::KeyTo(Key::P, false);
    Frames(1);
    EXPECT_EQ(knight->gold(), 100);
    LaunchOptions::Get().dev = true;
    uitest::KeyTo(Key::P, true);
    Frames(1);
    uitest::KeyTo(Key::P, false);
    Frames(3);
    // From 100 gold, P credits 100 and Gift of Midas, effect 4 of the respawn, adds 20: 220 in
    // all.
    EXPECT_EQ(knight->gold(), 220) << "found gold, so the Gift of Midas adds a fifth";
    EXPECT_EQ(TextAt("Canvas/Wallet/Gold/Value"), "220");
}

TEST_F(HudTest, TheClockShowsWholeSecondsAndWrapsAtADay) {
    // 86399 is the last second of a day, and 90061, a day plus 1 h 1 min 1 s, starts over as
    // 01:01:01. Negative, NaN and infinite times give zeros; the last two must be caught before
    // any cast to int, which C++ leaves undefined for them.
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{0, "00:00:00"},          {59.99f, "00:00:59"}, {3723.9f, "01:02:03"}, {86399, "23:59:59"},
                 {90061, "01:01:01"},      {-5, "00:00:00"},     {NAN, "00:00:00"},     {INFINITY, "00:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(UILevelTime::FormatTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(HudTest, HeartsBrokenHeartsShieldsKnivesAndEffectsFollowTheKnight) {
    auto* stats = At("Canvas/TopLeft/Vitals")->GetComponent<UICharacterStats>();
    knight->SetHearts(3);  // the level's best stays 5
    knight->SetImmortals(2);
    knight->SetCurKnives(2);
    Frames(2);
    EXPECT_EQ(ActiveCount(stats->heartsIcons), 3);
    EXPECT_TRUE(stats->heartsIcons[2]->activeSelf());
    EXPECT_EQ(ActiveCount(stats->brokenHeartsIcons), 2);
    EXPECT_TRUE(stats->brokenHeartsIcons[1]->activeSelf());
    EXPECT_EQ(ActiveCount(stats->immortalsIcons), 2);

    // Knives level 2: three icons, two ready, one spent; the fourth stays hidden.
    auto* knives = At("Canvas/TopLeft/Knives")->GetComponent<UIKnivesStatus>();
    EXPECT_EQ(knives->knives[0]->ID, UIKnivesStatus::kReady);
    EXPECT_EQ(knives->knives[1]->ID, UIKnivesStatus::kReady);
    EXPECT_EQ(knives->knives[2]->ID, UIKnivesStatus::kSpent);
    EXPECT_EQ(knives->knives[2]->GetComponent<Image>()->sprite.name(), "ui/knife_icon_empty");
    EXPECT_TRUE(knives->knives[2]->gameObject()->activeSelf());
    EXPECT_FALSE(knives->knives[3]->gameObject()->activeSelf());
    knight->SetCurKnives(3);
    Frames(2);
    EXPECT_EQ(knives->knives[2]->GetComponent<Image>()->sprite.name(), "ui/knife_icon");

    // Effects 4 and 6 (Gift of Midas, Overlord) show as entries 3 and 5; a new one appears within 0.2 s.
    auto* effects = At("Canvas/TopLeft/Effects")->GetComponent<UICharacterStatusEffects>();
    EXPECT_EQ(ActiveCount(effects->statusEffects), 2);
    EXPECT_TRUE(effects->statusEffects[3]->activeSelf());
    EXPECT_TRUE(effects->statusEffects[5]->activeSelf());
    knight->AddStatusEffect(StatusEffect::DeathBet, false);
    // 13 frames are about 0.217 s, just past the 0.2 s within which a new effect appears.
    Frames(13);
    EXPECT_TRUE(effects->statusEffects[0]->activeSelf());

    // The hearts row closes up: the broken hearts follow the last full heart.
    UISystem::Get().Layout(1920, 1080);
    // The rectangles are read after a Layout pass. Three heart icons are hidden here and the gap
    // is still one spacing, so hidden icons take no room in the row.
    float lastHeart = stats->heartsIcons[2]->GetComponent<UIRect>()->rect().xMax();
    float firstBroken = stats->brokenHeartsIcons[0]->GetComponent<UIRect>()->rect().x;
    EXPECT_NEAR(firstBroken - lastHeart, At("Canvas/TopLeft/Vitals")->GetComponent<HorizontalLayoutGroup>()->spacing, 0.01f);
}

TEST_F(HudTest, TheStunGaugeShowsTheSideAndDrainsWithoutEverDividingByZero) {
    auto* stun = At("Canvas/Stun")->GetComponent<UICharacterStunned>();
    // SetStunTime makes 4 the full length; the field is then set to 3 by hand, for a fill of 3/4.
    // The tolerance of 0.02 covers the one frame that drains in between, 1/60 s out of 4 s or
    // about 0.004.
    knight->SetStunTime(4);
    knight->stunTime = 3;
    knight->stunDirection = true;
    Frames(1);
    ASSERT_TRUE(stun->mainPanel->activeSelf());
    EXPECT_EQ(stun->rightArrow->sprite.name(), "ui/stun_arrow_right_filled");
    EXPECT_EQ(stun->leftArrow->sprite.name(), "ui/stun_arrow_left_empty");
    EXPECT_NEAR(stun->fillerLine->fillAmount, 0.75f, 0.02f);
    knight->stunDirection = false;
    Frames(1);
    EXPECT_EQ(stun->leftArrow->sprite.name(), "ui/stun_arrow_left_filled");
    EXPECT_EQ(stun->rightArrow->sprite.name(), "ui/stun_arrow_right_empty");
    knight->stunTime = 0;
    Frames(1);
    EXPECT_FALSE(stun->mainPanel->activeSelf());

    // A full length of 0, below 0 or NaN gives an empty gauge, as does a NaN stun; 5 of 4 is held
    // at 1.
    struct Case {
        float stun, max, fill;
    } cases[] = {{1, 0, 0}, {1, -2, 0}, {5, 4, 1}, {2, 4, 0.5f}, {NAN, 4, 0}, {1, NAN, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UICharacterStunned::FillOf(c.stun, c.max), c.fill) << c.stun << "/" << c.max;
}

TEST_F(HudTest, TheItemsRowListsCarriedTreasuresInOrderAndHoldingOneExplains) {
    // Added in another order than the row shows them, so the order cannot come from when they were
    // picked up.
    for (ItemID id : {ItemID::GoldenKey, ItemID::BrokenSword, ItemID::GoldenCrown}) InventoryManager::AddItem(id);
    UIItemsRow::Redraw();
    // A reference to the row's own list, so shrinking it below shrinks the row that Redraw fills.
    auto& fields = UIItemsRow::itemsRow->itemsList;
    EXPECT_TRUE(UIItemsRow::itemsRow->itemsRowPanel->activeSelf());
    const char* order[] = {"BrokenSword", "GoldenCrown", "GoldenKey"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_TRUE(fields[i].itemGroup->activeSelf());
        EXPECT_EQ(fields[i].itemIcon->sprite.name(), std::string("ui/item_") + order[i]);
        EXPECT_EQ(fields[i].helpBox->LXTitle, std::string("Items.") + order[i] + ".Title");
        EXPECT_EQ(fields[i].helpBox->LXContent, std::string("Items.") + order[i] + ".Desc");
    }
    for (std::size_t i = 3; i < fields.size(); ++i) EXPECT_FALSE(fields[i].itemGroup->activeSelf());

    // Held for 0.2 s: nothing; held for a quarter second: the help box, once.
    UIModalPanelsManager* modal = testutil::MakeModalPanels();
    UIModalInfoHandler* help = fields[0].helpBox.get();
    help->OnButtonDown();
    Frames(12, kDt);
    help->OnButtonUp();
    // The half second after the release shows that letting go drops the press; a count left
    // running would open the box in it.
    Frames(30, kDt);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    help->OnButtonDown();
    // Half a second passes the quarter-second hold, and without an OnButtonUp the press goes on
    // after the box is closed, which is what the once-per-press check below needs.
    Frames(30, kDt);
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    EXPECT_TRUE(modal->helpBoxPanel->activeSelf());
    EXPECT_EQ(modal->helpBoxTitle->text, "Broken Sword");
    EXPECT_NE(modal->helpBoxText->text.find("fallen knight"), std::string::npos);
    modal->OnCloseHelpBox();
    Frames(30, kDt);
    EXPECT_FALSE(UIModalPanelsManager::isVisible()) << "once per press";

    // More treasures than fields: the row fills what it has; none carried hides the row.
    fields.resize(2);
    UIItemsRow::Redraw();
    EXPECT_EQ(fields[1].itemIcon->sprite.name(), "ui/item_GoldenCrown");
    for (ItemID id : {ItemID::GoldenKey, ItemID::BrokenSword, ItemID::GoldenCrown}) InventoryManager::RemoveItem(id);
    UIItemsRow::Redraw();
    EXPECT_FALSE(UIItemsRow::itemsRow->itemsRowPanel->activeSelf());
}

TEST_F(HudTest, NoticesStackInOrderAndEachLeavesThreeSecondsOfGameTimeAfterItCame) {
    UIObtainingTitles::ShowTitle("ui/item_GoldenCup", "Found: Golden Cup");
    // The first notice is a second old when the next comes, which sets their ends a second apart.
    Frames(60, kDt);
    UIObtainingTitles::ShowTitle({}, "The Stone of Life brought you back!");
    Frames(1, kDt);
    auto shown = UIObtainingTitles::Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->title->text, "Found: Golden Cup");
    EXPECT_EQ(shown[1]->title->text, "The Stone of Life brought you back!");
    UISystem::Get().Layout(1920, 1080);
    // y grows upwards, so the larger one is higher on the screen.
    EXPECT_GT(shown[0]->GetComponent<UIRect>()->rect().y, shown[1]->GetComponent<UIRect>()->rect().y) << "newer below";

    // With an icon: the icon at its own size, the text beside it. Without: no icon, the text centred.
    EXPECT_TRUE(shown[0]->icon->gameObject()->activeSelf());
    EXPECT_EQ(shown[0]->icon->GetComponent<UIRect>()->sizeDelta, Vector2(64, 64));
    EXPECT_EQ(shown[0]->title->alignment, TextAnchor::MiddleLeft);
    EXPECT_FALSE(shown[1]->icon->gameObject()->activeSelf());
    EXPECT_EQ(shown[1]->title->alignment, TextAnchor::MiddleCenter);
    UIRect* centred = shown[1]->title->rectTransform();
    // Opposite offsets of one size mean the text leaves as much room on the left as on the right,
    // with none kept for an icon.
    EXPECT_FLOAT_EQ(centred->offsetMin().x, -centred->offsetMax().x);

    // Game time: a held game holds the notices.
    Time::timeScale = 0;
    Frames(300, kDt);
    EXPECT_EQ(UIObtainingTitles::Shown().size(), 2u);
    Time::timeScale = 1;
    // The first has now had 60 + 1 + 121 = 182 frames of game time, 3.03 s, and the second 122,
    // 2.03 s. The next 62 bring the second to 184 and past its own end.
    Frames(121, kDt);  // just past 3 s after the first
    ASSERT_EQ(UIObtainingTitles::Shown().size(), 1u);
    EXPECT_EQ(UIObtainingTitles::Shown()[0]->title->text, "The Stone of Life brought you back!");
    Frames(62, kDt);
    EXPECT_TRUE(UIObtainingTitles::Shown().empty());
    EXPECT_EQ(At("Canvas/Notices/List")->transform()->childCount(), 0) << "removed, not just hidden";
}

TEST_F(HudTest, TheSplashComposesItsTitleDropsInRestsAndLeavesInThreeRealSeconds) {
    // The HUD from SetUp brings a splash of its own; the reset clears it so that the one from
    // MakeSplash is the one Show reaches.
    engine::Engine::Get().Reset();
    Spawn("system/Lexicon");
    Frames(1);
    UISplashTitle* splash = hudtest::MakeSplash();  // 4 places, 3 adjectives
    // PickIndex is the C++ remainder, with a count of 0 let through so that it does not divide by
    // zero.
    EXPECT_EQ(UISplashTitle::PickIndex(9, 4), 1);
    EXPECT_EQ(UISplashTitle::PickIndex(7, 3), 1);
    EXPECT_EQ(UISplashTitle::PickIndex(-5, 3), -2) << "the remainder keeps the dividend's sign";
    EXPECT_EQ(UISplashTitle::PickIndex(5, 0), 5) << "a count of 0 keeps the number";

    Time::timeScale = 0;  // real time: the splash plays through a stopped game
    // Place 9 of 4 and adjective 7 of 3 both come to index 1, and the title is put together from
    // those two entries.
    UISplashTitle::Show(9, 7, EndlessWorld::DungeonWorld, GeneratorDifficulty::Hard);
    EXPECT_EQ(splash->title->text, "Halls of the Fallen King");
    EXPECT_EQ(splash->difficulty->text, "Difficulty: Hard");
    EXPECT_TRUE(UISplashTitle::isVisible());
    UISplashTitle::Show("Another title", GeneratorDifficulty::Easy);
    UISplashTitle::Show(0, 0, EndlessWorld::DungeonWorld, GeneratorDifficulty::Easy);
    EXPECT_EQ(splash->title->text, "Halls of the Fallen King") << "a running splash ignores new requests";

    Frames(41, kDt);  // the drop-in is over
    EXPECT_EQ(splash->titleField->anchoredPosition.y, 0);
    EXPECT_EQ(splash->titleField->sizeDelta.y, UISplashTitle::kFieldFull);
    EXPECT_NEAR(splash->blackmask->color.a, 0.55f, 0.001f);
    Frames(41, kDt);  // the words are in
    EXPECT_FLOAT_EQ(splash->title->color.a, 1);
    EXPECT_FLOAT_EQ(splash->titleBack->color.a, 1);
    Frames(70, kDt);  // rested, and a quarter into the drop-out
    EXPECT_LT(splash->titleField->anchoredPosition.y, -100);
    EXPECT_FLOAT_EQ(splash->title->color.a, 0) << "the words are gone in the drop-out's first quarter";
    // 152 frames so far, about 2.53 s; the loop below adds what is left, and its limit of 5 s
    // turns a splash that does not end into a failure instead of a hang.
    float took = (41 + 41 + 70) * kDt;
    while (UISplashTitle::isVisible() && took < 5) {
        Frames(1, kDt);
        took += kDt;
    }
    // 2 / kRate * 1.5 equals 3 / kRate: each of the three phases takes 1 / kRate seconds. Four
    // frames of slack allow for phases that end between frames.
    EXPECT_NEAR(took, 2 / UISplashTitle::kRate * 1.5f + UISplashTitle::kRest, 4 * kDt);  // three phases and the rest
    EXPECT_FALSE(splash->splash.IsRunning());
    EXPECT_EQ(splash->blackmask->color.a, 0);

    // A second level's title plays again; no lists means no title, logged.
    UISplashTitle::Show("The Crypts", GeneratorDifficulty::Legendary);
    EXPECT_EQ(splash->difficulty->text, "Difficulty: Legendary");
    // Four seconds let this splash run out; were it still playing, the next Show would be ignored
    // before it looked at the emptied lists.
    Frames(240, kDt);
    splash->titleLists.clear();
    testutil::LogCapture log;
    UISplashTitle::Show(1, 2, EndlessWorld::DungeonWorld, GeneratorDifficulty::Easy);
    EXPECT_FALSE(UISplashTitle::isVisible());
    EXPECT_TRUE(log.Contains("No title lists"));
}

// The finished HUD over the showcase room, written as a PNG (BRAZIER_HUD_PNG names it; else a temp file).
TEST_F(HudTest, TheHudDrawsOverTheRoom) {
    // Starts from an empty engine, because the picture needs the showcase scene with a knight and
    // HUD built over it rather than those of SetUp.
    engine::Engine::Get().Reset();
    int width = 1280, height = 720;  // BRAZIER_HUD_SIZE=2400x1080 looks at another screen
    // A value that does not parse leaves the default for the part not read.
    if (const char* size = std::getenv("BRAZIER_HUD_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    ASSERT_TRUE(Display::Open(true, width, height, "hud"));
    auto op = SceneManager::Get().LoadScene("Showcase");
    // LoadScene hands back an operation and Update carries it out, so failed is read after it.
    SceneManager::Get().Update();
    ASSERT_FALSE(op->failed);
    const char* language = std::getenv("BRAZIER_HUD_LANG");  // to look at the other tables
    Profiler::SetSettingStringValue("Language", language ? language : "english");
    Spawn("system/Lexicon");
    auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
    for (const auto& e : EnumTraits<ItemID>::entries)
        inventory->items.push_back({e.value, std::string("ui/item_") + e.name, {}, false, 0});
    knight = GameObject::Create("Knight")->AddComponent<Character>();
    hud = Spawn("ui/Hud");
    GameRules::SetCurrentLevelData(6);
    LevelGenerator::levelTime = 754;
    Profiler::SetCharacterInt("Crystals", 35);
    Character::RespawnCharacter({-10, -16, 0}, 5, 1250, 2, 2, 0, "", "4;5;8");
    // One heart below the 5 of the respawn, so Heart4 is hidden and Broken0 takes its place, which
    // the checks below look for.
    knight->SetHearts(4);
    knight->SetImmortals(1);
    knight->SetCurKnives(2);
    for (ItemID id : {ItemID::GoldenCup, ItemID::BrokenSword, ItemID::GoldenKey}) InventoryManager::AddItem(id);
    UIItemsRow::Redraw();
    UIAmbientColor::SetColor(Color(0.92f, 0.9f, 1.0f, 1));
    UIBlackmask::HideBlackMask(2);
    // These six frames and the four further down give the mask 1 s to go; a picture taken earlier
    // could still be dark.
    Frames(6, 0.1f);
    UIObtainingTitles::ShowTitle("ui/item_GoldenCup", Lexicon::GetDef("UI.Game.ItemObt", Lexicon::GetDef("Items.GoldenCup.Title")));
    UIObtainingTitles::ShowTitle({}, Lexicon::GetDef("UI.Game.StatusEffectObt", Lexicon::GetDef("Enum.StatusEffect.TrueSight")));
    Frames(4, 0.1f);
    const char* out = std::getenv("BRAZIER_HUD_PNG");
    std::string path = out ? out : (std::filesystem::temp_directory_path() / "brazier-hud.png").string();
    ASSERT_TRUE(Display::SaveScreenshot(path));
    auto px = uitest::ReadScreen();
    EXPECT_FALSE(UIBlackmask::isShown());

    // Red heart pixels where the first heart is, gold where the gold counter is.
    auto count = [&](GameObject* g, auto pred) {
        // Interface rectangles count y from the bottom and pixel rows from the top, so the range
        // is turned over: on a 720-pixel screen a rectangle from y 600 to 650 covers rows 70 to
        // 119.
        Rect r = g->GetComponent<UIRect>()->screenRect();
        int n = 0;
        for (int y = static_cast<int>(height - r.yMax()); y < static_cast<int>(height - r.y); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += pred(px.At(x, y));
        return n;
    };
    // A colour range and a minimum count stand in for exact pixels, so the smoothed edges of an
    // icon do not break the check.
    EXPECT_GT(count(At("Canvas/TopLeft/Vitals/Heart0"), [](SDL_Color c) { return c.r > 120 && c.g < 80 && c.b < 80; }), 200);
    EXPECT_GT(count(At("Canvas/Wallet/Gold/Value"), [](SDL_Color c) { return c.r > 200 && c.g > 180 && c.b < 170; }), 100);
    EXPECT_FALSE(At("Canvas/TopLeft/Vitals/Heart4")->activeSelf());
    EXPECT_GT(count(At("Canvas/TopLeft/Vitals/Broken0"), [](SDL_Color c) { return c.r > 80 && c.g < 60 && c.b < 60; }), 100)
        << "the lost heart shows broken in its place";

    // Mid-splash, for a look at the title.
    UISplashTitle::Show(2, 4, EndlessWorld::DungeonWorld, GeneratorDifficulty::Mythical);
    Frames(15, 0.1f);  // dropped in, the words fading in
    if (out) Display::SaveScreenshot(std::string(out) + ".splash.png");
    knight->SetStunTime(3);
    knight->stunTime = 1.8f;
    Frames(25, 0.1f);
    if (out) Display::SaveScreenshot(std::string(out) + ".stun.png");
}

}  // namespace
