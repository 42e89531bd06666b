// The notice that slides down from the top edge when an achievement unlocks: its title and icon for three
// seconds. It runs on real time, so it plays over a paused game. A new unlock cuts the running notice short.
#pragma once

#include "engine/Describe.h"
#include "engine/Routine.h"
#include "game/progression/AchievementID.h"

namespace engine {
class Image;
class Text;
class UIRect;
}  // namespace engine

namespace game {

class UIAchievementsUnlockManager : public engine::Component {
    BRAZIER_COMPONENT(UIAchievementsUnlockManager)
public:
    static inline engine::Ref<UIAchievementsUnlockManager> manager;

    engine::Ref<engine::UIRect> mainPanel;
    engine::Ref<engine::Text> achievementTitle;
    engine::Ref<engine::Image> achievementIcon;
    engine::RoutineHandle showAchievement;

    static constexpr float kHiddenY = 180, kShownY = -76;

    // Nothing without a notice in the scene.
    static void ShowAchievement(AchievementID id);

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Show(AchievementID id);
    engine::Routine Slide(float fromY, float toY);
};

}  // namespace game
