// The level-end screen: a victory banner fades in and rises, then the level's statistics count up; the player
// continues with the next level or goes back to the menu. All of it runs on real time, as the game is paused
// while the screen shows. The screen never hides itself: it goes away with the scene.
#pragma once

#include <array>
#include <vector>

#include "engine/Describe.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Text;
class UIRect;
}  // namespace engine

namespace game {

class UILevelEnd : public engine::Component {
    BRAZIER_COMPONENT(UILevelEnd)
public:
    static inline engine::Ref<UILevelEnd> levelEnd;
    // Every Show request, answered or not (what the rules' tests check without a scene).
    static inline int shownCount = 0;

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> statisticsPanel;
    engine::Ref<engine::GameObject> leaderboardPanel;
    engine::Ref<engine::Image> victoryText;
    // The banner's caption, faded with the banner (may be empty when the banner graphic carries the word).
    engine::Ref<engine::Text> victoryLabel;
    engine::Ref<engine::UIRect> victoryRect;
    engine::Ref<engine::UIRect> progressRect;
    engine::Ref<engine::Text> levelVictoryText;
    // Time, levels, enemies, items, gold.
    std::vector<engine::Ref<engine::Text>> statisticsValues;

    // Nothing without a screen in the scene; a second call while the banner runs is ignored.
    static void Show();
    static bool isVisible();
    static void ShowLeaderboard(bool show);

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;

    void SetLeaderboard(bool show);
    bool isAnimating() const { return showVictory.IsRunning(); }
    // Buttons.
    void OnContinue();
    void OnExitMenu();

private:
    engine::Routine ShowVictory();

    engine::RoutineHandle showVictory;
};

}  // namespace game
