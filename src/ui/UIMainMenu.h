// The main menu of the "Menu" scene: one window shown at a time (0 the main page, 1 the adventure, 2 the
// shop, 3 the achievements), the settings panel over them, the crystal display beside windows 1 to 3, and
// the menu tune from the start.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace game {

class UIAchievementsManager;
class UIAdventureView;
class UIPlayerData;
class UISettingsPanel;
class UIShopManager;

class UIMainMenu : public engine::Component {
    BRAZIER_COMPONENT(UIMainMenu)
public:
    static inline engine::Ref<UIMainMenu> mainMenu;

    engine::Ref<UIPlayerData> playerData;
    std::vector<engine::Ref<engine::GameObject>> windows;  // by window number
    engine::Ref<UISettingsPanel> settingsPanel;
    engine::Ref<UIAdventureView> adventureView;
    engine::Ref<UIAchievementsManager> achievementsView;
    engine::Ref<UIShopManager> shopManager;

    // Nothing without a menu.
    static void Show(int windowID);
    // Closes the settings panel and every other window, then opens `windowID`.
    void ShowWindow(int windowID);
    // Buttons of the settings panel.
    void ShowSettings();
    void SaveSettings();
    void exitbtn();
    // Leaves the game (the main page's exit button).
    void Quit();

    void Describe(engine::Describer& d) override;
    void Awake() override { mainMenu = this; }
    void OnDestroy() override;
    void Start() override;
};

}  // namespace game
