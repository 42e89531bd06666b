// The pause menu of a level: the knight's spell levels, the music, sound and blood switches, and the ways on:
// resume, a new run, or back to the menu with the run kept. Escape opens and closes it on the desktop; the
// game stands still while it shows.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

namespace game {

class UIPauseMenu : public engine::Component {
    BRAZIER_COMPONENT(UIPauseMenu)
public:
    static inline engine::Ref<UIPauseMenu> pauseMenu;

    engine::Ref<engine::GameObject> mainPanel;
    // The button that opens the menu with a finger or the mouse; hidden while the menu shows.
    engine::Ref<engine::GameObject> pauseButton;
    engine::SpriteRef emptyCharacterLevel;
    engine::SpriteRef activeKnivesLevel, activeImmortalsLevel, activeJumpsLevel;
    std::vector<engine::Ref<engine::Image>> levelKnives, levelImmortals, levelJumps;
    engine::Ref<engine::Toggle> musicToggle, soundToggle, bloodToggle;

    static bool isVisible();
    // Whether the menu may open now: a knight in play and no other screen over the level.
    static bool CanPause();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Buttons.
    void ShowPauseMenu();
    void HidePauseMenu();
    void OnUpdateSettings();
    // Stores the switches and applies them at once (also the menu's settings panel).
    static void StoreSettings(bool sound, bool music, bool blood);
    void RestartGame();
    void ToMainMenu();

private:
    void FillPips(const std::vector<engine::Ref<engine::Image>>& pips, int level, const engine::SpriteRef& active);
    // True while the switches are set from the stored settings, so that setting them stores nothing.
    bool filling_ = false;
};

}  // namespace game
