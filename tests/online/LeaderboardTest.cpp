// The authored leaderboard window: the game-services table from the desktop stand-in, the tournament table
// from the reference server with its paging, and the switch between them.
#include "OnlineFixture.h"
#include "data/Lexicon.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "online/TorvelLeaderBoard.h"
#include "online/UILeaderboard.h"

using namespace engine;
using namespace game;
using testutil::ScoreServerProcess;

namespace {

class LeaderboardTest : public testutil::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        Profiler::SetSettingStringValue("Language", "english");
        Profiler::SetSettingStringValue("TournamentEmail", "");
        // The language is stored before the Lexicon is spawned, and the Lexicon comes before the
        // window, so the texts are ready when the window needs them.
        Spawn("system/Lexicon");
        window = Spawn("ui/Leaderboard");
        ASSERT_NE(window, nullptr);
        board = window->GetComponent<UILeaderboard>();
        ASSERT_NE(board, nullptr);
        // The window starts hidden so that a test can set up its scores and server first; showing
        // it is what starts the loading.
        window->SetActive(false);
    }
    void TearDown() override {
        Profiler::SetSettingStringValue("TournamentEmail", "");
        OnlineTest::TearDown();
    }
    GameObject* At(const std::string& path) const {
        Transform* t = window->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // An object counts as shown only if its parents are active too. A path that is not found also
    // counts as not shown, so an EXPECT_FALSE on a mistyped path passes.
    bool Shown(const std::string& path) const {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // The shown rows as "name | level".
    std::vector<std::string> Rows() const {
        // The texts are read as stored, with markup still escaped, so expected names that contain
        // tags must go through Text::Escape.
        std::vector<std::string> out;
        for (int i = 0; i < board->rowCount(); ++i)
            if (board->playersLines[i]->activeInHierarchy())
                out.push_back(board->playersNames[i]->text + " | " + board->playersLevels[i]->text);
        return out;
    }
    std::string PageText() const { return board->PageNumber->text; }
    // Which of first, previous, next, last show.
    std::string Buttons() const {
        std::string s;
        // activeSelf reads a button's own switch even while the paging bar or the whole window is
        // hidden, which lets a test check the buttons of a window it never showed.
        for (const char* b : {"First", "Previous", "Next", "Last"}) s += At("Panel/Paging/" + std::string(b))->activeSelf() ? "1" : "0";
        return s;
    }
    bool Loaded() const { return board->isLeaderboardLoaded; }
    // The ASSERT ends only this helper, so after a timeout the calling test goes on to its next
    // checks. The 15 s of wall time leave room for the tournament table's wait of 3.25 s.
    void WaitLoaded() { ASSERT_TRUE(FramesUntil([&] { return Loaded(); }, 15)); }

    GameObject* window = nullptr;
    UILeaderboard* board = nullptr;
};

TEST_F(LeaderboardTest, TheGameServicesTableTakesThePlayerInAtTheirRankAndShowsNamesAsWritten) {
    TorvelService::isEnabled = false;
    auto& scores = standin->leaderboards[GameRules::GAME_LEADERBOARD_ID];
    // Twelve scores, 99 down to 88, are more than the ten rows can hold, so the trimming is
    // exercised.
    for (int r = 1; r <= 12; ++r) {
        scores.push_back({"u" + std::to_string(r), 100 - r, r});
        standin->users["u" + std::to_string(r)] = "Knight " + std::to_string(r);
    }
    standin->users["u2"] = "<size=300>Loud</size>";
    // Without a user entry there is no name for u3, and its row must show the placeholder, escaped
    // like a player's name.
    standin->users.erase("u3");
    // The player has 90 points at rank 4. Nine of the others stay and the player goes in at index
    // 4, the fifth line, still labelled 4, so two rows carry that number.
    standin->localScores[GameRules::GAME_LEADERBOARD_ID] = {"player-1", 90, 4};
    testutil::LogCapture log;
    window->SetActive(true);
    EXPECT_TRUE(Shown("Panel/Loading"));
    EXPECT_FALSE(Shown("Panel/List"));
    WaitLoaded();
    const std::string you = "(" + Lexicon::GetDef("UI.Services.You") + ")";
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "1. Knight 1 | 99", "2. " + Text::Escape("<size=300>Loud</size>") + " | 98",
                          "3. " + Text::Escape("<Unknown>") + " | 97", "4. Knight 4 | 96", "4. Tester" + you + " | 90",
                          "5. Knight 5 | 95", "6. Knight 6 | 94", "7. Knight 7 | 93", "8. Knight 8 | 92", "9. Knight 9 | 91"}))
        << "trimmed by one, then the player at index = rank";
    EXPECT_FALSE(Shown("Panel/Loading"));
    EXPECT_FALSE(Shown("Panel/List/UI.Playtest.NoScores"));
    EXPECT_FALSE(Shown("Panel/Paging"));
    EXPECT_FALSE(Shown("Panel/TournamentButton")) << "no tournament, no switch";
    EXPECT_FALSE(Shown("Panel/GoogleButton"));
    EXPECT_FALSE(Shown("Panel/TournamentTitle"));
    EXPECT_TRUE(log.Contains("[Leaderboard] Player has local score"));
    EXPECT_TRUE(log.Contains("[Leaderboard] All data loaded"));

    // Shown again, the window shows what it formatted, without asking the platform.
    scores.clear();
    window->SetActive(false);
    window->SetActive(true);
    ASSERT_TRUE(FramesUntil([&] { return Rows().size() == 10; }));
    EXPECT_TRUE(log.Contains("[Leaderboard] Leaderboard is already loaded!"));
}

TEST_F(LeaderboardTest, AGameServicesTableThatCannotBeHadShowsAnEmptyListNotAnEndlessLoading) {
    TorvelService::isEnabled = false;
    testutil::LogCapture log;
    window->SetActive(true);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("[Leaderboard] Leaderboard not loaded"); }));
    EXPECT_FALSE(Shown("Panel/Loading"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Shown("Panel/List/UI.Playtest.NoScores")) << "the empty list says so, not a bare header";
    EXPECT_TRUE(Shown("Panel/Close"));
}

TEST_F(LeaderboardTest, TheTournamentTablePagesThroughTheServersRows) {
    ScoreServerProcess::Options options;
    options.demo = true;
    ScoreServerProcess server(options);
    UseServer(server);
    // Row 12 at ten a page lies on page (12 - 1) / 10 + 1 = 2, which holds rows 11 to 13.
    standin->playerId = "demo-12";
    Profiler::SetSettingStringValue("TournamentEmail", "tamsin@example.org");
    testutil::LogCapture log;
    window->SetActive(true);
    EXPECT_FALSE(board->isGoogleLeaderboard) << "a subscribed player sees the tournament";
    EXPECT_TRUE(Shown("Panel/TournamentTitle"));
    EXPECT_TRUE(Shown("Panel/GoogleButton"));
    EXPECT_FALSE(Shown("Panel/GoogleTitle"));
    EXPECT_FALSE(Shown("Panel/TournamentButton"));
    EXPECT_TRUE(Shown("Panel/Loading"));
    Frames(190);  // the table waits 3.25 s of real time before it asks
    // At a sixtieth of a second each, 190 frames make about 3.17 s, just short of the wait, so the
    // server must not have recorded a request yet.
    EXPECT_TRUE(server.Query("SELECT n FROM requests").empty());
    WaitLoaded();
    const std::string you = "(" + Lexicon::GetDef("UI.Services.You") + ")";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"11. Sable | 7", "12. Tamsin" + you + " | 4", "13. Ulric | 2"}))
        << "the first page is the player's";
    EXPECT_EQ(PageText(), "2/2");
    EXPECT_EQ(Buttons(), "1100");
    EXPECT_TRUE(Shown("Panel/Paging"));
    EXPECT_FALSE(Shown("Panel/Loading"));

    board->FirstPage();
    EXPECT_TRUE(Shown("Panel/Loading"));
    // The two pages differ in length, 10 rows against 3, so the row count tells when the new page
    // has replaced the old one.
    ASSERT_TRUE(FramesUntil([&] { return Rows().size() == 10; }));
    EXPECT_EQ(Rows()[0], "1. Ashen Warden | 41");
    EXPECT_EQ(Rows()[5], "6. " + Text::Escape("<b>Markup</b> Mara") + " | 22") << "names are never markup";
    EXPECT_EQ(PageText(), "1/2");
    EXPECT_EQ(Buttons(), "0011");

    board->NextPage();
    ASSERT_TRUE(FramesUntil([&] { return Rows().size() == 3; }));
    // Counted once the page is in, as the two presses that follow must not add a request.
    const std::size_t requests = server.Query("SELECT n FROM requests").size();
    board->PlayerPage();  // already there: nothing
    board->NextPage();    // the last page: nothing
    Frames(5);
    EXPECT_EQ(server.Query("SELECT n FROM requests").size(), requests);
    EXPECT_FALSE(Shown("Panel/Loading")) << "a press that goes nowhere leaves no loading indicator up";

    board->FirstPage();
    ASSERT_TRUE(FramesUntil([&] { return Rows().size() == 10; }));
    board->PlayerPage();
    ASSERT_TRUE(FramesUntil([&] { return Rows().size() == 3; }));
    EXPECT_EQ(PageText(), "2/2");
    EXPECT_TRUE(log.Contains("[Leaderboard] All tournament data loaded"));

    // Switching tables.
    board->SwitchLeaderoardGoogle();
    // No frame runs between the switch and these checks, so the titles, buttons and paging bar
    // must change within the call itself.
    EXPECT_TRUE(board->isGoogleLeaderboard);
    EXPECT_TRUE(Shown("Panel/TournamentButton"));
    EXPECT_TRUE(Shown("Panel/GoogleTitle"));
    EXPECT_FALSE(Shown("Panel/Paging"));
}

TEST_F(LeaderboardTest, APageOfOneShowsNoPagingButtonsAndNoMoreRowsThanTheWindowHas) {
    ScoreServerProcess::Options options;
    options.demo = true;
    options.pageSize = 50;
    ScoreServerProcess server(options);
    UseServer(server);
    standin->playerId = "demo-01";
    window->SetActive(true);
    // No e-mail is stored, so the window opens on the game-services table and the switch has to be
    // called. All 13 demo rows fit one page of 50, which leaves nothing to page to.
    board->SwitchLeaderoardTournament();
    WaitLoaded();
    EXPECT_EQ(PageText(), "1/1");
    EXPECT_EQ(Buttons(), "0000");
    EXPECT_EQ(Rows().size(), 10u) << "13 rows came, the window has 10";
}

TEST_F(LeaderboardTest, OddPageNumbersNeverLeaveAButtonThatGoesNowhere) {
    struct Case {
        int current, last;
        const char* buttons;
    };
    auto paging = TorvelLeaderBoard::Create(nullptr);  // no service object here: it asks nothing
    // The cases fit one rule: the back pair shows while current is above 1, the forward pair while
    // current is below last. For 5 of 3 the first holds and the second does not, giving 1100; for
    // 1 of 0 neither holds.
    for (Case c : {Case{1, 0, "0000"}, Case{0, 3, "0011"}, Case{5, 3, "1100"}, Case{2, 3, "1111"}}) {
        paging->CurrentPage = c.current;
        paging->LastPage = c.last;
        board->UpdatePageController(paging.get());
        EXPECT_EQ(Buttons(), c.buttons) << c.current << "/" << c.last;
    }
}

}  // namespace

namespace {

// What the adventure view's subscription calls after it changed the stored e-mail.
TEST_F(LeaderboardTest, UpdateLeaderboardFollowsTheSubscription) {
    window->SetActive(true);
    // Capturing starts after the window is shown, so the Subscribed line can only come from the
    // UpdateLeaderboard call.
    testutil::LogCapture log;
    Profiler::SetSettingStringValue("TournamentEmail", "knight@castle.example");
    // UpdateLeaderboard takes no argument and goes by the stored e-mail, which must therefore be
    // changed before the call.
    board->UpdateLeaderboard();
    EXPECT_TRUE(log.Contains("[Leaderboard] Subscribed!"));
    EXPECT_FALSE(board->isGoogleLeaderboard);
    EXPECT_TRUE(Shown("Panel/TournamentTitle"));
    EXPECT_TRUE(Shown("Panel/GoogleButton"));
    Profiler::SetSettingStringValue("TournamentEmail", "");
    board->UpdateLeaderboard();
    EXPECT_TRUE(board->isGoogleLeaderboard);
    EXPECT_TRUE(Shown("Panel/GoogleTitle"));
    EXPECT_TRUE(Shown("Panel/TournamentButton"));
    EXPECT_FALSE(Shown("Panel/TournamentTitle"));
}

}  // namespace
