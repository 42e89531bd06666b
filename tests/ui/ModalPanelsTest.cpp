// The authored pop-up layer: one panel at a time, answers handed back once, the video-armed yes, the owner that
// goes away, the keyboard, and the pause it holds (game time stops while a panel shows, and runs again after).
#include "EngineFixture.h"
#include "ModalPanelsFixture.h"
#include "audio/SoundObject.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/World.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "publisher/UtlisManager.h"
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;

namespace {

class ModalPanelsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().ResetPointers();
        LaunchOptions::Get().hostAds = "success";
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        rules->isFocused = true;
        root = Spawn("ui/ModalPanels");
        ASSERT_NE(root, nullptr);
        modal = UIModalPanelsManager::manager.get();
        ASSERT_NE(modal, nullptr) << "the template carries the manager";
        Frames(1);
        rules->StopAllRoutines();  // no boot here
    }
    void TearDown() override {
        LaunchOptions::Get().hostAds = "success";
        UIModalPanelsManager::videoIson = false;
        EngineTest::TearDown();
    }
    GameObject* At(const std::string& path) const {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) const {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // Taps a button of the layer once it has been laid out.
    bool TapAt(const std::string& path) {
        Frames(1);
        return Input::Tap(At(path));
    }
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
    int sounds = SoundObject::singletonCount;
    UIModalPanelsManager::ShowModal("Leave?", "Really?", [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(SoundObject::lastSingletonName, "PanelOn");
    EXPECT_EQ(SoundObject::singletonCount, sounds + 1);
    EXPECT_TRUE(UIModalPanelsManager::isVisible());
    EXPECT_TRUE(Shown("MainPanel/Modal") && !Shown("MainPanel/HelpBox"));
    EXPECT_EQ(modal->modalTitle->text, "Leave?");
    EXPECT_EQ(modal->modalText->text, "Really?");
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 0) << "game time stops while the question is open";
    const float gameTime = Time::time;
    Frames(30);
    EXPECT_EQ(Time::time, gameTime);

    ASSERT_TRUE(TapAt("MainPanel/Modal/No"));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(SoundObject::lastSingletonName, "PanelOff");
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(Shown("MainPanel"));
    Frames(1);
    EXPECT_FALSE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 1);
    modal->OnAnswerModalDialog(true);  // a stray answer with nothing open
    EXPECT_EQ(answers.size(), 1u);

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
    modal->OnAnswerModalDialog(true);  // the hidden confirmation's button
    ASSERT_TRUE(TapAt("MainPanel/HelpBox/Close"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(modalAnswers, 0);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());

    // A new request replaces the remembered callback, also with none.
    UIModalPanelsManager::ShowHelpBox("A", "", [&] { ++closed; });
    UIModalPanelsManager::ShowHelpBox("B", "", nullptr);
    modal->OnCloseHelpBox();
    EXPECT_EQ(closed, 1);
}

TEST_F(ModalPanelsTest, ACallbackThatOpensTheNextPanelLeavesExactlyThatOneAndTheLastCloseUnpauses) {
    int answered = 0;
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
    UIModalPanelsManager::ShowModal("Q", "", [&](bool) { called = true; }, owner);
    Frames(1);
    Destroy(owner);
    Frames(2);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(called);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);

    // Destroyed in the very frame of the answer: the answer still reaches nobody.
    owner = GameObject::Create("Owner2");
    UIModalPanelsManager::ShowHelpBox("H", "", [&] { called = true; }, owner);
    Destroy(owner);
    World::Get().ProcessDestroyed();
    modal->OnCloseHelpBox();
    EXPECT_FALSE(called);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
}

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

class ModalVideoTest : public ModalPanelsTest {
protected:
    void SetUp() override {
        ModalPanelsTest::SetUp();
        GameObject::Create("Knight")->AddComponent<Character>();
        Character::RespawnCharacter({4, 2, 0}, 3, 10, 0, 0, 0, "", "");
        effects = GameObject::Create("Effects");
        modal->FuhuoPrea = effects;
    }
    void Arm(std::vector<bool>& answers) {
        UIModalPanelsManager::ShowModal("Revive?", "", [&answers](bool yes) { answers.push_back(yes); });
        UIModalPanelsManager::videoIson = true;
    }
    GameObject* effects = nullptr;
};

TEST_F(ModalVideoTest, AnArmedYesWaitsForTheVideoThenAnswersOnceAndMarksTheKnight) {
    std::vector<bool> answers;
    Arm(answers);
    const int requests = UtlisManager::requestCount;
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));  // a second tap asks for no second video
    EXPECT_EQ(UtlisManager::requestCount, requests + 1);
    EXPECT_TRUE(UIModalPanelsManager::isVisible()) << "open while the video plays";
    EXPECT_TRUE(UIModalPanelsManager::isWaitingForVideo());
    EXPECT_TRUE(answers.empty());
    Frames(70);  // the stand-in answers after a real second, while game time stands still
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    ASSERT_EQ(effects->transform()->childCount(), 1);
    Vector3 at = effects->transform()->GetChild(0)->position();
    EXPECT_NEAR(at.x, 4, 0.05f) << "spawned at the knight";
    EXPECT_NEAR(at.y, 2, 0.05f);
}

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
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    bool newer = false;
    UIModalPanelsManager::ShowModal("Wipe the run?", "", [&](bool) { newer = true; });  // replaces it
    Frames(70);
    EXPECT_FALSE(newer) << "the reward of the old question says nothing to the new one";
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(UIModalPanelsManager::isVisible());
    EXPECT_EQ(effects->transform()->childCount(), 0);

    Arm(answers);
    ASSERT_TRUE(TapAt("MainPanel/Modal/Yes"));
    ASSERT_TRUE(TapAt("MainPanel/Modal/No"));  // changed their mind while it plays
    Frames(70);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
}

TEST(ModalPanelsWithoutLayer, DoNothingAndAreNeverVisible) {
    Engine::Get().Reset();
    bool called = false;
    UIModalPanelsManager::ShowModal("Q", "", [&](bool) { called = true; });
    UIModalPanelsManager::ShowHelpBox("H", "", [&] { called = true; });
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(called);
}

}  // namespace
