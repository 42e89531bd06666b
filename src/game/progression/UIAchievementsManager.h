// The achievements window of the menu: four rows a page, each with the achievement's icon, title, description
// and a progress bar, paged left and right with wrap-around, and the unlocked count over all of them.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIAchievementPanel : public engine::Component {
    BRAZIER_COMPONENT(UIAchievementPanel)
public:
    engine::Ref<engine::Text> title, desc, conditionsEmpty, conditionsFilled;
    engine::Ref<engine::Image> icon, fillerBar;

    void Fill(const std::string& titleText, const std::string& descText, const std::string& conditions, float filled,
              const engine::SpriteRef& iconSprite);
    void Describe(engine::Describer& d) override;
};

class UIAchievementsManager : public engine::Component {
    BRAZIER_COMPONENT(UIAchievementsManager)
public:
    static constexpr int kRowsPerPage = 4;

    engine::Ref<engine::GameObject> achievementsList;
    engine::Ref<engine::Text> achievementsCounter, pagesCounter;
    std::vector<engine::Ref<UIAchievementPanel>> achievementPanels;
    bool isLoaded = false;
    int achievementPage = 0;

    void ShowAchievements();
    void Redraw();
    void PageRight();
    void PageLeft();
    void OnClose();

    void Describe(engine::Describer& d) override;

private:
    int LastPage() const;
};

}  // namespace game
