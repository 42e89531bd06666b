// The HTTP layer: form encoding, which addresses it speaks to, and exchanges with a real HTTPS server on
// loopback (the reference score server), several at once.
#include <gtest/gtest.h>

#include <atomic>

#include "../online/ScoreServerProcess.h"
#include "EngineFixture.h"
#include "engine/Http.h"

using namespace engine;

namespace {

// Letters, digits and "-._~" pass unchanged, a space becomes "+", and other bytes become % and two
// hex digits. A literal plus is therefore written %2B, or it would read back as a space. Text is
// encoded byte by byte from its UTF-8 form: the last character of the NickName row is three bytes,
// E6 9E 97. An empty name or value still keeps its "=".
TEST(Http, FormsEncodeEveryByteThatIsNotPlainInOrder) {
    struct Case {
        Http::Form form;
        const char* body;
    };
    const Case cases[] = {
        {{{"Password", "ravenkitz3"}, {"Type", "VersionCheck"}}, "Password=ravenkitz3&Type=VersionCheck"},
        {{{"Email", "a+b=c&d e@x.org"}}, "Email=a%2Bb%3Dc%26d+e%40x.org"},
        {{{"NickName", "Кир 林"}}, "NickName=%D0%9A%D0%B8%D1%80+%E6%9E%97"},
        {{{"id", ""}, {"-._~", "%/?#"}}, "id=&-._~=%25%2F%3F%23"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Http::EncodeForm(c.form), c.body);
}

TEST(Http, OnlyHttpsAndPlainHttpToTheLoopbackAddressAreSpokenTo) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://scores.example.org/test/", true},   {"https://127.0.0.1:8443/test/", true},
        {"http://127.0.0.1:8080/test/", true},        {"http://localhost:8080/test/", false},
        {"http://scores.example.org/test/", false},   {"ftp://127.0.0.1/test/", false},
        {"file:///etc/passwd", false},                {"scores.example.org/test/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Http::IsAllowedUrl(c.url, &why), c.allowed) << c.url;
        // The reason is filled in exactly when the address is refused.
        EXPECT_EQ(why.empty(), c.allowed) << c.url;
        if (!c.allowed) {
            // Post has to apply the same rule itself and answer with a failed response.
            EXPECT_FALSE(Http::Post(c.url, "").ok) << c.url;
        }
    }
}

class HttpServerTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved = Http::GetSettings();
        Http::Settings s = saved;
        // Gives the client the test certificate authority for its HTTPS exchanges with the local
        // server.
        s.caFile = testutil::TestCertificates::Get().File("ca.pem");
        Http::SetSettings(s);
    }
    void TearDown() override {
        // Shutdown joins the running work, so it comes before the settings are put back; no
        // request is then still using the test's certificate file.
        Http::Shutdown();
        Http::SetSettings(saved);
        EngineTest::TearDown();
    }
    Http::Settings saved;
};

TEST_F(HttpServerTest, AnswersStatusesAndSeveralRequestsInFlight) {
    testutil::ScoreServerProcess server;
    const std::string url = server.host() + "/test/";
    Http::Response r = Http::Post(url, "Password=ravenkitz3&Type=VersionCheck");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text, R"({"status": "ok", "version": "1"})");

    Http::Response refused = Http::Post(url, "Password=wrong&Type=VersionCheck");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.error, "HTTP status 403");
    EXPECT_EQ(refused.text, R"({"error": "wrong password"})") << "the answer of an error status is kept";

    std::vector<std::shared_ptr<Http::Request>> requests;
    for (int i = 0; i < 6; ++i) requests.push_back(Http::PostAsync(url, "Password=ravenkitz3&Type=VersionCheck"));
    // The deadline turns a request that never finishes into a failed test instead of a hang.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allDone = [&] {
        for (auto& q : requests)
            if (!q->IsDone()) return false;
        return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(allDone());
    for (auto& q : requests) EXPECT_TRUE(q->Result().ok) << q->Result().error;
    // One good request, one refused and six in parallel make eight; the refused one is recorded as
    // well.
    EXPECT_EQ(server.Query("SELECT COUNT(*) FROM requests")[0], "8");
}

TEST_F(HttpServerTest, AnAnswerPastTheLimitFailsTheRequest) {
    testutil::ScoreServerProcess::Options options;
    options.fault = "oversize";
    testutil::ScoreServerProcess server(options);
    Http::Response r = Http::Post(server.host() + "/test/", "Type=VersionCheck");
    EXPECT_FALSE(r.ok);
    // The limit is 2^20 = 1048576 bytes, the same number as the bound on the kept text below.
    EXPECT_EQ(r.error, "the answer is longer than 1048576 bytes");
    EXPECT_LE(r.text.size(), 1u << 20);
}

TEST_F(HttpServerTest, WorkersAreRefusedWhileShuttingDownAndAcceptedAfter) {
    // Atomic because the task increments it on another thread.
    std::atomic<int> ran{0};
    ASSERT_TRUE(Http::RunInBackground([&] { ++ran; }));
    Http::Shutdown();
    // Read at once with no waiting, which is sound only because Shutdown has joined the worker.
    EXPECT_EQ(ran, 1) << "Shutdown joins the work it had";
    EXPECT_EQ(Http::ActiveWorkers(), 0);
    // An exception that leaves a thread's function ends the program, so the worker must catch it.
    // That the task is accepted at all shows that Shutdown does not close the layer for good.
    ASSERT_TRUE(Http::RunInBackground([&] { throw std::runtime_error("boom"); })) << "a failing task is contained";
    Http::Shutdown();
    EXPECT_EQ(Http::ActiveWorkers(), 0);
}

}  // namespace
