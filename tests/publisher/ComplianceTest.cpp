// The compliance canvas as the game ships it: the health notice with its badge, then the consent panel on a
// first start only; declining, the exit confirmation, the documents, and the confirmation before a video.
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine/ui/UiTestUtil.h"
#include "EngineFixture.h"
#include "engine/Display.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/Profiler.h"
#include "publisher/HeaiUI.h"
#include "publisher/HostCallAndroid.h"
#include "publisher/TermsOfUseAndAdviceAndPrivacyPolicy.h"
#include "publisher/UIADLoading.h"
#include "publisher/UIAuthProcess.h"
#include "game/flow/GameRules.h"
#include "publisher/UtlisManager.h"
#include "publisher/UtlisTipsManager.h"

using namespace engine;
using namespace game;

namespace {

// Drives the shipped publisher canvas by object paths below root. Start may be called several
// times in a test to play a restart: the objects are built anew while the settings store keeps its
// contents.
class ComplianceTest : public testutil::EngineTest {
protected:
    // Settings, launch options and the quit request belong to the process and not to a test, so
    // they are cleared here. With the store empty a test begins as a first start; one that wants a
    // later start writes the consent key itself. The language is fixed because the checks compare
    // English texts.
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().ResetPointers();
        SettingsStore::Get().DeleteAll();
        LaunchOptions::Get() = LaunchOptions{};
        Application::ResetQuit();
        Profiler::SetSettingStringValue("Language", "english");
    }
    // Cleared again on the way out, so that a host age, a test mode or a quit request set here
    // does not reach the next suite.
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        Application::ResetQuit();
        EngineTest::TearDown();
    }
    // A start of the game as far as the publisher canvas goes.
    void Start() {
        // Drops the objects of the previous start but not the settings store, which is why an
        // accepted consent still counts at the next start. Pointers into the old canvas must be
        // fetched again afterwards.
        Engine::Get().Reset();
        // Comes before the canvas, so that the texts of the chosen language are there when its
        // labels start.
        Spawn("system/Lexicon");
        root = Spawn("publisher/Publisher");
        ASSERT_NE(root, nullptr);
        Frames(1);
    }
    // Finds hidden objects as well as shown ones, and gives null for a path that does not exist.
    GameObject* At(const std::string& path) const {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Looks at the whole chain of parents, so an active label in a closed panel is not shown. A
    // path that does not exist also counts as not shown, so check a path where it should be
    // visible too.
    bool Shown(const std::string& path) const {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // True means that the object was there and the tap was delivered, not that the button acted: a
    // tap on the disabled Accept button returns true as well.
    bool Tap(const std::string& path) {
        GameObject* g = At(path);
        return g && Input::Tap(g);
    }
    // Gives null if the current host is not the desktop one; the tests use the result unchecked
    // because they run on that host.
    engine::host::DesktopHost* Host() const {
        return dynamic_cast<engine::host::DesktopHost*>(HostCallAndroid::Instance->host());
    }
    GameObject* root = nullptr;
};

TEST_F(ComplianceTest, AFirstStartShowsTheNoticeThenTheConsentAndRemembersTheAnswer) {
    // Set before Start because the canvas asks the host when it starts; 16 leads to the badge
    // age_16.
    LaunchOptions::Get().hostAge = "16";
    Start();
    HeaiUI* ui = HeaiUI::instance.get();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(Shown("Health"));
    EXPECT_TRUE(HeaiUI::HoldsPlay());
    // The notice text comes from the host and is not there at once, so a few frames pass before it
    // is read.
    Frames(10);
    EXPECT_NE(ui->JianKangTx->text.find("Advice on healthy gaming"), std::string::npos) << "the host's notice";
    EXPECT_EQ(ui->AgeIm->sprite.name(), "publisher/age_16");
    EXPECT_FALSE(Shown("Privacy"));
    Frames(120);
    EXPECT_FALSE(Shown("Health")) << "two seconds";
    ASSERT_TRUE(Shown("Privacy"));
    EXPECT_TRUE(Shown("Privacy/Panel/Publisher.Consent.NotAgreed"));
    Button* accept = At("Privacy/Panel/Accept")->GetComponent<Button>();
    EXPECT_FALSE(accept->interactable) << "accept waits for the tick";
    // The tap lands on a disabled button, so the panel has to stay open.
    ASSERT_TRUE(Tap("Privacy/Panel/Accept"));
    EXPECT_TRUE(Shown("Privacy"));
    ASSERT_TRUE(Tap("Privacy/Panel/Agree"));
    EXPECT_TRUE(accept->interactable);
    EXPECT_EQ(ui->ConsentTriImage->sprite.name(), "publisher/checkbox_on");
    EXPECT_FALSE(Shown("Privacy/Panel/Publisher.Consent.NotAgreed"));
    ASSERT_TRUE(Tap("Privacy/Panel/Agree"));
    EXPECT_FALSE(accept->interactable) << "untick, and it waits again";
    ASSERT_TRUE(Tap("Privacy/Panel/Agree"));
    // The tick alone does not let play begin; that takes the tap on Accept.
    EXPECT_TRUE(HeaiUI::HoldsPlay());
    ASSERT_TRUE(Tap("Privacy/Panel/Accept"));
    EXPECT_FALSE(Shown("Privacy"));
    EXPECT_FALSE(HeaiUI::HoldsPlay());
    EXPECT_EQ(SettingsStore::Get().GetString(HeaiUI::kConsentKey), "1");
    EXPECT_TRUE(Host()->sdkStarted());
    EXPECT_EQ(HostCallAndroid::Instance->sdkStarts(), 1);

    // The next start: the notice again, then straight on, with the SDK started once.
    Start();
    // Early in the second start the notice is still up and holds play, although the consent is
    // already stored.
    Frames(20);
    EXPECT_TRUE(Shown("Health"));
    EXPECT_TRUE(HeaiUI::HoldsPlay());
    Frames(120);
    EXPECT_FALSE(Shown("Health"));
    EXPECT_FALSE(Shown("Privacy"));
    EXPECT_FALSE(HeaiUI::HoldsPlay());
    EXPECT_EQ(HostCallAndroid::Instance->sdkStarts(), 1);
    // Looks at the host's own list of calls besides the counter, so an extra start that the
    // counter missed would show up.
    EXPECT_EQ(std::count(Host()->calls().begin(), Host()->calls().end(), "InitZKSDK"), 1);
}

TEST_F(ComplianceTest, DecliningAsksTheHostAndTheExitConfirmationLeavesAWayBack) {
    Start();
    // Long enough for the health notice, about two seconds, to give way to the consent panel.
    Frames(140);
    ASSERT_TRUE(Shown("Privacy"));
    ASSERT_TRUE(Tap("Privacy/Panel/Decline"));
    // The request goes out to the host and its reply comes back, so the exit dialog is looked for
    // a frame later.
    Frames(1);
    EXPECT_EQ(Host()->calls().back(), "exitGame");
    ASSERT_TRUE(Shown("ExitGame")) << "this host lets the game confirm";
    ASSERT_TRUE(Tap("ExitGame/Panel/Stay"));
    EXPECT_FALSE(Shown("ExitGame"));
    EXPECT_TRUE(Shown("Privacy")) << "back to the consent";
    EXPECT_FALSE(Application::QuitRequested());
    ASSERT_TRUE(Tap("Privacy/Panel/Decline"));
    // Declining a second time shows that "Stay" left the panel in working order.
    Frames(1);
    ASSERT_TRUE(Tap("ExitGame/Panel/Quit"));
    EXPECT_TRUE(Application::QuitRequested());
    // The default "0" makes a missing key read as not agreed, so the check holds whether the key
    // was left out or written as "0".
    EXPECT_EQ(SettingsStore::Get().GetString(HeaiUI::kConsentKey, "0"), "0") << "nothing was agreed";
}

TEST_F(ComplianceTest, TheDocumentsOpenAtTheTopAndSizeTheirContentToTheText) {
    Start();
    Frames(140);
    ASSERT_TRUE(Tap("Privacy/Panel/PrivacyPolicy"));
    EXPECT_TRUE(Shown("Document"));
    EXPECT_EQ(At("Document/Panel/Title")->GetComponent<Text>()->text, "Privacy policy");
    EXPECT_TRUE(Shown("Document/Panel/View/Viewport/Content/PrivacyText"));
    // Both documents share one panel, and just one of the two texts may be active, or they would
    // lie on top of each other.
    EXPECT_FALSE(Shown("Document/Panel/View/Viewport/Content/TermsText"));
    Text* policy = At("Document/Panel/View/Viewport/Content/PrivacyText")->GetComponent<Text>();
    EXPECT_EQ(policy->text, HostCallAndroid::Instance->PrivacyPolicyStr) << "the host's text";
    // The content takes its height from the laid-out text, which needs a few frames to settle.
    Frames(10);
    UIRect* content = At("Document/Panel/View/Viewport/Content")->GetComponent<UIRect>();
    // The height is that of the text plus a margin of 100: a text 900 high, for instance, gives a
    // content 1000 high.
    EXPECT_NEAR(content->sizeDelta.y, policy->preferredHeight() + 100, 1);
    EXPECT_GT(content->sizeDelta.y, 700) << "longer than the view: it scrolls";
    ASSERT_TRUE(Tap("Document/Panel/Close"));
    EXPECT_FALSE(Shown("Document"));
    ASSERT_TRUE(Tap("Privacy/Panel/Terms"));
    // Opened after the other document on purpose: title and text must both have changed over.
    EXPECT_EQ(At("Document/Panel/Title")->GetComponent<Text>()->text, "Terms of use");
    EXPECT_TRUE(Shown("Document/Panel/View/Viewport/Content/TermsText"));
}

TEST_F(ComplianceTest, TheNoticeWaitsForTheHostAndTestModeBringsItsOwn) {
    // A host that sends no texts: the notice waits, then shows the built-in one rather than hold the door.
    engine::host::DesktopHost::texts = [](std::string_view) { return std::string(); };
    Start();
    HeaiUI* ui = HeaiUI::instance.get();
    // After four seconds the notice is still waiting and after six it is shown, so the checks
    // allow the time limit to lie anywhere between the two.
    Frames(60 * 4);
    EXPECT_TRUE(ui->JianKangTx->text.empty());
    EXPECT_FALSE(ui->noticeShown());
    Frames(60 * 2);
    EXPECT_TRUE(ui->noticeShown());
    EXPECT_NE(ui->JianKangTx->text.find("WeChat"), std::string::npos);
    // The hook is static and outlives this canvas, so it is taken off before the next start, which
    // would otherwise get empty texts too.
    engine::host::DesktopHost::texts = nullptr;

    // Test mode: the built-in notice at once, and no SDK start after consent.
    LaunchOptions::Get().hostTestMode = true;
    Profiler::SetSettingStringValue("Language", "chinesesimplified");
    // With the consent already stored, the start goes from the notice straight to play.
    SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
    Start();
    Frames(5);
    // Start has built a new canvas, so the old pointer is no longer valid.
    ui = HeaiUI::instance.get();
    const std::string& notice = ui->JianKangTx->text;
    for (const char* line : {"健康游戏忠告", "抵制不良游戏，拒绝盗版游戏。", "注意自我保护，谨防受骗上当。",
                             "适度游戏益脑，沉迷游戏伤身。", "合理安排时间，享受健康生活。"})
        EXPECT_NE(notice.find(line), std::string::npos) << line;
    Frames(130);
    EXPECT_FALSE(HeaiUI::HoldsPlay());
    EXPECT_EQ(HostCallAndroid::Instance->sdkStarts(), 0);
}

TEST_F(ComplianceTest, TheVideoConfirmationPlaysOnlyOnYes) {
    SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
    Start();
    Frames(140);
    HeaiUI* ui = HeaiUI::instance.get();
    // -1 is not a possible remainder, so it shows whether the second callback ran at all.
    int crystals = 0, left = -1;
    // The first callback grants the reward, the second receives how many videos are left, and the
    // last argument names the quota that the video counts against.
    ui->Open_VideoUI([&] { ++crystals; }, [&](int n) { left = n; }, VideoEumType::shopVideo);
    ASSERT_TRUE(Shown("VideoReadUI"));
    ASSERT_TRUE(Tap("VideoReadUI/Begin/NO"));
    EXPECT_FALSE(Shown("VideoReadUI"));
    // The same wait is enough for the reward to arrive after "Yes", so a reward wrongly granted
    // after "No" would have arrived by now.
    Frames(70);
    EXPECT_EQ(crystals, 0) << "no grants nothing";
    ui->Open_VideoUI([&] { ++crystals; }, [&](int n) { left = n; }, VideoEumType::shopVideo);
    ASSERT_TRUE(Tap("VideoReadUI/Begin/Yes"));
    EXPECT_FALSE(Shown("VideoReadUI"));
    Frames(70);
    EXPECT_EQ(crystals, 1);
    EXPECT_EQ(left, 4);
    // A plain offer reopened after a quota one is plain again.
    ui->Open_VideoUI([&] { crystals += 10; });
    ASSERT_TRUE(Tap("VideoReadUI/Begin/Yes"));
    Frames(70);
    // 1 from the quota offer plus 10 from this one. The older callback must not run again, which
    // would make it 12.
    EXPECT_EQ(crystals, 11);
    // Still 4: the plain offer must not inherit the quota of the offer before it.
    EXPECT_EQ(UtlisManager::instance().GetVideoNumInt(VideoEumType::shopVideo), 4);
}

TEST_F(ComplianceTest, TheVideoConfirmationAnswersTheKeys) {
    SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
    Start();
    Frames(140);
    HeaiUI* ui = HeaiUI::instance.get();
    int crystals = 0;
    // The key is down for one frame and up for another. Without the released frame the next press
    // could look like the same key still held.
    auto press = [this](Key k) {
        Input::SetKey(k, true);
        Frames(1);
        Input::SetKey(k, false);
        Frames(1);
    };
    ui->Open_VideoUI([&] { ++crystals; });
    ASSERT_TRUE(Shown("VideoReadUI"));
    press(Key::Escape);
    EXPECT_FALSE(Shown("VideoReadUI")) << "Escape says no";
    // Leaves time for a late reward, as in the test with the buttons.
    Frames(70);
    EXPECT_EQ(crystals, 0);
    ui->Open_VideoUI([&] { ++crystals; });
    press(Key::Return);
    EXPECT_FALSE(Shown("VideoReadUI")) << "Return says yes";
    Frames(70);
    EXPECT_EQ(crystals, 1);
}

TEST_F(ComplianceTest, TipsAndThePopUpAndTheSecondConsentPanel) {
    SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
    Start();
    UtlisTipsManager* tips = UtlisTipsManager::instance();
    // The manager has to be the one on the canvas, not one made on demand, because its tips hang
    // under the canvas's own "Tips" object.
    ASSERT_EQ(tips->gameObject(), root) << "the canvas brings its own";
    GameObject* a = tips->Creat_Tips("one");
    GameObject* b = tips->Creat_Tips("two");
    ASSERT_TRUE(a && b);
    // The first tip is still out, so the second has to be a different object.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), At("Tips")->transform());
    // Time for both tips to run their course and go back to the pool.
    Frames(130);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(tips->Creat_Tips("three"), a) << "back in the pool, and out again";

    int yes = 0;
    // The callback belongs to "Yes" alone: "NO" closes the pop-up without running it, so the count
    // is 1 after two pop-ups.
    tips->Pop_OnInit("Drink from the well?", [&] { ++yes; });
    ASSERT_TRUE(Shown("GeneralPopUp"));
    EXPECT_EQ(At("GeneralPopUp/Begin/Text")->GetComponent<Text>()->text, "Drink from the well?");
    EXPECT_EQ(At("GeneralPopUp/Begin/Yes/Text")->GetComponent<Text>()->text, "Yes");
    ASSERT_TRUE(Tap("GeneralPopUp/Begin/NO"));
    EXPECT_FALSE(Shown("GeneralPopUp"));
    tips->Pop_OnInit("Again?", [&] { ++yes; });
    ASSERT_TRUE(Tap("GeneralPopUp/Begin/Yes"));
    EXPECT_EQ(yes, 1);

    // The host-fed consent panel: "$" splits only once, and acceptance is an int.
    GameObject* panel = GameObject::Create("Terms");
    auto* terms = panel->AddComponent<TermsOfUseAndAdviceAndPrivacyPolicy>();
    // The panel object is its own main panel here, so accepting has to hide the very object that
    // carries the component.
    terms->_mainPanel = panel;
    // The part before the first "$" names the text and the rest is the text itself, later "$"
    // signs included. "XX" is no known name, and "TU" has no "$" and so no text; neither changes
    // anything.
    terms->HostResponse("PP$costs $5 and more");
    terms->HostResponse("XX$ignored");
    terms->HostResponse("TU");
    EXPECT_EQ(terms->_privacyPolicyText, "costs $5 and more");
    EXPECT_TRUE(terms->_termsOfUseText.empty());
    terms->PrivacyPolicyResult(true);
    // Read as an int, while the other consent panel stores its answer as a string under a key of
    // its own.
    EXPECT_EQ(SettingsStore::Get().GetInt(TermsOfUseAndAdviceAndPrivacyPolicy::KEY), 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ComplianceTest, TheLoadingOverlaysPauseTheGameAndAnimateOnRealTime) {
    SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
    Start();
    UIAuthProcess::manager->SetVisible(true);
    // A visible overlay is enough to make the rules report a pause.
    EXPECT_TRUE(GameRules::ComputePaused(true));
    Text* title = At("AuthProcess/Title")->GetComponent<Text>();
    Time::timeScale = 0;  // the pause it causes
    Frames(30);
    // rfind with position 0 asks whether the title starts with these words, so whatever the
    // animation adds after them does not matter.
    EXPECT_EQ(title->text.rfind("Signing in.", 0), 0u);
    EXPECT_GT(title->color.a, 0.6f) << "fading in while game time stands";
    // A hundred frames after opening the title has moved on to its second text, with game time
    // still at zero.
    Frames(70);
    EXPECT_EQ(title->text.rfind("Connecting to game services", 0), 0u);
    UIAuthProcess::manager->SetVisible(false);
    // The time scale is global, so it is put back before the next overlay is tried.
    Time::timeScale = 1;
    EXPECT_FALSE(UIAuthProcess::isVisible());

    UIADLoading::manager->SetVisible(true);
    EXPECT_TRUE(UIADLoading::isVisible());
    UIADLoading::manager->SetVisible(false);
    // Thirty frames fall short of the one-second delay and seventy in all go past it. The sign-in
    // overlay above, by contrast, reports itself hidden at once.
    Frames(30);
    EXPECT_TRUE(Shown("AdLoading")) << "it goes a second later";
    Frames(40);
    EXPECT_FALSE(Shown("AdLoading"));
    EXPECT_FALSE(GameRules::ComputePaused(true));
}

// The dialogs drawn headless in each language, kept as PNGs (in BRAZIER_PUBLISHER_SHOTS if set, else a temp
// folder): each title is drawn, in gold, inside its panel.
TEST_F(ComplianceTest, TheDialogsAreDrawnInEveryLanguage) {
    const int width = 1280, height = 720;
    ASSERT_TRUE(Display::Open(true, width, height, "publisher"));
    const char* keep = std::getenv("BRAZIER_PUBLISHER_SHOTS");
    const std::filesystem::path dir = keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path();
    // The name goes into the file name, and the title is the path of the label whose rectangle is
    // searched for gold.
    struct Dialog {
        const char* name;
        const char* title;
        std::function<void()> open;
    };
    for (const char* language : {"english", "russian", "chinesesimplified"}) {
        SCOPED_TRACE(language);
        Profiler::SetSettingStringValue("Language", language);
        // Stored so that the consent panel does not open and cover the dialogs being drawn.
        SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
        Start();
        // 25 frames of 0.1 s make 2.5 s, which takes the start past the two-second notice.
        Frames(25, 0.1f);
        const Dialog dialogs[] = {
            {"video", "VideoReadUI/Begin/Publisher.Video.Title", [] { HeaiUI::instance->Open_VideoUI([] {}); }},
            {"exit", "ExitGame/Panel/Publisher.Exit.Title", [] { HeaiUI::instance->ShowExitConfirmation(); }},
            {"adloading", "AdLoading/Title", [] { UIADLoading::manager->SetVisible(true); }},
        };
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(d.name);
            d.open();
            Frames(30, 0.1f);  // the loading title has changed and faded in again
            Engine::Get().DrawNow();
            // The picture is saved before the pixels are checked, so a failed check leaves an
            // image to look at, such as publisher_video_english.png.
            ASSERT_TRUE(Display::SaveScreenshot((dir / (std::string("publisher_") + d.name + "_" + language + ".png")).string()));
            auto shot = uitest::ReadScreen();
            Rect r = At(d.title)->GetComponent<UIRect>()->screenRect();
            int gold = 0;
            // The rectangle counts y upwards from the bottom, the picture counts rows downwards
            // from the top. A title from y 500 to 560 on the 720-high screen is therefore in rows
            // 160 to 219.
            for (int y = static_cast<int>(height - r.yMax()); y < static_cast<int>(height - r.y); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                    SDL_Color c = shot.At(x, y);
                    // The comparison adds 1 or 0. The limit on blue keeps white out, which would
                    // pass on red and green.
                    gold += c.r > 220 && c.g > 180 && c.b < 150;
                }
            EXPECT_GT(gold, 300);
            // Closes both dialogs, whichever was open, so that the next one is not drawn together
            // with the last.
            for (const char* path : {"VideoReadUI", "ExitGame"}) At(path)->SetActive(false);
            UIADLoading::manager->SetVisible(false);
            // 12 frames of 0.1 s make 1.2 s, just over the second that the ad overlay takes to go
            // away.
            Frames(12, 0.1f);
        }
    }
    Display::Close();
}

}  // namespace
