// The menu's adventure view with its shipped window: the saved run as shown, start boons that only ever add,
// dropping the run, the tournament's e-mail check and subscription; also the credits and the menu knight.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/host/OpenURL.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/Profiler.h"
#include "ui/MenuCharacter.h"
#include "ui/UIAdventureView.h"
#include "ui/UICredits.h"
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;

namespace {

// ---------------------------------------------------------------------------------------------- e-mail

TEST(IsEmail, AcceptsExactlyTheTournamentsForm) {
    // The rows try each rule from both sides. Before the @, a lone character has to be a letter,
    // so a@ passes and 1@ fails, while two or more may mix in digits; dotted pieces must not be
    // empty. A named domain needs labels of at least two characters that start with a letter, then
    // an ending of two to four letters, so c.com and .museum fail. A numeric one needs exactly
    // four numbers up to 255, in at most three digits, so 001 passes and 0255 fails.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"knight@castle.com", true},    {"a@castle.com", true},        {"1@castle.com", false},
        {"_@castle.com", false},        {"ab@castle.com", true},       {"1a@castle.com", true},
        {"sir.lancelot@castle.org", true}, {"a.b.c@castle.io", true},  {".a@castle.com", false},
        {"a.@castle.com", false},       {"a..b@castle.com", false},    {"knight@castle.museum", false},
        {"knight@castle.c", false},     {"knight@c.com", false},       {"knight@1castle.com", false},
        {"knight@my-castle.co.uk", true}, {"knight@castle.c0m", false}, {"KNIGHT@CASTLE.COM", true},
        {"knight@192.168.0.1", true},   {"knight@255.255.255.255", true}, {"knight@256.1.1.1", false},
        {"knight@001.02.3.004", true},  {"knight@1.2.3.0255", false},  {"knight@1.2.3", false},
        {"knight@1.2.3.4.5", false},    {"knight@castle.com\n", false}, {" knight@castle.com", false},
        {"knight@@castle.com", false},  {"knight@castle@keep.com", false}, {"knight", false},
        {"", false},                    {"@castle.com", false},        {"kn ight@castle.com", false},
        {"jö@castle.com", false},       {"knight@castle.com.", false}, {"knight@.castle.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UIAdventureView::IsEmail(c.text), c.ok) << '"' << c.text << '"';
}

TEST(IsEmail, AnswersAsThePatternDoesOnShortTexts) {
    // The pattern as written, run by a backtracking matcher on texts short enough for it.
    const std::regex pattern(
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)");
    // Ten characters, three of them separators the pattern turns on, so short random texts often
    // hit the rules on dots, hyphens and the @.
    const std::string alphabet = "ab1_-.@2Z9";
    // With a fixed seed mt19937 gives the same numbers on every platform, and so do the remainders
    // taken from it, so a disagreement can be repeated.
    std::mt19937 rng(12345);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const int n = 3 + static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
        // Purely random texts are rarely addresses, so about one in three is rebuilt around a good
        // first part: b1-a.@2 becomes ab@b1-a.com, which is accepted, because the label starts
        // with a letter and has more after it. With the 25 ending the text is refused, as four
        // characters cannot hold the three numbers and two dots still needed.
        if (rng() % 3 == 0) s = "ab@" + s.substr(0, 4) + "." + (rng() % 2 ? "com" : "25");
        const bool expected = std::regex_match(s, pattern);
        accepted += expected;
        ASSERT_EQ(UIAdventureView::IsEmail(s), expected) << '"' << s << '"';
    }
    // Without this an IsEmail that refused everything could pass on a sample with no addresses in
    // it.
    EXPECT_GT(accepted, 100) << "the sample reaches both answers";
}

TEST(IsEmail, AHundredKilobyteTextOfTheBacktrackingShapeIsAnsweredAtOnce) {
    // "a@" + many "abcdefgh." and a bad end: the shape that takes a backtracking matcher tens of seconds at 93
    // characters. Answered in one pass here (the benchmark times it).
    std::string hostile = "a@";
    while (hostile.size() < 100 * 1024) hostile += "abcdefgh.";
    // The loop adds whole labels, so the text ends on a dot at 102404 characters; what is appended
    // next becomes the last label and alone decides the answer.
    EXPECT_FALSE(UIAdventureView::IsEmail(hostile + "!"));
    EXPECT_TRUE(UIAdventureView::IsEmail(hostile + "com"));
    EXPECT_FALSE(UIAdventureView::IsEmail(std::string(100 * 1024, 'a') + "@"));
}

// ---------------------------------------------------------------------------------------------- the view

class Adventure : public testutil::EngineTest {
protected:
    // Opens the store on a file in the test's own directory before the first Profiler value is
    // set, then spawns the lexicon and modal panels ahead of the window. A failed ASSERT ends
    // SetUp and the test body is then not run, so a missing window is not dereferenced.
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SettingsStore::Get().Open(dir.File("profile.db")));
        engine::LaunchOptions::Get().hostAds = "success";
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        Spawn("ui/ModalPanels");
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* window = Spawn("menu/AdventureWindow", canvas->transform());
        ASSERT_NE(window, nullptr);
        window->SetActive(true);
        view = window->GetComponent<UIAdventureView>();
        Frames(1);
    }
    // The random overrides and the settings store are process-wide, so they are put back for the
    // next test. The store is closed after the engine's teardown and emptied after that.
    void TearDown() override {
        Random::ClearOverrides();
        EngineTest::TearDown();
        SettingsStore::Get().Close();
        SettingsStore::Get().DeleteAll();
    }
    int HeartsShown() const {
        int n = 0;
        for (auto& h : view->hearts) n += h->activeSelf();
        return n;
    }
    testutil::TempDir dir;
    UIAdventureView* view = nullptr;
};

TEST_F(Adventure, TheSavedRunIsShownAndAStoredZeroHeartsBecomesThree) {
    Profiler::SetCharacterInt("LevelID", 6);
    Profiler::SetCharacterInt("Hearts", 0);
    Profiler::SetCharacterInt("Gold", 345);
    Profiler::SetCharacterInt("KnivesLevel", 2);
    Profiler::SetCharacterInt("JumpsLevel", 3);
    view->ShowAdventure();
    EXPECT_EQ(view->levelID->text, "Level 7");
    EXPECT_EQ(view->levelWorld->text, "World: The Dungeon");
    EXPECT_EQ(view->characterGold->text, "345");
    EXPECT_EQ(HeartsShown(), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", -1), 3) << "and stored";
    // A level of n fills the first n pips: knives at 2 fill indexes 0 and 1 and leave 2 empty,
    // jumps at 3 fill index 2 as well, and the unset immortals level leaves its first pip empty.
    EXPECT_EQ(view->levelKnives[1]->sprite.name(), "progression/pip_knives");
    EXPECT_EQ(view->levelKnives[2]->sprite.name(), "progression/pip_empty");
    EXPECT_EQ(view->levelImmortals[0]->sprite.name(), "progression/pip_empty");
    EXPECT_EQ(view->levelJumps[2]->sprite.name(), "progression/pip_jumps");
    EXPECT_FALSE(view->tournamentButton->activeSelf()) << "no score server: no tournament";

    // A damaged run shows what the level will make of it.
    Profiler::SetCharacterInt("Hearts", 99);
    // The checked values are pulled into range when shown: 99 hearts become 6, -5 gold becomes 0
    // and knives level 40 fills the third pip. WorldID 7 joins them, and ShowAdventure has to get
    // through it.
    Profiler::SetCharacterInt("Gold", -5);
    Profiler::SetCharacterInt("KnivesLevel", 40);
    Profiler::SetCharacterInt("WorldID", 7);
    view->ShowAdventure();
    EXPECT_EQ(HeartsShown(), 6);
    EXPECT_EQ(view->characterGold->text, "0");
    EXPECT_EQ(view->levelKnives[2]->sprite.name(), "progression/pip_knives");
}

TEST_F(Adventure, StartBoonsOnlyEverAddToTheSavedRun) {
    // Boon 1 lifts gold to at least 100 instead of adding 100, so 300 stays 300. Boon 2 adds one
    // heart up to a ceiling of 6. Boon 3 appends an orb after a semicolon unless the run holds it,
    // so 1;5 becomes 1;5;3 and 3 stays 3.
    struct Case {
        const char* what;
        int buff, gold, hearts;
        const char* orbs;
        int goldAfter, heartsAfter;
        const char* orbsAfter;
    } cases[] = {
        {"gold for a fresh run", 1, 0, 3, "", 100, 3, ""},
        {"gold for a rich run", 1, 300, 3, "", 300, 3, ""},
        {"a heart for a fresh run", 2, 0, 3, "", 0, 4, ""},
        {"a heart for a run of six", 2, 0, 6, "", 0, 6, ""},
        {"an orb for a fresh run", 3, 0, 3, "", 0, 3, "3"},
        {"an orb beside the orbs held", 3, 0, 3, "1;5", 0, 3, "1;5;3"},
        {"an orb already held", 3, 0, 3, "3", 0, 3, "3"},
    };
    // The drawn number is a place in a list, not the orb's own number: place 4 yields the orb that
    // is stored as 3.
    Random::SetOverrides({[](int, int) { return 4; }, nullptr});  // the list's fifth: Water
    for (const Case& c : cases) {
        Profiler::SetCharacterInt("Gold", c.gold);
        Profiler::SetCharacterInt("Hearts", c.hearts);
        Profiler::SetCharacterString("Orbs", c.orbs);
        view->buffID = c.buff;
        view->SelectBuffResult(true);  // a watched video; the desktop host grants it after its delay
        for (int i = 0; i < 90; ++i) Frames(1);
        EXPECT_EQ(Profiler::GetCharacterInt("Gold", -1), c.goldAfter) << c.what;
        EXPECT_EQ(Profiler::GetCharacterInt("Hearts", -1), c.heartsAfter) << c.what;
        EXPECT_EQ(Profiler::GetCharacterString("Orbs"), c.orbsAfter) << c.what;
    }
}

// Both answers are given by tapping buttons found by their scene paths, so the template's wiring
// is tested along with the handlers.
TEST_F(Adventure, DroppingTheRunAsksFirstThenWipesItAndTheTutorialMarks) {
    Profiler::SetCharacterInt("LevelID", 9);
    Profiler::SetCharacterInt("Gold", 900);
    Profiler::SetCharacterInt("Crystals", 40);
    Profiler::SetSpecialMarker("TutorialEnds0", true);
    view->ShowAdventure();
    ASSERT_TRUE(Input::Tap(GameObject::Find("Canvas/AdventureWindow/Panel/NewRun")));
    Frames(1);
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    ASSERT_TRUE(Input::Tap(GameObject::Find("ModalPanels/MainPanel/Modal/No")));
    Frames(1);
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 9) << "no keeps it";
    ASSERT_TRUE(Input::Tap(GameObject::Find("Canvas/AdventureWindow/Panel/NewRun")));
    Frames(1);
    ASSERT_TRUE(Input::Tap(GameObject::Find("ModalPanels/MainPanel/Modal/Yes")));
    Frames(1);
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", -1), 0);
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", -1), 0);
    EXPECT_EQ(Profiler::GetCharacterInt("Crystals", 0), 40) << "crystals outlive runs";
    EXPECT_FALSE(Profiler::GetSpecialMarker("TutorialEnds0", true));
    EXPECT_EQ(view->levelID->text, "Level 1") << "redrawn";
}

// SubscibeTournament picks one of four ways from the field and the stored address: a new valid
// address subscribes and wipes the run, the stored one again leaves and wipes, an empty field
// leaves and keeps the run, and a text that is no address does nothing while none is stored.
TEST_F(Adventure, TheSubscriptionFollowsTheFieldAndTheStoredAddress) {
    InputField* field = view->emailField.get();
    Profiler::SetCharacterInt("LevelID", 4);
    // Subscribing: a fresh run, the address and version stored.
    field->SetTextWithoutNotify("knight@castle.com");
    view->SubscibeTournament(7);
    EXPECT_EQ(Profiler::GetSettingValue("TournamentEmail"), "knight@castle.com");
    EXPECT_EQ(Profiler::GetSettingValue("TournamentVersion"), "7");
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", -1), 0);
    EXPECT_EQ(view->subscribeButtonText->text, "Leave");
    EXPECT_EQ(view->emailStatus->sprite.name(), "progression/email_ok");
    // The box left open by this step would make the isVisible checks further down answer for the
    // wrong call.
    UIModalPanelsManager::manager->OnCloseHelpBox();
    // The stored address again: leaving, with a fresh run and the entry cleared.
    Profiler::SetCharacterInt("LevelID", 4);
    view->SubscibeTournament(7);
    EXPECT_EQ(Profiler::GetSettingValue("TournamentEmail"), "");
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", -1), 0);
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(view->subscribeButtonText->text, "Join");
    UIModalPanelsManager::manager->OnCloseHelpBox();
    // An empty field while subscribed: leaving without a wipe. While not subscribed: nothing at all.
    Profiler::SetSettingStringValue("TournamentEmail", "knight@castle.com");
    Profiler::SetCharacterInt("LevelID", 4);
    view->SubscibeTournament(7);
    EXPECT_EQ(Profiler::GetSettingValue("TournamentEmail"), "");
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", -1), 4);
    UIModalPanelsManager::manager->OnCloseHelpBox();
    field->SetTextWithoutNotify("not an address");
    view->SubscibeTournament(7);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_EQ(Profiler::GetSettingValue("TournamentEmail"), "");
    // A text that is no address is reported when editing ends, and never stored.
    view->OnEmailEditingEnd();
    EXPECT_TRUE(UIModalPanelsManager::isVisible());
}

TEST_F(Adventure, LinksOpenOnlyWebAddressesAfterAYes) {
    view->rulesUrl = "https://brazier-game.example/rules";
    view->OnRulesButton();
    ASSERT_TRUE(Input::Tap(GameObject::Find("ModalPanels/MainPanel/Modal/Yes")));
    Frames(1);
    EXPECT_EQ(host::LastOpenedURL(), "https://brazier-game.example/rules");
    // Two have a scheme other than the web's, and two start as web addresses but carry a space or
    // a newline. A refused one must leave the last opened address as it was.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b", "https://x\n--rm"})
        EXPECT_FALSE(host::OpenURL(bad)) << bad;
    EXPECT_EQ(host::LastOpenedURL(), "https://brazier-game.example/rules");
}

// ---------------------------------------------------------------------------------------------- credits

TEST(Credits, RolesAreUpperCasedInEveryScriptOutsideTheirMarkup) {
    EXPECT_EQ(UICredits::ToUpper("Programming"), "PROGRAMMING");
    // Cyrillic letters take two bytes in UTF-8, so byte-wise upper-casing would miss them, and ё
    // lies outside the а to я run and needs a mapping of its own.
    EXPECT_EQ(UICredits::ToUpper("Программирование и ёж"), "ПРОГРАММИРОВАНИЕ И ЁЖ");
    EXPECT_EQ(UICredits::ToUpper("程序设计"), "程序设计");
    // Text between angle brackets is copied as it is, hence ff0000 stays in lower case while the x
    // it colours does not.
    EXPECT_EQ(UICredits::ToUpper("<b>art</b> <color=#ff0000>x</color>"), "<b>ART</b> <color=#ff0000>X</color>");
}

TEST_F(Adventure, CreditsChangeEveryFourSecondsAndComeRoundAgain) {
    GameObject* go = GameObject::Create("Credits");
    auto* credits = go->AddComponent<UICredits>();
    credits->creditsActor = GameObject::Create("Role", go->transform())->AddComponent<Text>();
    credits->creditsName = GameObject::Create("Name", go->transform())->AddComponent<Text>();
    for (const char* actor : {"Programming", "Art", "Music", "Design"})
        credits->creditPlacements.push_back({actor, "", std::string("Name of ") + actor});
    // AddComponent ran while the fields were still empty; switching the object off and on starts
    // the credits again with them filled.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(credits->creditsActor->text, "PROGRAMMING");
    EXPECT_EQ(credits->creditsName->text, "Name of Programming");
    Frames(60 * 4 + 1);
    EXPECT_EQ(credits->creditsName->text, "Name of Art");
    // 964 frames in all, about 16.07 s: four entries of 4 s each have passed and the list wraps to
    // its first.
    Frames(60 * 12 + 3);
    EXPECT_EQ(credits->creditsName->text, "Name of Programming") << "the first again after 16 s";
    EXPECT_LT(credits->creditsActor->color.a, 0.2f) << "fading in anew";
    // No credits at all: nothing happens.
    credits->creditPlacements.clear();
    // Five seconds cross at least one change, where an empty list must not be indexed or used as a
    // divisor.
    Frames(60 * 5);
}

// ---------------------------------------------------------------------------------------------- the menu knight

TEST(MenuKnightZones, TheAlternativeActionIsTakenForDrawsAboveFifty) {
    // Draws run from 0 to 99 and the test is strictly above 50, so 50 still gives the long jump
    // and 51 is the first high jump: 51 draws against 49.
    MenuCharacterCommand zone;
    zone.commandType = MenuCharacterCommand::CommandType::LongJump;
    zone.altCommandType = MenuCharacterCommand::CommandType::HighJump;
    zone.isAlternateAction = true;
    for (int draw = 0; draw < 100; ++draw)
        EXPECT_EQ(zone.ActionFor(draw), draw > 50 ? MenuCharacterCommand::CommandType::HighJump
                                                  : MenuCharacterCommand::CommandType::LongJump)
            << draw;
    zone.isAlternateAction = false;
    EXPECT_EQ(zone.ActionFor(99), MenuCharacterCommand::CommandType::LongJump);
}

TEST_F(Adventure, TheMenuKnightRunsJumpsGoesBackToTheStartAndGetsUpAfterATap) {
    Physics2D::LoadSettings(BRAZIER_SOURCE_DIR "/assets/physics.json");
    ASSERT_NE(Spawn("menu/MenuZones"), nullptr);
    GameObject* go = Spawn("menu/MenuKnight");
    ASSERT_NE(go, nullptr);
    auto* knight = go->GetComponent<MenuCharacter>();
    // A draw of 0 is not above 50, so ActionFor gives each zone's main command and the course does
    // not vary between runs.
    Random::SetOverrides({[](int, int) { return 0; }, nullptr});  // never the alternative
    const float startX = MenuCharacterCommand::start->transform()->position().x;
    Frames(60);
    EXPECT_GT(go->transform()->position().x, startX + 2) << "it runs right";
    float highest = 0;
    bool sentBack = false;
    float lastX = go->transform()->position().x;
    for (int i = 0; i < 60 * 14 && !sentBack; ++i) {
        Frames(1);
        highest = std::max(highest, go->transform()->position().y);
        const float x = go->transform()->position().x;
        // Running cannot lose more than 10 units in one frame, so such a drop in x means the
        // knight was put back at the start. The loop gives this 14 s and ends as soon as it
        // happens.
        sentBack = x < lastX - 10;
        lastX = x;
    }
    EXPECT_GT(highest, 3) << "the zones make it jump";
    EXPECT_TRUE(sentBack) << "the far end sends it back to the start";

    Frames(60);
    knight->Kill();
    EXPECT_NEAR(go->transform()->position().x, startX, 0.01f);
    EXPECT_GT(knight->immortalTime, 0);
    knight->Kill();  // ignored while it blinks
    Frames(60);
    EXPECT_GT(go->transform()->position().x, startX + 1) << "after the short stop it runs again";
}

}  // namespace
