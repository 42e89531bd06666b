#include "ui/UIMainMenu.h"

#include "audio/MusicManager.h"
#include "audio/SoundObject.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/UISettingsPanel.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIMainMenu)

void UIMainMenu::Describe(engine::Describer& d) {
    d.Field("windows", windows);
    d.Field("settingsPanel", settingsPanel);
    d.Op("ShowWindow", &UIMainMenu::ShowWindow);
    d.Op("Quit", &UIMainMenu::Quit);
}

void UIMainMenu::Start() {
    MusicManager::SwitchMusic("Main");
    ShowWindow(0);
}

void UIMainMenu::Show(int windowID) {
    if (UIMainMenu* menu = mainMenu.get()) menu->ShowWindow(windowID);
}

void UIMainMenu::ShowWindow(int windowID) {
    // A window this menu does not have yet must not leave an empty screen: the main page stands in.
    if (windowID < 0 || windowID >= static_cast<int>(windows.size()) || !windows[static_cast<std::size_t>(windowID)]) {
        if (windowID != 0) engine::Log::Warning("[UIMainMenu] no window " + std::to_string(windowID) + "; showing the main page");
        windowID = 0;
    }
    if (UISettingsPanel* panel = settingsPanel.get()) panel->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (engine::GameObject* w = windows[i].get(); w && static_cast<int>(i) != windowID) w->SetActive(false);
    // The adventure, shop and achievement windows open with their own sound.
    if (windowID >= 1 && windowID <= 3) SoundObject::SingletonPlay("MenuView");
    if (windowID >= 0 && windowID < static_cast<int>(windows.size()))
        if (engine::GameObject* w = windows[static_cast<std::size_t>(windowID)].get()) w->SetActive(true);
}

void UIMainMenu::Quit() { engine::Application::Quit(); }

}  // namespace game
