// The loading screen's pictures: the monitor's bar sprite, the fill bar emptied on show, the shipped scene,
// and the rules' forced layout while time stands still.
#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/LoadingScreen.h"

using namespace engine;
using namespace game;

namespace {

// Both values are static members, so what one test leaves in them would carry into the next one
// run by the same process. They are put back before each test body starts.
class LoadingScreen : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadingSceneManager::loadingInProgress = false;
        LoadingMonitor::bootShown = 0;
    }
};

TEST_F(LoadingScreen, TheMonitorPutsTheSpriteForTheProgressOnItsBar) {
    GameObject* go = GameObject::Create("Bar");
    auto* bar = go->AddComponent<Image>();
    auto* monitor = go->AddComponent<LoadingMonitor>();
    monitor->loadingBar = bar;
    for (int i = 0; i < 7; ++i) monitor->loadingSprites.emplace_back("ui/loading_" + std::to_string(i));
    // Seven sprites give the indexes 0 to 6. Progress 0.6 lands on index 3 and 1.1 on the last; -1
    // and 5 lie outside that range and must be held to the first and last sprite instead of
    // indexing past the list.
    for (auto [progress, sprite] : {std::pair{0.0f, "ui/loading_0"}, {0.6f, "ui/loading_3"}, {1.1f, "ui/loading_6"},
                                    {-1.0f, "ui/loading_0"}, {5.0f, "ui/loading_6"}}) {
        monitor->UpdateVisuals(progress);
        EXPECT_EQ(bar->sprite.name(), sprite) << progress;
    }
    // Without sprites or a bar nothing is drawn and nothing breaks.
    monitor->loadingSprites.clear();
    // The name checked next was left by the last loop pass, with progress 5, so an empty list has
    // to leave the image as it is rather than clear it.
    monitor->UpdateVisuals(0.5f);
    EXPECT_EQ(bar->sprite.name(), "ui/loading_6");
    monitor->loadingBar = nullptr;
    monitor->loadingSprites.emplace_back("ui/loading_1");
    // The list has a sprite again, so the null bar is the one thing missing. Nothing is compared
    // afterwards: returning from the call is the check.
    monitor->UpdateVisuals(0.5f);
}

TEST_F(LoadingScreen, TheFillBarIsEmptiedEachTimeItIsShown) {
    GameObject* go = GameObject::Create("Fill");
    // The object stays inactive until the bar has its image, so the first activation already finds
    // something to empty.
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    image->imageType = ImageType::Filled;
    image->fillAmount = 0.8f;
    go->AddComponent<LoadingSceneBar>()->image = image;
    go->SetActive(true);
    EXPECT_EQ(image->fillAmount, 0.0f);
    EXPECT_EQ(LoadingSceneBar::loadBar.get(), go->GetComponent<LoadingSceneBar>());
    // A second value and a second activation show that the reset belongs to each showing and not
    // just to the first.
    image->fillAmount = 0.5f;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(image->fillAmount, 0.0f);
}

TEST_F(LoadingScreen, TheShippedSceneWiresItsBarToAnImageAndCoversTheScreen) {
    SceneManager::Get().LoadScene("LoadingScene");
    SceneManager::Get().Update();
    Frames(1);
    LoadingMonitor* monitor = LoadingMonitor::loadingMonitor.get();
    // These assertions end the test on failure, because the lines after them dereference both
    // pointers.
    ASSERT_NE(monitor, nullptr);
    ASSERT_NE(monitor->loadingBar.get(), nullptr);
    EXPECT_EQ(monitor->loadingSprites.size(), 7u);
    monitor->UpdateVisuals(1.1f);
    EXPECT_EQ(monitor->loadingBar->sprite.name(), "ui/loading_6");
    Rect back = GameObject::Find("LoadingScreen/Background")->GetComponent<UIRect>()->screenRect();
    EXPECT_EQ(back.width, 1920);
    EXPECT_EQ(back.height, 1080);
}

TEST_F(LoadingScreen, WithTimeStoppedTheRulesLayTheCanvasesOutEveryFrame) {
    auto* rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* rect = panel->AddComponent<UIRect>();
    rect->sizeDelta = {100, 100};
    panel->AddComponent<Image>();
    Frames(1);
    const float before = rect->screenRect().x;
    // Moved after this frame's layout: only a forced layout shows it before the next frame.
    rect->anchoredPosition = {300, 0};
    // This is the control step: while time runs, the rules leave the layout alone and screenRect
    // still gives the rectangle from the last frame.
    rules->Update();
    EXPECT_EQ(rect->screenRect().x, before);
    rules->OnApplicationFocus(false);  // paused: time stands still
    // No frame runs between the move and this call, so the shift of 300 can come from nothing but
    // the layout forced at time scale 0.
    rules->Update();
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(rect->screenRect().x, before + 300);
}

}  // namespace
