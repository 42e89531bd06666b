// The death screen: after the knight gives up at game over, a defeat banner fades in and rises and the level's
// statistics count up; then the player revives (for gold, replaying the level, or for a video, in place) or
// gives the run up and goes back to the menu. All of it runs on real time, as the game is paused meanwhile.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Text;
class UIRect;
}  // namespace engine

namespace game {

class UILevelDeath : public engine::Component {
    BRAZIER_COMPONENT(UILevelDeath)
public:
    static inline engine::Ref<UILevelDeath> levelDeath;

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> statisticsPanel;
    engine::Ref<engine::GameObject> leaderboardPanel;
    engine::Ref<engine::GameObject> reviveSelector;
    engine::Ref<engine::Image> defeatText;
    // The banner's caption, faded with the banner.
    engine::Ref<engine::Text> defeatLabel;
    engine::Ref<engine::UIRect> defeatRect;
    // Time, levels, enemies, items, gold.
    std::vector<engine::Ref<engine::Text>> statisticsValues;
    engine::Ref<engine::Text> reviveGoldDesc;
    engine::Ref<engine::GameObject> buttonGoldReviveActive, buttonGoldReviveDisabled;
    engine::Ref<engine::GameObject> buttonADReviveActive, buttonADReviveDisabled;
    float goldReduceScale = 0.1f;

    // Nothing without a screen in the scene; a second Show while the banner runs is ignored.
    static void Show();
    static void Hide();
    // Giving up at game over: the death screen, where the level is paid for again or the run is given up.
    static void TorvelRespawn();
    static bool isVisible();
    static void ShowLeaderboard(bool show);
    // What a gold revival costs with `gold`: the screen's share of it (a tenth without a screen), rounded to
    // the nearest coin with ties to even, computed in single precision.
    static int RespawnPrice(int gold);

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;

    void SetLeaderboard(bool show);
    bool isAnimating() const { return showDefeat.IsRunning(); }
    // Buttons.
    void OnReviveButton();
    // 0 cancel, 1 revive for gold, 2 revive for a video.
    void ReviveResult(int selected);
    void OnRestartButton();
    // The end of the revival video.
    void RewardedResult(bool result);

private:
    engine::Routine ShowDefeat();
    // The gold revival: 3 hearts, the price paid, both stored, and the level built again from the saved run.
    void Respawn();
    bool CanPayGold() const;

    engine::RoutineHandle showDefeat;
    int videoRequest_ = 0;
};

}  // namespace game
