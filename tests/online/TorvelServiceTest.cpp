// The score client against the reference server over HTTPS on loopback: each request as the server
// received and stored it, and each answer as the client read it.
#include <regex>

#include "OnlineFixture.h"
#include "engine/JsonDocument.h"
#include "game/character/Character.h"
#include "game/flow/Profiler.h"
#include "online/TorvelLeaderBoard.h"

using namespace game;
using testutil::ScoreServerProcess;

namespace {

// Adds a look into the server's own record, so that a test can compare what was sent with what
// arrived.
class TorvelServiceTest : public testutil::OnlineTest {
protected:
    // The fields of the n-th request (1-based), as the server decoded them, in the order they came.
    std::string Fields(const ScoreServerProcess& server, int n) {
        auto rows = server.Query("SELECT fields, password_ok FROM requests WHERE n = " + std::to_string(n));
        return rows.empty() ? "" : rows[0];
    }
};

TEST_F(TorvelServiceTest, VersionCheckCallsBackWithTheServersVersion) {
    ScoreServerProcess::Options options;
    options.version = 7;
    ScoreServerProcess server(options);
    UseServer(server);
    testutil::LogCapture log;
    // -1 stands for "not called yet"; the server is set to answer 7, so the two cannot be
    // confused.
    int version = -1;
    TorvelService::GetVersion([&](int v) { version = v; });
    ASSERT_TRUE(FramesUntil([&] { return version != -1; }));
    EXPECT_EQ(version, 7);
    EXPECT_TRUE(log.Contains("[TorvelService] Tournament: 7"));
    EXPECT_EQ(Fields(server, 1), R"([["Password", ""], ["Type", "VersionCheck"]]|1)")
        << "the password arrives first and matches (the server keeps only whether it did)";
    EXPECT_EQ(server.Query("SELECT content_type FROM requests")[0], "application/x-www-form-urlencoded");
    for (const auto& line : log.lines) EXPECT_EQ(line.find("ravenkitz3"), std::string::npos) << line;
}

TEST_F(TorvelServiceTest, RowWritesStoreTheTextsAsTypedAndCallBackOnTheWorker) {
    ScoreServerProcess server;
    UseServer(server);
    testutil::LogCapture log;
    // Atomic because the callback runs on a worker thread while the test reads the count on its
    // own.
    std::atomic<int> callbacks{0};
    // Set once and kept: it fires for both SetRow calls and for ClearRow, which makes the 3
    // checked at the end.
    TorvelService::SetCallbackSetRow([&] { ++callbacks; });

    // The texts hold the marks that form encoding uses itself. Sent unescaped, "+" would arrive as
    // a space and "&" would begin a new field, cutting the id "p&1" down to "p". The tag and the
    // Cyrillic and Chinese letters show that nothing is stripped or re-coded on the way.
    TorvelService::SetRow("p&1", 12, std::string("a+b=c&d e@mail.example"), std::string("Ser Кирилл & <b>Co</b> 林"));
    EXPECT_TRUE(TorvelService::IsRequestActive) << "set before the worker takes the request";
    // The write runs on a worker, so the server's tables are not looked at before that worker is
    // done.
    ASSERT_TRUE(WorkersDone());
    EXPECT_FALSE(TorvelService::IsRequestActive);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(server.Query("SELECT player_id, score, email, nickname FROM rows"),
              std::vector<std::string>{"p&1|12|a+b=c&d e@mail.example|Ser Кирилл & <b>Co</b> 林"});
    EXPECT_EQ(Fields(server, 1),
              R"([["Password", ""], ["Type", "SetRating"], ["id", "p&1"], ["Score", "12"], )"
              R"(["Email", "a+b=c&d e@mail.example"], ["NickName", "Ser Кирилл & <b>Co</b> 林"]]|1)");
    EXPECT_TRUE(log.Contains("[TorvelService] SetRow is started!"));
    EXPECT_TRUE(log.Contains("[TorvelService] Resopnce:{\"status\": \"stored\"}"));
    EXPECT_TRUE(log.Contains("[TorvelService] SetRow is ended!"));

    // Without e-mail and nickname only four fields go; the stored texts stay.
    TorvelService::SetRow("p&1", 13, std::nullopt, std::nullopt);
    ASSERT_TRUE(WorkersDone());
    EXPECT_EQ(Fields(server, 2), R"([["Password", ""], ["Type", "SetRating"], ["id", "p&1"], ["Score", "13"]]|1)");
    EXPECT_EQ(server.Query("SELECT score, email FROM rows"), std::vector<std::string>{"13|a+b=c&d e@mail.example"});

    TorvelService::ClearRow("p&1");
    ASSERT_TRUE(WorkersDone());
    EXPECT_EQ(Fields(server, 3), R"([["Password", ""], ["Type", "Delete"], ["id", "p&1"]]|1)");
    // The row itself is gone, not just emptied.
    EXPECT_TRUE(server.Query("SELECT * FROM rows").empty());
    EXPECT_TRUE(log.Contains("[TorvelService] ClearRow is ended!"));
    EXPECT_EQ(callbacks, 3);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(TorvelServiceTest, TheRunReportSendsTheRowAndTheRunData) {
    ScoreServerProcess server;
    UseServer(server);
    // These values are where the report gets its numbers from. They differ from one another, so
    // two columns that changed places would show up; the level, 5, arrives twice, as the score of
    // the row and as levels_count of the report.
    Profiler::SetCharacterInt("LevelID", 5);
    Profiler::SetCharacterInt("GameTime", 321);
    Profiler::SetStatisticsValue("AdCounter", 2);
    Profiler::SetSettingStringValue("TournamentEmail", "knight@castle.example");
    testutil::LogCapture log;
    // One call sends two things: the score row, checked first, and the run report, checked after
    // it.
    engine::GameObject::Create("Knight")->AddComponent<Character>()->test();
    ASSERT_TRUE(WorkersDone());
    EXPECT_EQ(server.Query("SELECT player_id, score, email, nickname FROM rows"),
              std::vector<std::string>{"player-1|5|knight@castle.example|Tester"});
    auto reports = server.Query("SELECT player_id, note_date, game_time, levels_count, ads_count, is_internet_enabled FROM reports");
    ASSERT_EQ(reports.size(), 1u);
    // The date is the moment of the run, so only its shape is checked: day and hour have one or
    // two digits, while month, minute and second have two. After it come the time 321, the level
    // 5, the ad count 2 and the internet flag 1.
    EXPECT_TRUE(std::regex_match(reports[0], std::regex(R"(player-1\|\d{1,2}\.\d\d\.\d{4} \d{1,2}:\d\d:\d\d\|321\|5\|2\|1)")))
        << reports[0];
    EXPECT_TRUE(log.Contains("[TorvelService] SendData is ended!"));
    EXPECT_TRUE(log.Contains("[TorvelService] Server responce:"));
    // Takes the e-mail out of the settings again, so that it does not stay behind after this test.
    Profiler::SetSettingStringValue("TournamentEmail", "");

    // A report with nothing optional sends only the password, the type and the id.
    TorvelService::SendData("player-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(WorkersDone());
    // Takes the newest request instead of a fixed number, since the call above has already sent
    // more than one.
    auto last = server.Query("SELECT path, fields FROM requests ORDER BY n DESC LIMIT 1");
    EXPECT_EQ(last[0], R"(/test/security.php|[["Password", ""], ["Type", "Set"], ["id", "player-1"]])");
    EXPECT_FALSE(TorvelService::IsRequestActive) << "the run data never touches the flag";
}

TEST_F(TorvelServiceTest, ReportDateIsMoscowTimeInTheDayFirstFormat) {
    // 2024-03-05 22:07:09 UTC is 6 March, 01:07:09 in Moscow.
    EXPECT_EQ(TorvelService::ReportDate(1709676429), "6.03.2024 1:07:09");
    // This is 11:59:59 UTC on 25 December; three hours more make 14:59:59 on the same day. It
    // shows the 24-hour clock, where the case above shows that day and hour get no leading zero
    // but the month does.
    EXPECT_EQ(TorvelService::ReportDate(1703505599), "25.12.2023 14:59:59");
}

TEST_F(TorvelServiceTest, APageAndTheOwnRowAreReadFromWhatTheServerHolds) {
    ScoreServerProcess::Options options;
    options.demo = true;
    ScoreServerProcess server(options);
    UseServer(server);
    // The id that the reads send comes from here and not from their arguments.
    standin->playerId = "demo-12";

    // The board's first request asks for the player's page.
    std::vector<ScoreRow> rows;
    auto board = TorvelLeaderBoard::Create([&](const std::vector<ScoreRow>& page, TorvelLeaderBoard&) { rows = page; });
    // The flag goes up with the first answer, so the paging fields are filled in from here on.
    ASSERT_TRUE(FramesUntil([&] { return board->IsLeaderboardLoaded; }));
    EXPECT_EQ(server.Query("SELECT fields FROM requests")[0],
              R"([["Password", ""], ["Type", "GetRating"], ["playerPage", "true"], ["page", "1"], ["id", "demo-12"]])");
    // The request named page 1, but with playerPage set the server picks the page that holds the
    // player: ten rows go on a page, so place 12 is on page 2.
    EXPECT_EQ(board->PlayerPage, 2);
    EXPECT_EQ(board->CurrentPage, 2);
    EXPECT_EQ(board->LastPage, 2);
    // The server holds 13 rows, so page 2 has places 11 to 13 and the player's place 12 is at
    // index 1.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].ID, "demo-12");
    EXPECT_EQ(rows[1].Score, 4);
    EXPECT_EQ(rows[1].Place, 12);
    EXPECT_EQ(rows[1].NickName, "Tamsin");
    // Email keeps the raw JSON text of the value: the word null here, a string with its quotes on
    // the first page below.
    EXPECT_EQ(rows[1].Email, "null");

    // Emptied so that the wait below ends on the new page and not on the rows left from the first
    // answer.
    rows.clear();
    board->ToFirstPage(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !rows.empty(); }));
    EXPECT_EQ(server.Query("SELECT fields FROM requests WHERE n = 2")[0],
              R"([["Password", ""], ["Type", "GetRating"], ["playerPage", "false"], ["page", "1"], ["id", "demo-12"]])");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].Place, 1);
    EXPECT_EQ(rows[0].NickName, "Ashen Warden");
    EXPECT_EQ(rows[0].Email, "\"ash@example.org\"") << "the e-mail keeps its JSON quotes";
    EXPECT_EQ(rows[0].Score, 41);
    EXPECT_EQ(rows[3].NickName, "林小雨");
    EXPECT_EQ(board->CurrentPage, 1);
    EXPECT_EQ(board->PlayerPage, 2) << "the paging state comes from the first answer only";

    // Optional, so that "no answer yet" can be told from an answer that is an empty row.
    std::optional<ScoreRow> mine;
    // The argument plays no part in the request: the record below shows the id "demo-12".
    TorvelService::getMyRow("ignored", [&](const ScoreRow& r) { mine = r; });
    ASSERT_TRUE(FramesUntil([&] { return mine.has_value(); }));
    EXPECT_EQ(mine->ID, "demo-12");
    EXPECT_EQ(mine->Score, 4);
    EXPECT_EQ(server.Query("SELECT fields FROM requests WHERE n = 3")[0],
              R"([["Password", ""], ["Type", "GetCurrent"], ["id", "demo-12"]])");

    // A player with no row gets the empty row.
    standin->playerId = "nobody";
    mine.reset();
    TorvelService::getMyRow("", [&](const ScoreRow& r) { mine = r; });
    ASSERT_TRUE(FramesUntil([&] { return mine.has_value(); }));
    EXPECT_EQ(mine->Score, 0);
    EXPECT_EQ(mine->Email, "null");
    EXPECT_EQ(mine->NickName, "null");
}

TEST_F(TorvelServiceTest, ServersWhoseCertificateDoesNotVerifyAreRefused) {
    struct Case {
        const char* cert;  // what the server shows
        const char* ca;    // what the client trusts
    };
    // Each case spoils one half of the check. In the first the client trusts a different
    // authority; in the second the authority is the usual one, but the server shows another
    // certificate.
    for (Case c : {Case{"server", "other-ca.pem"}, Case{"wronghost", "ca.pem"}}) {
        SCOPED_TRACE(std::string(c.cert) + " checked against " + c.ca);
        ScoreServerProcess::Options options;
        options.cert = c.cert;
        ScoreServerProcess server(options);
        UseServer(server, c.ca);
        testutil::LogCapture log;
        bool called = false;
        TorvelService::GetVersion([&](int) { called = true; });
        ASSERT_TRUE(FramesUntil([&] { return log.Contains("[TorvelService] Server error:"); }));
        EXPECT_FALSE(called);
        // The write fails on its worker, where no caller is waiting for it, so the failure is
        // reported as an error of a background task that names SetRow.
        TorvelService::SetRow("player-1", 3, std::nullopt, std::nullopt);
        ASSERT_TRUE(WorkersDone());
        EXPECT_TRUE(log.Contains("[TorvelService] unhandled error of a background task: SetRow:"));
        EXPECT_FALSE(log.Contains("SetRow is ended!"));
        EXPECT_FALSE(TorvelService::IsRequestActive);
        // Two exchanges were tried and none is recorded: the connection is given up during the TLS
        // handshake, before a request, and the password in it, is sent.
        EXPECT_TRUE(server.Query("SELECT * FROM requests").empty()) << "nothing reached the server";
    }
}

TEST_F(TorvelServiceTest, ReadsWithoutAServiceObjectDoNothing) {
    engine::Engine::Get().Reset();  // the service object goes
    testutil::LogCapture log;
    bool called = false;
    TorvelService::GetVersion([&](int) { called = true; });
    TorvelService::GetRows([&](auto) { called = true; }, true, 1);
    TorvelService::getMyRow("", [&](const ScoreRow&) { called = true; });
    // A few frames give a read that had been started by mistake the time to call back or take a
    // worker.
    Frames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count("no service object"), 2) << "getMyRow stays silent";
    EXPECT_EQ(engine::Http::ActiveWorkers(), 0) << "no request was made";
}

}  // namespace
