// The main menu of the "Menu" scene: one window shown at a time (0 the main page), the menu tune from the start.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace game {

class UISettingsPanel;

class UIMainMenu : public engine::Component {
    BRAZIER_COMPONENT(UIMainMenu)
public:
    static inline engine::Ref<UIMainMenu> mainMenu;

    std::vector<engine::Ref<engine::GameObject>> windows;  // by window number
    engine::Ref<UISettingsPanel> settingsPanel;

    // Nothing without a menu.
    static void Show(int windowID);
    // Closes the settings panel and every other window, then shows `windowID`.
    void ShowWindow(int windowID);
    // Leaves the game (the main page's exit button).
    void Quit();

    void Describe(engine::Describer& d) override;
    void Awake() override { mainMenu = this; }
    void Start() override;
};

}  // namespace game
