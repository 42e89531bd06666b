/*
 * Switches the menu between its windows. Every change of page goes through ShowWindow, which
 * closes what is open, prepares the content of the chosen window and only then activates it. Show
 * reaches the current menu through the static reference set in Awake. Start opens window 0, so a
 * page chosen before Start has run is replaced by the main page.
 */
#include "ui/UIMainMenu.h"

#include "audio/MusicManager.h"
#include "audio/SoundObject.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/progression/UIAchievementsManager.h"
#include "game/progression/UIShopManager.h"
#include "ui/UIAdventureView.h"
#include "ui/UISettingsPanel.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIMainMenu)

void UIMainMenu::Describe(engine::Describer& d) {
    d.Field("playerData", playerData);
    d.Field("windows", windows);
    d.Field("settingsPanel", settingsPanel);
    d.Field("adventureView", adventureView);
    d.Field("achievementsView", achievementsView);
    d.Field("shopManager", shopManager);
    d.Op("ShowWindow", &UIMainMenu::ShowWindow);
    d.Op("ShowSettings", &UIMainMenu::ShowSettings);
    d.Op("SaveSettings", &UIMainMenu::SaveSettings);
    d.Op("exitbtn", &UIMainMenu::exitbtn);
    d.Op("Quit", &UIMainMenu::Quit);
}

void UIMainMenu::OnDestroy() {
    // A menu that awoke later has already put itself here and must keep its place.
    if (mainMenu.get() == this) mainMenu = nullptr;
}

void UIMainMenu::Start() {
    MusicManager::SwitchMusic("Main");
    ShowWindow(0);
}

void UIMainMenu::Show(int windowID) {
    if (UIMainMenu* menu = mainMenu.get()) menu->ShowWindow(windowID);
}

void UIMainMenu::ShowWindow(int windowID) {
    // A window this menu does not have must not leave an empty screen: the main page stands in.
    if (windowID < 0 || windowID >= static_cast<int>(windows.size()) || !windows[static_cast<std::size_t>(windowID)]) {
        // No warning for window 0: it is its own fallback, and a menu without any windows simply
        // shows none.
        if (windowID != 0) engine::Log::Warning("[UIMainMenu] no window " + std::to_string(windowID) + "; showing the main page");
        windowID = 0;
    }
    if (UISettingsPanel* panel = settingsPanel.get()) panel->gameObject()->SetActive(false);
    // The chosen window is left alone, so opening the page that is already open does not switch it
    // off and on.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (engine::GameObject* w = windows[i].get(); w && static_cast<int>(i) != windowID) w->SetActive(false);
    UIPlayerData* crystals = playerData.get();
    if (windowID >= 1 && windowID <= 3) {
        SoundObject::SingletonPlay("MenuView");
        if (crystals) crystals->gameObject()->SetActive(true);
        // The view fills itself while its window may still be inactive; the window is turned on
        // last, after the crystals are updated too.
        if (windowID == 1) {
            if (UIAdventureView* v = adventureView.get()) v->ShowAdventure();
        } else if (windowID == 2) {
            if (UIShopManager* s = shopManager.get()) s->ShowShop();
        } else if (UIAchievementsManager* a = achievementsView.get()) {
            a->ShowAchievements();
        }
    } else if (crystals) {
        crystals->gameObject()->SetActive(false);
    }
    if (crystals) crystals->UpdateData();
    // The range is tested again because the fallback to 0 is itself out of range when the list is
    // empty.
    if (windowID < static_cast<int>(windows.size()))
        if (engine::GameObject* w = windows[static_cast<std::size_t>(windowID)].get()) w->SetActive(true);
}

void UIMainMenu::ShowSettings() {
    SoundObject::SingletonPlay("PanelOn");
    if (UISettingsPanel* panel = settingsPanel.get()) {
        panel->gameObject()->SetActive(true);
        panel->ShowSettings();
    }
}

void UIMainMenu::SaveSettings() {
    SoundObject::SingletonPlay("PanelOff");
    if (UISettingsPanel* panel = settingsPanel.get()) panel->gameObject()->SetActive(false);
    // Ends on the main page, whichever window was open under the settings panel.
    exitbtn();
}

void UIMainMenu::exitbtn() {
    // Through the adventure and back: the window labels are translated again on the way.
    ShowWindow(1);
    ShowWindow(0);
}

void UIMainMenu::Quit() { engine::Application::Quit(); }

}  // namespace game
