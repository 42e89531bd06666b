// A misbehaving score server (the reference server in its fault modes): every read logs one line and calls
// nobody back, every write that fails logs one line, nothing crashes and no worker is left behind.
#include <chrono>

#include "OnlineFixture.h"
#include "engine/Application.h"
#include "online/TorvelLeaderBoard.h"
#include "ProgramRunner.h"
#include <fstream>

using namespace game;
using testutil::ScoreServerProcess;

namespace {

// Adds nothing to the online fixture; the separate name puts these tests in a suite of their own.
class ServerFaultsTest : public testutil::OnlineTest {};

// One row per fault mode of the server. The two lines are parts of what gets logged, not whole log
// lines, so the varying rest of a message (a parser's wording, a byte limit) does not have to be
// spelled out here.
struct Fault {
    const char* mode;
    const char* versionLine;  // what the version check logs
    const char* readLine;     // what the page and own-row reads log
    bool writeFails;          // write answers are not read: only a failed exchange fails them
};

TEST_F(ServerFaultsTest, EachReadLogsOneLineAndCallsNobodyBack) {
    const Fault faults[] = {
        {"not-json", "[TorvelService] error: ", "[TorvelService] error:", false},
        {"short", "[TorvelService] error: ", "[TorvelService] error:", false},
        {"huge-numbers", "[TorvelService] Error while gettings version", "[TorvelService] error:", false},
        {"deep", "[TorvelService] error: ", "[TorvelService] error:", false},
        {"status-500", "[TorvelService] Server error:HTTP status 500", "[TorvelService] Server error:HTTP status 500", true},
        {"close", "[TorvelService] Server error:", "[TorvelService] Server error:", true},
        {"oversize", "[TorvelService] Server error:the answer is longer than", "[TorvelService] Server error:", true},
        {"stall", "[TorvelService] Server error:", "[TorvelService] Server error:", true},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.mode);
        ScoreServerProcess::Options options;
        options.fault = f.mode;
        ScoreServerProcess server(options);
        // With a total time of one second the "stall" row ends quickly: that server does not
        // finish its answer, so the exchange ends when the client runs out of time.
        UseServer(server, "ca.pem", /*totalTimeout=*/1);
        bool called = false;
        // The capture is opened before the read starts, so a line logged at once is not lost. A
        // failed ASSERT inside leaves this lambda and not the test, so the steps after it still
        // run.
        auto expectOneLine = [&](const char* line, const std::function<void()>& start) {
            testutil::LogCapture log;
            start();
            ASSERT_TRUE(FramesUntil([&] { return log.Contains(line); })) << "waiting for: " << line;
            // Two more frames give a second copy of the line time to appear before the count is
            // taken.
            Frames(2);
            EXPECT_EQ(log.Count(line), 1);
            // At most one, not exactly one: whether the expected line has error level is left
            // open, but a second error would fail.
            EXPECT_LE(log.errors.size(), 1u);
            for (const auto& l : log.lines) EXPECT_LT(l.size(), 4000u) << "an answer floods the log";
        };
        expectOneLine(f.versionLine, [&] { TorvelService::GetVersion([&](int) { called = true; }); });
        // Declared outside the lambda because the board is looked at again after the read has
        // failed.
        std::shared_ptr<TorvelLeaderBoard> board;
        expectOneLine(f.readLine, [&] {
            board = TorvelLeaderBoard::Create([&](const std::vector<ScoreRow>&, TorvelLeaderBoard&) { called = true; });
        });
        EXPECT_FALSE(board->IsLeaderboardLoaded);
        expectOneLine(f.readLine, [&] { TorvelService::getMyRow("", [&](const ScoreRow&) { called = true; }); });
        // One flag serves the three reads, and it is checked after the last of them, so a late
        // callback from an earlier read is caught here too.
        EXPECT_FALSE(called);

        // The captures inside expectOneLine have ended by now, so this one counts the write alone.
        testutil::LogCapture log;
        TorvelService::SetRow("player-1", 9, std::nullopt, std::nullopt);
        ASSERT_TRUE(WorkersDone());
        // The two counts are opposites: a write ends either with the background error or with its
        // end line. In the "short" mode, for example, the exchange itself succeeds, so the write
        // counts as ended although the reads could make nothing of the answer.
        EXPECT_EQ(log.Count("[TorvelService] unhandled error of a background task"), f.writeFails ? 1 : 0);
        EXPECT_EQ(log.Count("[TorvelService] SetRow is ended!"), f.writeFails ? 0 : 1);
        // The flag has to drop after a failed write as well as after a good one.
        EXPECT_FALSE(TorvelService::IsRequestActive);
    }
}

TEST_F(ServerFaultsTest, AHostThatIsNotHttpsIsRefusedAndNothingIsSent) {
    for (const char* host : {"http://scores.example.org", "ftp://127.0.0.1", "http://localhost:8080", "scores"}) {
        SCOPED_TRACE(host);
        testutil::LogCapture log;
        ScoreServerSettings s;
        s.host = host;
        EXPECT_FALSE(ScoreServerSettings::Apply(s));
        EXPECT_TRUE(log.Contains("[TorvelService] the score server host is refused:"));
        bool called = false;
        // A read started after the refusal does not go quiet: it ends with a logged server error
        // and no callback.
        TorvelService::GetVersion([&](int) { called = true; });
        ASSERT_TRUE(FramesUntil([&] { return log.Contains("[TorvelService] Server error:"); }));
        // Either reason will do, so the test does not fix which of the hosts gets which wording.
        EXPECT_TRUE(log.Contains("only https:// addresses are allowed") || log.Contains("not a usable address"));
        EXPECT_FALSE(called);
    }
    ScoreServerSettings local;
    local.host = "http://127.0.0.1:8080";
    EXPECT_TRUE(ScoreServerSettings::Apply(local)) << "plain http is allowed to the loopback address";
}

TEST_F(ServerFaultsTest, ShuttingDownCutsStalledExchangesShort) {
    ScoreServerProcess::Options options;
    options.fault = "stall";
    ScoreServerProcess server(options);
    // Sixty seconds is far more than the ten allowed below, so an exchange that ended by running
    // out of time could not pass for one that was cut short.
    UseServer(server, "ca.pem", /*totalTimeout=*/60);
    testutil::LogCapture log;
    for (int i = 0; i < 3; ++i) TorvelService::SetRow("player-1", i, std::nullopt, std::nullopt);
    TorvelService::GetVersion([](int) {});
    // The server records a request before it stalls. Waiting for 4 rows, three writes and one
    // read, makes sure that Shutdown meets exchanges in flight and not ones still to be sent.
    ASSERT_TRUE(FramesUntil([&] { return server.Query("SELECT n FROM requests").size() == 4; }))
        << "every exchange reaches the stalled server";
    EXPECT_EQ(engine::Http::ActiveWorkers(), 4);
    // The clock starts after the requests have arrived, so it measures Shutdown alone.
    auto start = std::chrono::steady_clock::now();
    engine::Http::Shutdown();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 10.0) << "far below the 60 s time-out";
    EXPECT_EQ(engine::Http::ActiveWorkers(), 0);
    // Three and not four: the version read is cut short too, but it leaves no line with this text.
    EXPECT_EQ(log.Count("cancelled: the game is quitting"), 3) << "each write says it was cut short";
}

// Quitting drops every routine while its read still waits on the server; the worker writes the answer into
// the request after that, so the request must stay whole until the worker lets go of it.
TEST_F(ServerFaultsTest, AReadDroppedAtQuitKeepsItsRequestUntilItsWorkerLetsGo) {
    ScoreServerProcess::Options options;
    options.fault = "stall";
    ScoreServerProcess server(options);
    UseServer(server, "ca.pem", /*totalTimeout=*/60);
    // The three kinds of read, each with a callback that does nothing: what counts here is the
    // lifetime of the request, not its answer.
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"version", [] { TorvelService::GetVersion([](int) {}); }},
        {"page", [] { TorvelService::GetRows([](auto) {}, false, 1); }},
        {"own row", [] { TorvelService::getMyRow("", [](const ScoreRow&) {}); }},
    };
    // One server serves the whole loop and its table keeps growing, so the expected size is 1,
    // then 2, then 3.
    std::size_t sent = 0;
    for (const auto& [name, start] : reads) {
        SCOPED_TRACE(name);
        start();
        ++sent;
        ASSERT_TRUE(FramesUntil([&] { return server.Query("SELECT n FROM requests").size() == sent; }));
        EXPECT_EQ(engine::Http::LiveRequests(), 1);
        engine::Engine::Get().Reset();  // what quitting does before it cuts the exchanges short
        EXPECT_EQ(engine::Http::LiveRequests(), 1) << "freed while its worker still holds it";
        // Ends the worker, the last holder of the request. The next round sends again, so Http has
        // to accept new requests after a shutdown.
        engine::Http::Shutdown();
        EXPECT_EQ(engine::Http::LiveRequests(), 0) << "the worker let go when it ended";
        // Reset took the service object away, and a read without one sends nothing, so the next
        // round needs a new one.
        engine::GameObject::Create("TorvelService")->AddComponent<TorvelService>();
    }
}

TEST_F(ServerFaultsTest, TheProgramQuitsWhileTheLeaderboardWaitsOnAStalledServer) {
    ScoreServerProcess::Options options;
    options.fault = "stall";
    ScoreServerProcess server(options);
    class testutil::TempDir dir;  // the class, not ProgramRunner's function of the same name
    const std::string script = dir.File("open.txt");
    {
        // The inner block closes the stream, which writes the script out before the program is
        // started with it.
        std::ofstream out(script);
        // The tournament table asks for its first page 3.25 s after it is chosen; the run ends while that
        // request hangs.
        out << "wait 4.5s\ntap Canvas/MainPage/Buttons/Leaderboard\nwait 10\ntap Leaderboard/Panel/TournamentButton\n"
               "wait 5s\nquit\n";
    }
    // Measures the whole run, the waits of the script included, so the limit below is wider than
    // the time that quitting takes.
    auto start = std::chrono::steady_clock::now();
    auto r = testutil::RunProgram("--headless --profile '" + dir.File("p.db") + "' --script '" + script +
                                  "' --score-server " + server.host() + " --score-ca '" +
                                  testutil::TestCertificates::Get().File("ca.pem") + "'");
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Shows that the request did go out; without this check a run that never reached the table
    // would pass as well.
    EXPECT_TRUE(r.Contains("[TorvelService] Request sending")) << r.output;
    EXPECT_FALSE(r.Contains("Request sended")) << "the answer never came";
    EXPECT_LT(took, 20.0) << "quitting did not wait for the 30 s time-out";
}

}  // namespace
