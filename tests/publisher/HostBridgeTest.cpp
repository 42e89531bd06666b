// The host bridge against the desktop stand-in host: the message channel, the host's texts and settings, and
// rewarded videos that grant once per request whatever the host says, and how often.
#include <gtest/gtest.h>

#include <thread>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/SettingsStore.h"
#include "engine/host/DesktopHost.h"
#include "publisher/HostCallAndroid.h"
#include "publisher/UtlisManager.h"

using namespace engine;
using namespace engine::host;
using namespace game;

namespace {

// Runs the bridge between game and host against DesktopHost, which records the calls it gets and
// answers through HostChannel. A typical test sets LaunchOptions, builds a bridge, asks for
// something or posts a message as the host would, and then advances frames, because messages are
// delivered only at a frame's start. Launch options, stored settings, the quit flag and the advert
// rate are shared by the whole program, so the fixture resets the first three and tests must set
// options before the step that reads them.
class HostBridgeTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SettingsStore::Get().DeleteAll();
        LaunchOptions::Get() = LaunchOptions{};
        Application::ResetQuit();
    }
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        Application::ResetQuit();
        EngineTest::TearDown();
    }
    // The bridge on an object with its mask and exit dialog, as the publisher canvas has it.
    HostCallAndroid& MakeBridge() {
        GameObject* go = GameObject::Create("Bridge");
        GameObject* mask = GameObject::Create("Mask", go->transform());
        GameObject* exit = GameObject::Create("Exit", go->transform());
        // Both parts start hidden, so a test that finds one active knows the bridge has shown it.
        mask->SetActive(false);
        exit->SetActive(false);
        auto* bridge = go->AddComponent<HostCallAndroid>();
        // The parts are attached before the first frame runs, so they are in place by the time the
        // host's answers are handled.
        bridge->_adTip = mask;
        bridge->ExitGame = exit;
        Frames(1);  // the host's answers to "hostGetMsg"
        return *bridge;
    }
    // Gives null when the bridge has no host or one of another class, so the first test to use it
    // checks the pointer before calling through it.
    static DesktopHost* Host(HostCallAndroid& b) { return dynamic_cast<DesktopHost*>(b.host()); }
};

TEST_F(HostBridgeTest, MessagesReachOnlyNamedReceiversOnTheMainThreadAndWhenDue) {
    testutil::LogCapture log;
    std::vector<std::string> got;
    // Returning false tells the channel that the method is unknown, which it reports in the log;
    // returning true marks the message as handled.
    HostChannel::Get().SetReceiver("R", [&](std::string_view method, const std::string& arg) {
        if (method != "M") return false;
        got.push_back(arg);
        return true;
    });
    // Joining at once means the message is certainly queued before the next frame, while still
    // having been posted from a thread other than the one that receives it.
    std::thread([] { HostChannel::Get().Post("R", "M", "from the host's thread"); }).join();
    HostChannel::Get().Post("R", "M", "later", 0.5f);
    HostChannel::Get().Post("Nobody", "M", "x");
    HostChannel::Get().Post("R", "Unknown", "x");
    EXPECT_TRUE(got.empty()) << "nothing arrives between frames but at a frame's start";
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"from the host's thread"});
    EXPECT_EQ(log.Count("unknown receiver 'Nobody'"), 1);
    EXPECT_EQ(log.Count("has no method 'Unknown'"), 1);
    // The half-second message needs 30 frames. It was absent after the first frame and has arrived
    // by the 31st.
    Frames(30);
    EXPECT_EQ(got.size(), 2u);
    // The receiver refers to got, a local of this test, and must be gone before got is.
    HostChannel::Get().RemoveReceiver("R");
}

TEST_F(HostBridgeTest, TheHostsAnswersToItsStartSetTheBridge) {
    // The age and the text source are set before MakeBridge, because the host answers "hostGetMsg"
    // within the frame that MakeBridge runs.
    LaunchOptions::Get().hostAge = "16";
    DesktopHost::texts = [](std::string_view name) { return "text of " + std::string(name); };
    HostCallAndroid& bridge = MakeBridge();
    ASSERT_NE(Host(bridge), nullptr) << "the stand-in answers to the built-in class name";
    EXPECT_EQ(Host(bridge)->calls(), std::vector<std::string>{"hostGetMsg"});
    EXPECT_EQ(bridge._age, 2);
    EXPECT_EQ(bridge.PriveacyStr, "text of HealthNotice");
    EXPECT_EQ(bridge.UseClausesStr, "text of TermsOfUse");
    EXPECT_FALSE(bridge.GameWuDi);
    EXPECT_FLOAT_EQ(HostCallAndroid::adkailv, 0.32f);
    DesktopHost::texts = nullptr;

    // The host's settings, malformed ones included.
    struct Case {
        const char* method;
        const char* arg;
        int age;
        bool testMode;
        float rate;
    };
    // The rows share one bridge, so the test mode and rate columns carry over. Test mode stays on
    // once "true" has been sent, while "True" with a capital does not switch it on. The rate keeps
    // 0.5 only until "half", which is no number and gives 0.
    for (const Case& c : {Case{"age", "8", 0, false, 0.32f}, Case{"age", "12", 1, false, 0.32f}, Case{"age", "18", 0, false, 0.32f},
                          Case{"age", "", 0, false, 0.32f}, Case{"GameCesbool", "True", 0, false, 0.32f},
                          Case{"GameCesbool", "true", 0, true, 0.32f}, Case{"SetAd", "0.5", 0, true, 0.5f},
                          Case{"SetAd", "half", 0, true, 0.0f}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.arg);
        // Only the age is put back before each row. Ages 8 and 12 give the steps 0 and 1, and 16
        // gave 2 above, while 18 ends at 0.
        bridge._age = 0;
        HostChannel::Get().Post(HostCallAndroid::kReceiver, c.method, c.arg);
        Frames(1);
        EXPECT_EQ(bridge._age, c.age);
        EXPECT_EQ(bridge.GameWuDi, c.testMode);
        EXPECT_FLOAT_EQ(HostCallAndroid::adkailv, c.rate);
    }

    // A second bridge goes at the end of the frame without asking the host again.
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<HostCallAndroid>();
    Frames(1);
    // The newcomer is gone after one frame and Instance still points at the first bridge. The call
    // list keeps its single "hostGetMsg", so the newcomer made no call of its own.
    EXPECT_EQ(HostCallAndroid::Instance.get(), &bridge);
    EXPECT_EQ(Host(bridge)->calls().size(), 1u);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST_F(HostBridgeTest, ARewardedVideoGrantsOncePerRequestAndOnlyWhenWatched) {
    struct Case {
        const char* adverts;
        // The first two numbers are read 70 frames after the request, the last two after three
        // late "Reward" messages. With "silent" the request is still open, so the first message
        // grants and the other two are ignored. With "success" or "fail" it is already settled and
        // all three are ignored.
        int granted, lost;
        bool maskAfterASecond;
        int grantedAfterRepeats, repeatsIgnored;
    };
    // A silent host's request stays open: its late answer still grants, once.
    for (const Case& c : {Case{"success", 1, 0, false, 1, 3}, Case{"fail", 0, 1, false, 0, 3},
                          Case{"silent", 0, 0, true, 1, 2}}) {
        SCOPED_TRACE(c.adverts);
        testutil::LogCapture log;
        // Clears away the previous row's bridge; otherwise the new one would be a second bridge
        // and be removed.
        Engine::Get().Reset();
        LaunchOptions::Get().hostAds = c.adverts;
        HostCallAndroid& bridge = MakeBridge();
        int granted = 0, lost = 0;
        UtlisManager::Play_Video([&] { ++granted; }, [&] { ++lost; });
        EXPECT_TRUE(bridge._adTip->activeSelf()) << "the mask shows while the video is asked for";
        EXPECT_EQ(Host(bridge)->calls().back(), "ShowRewardVideoAd");
        Frames(70);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(lost, c.lost);
        EXPECT_EQ(bridge._adTip->activeSelf(), c.maskAfterASecond);
        // The host repeats itself, late and often: nothing more is granted, and each repeat is one log line.
        for (int i = 0; i < 3; ++i) HostChannel::Get().Post(HostCallAndroid::kReceiver, "ZKADCallBack", "Reward");
        Frames(1);
        EXPECT_EQ(granted, c.grantedAfterRepeats);
        EXPECT_EQ(log.Count("no reward waits for it"), c.repeatsIgnored);
        EXPECT_FALSE(bridge._adTip->activeSelf());
    }
}

TEST_F(HostBridgeTest, TestModeGrantsAtOnceAndANeverAnsweringHostLiftsTheMaskInTime) {
    HostCallAndroid& bridge = MakeBridge();
    HostChannel::Get().Post(HostCallAndroid::kReceiver, "GameCesbool", "true");
    Frames(1);
    int granted = 0;
    UtlisManager::Play_Video([&] { ++granted; });
    // No frame runs between the request and this check, so in test mode the grant comes from
    // inside Play_Video itself.
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(bridge._adTip->activeSelf());
    EXPECT_EQ(Host(bridge)->calls(), std::vector<std::string>{"hostGetMsg"}) << "no host call in test mode";
    bridge.InitZKSDK();
    EXPECT_EQ(bridge.sdkStarts(), 0) << "nor an SDK start";

    // Test mode is switched off directly on the field, so the next request goes to the host, which
    // is now silent and leaves the mask to its timeout.
    bridge.GameWuDi = false;
    LaunchOptions::Get().hostAds = "silent";
    testutil::LogCapture log;
    UtlisManager::Play_Video([&] { ++granted; });
    // Checks ten frames before the timeout and, after 20 more, ten frames past it. The count
    // follows maskTimeout, so changing that value keeps the test valid.
    Frames(static_cast<int>(bridge.maskTimeout * 60) - 10);
    EXPECT_TRUE(bridge._adTip->activeSelf());
    Frames(20);
    EXPECT_FALSE(bridge._adTip->activeSelf());
    EXPECT_TRUE(log.Contains("the host has not answered the advert"));
}

TEST_F(HostBridgeTest, KeysExitRequestsAndAFailingHost) {
    testutil::LogCapture log;
    HostCallAndroid& bridge = MakeBridge();
    int granted = 0;
    // A silent host leaves the request open, which gives the L key something to answer. The first
    // press must leave it open, so that the second, in a developer run, can grant it.
    LaunchOptions::Get().hostAds = "silent";
    UtlisManager::Play_Video([&] { ++granted; });
    // L answers for the host only in developer runs.
    Input::SetKey(Key::L, true);
    Frames(1);
    Input::SetKey(Key::L, false);
    EXPECT_EQ(granted, 0);
    LaunchOptions::Get().dev = true;
    Input::SetKey(Key::L, true);
    Frames(1);
    Input::SetKey(Key::L, false);
    EXPECT_EQ(granted, 1);

    // The back key outside a level asks the host, which asks the game to confirm.
    Input::SetKey(Key::Escape, true);
    // Two frames are needed: in the first the bridge sees the key and calls the host, and at the
    // start of the next the host's answer arrives and opens the dialog.
    Frames(1);
    Input::SetKey(Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(log.Contains("退出游戏"));
    EXPECT_EQ(Host(bridge)->calls().back(), "exitGame");
    EXPECT_TRUE(bridge.ExitGame->activeSelf());
    EXPECT_FALSE(Application::QuitRequested());
    Input::SetKey(Key::Escape, true);
    Frames(1);
    Input::SetKey(Key::Escape, false);
    EXPECT_FALSE(bridge.ExitGame->activeSelf()) << "a second press stays";
    EXPECT_EQ(Host(bridge)->calls().back(), "exitGame");
    // A host that closes the game itself: the confirmation is not shown.
    Host(bridge)->config().exitMode = "sdkExit";
    // With "sdkExit" the answer again comes a frame later, but it requests the quit directly.
    // TearDown clears that flag for the tests that follow.
    bridge.SDKExitGame();
    Frames(1);
    EXPECT_FALSE(bridge.ExitGame->activeSelf());
    EXPECT_TRUE(Application::QuitRequested());

    // Only built-in host classes exist; the stand-in throws for a method a host lacks.
    EXPECT_EQ(CreateHostBridge("com.example.Other"), nullptr);
    EXPECT_THROW(Host(bridge)->Call("noSuchMethod"), std::runtime_error);
}

TEST_F(HostBridgeTest, TheTypedClientReadsTypeAndEventFromItsMessage) {
    auto* ads = GameObject::Create("Ads")->AddComponent<TorvelADs>();
    std::vector<std::pair<AdType, AdResult>> got;
    // Off the phone it succeeds at once.
    ads->ShowRewardAD([&](AdType t, AdResult r) { got.emplace_back(t, r); });
    // The callback has already run without a frame passing. It also stays registered, since the
    // messages below reach it without another ShowRewardAD.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(AdType::Reward, AdResult::Success));
    struct Case {
        const char* msg;
        bool called;
        AdType type;
        AdResult result;
    };
    // The part before the first $ gives the type and the next one the event. "Banner" reads as
    // Interstitial, "Close" and "Failed" have results of their own, and "Show" and "Whatever" both
    // count as Success. A message with no $ calls nothing, nor does "Reward$Close$extra", although
    // a fourth part makes it acceptable again.
    for (const Case& c : {Case{"Reward$Close", true, AdType::Reward, AdResult::Close},
                          Case{"Banner$Failed", true, AdType::Interstitial, AdResult::Fail},
                          Case{"Reward$Show", true, AdType::Reward, AdResult::Success},
                          Case{"Reward$Whatever$", true, AdType::Reward, AdResult::Success},
                          Case{"Reward$Close$extra$more", true, AdType::Reward, AdResult::Close},
                          Case{"Reward$Close$extra", false, {}, {}}, Case{"Reward", false, {}, {}}}) {
        SCOPED_TRACE(c.msg);
        got.clear();
        HostChannel::Get().Post(TorvelADs::kReceiver, "ZKADCallBack", c.msg);
        Frames(1);
        // Stops the test on a wrong count, so got[0] is read only when a call was really recorded.
        ASSERT_EQ(got.size(), c.called ? 1u : 0u);
        if (c.called) EXPECT_EQ(got[0], std::make_pair(c.type, c.result));
    }
}

}  // namespace
