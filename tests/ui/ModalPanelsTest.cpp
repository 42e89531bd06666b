// The authored pop-up layer: one panel at a time, answers handed back once, the video-armed yes, the owner that
// goes away, the keyboard, and the pause it holds (game time stops while a panel shows, and runs again after).
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "data/Lexicon.h"
#include "engine/SettingsStore.h"
#include "ModalPanelsFixture.h"
#include "audio/SoundObject.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/World.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "publisher/UtlisManager.h"
#include "ui/UIDialogs.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIProfileNotice.h"
#include "ui/UITutorial.h"

using namespace engine;
using namespace game;

namespace {

// Spawns the real panel template next to a GameRules object, so the tests see both the panels and
// the pause they cause. The helpers look up parts below the spawned root, and the derived fixtures
// add a knight, the tutorial card or the dialogs on top.
class ModalPanelsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().ResetPointers();
        // Picks how a requested video ends: with "success" the reward arrives, with "fail" it does
        // not.
        LaunchOptions::Get().hostAds = "success";
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        // Being in the background also counts as a pause, so focus is set by hand to leave the
        // panels as the cause of a pause.
        rules->isFocused = true;
        root = Spawn("ui/ModalPanels");
        ASSERT_NE(root, nullptr);
        // The static manager is filled in by the spawned template, so it can be read only after
        // Spawn.
        modal = UIModalPanelsManager::manager.get();
        ASSERT_NE(modal, nullptr) << "the template carries the manager";
        Frames(1);
        // Stopping after the first frame also catches the routines that were started during it.
        rules->StopAllRoutines();  // no boot here
    }
    // The advert outcome and the armed flag are global and outlive the engine objects. A flag left
    // on would make the yes of a later test wait for a video.
    void TearDown() override {
        LaunchOptions::Get().hostAds = "success";
        UIModalPanelsManager::videoIson = false;
        EngineTest::TearDown();
    }
    // The search starts at the spawned layer instead of the scene, so the paths in the tests begin
    // with "MainPanel".
    GameObject* At(const std::string& path) const {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The whole chain of parents counts: a panel whose own flag is on is still hidden while
    // MainPanel is off. A path that is not found counts as hidden too.
    bool Shown(const std::string& path) const {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // Taps a button of the layer once it has been laid out.
    bool TapAt(const std::string& path) {
        Frames(1);
        // No frame follows the tap, so a test sees what the tap itself did. Checks of the pause
        // therefore run a frame of their own first.
        return Input::Tap(At(path));
    }
    // Taps a part of the tutorial card.
    bool TapAtCard(const std::string& path) {
        Frames(1);
        // The card is a separate object in the scene, not a child of the panel layer, so At()
        // cannot reach it.
        Transform* t = GameObject::Find("TutorialUI")->transform()->Find(path);
        return t && Input::Tap(t->gameObject());
    }
    // The key is held for one frame and released for another, so a following call counts as a new
    // press. Inside the class this method hides the enum of the same name, hence engine::Key in
    // the parameter; Key(Key::Return) still compiles because a name before :: is looked up among
    // types and namespaces only.
    void Key(engine::Key k) {
        Input::SetKey(k, true);
        Frames(1);
        Input::SetKey(k, false);
        Frames(1);
    }

    GameRules* rules = nullptr;
    GameObject* root = nullptr;
    UIModalPanelsManager* modal = nullptr;
};

TEST_F(ModalPanelsTest, AConfirmationAsksAndItsButtonsAnswerOnceWhilePausingTheGame) {
    EXPECT_FALSE(Shown("MainPanel"));
    std::vector<bool> answers;
    // The counter is shared by all tests, so the check compares with its value before the call.
    int sounds = SoundObject::singletonCount;
    UIModalPanelsManager::ShowModal("Leave?", "Really?", [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(SoundObject::lastSingletonName, "PanelOn");
    EXPECT_EQ(SoundObject::singletonCount, sounds + 1);
    EXPECT_TRUE(UIModalPanelsManager::isVisible());
    EXPECT_TRUE(Shown("MainPanel/Modal") && !Shown("MainPanel/HelpBox"));
    EXPECT_EQ(modal->modalTitle->text, "Leave?");
    EXPECT_EQ(modal->modalText->text, "Really?");
    // GameRules needs a frame to take the open panel into account before the pause can be checked.
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 0) << "game time stops while the question is open";
    const float gameTime = Time::time;
    Frames(30);
    // Exact equality is meant: at scale 0 the 30 frames add nothing at all to game time.
    EXPECT_EQ(Time::time, gameTime);

    ASSERT_TRUE(TapAt("MainPanel/Modal/No"));
    // A vector with one false shows both that the answer was no and that it came once.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(SoundObject::lastSingletonName, "PanelOff");
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(Shown("MainPanel"));
    Frames(1);
    EXPECT_FALSE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 1);
    modal->OnAnswerModalDialog(true);  // a stray answer with nothing open
    EXPECT_EQ(answers.size(), 1u);

    // The layer must be usable again after an answer. The final list {false, true} also shows that
    // the stray yes was not recorded.
    UIModalPanelsManager::ShowModal("Again?", "", [&](bool yes) { answers.push_back(yes); });
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(ModalPanelsTest, AHelpBoxReplacesAConfirmationWhoseQuestionIsNeverAnswered) {
    int modalAnswers = 0, closed = 0;
    UIModalPanelsManager::ShowModal("Q", "", [&](bool) { ++modalAnswers; });
    UIModalPanelsManager::ShowHelpBox("Help", "Some help", [&] { ++closed; });
    EXPECT_TRUE(Shown("MainPanel/HelpBox"));
    EXPECT_FALSE(Shown("MainPanel/Modal"));
    EXPECT_EQ(modal->helpBoxTitle->text, "Help");
    // The hidden button cannot be tapped, so its handler is called directly. It must not answer
    // the replaced question, nor close the help box, which is still there for the tap that
    // follows.
    modal->OnAnswerModalDialog(true);  // the hidden confirmation's button
    ASSERT_TRUE(TapAt("MainPanel/HelpBox/Close"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(modalAnswers, 0);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());

    // A new request replaces the remembered callback, also with none.
    UIModalPanelsManager::ShowHelpBox("A", "", [&] { ++closed; });
    // Box B has no callback. If the one from A were still remembered, closing B would raise the
    // count from 1 to 2.
    UIModalPanelsManager::ShowHelpBox("B", "", nullptr);
    modal->OnCloseHelpBox();
    EXPECT_EQ(closed, 1);
}

// Callbacks may open panels themselves. Closing the answered panel must not hide what its callback
// has just opened, and the pause has to last through the whole chain.
TEST_F(ModalPanelsTest, ACallbackThatOpensTheNextPanelLeavesExactlyThatOneAndTheLastCloseUnpauses) {
    int answered = 0;
    // This question is replaced before it is answered. Its callback would open "Second", so the
    // help box seen later proves that the other callback ran.
    UIModalPanelsManager::ShowModal("First", "", [&](bool) {
        ++answered;
        UIModalPanelsManager::ShowModal("Second", "", [&](bool) { ++answered; });
    });
    UIModalPanelsManager::ShowModal("First", "", [&](bool) {  // asked twice: still one panel, one question
        ++answered;
        UIModalPanelsManager::ShowHelpBox("Third", "", [&] { ++answered; });
    });
    EXPECT_TRUE(Shown("MainPanel/Modal"));
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(Shown("MainPanel/HelpBox"));
    EXPECT_FALSE(Shown("MainPanel/Modal")) << "exactly one panel";
    Frames(1);
    // The change from question to help box must not let game time run, so the scale is still 0
    // after a frame.
    EXPECT_EQ(Time::timeScale, 0);
    ASSERT_TRUE(TapAt("MainPanel/HelpBox/Close"));
    EXPECT_EQ(answered, 2);
    Frames(1);
    EXPECT_FALSE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(ModalPanelsTest, APanelWhoseOwnerIsDestroyedClosesWithoutCallingBack) {
    GameObject* owner = GameObject::Create("Owner");
    bool called = false;
    // The last argument ties the panel to an object: once that object is gone, nobody is left to
    // take the answer.
    UIModalPanelsManager::ShowModal("Q", "", [&](bool) { called = true; }, owner);
    Frames(1);
    Destroy(owner);
    // Destruction is deferred, so the frames give the owner time to go and the layer time to
    // notice and close.
    Frames(2);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(called);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);

    // Destroyed in the very frame of the answer: the answer still reaches nobody.
    owner = GameObject::Create("Owner2");
    UIModalPanelsManager::ShowHelpBox("H", "", [&] { called = true; }, owner);
    Destroy(owner);
    // The owner is removed at once, without a frame in which the layer could notice. The close
    // handler itself has to find the owner gone: it closes the box but skips the callback.
    World::Get().ProcessDestroyed();
    modal->OnCloseHelpBox();
    EXPECT_FALSE(called);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
}

// The keys take the same way as the buttons, so each press gives one answer. Escape also closes a
// help box, which has no yes or no.
TEST_F(ModalPanelsTest, ReturnAnswersYesAndEscapeAnswersNo) {
    std::vector<bool> answers;
    UIModalPanelsManager::ShowModal("Q", "", [&](bool yes) { answers.push_back(yes); });
    Key(Key::Return);
    UIModalPanelsManager::ShowModal("Q", "", [&](bool yes) { answers.push_back(yes); });
    Key(Key::Escape);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    int closed = 0;
    UIModalPanelsManager::ShowHelpBox("H", "", [&] { ++closed; });
    Key(Key::Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
}

// Adds what a rewarded yes needs: a knight at a known place and an object on which the revival
// effect can be counted.
class ModalVideoTest : public ModalPanelsTest {
protected:
    void SetUp() override {
        ModalPanelsTest::SetUp();
        GameObject::Create("Knight")->AddComponent<Character>();
        // The position lies away from the origin, so an effect left at the default place would
        // fail the check.
        Character::RespawnCharacter({4, 2, 0}, 3, 10, 0, 0, 0, "", "");
        effects = GameObject::Create("Effects");
        // The effect appears as a child of this object, so its child count tells how many were
        // spawned.
        modal->FuhuoPrea = effects;
    }
    // Opens a question and then arms it, so that yes asks for a video instead of answering. The
    // callback holds a reference to the caller's vector, which must therefore outlive the
    // question.
    void Arm(std::vector<bool>& answers) {
        UIModalPanelsManager::ShowModal("Revive?", "", [&answers](bool yes) { answers.push_back(yes); });
        UIModalPanelsManager::videoIson = true;
    }
    GameObject* effects = nullptr;
};

TEST_F(ModalVideoTest, AnArmedYesWaitsForTheVideoThenAnswersOnceAndMarksTheKnight) {
    std::vector<bool> answers;
    Arm(answers);
    // The request counter is static and keeps its value between tests, so only the difference
    // matters.
    const int requests = UtlisManager::requestCount;
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));  // a second tap asks for no second video
    EXPECT_EQ(UtlisManager::requestCount, requests + 1);
    EXPECT_TRUE(UIModalPanelsManager::isVisible()) << "open while the video plays";
    EXPECT_TRUE(UIModalPanelsManager::isWaitingForVideo());
    EXPECT_TRUE(answers.empty());
    // 70 frames are about 1.17 seconds, enough for the one-second wait. The wait has to count real
    // time, because the open panel holds the time scale at 0.
    Frames(70);  // the stand-in answers after a real second, while game time stands still
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    ASSERT_EQ(effects->transform()->childCount(), 1);
    Vector3 at = effects->transform()->GetChild(0)->position();
    EXPECT_NEAR(at.x, 4, 0.05f) << "spawned at the knight";
    EXPECT_NEAR(at.y, 2, 0.05f);
}

// Three cases follow one another: a video that fails, a question replaced while its video plays,
// and a no given while the video plays. In none of them may the video produce a yes.
TEST_F(ModalVideoTest, NoVideoKeepsTheQuestionOpenAndALateRewardNeverAnswersANewerQuestion) {
    std::vector<bool> answers;
    LaunchOptions::Get().hostAds = "fail";
    Arm(answers);
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    Frames(70);
    EXPECT_TRUE(UIModalPanelsManager::isVisible()) << "no video: still asking";
    EXPECT_FALSE(UIModalPanelsManager::isWaitingForVideo()) << "and a yes may try again";
    EXPECT_TRUE(answers.empty());

    LaunchOptions::Get().hostAds = "success";
    // The question is still armed after the failure, so this yes starts another video instead of
    // answering; the answer list stays empty.
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    bool newer = false;
    UIModalPanelsManager::ShowModal("Wipe the run?", "", [&](bool) { newer = true; });  // replaces it
    Frames(70);
    EXPECT_FALSE(newer) << "the reward of the old question says nothing to the new one";
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(UIModalPanelsManager::isVisible());
    // A reward that finds its question replaced must not spawn the effect either.
    EXPECT_EQ(effects->transform()->childCount(), 0);

    Arm(answers);
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    // No does not wait for the video and answers at once. The reward that arrives within the next
    // 70 frames finds nothing to answer, so the list stays at one false.
    ASSERT_TRUE(TapAt("MainPanel/Modal/No"));  // changed their mind while it plays
    Frames(70);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
}

// With the engine reset and no layer spawned there is no manager. Requests must then return
// quietly, and their callbacks are dropped rather than called.
TEST(ModalPanelsWithoutLayer, DoNothingAndAreNeverVisible) {
    Engine::Get().Reset();
    bool called = false;
    UIModalPanelsManager::ShowModal("Q", "", [&](bool) { called = true; });
    UIModalPanelsManager::ShowHelpBox("H", "", [&] { called = true; });
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(called);
}

TEST(ProfileNotice, ADamagedSaveMovedAsideIsToldOnceInAHelpBox) {
    Engine::Get().Reset();
    testutil::LogCapture log;
    const std::string dir = std::filesystem::temp_directory_path() / "brazier-notice";
    // A run that was aborted may have left files here; they would change what the store finds.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/profile.db";
    // The unnamed stream is closed at the end of the statement, so the empty file exists before
    // the store opens it.
    std::ofstream(path, std::ios::binary);  // 0 bytes: a crash while creating it
    SettingsStore& store = SettingsStore::Get();
    ASSERT_TRUE(store.Open(path));
    ASSERT_FALSE(store.MovedAsideTo().empty());
    Profiler::SetSettingStringValue("Language", "english");
    Spawn("system/Lexicon");
    // The flag is static and would suppress the notice if an earlier test had already shown it.
    UIProfileNotice::told = false;
    Spawn("ui/ModalPanels");
    Engine::Get().Frame(1.0f / 60.0f);
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    UIModalPanelsManager* m = UIModalPanelsManager::manager.get();
    EXPECT_EQ(m->helpBoxTitle->text, "Your save could not be read");
    EXPECT_NE(m->helpBoxText->text.find(store.MovedAsideTo()), std::string::npos) << "where the old file went";
    m->OnCloseHelpBox();
    // The next scene's layer says nothing more.
    Engine::Get().Reset();
    Spawn("ui/ModalPanels");
    Engine::Get().Frame(1.0f / 60.0f);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    // The store lets go of the file before its directory is removed below.
    store.Close();
    store.Open("");  // back to memory only for the other tests
    Engine::Get().Reset();
    std::filesystem::remove_all(dir);
}

// Spawns the tutorial card beside the panel layer, since both pause the game through the same
// GameRules.
class TutorialTest : public ModalPanelsTest {
protected:
    void SetUp() override {
        ModalPanelsTest::SetUp();
        card = Spawn("ui/Tutorial");
        ASSERT_NE(card, nullptr);
        Frames(1);
    }
    // Reads the arrow's own flag, which does not depend on whether the card around it is shown.
    bool Arrow(int i) const { return card->transform()->Find("MainPanel/Arrow" + std::to_string(i))->gameObject()->activeSelf(); }
    GameObject* card = nullptr;
};

TEST_F(TutorialTest, ACatcherShowsItsCardOncePausingTheGameAndRunsItsEndEvents) {
    GameObject* go = GameObject::Create("Hint");
    auto* catcher = go->AddComponent<TutorialCatcher>();
    catcher->tutorialID = "Lever";
    // One valid index between two that must be ignored: arrow 2 lights up, while -1 and 7 lie
    // outside the arrows and must cause no error.
    catcher->arrows = {2, -1, 7};
    GameObject* target = GameObject::Create("Target");
    // The end event switches this object off, which makes it visible from outside that closing the
    // card ran the event.
    catcher->tutorialEndEvent.AddCall(target, "SetActive", EventArg::Bool(false));
    catcher->CallTutorial();
    ASSERT_TRUE(UITutorial::isVisible());
    EXPECT_EQ(UITutorial::manager->tutorialTitle->text, "Levers and doors");
    EXPECT_NE(UITutorial::manager->tutorialText->text.find("stand still beside it"), std::string::npos);
    EXPECT_TRUE(Arrow(2));
    EXPECT_FALSE(Arrow(0) || Arrow(1)) << "-1 and indices past the arrows are skipped";
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0);
    ASSERT_TRUE(TapAtCard("MainPanel/Card/Close"));
    EXPECT_FALSE(UITutorial::isVisible());
    EXPECT_FALSE(target->activeSelf()) << "the end event ran";
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    // The same catcher is called a second time and must stay silent, since its card has already
    // been shown.
    catcher->CallTutorial();
    EXPECT_FALSE(UITutorial::isVisible()) << "once per level";
}

TEST_F(TutorialTest, ReturnClosesTheCard) {
    int closed = 0;
    UITutorial::ShowTutorial("T", "X", [&] { ++closed; }, {0});
    Key(Key::Return);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UITutorial::isVisible());
}

// Adds the conversation template. It gets its own root pointer because the inherited one keeps
// pointing at the panel layer, which stays in the scene.
class DialogsTest : public ModalPanelsTest {
protected:
    void SetUp() override {
        ModalPanelsTest::SetUp();
        root2 = Spawn("ui/Dialogs");
        ASSERT_NE(root2, nullptr);
        ui = UIDialogs::manager.get();
        Frames(1);
    }
    GameObject* root2 = nullptr;
    UIDialogs* ui = nullptr;
};

TEST_F(DialogsTest, ThreeFramesTakeThreeTapsAndTheCameraLooksAtTheSpeaker) {
    GameObject* king = GameObject::Create("KingPoint");
    king->transform()->SetPosition({10, 5, 0});
    std::vector<UIDialogs::DialogFrame> frames = {{"King", 0, false}, {"King", 1, false}, {"CursedShell", 9, true}};
    // Only the first frame gets a speaker point, so the camera aim must exist for it and be gone
    // once the second one shows.
    frames[0].speakerPoint = king;
    GameObject* marker = GameObject::Create("Marker");
    frames[1].dialogFrameEvents.AddCall(marker, "SetActive", EventArg::Bool(false));
    int ended = 0;
    UIDialogs::ShowDialog(frames, [&] { ++ended; });
    ASSERT_TRUE(UIDialogs::isVisible());
    EXPECT_FALSE(GameRules::isPaused) << "a conversation is not a pause";
    EXPECT_EQ(ui->leftSpeakerName->text, "The King");
    EXPECT_EQ(ui->leftSpeakerText->text, Lexicon::GetDef("Campaign.Dialog.Dialog0"));
    EXPECT_FALSE(ui->rightSpeakerObject->activeSelf());
    auto aim = UIDialogs::SpeakerAim();
    ASSERT_TRUE(aim.has_value());
    // From the speaker at (10, 5, 0) the aim moves 3 units to the left and 1 up, giving (7, 6, 0).
    EXPECT_EQ(*aim, Vector3(7, 6, 0)) << "above the speaker, towards the speaking side (left)";
    Frames(62);  // a real second: both texts in full
    EXPECT_FLOAT_EQ(ui->leftSpeakerName->color.a, 1);
    EXPECT_NEAR(ui->tapToSkip->anchoredPosition.y, 90, 1);

    // The tap goes to the whole panel, so the player need not hit a particular button. No frame
    // follows, which lets the next checks see the fades at their starting values.
    ASSERT_TRUE(Input::Tap(root2->transform()->Find("MainPanel")->gameObject()));
    EXPECT_FLOAT_EQ(ui->leftSpeakerName->color.a, 1) << "the same speaker keeps the name";
    EXPECT_FLOAT_EQ(ui->leftSpeakerText->color.a, 0) << "the new line fades in";
    EXPECT_FALSE(marker->activeSelf()) << "the frame's events ran";
    EXPECT_FALSE(UIDialogs::SpeakerAim().has_value()) << "this line has no speaker point";
    Key(Key::Return);
    EXPECT_EQ(ui->rightSpeakerName->text, "Cursed Shell");
    EXPECT_TRUE(ui->rightSpeakerObject->activeSelf() && !ui->leftSpeakerObject->activeSelf());
    // Showing the last line does not end the conversation; it takes one more press to dismiss it.
    EXPECT_EQ(ended, 0);
    Key(Key::Return);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(UIDialogs::isVisible());
    EXPECT_EQ(UIDialogs::currentSpeaker.get(), nullptr);
    ui->OnTap();  // a stray tap with nothing to say
    EXPECT_EQ(ended, 1);
    Frames(120);
    EXPECT_NEAR(ui->tapToSkip->anchoredPosition.y, -90, 1) << "the bar slides away";
}

// An empty conversation must still report its end, or whoever waits for the callback would never
// go on.
TEST_F(DialogsTest, NoFramesShowNothingAndGoOnAtOnce) {
    int ended = 0;
    UIDialogs::ShowDialog({}, [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(UIDialogs::isVisible());
}

}  // namespace
