/*
 * Opens, fills and closes the pause panel and carries out its buttons. Update offers the pause
 * button and reads the keys, with CanPause deciding whether the menu may open. ShowPauseMenu loads
 * the stored switches and the knight's levels before the panel appears, and HidePauseMenu brings
 * the controls back. Changed switches pass through OnUpdateSettings to StoreSettings, which saves
 * them and applies them to the running game. Restarting and leaving first ask through
 * UIModalPanelsManager and do their work in the callback after a yes.
 */
#include "ui/UIPauseMenu.h"

#include "audio/SoundManager.h"
#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Bindings.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "game/progression/UITreasury.h"
#include "ui/UIControlls.h"
#include "ui/UIDialogs.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UIMainMenu.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UITutorial.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIPauseMenu)

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
void ShowControls(bool on) {
    if (engine::GameObject* controls = UIControlls::controlls()) controls->SetActive(on);
}
}  // namespace

void UIPauseMenu::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("pauseButton", pauseButton);
    d.Field("emptyCharacterLevel", emptyCharacterLevel);
    d.Field("activeKnivesLevel", activeKnivesLevel);
    d.Field("activeImmortalsLevel", activeImmortalsLevel);
    d.Field("activeJumpsLevel", activeJumpsLevel);
    d.Field("levelKnives", levelKnives);
    d.Field("levelImmortals", levelImmortals);
    d.Field("levelJumps", levelJumps);
    d.Field("musicToggle", musicToggle);
    d.Field("soundToggle", soundToggle);
    d.Field("bloodToggle", bloodToggle);
    d.Op("ShowPauseMenu", &UIPauseMenu::ShowPauseMenu);
    d.Op("HidePauseMenu", &UIPauseMenu::HidePauseMenu);
    d.Op("OnUpdateSettings", &UIPauseMenu::OnUpdateSettings);
    d.Op("RestartGame", &UIPauseMenu::RestartGame);
    d.Op("ToMainMenu", &UIPauseMenu::ToMainMenu);
}

void UIPauseMenu::Awake() {
    pauseMenu = this;
    // The menu starts closed, whatever state the panel was loaded in.
    SetActive(mainPanel, false);
}

void UIPauseMenu::OnDestroy() {
    if (pauseMenu.get() == this) pauseMenu = nullptr;
}

bool UIPauseMenu::isVisible() {
    UIPauseMenu* menu = pauseMenu.get();
    engine::GameObject* panel = menu ? menu->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

bool UIPauseMenu::CanPause() {
    Character* knight = Character::active.get();
    if (!knight || knight->isDead || knight->isVictory || knight->isGameOver()) return false;
    if (LoadingSceneManager::loadingInProgress) return false;
    // These screens only keep the menu from opening. One that appears over an open menu does not
    // close it, which the menu's own restart and exit questions rely on.
    return !(UIModalPanelsManager::isVisible() || UILevelEnd::isVisible() || UILevelDeath::isVisible() ||
             UITutorial::isVisible() || UIDialogs::isVisible() || UICharacterSpellsManager::isVisible() ||
             TemporaryBuffUI::isVisible());
}

void UIPauseMenu::Update() {
    // The pause button only where the menu could open.
    const bool shown = isVisible();
    if (engine::GameObject* button = pauseButton.get()) {
        // Judged anew each frame, so the button comes back by itself once the menu or another
        // screen has closed.
        const bool offer = !shown && CanPause();
        if (button->activeSelf() != offer) button->SetActive(offer);
    }
    // The pause binding opens and closes the menu; the back keys close it too.
    const bool pauseKey = engine::Bindings::Get().Pressed(engine::Action::Pause);
    // The back keys count only while the menu shows; on a closed menu only the pause binding gets
    // further.
    if (!pauseKey && !(shown && engine::Input::BackDown())) return;
    // A question over the menu takes the key first (it answers no).
    if (UIModalPanelsManager::escapeTakenFrame == engine::Time::frameCount || UIModalPanelsManager::isVisible()) return;
    // Reached only when no question claimed the key. The frame mark catches a question that closed
    // on the back key earlier in this frame, the visibility test one whose Update is still to
    // come, so the order of the two components does not matter.
    if (shown) HidePauseMenu();
    else if (CanPause()) ShowPauseMenu();
}

void UIPauseMenu::FillPips(const std::vector<engine::Ref<engine::Image>>& pips, int level, const engine::SpriteRef& active) {
    // With level 2 and five images, images 0 and 1 get the active sprite and the other three the
    // empty one. Level 0 lights none, and a level beyond the row's length simply lights the whole
    // row.
    for (std::size_t i = 0; i < pips.size(); ++i)
        if (engine::Image* pip = pips[i].get()) pip->sprite = static_cast<int>(i) < level ? active : emptyCharacterLevel;
}

void UIPauseMenu::ShowPauseMenu() {
    filling_ = true;
    // Read from the store at each opening, since the main menu's settings panel changes the same
    // values through StoreSettings.
    if (engine::Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(Profiler::GetSettingValueAsBool("ToggleMusic", true));
    if (engine::Toggle* t = soundToggle.get()) t->SetIsOnWithoutNotify(Profiler::GetSettingValueAsBool("ToggleSound", true));
    if (engine::Toggle* t = bloodToggle.get()) t->SetIsOnWithoutNotify(Profiler::GetSettingValueAsBool("ToggleBlood", true));
    filling_ = false;
    Character* knight = Character::active.get();
    // Without a knight the three rows are drawn as level 0, so no sprites remain from an earlier
    // opening.
    FillPips(levelKnives, knight ? knight->knivesLevel() : 0, activeKnivesLevel);
    FillPips(levelImmortals, knight ? knight->immortalsLevel() : 0, activeImmortalsLevel);
    FillPips(levelJumps, knight ? knight->jumpsLevel() : 0, activeJumpsLevel);
    SoundObject::SingletonPlay("PanelOn");
    SetActive(mainPanel, true);
    SetActive(pauseButton, false);
    ShowControls(false);
    UITreasury::ShowCoinsInfo(nullptr);
}

void UIPauseMenu::HidePauseMenu() {
    // Without this a call on a closed menu would play the closing sound and switch the controls on
    // under whatever screen had hidden them.
    if (!isVisible()) return;
    SoundObject::SingletonPlay("PanelOff");
    SetActive(mainPanel, false);
    // The pause button is not restored here: Update does that once CanPause allows it.
    ShowControls(true);
    UITreasury::HideCoinsInfo();
}

void UIPauseMenu::OnUpdateSettings() {
    if (filling_) return;
    // A switch that is not wired up counts as on, and is stored that way.
    auto on = [](const engine::Ref<engine::Toggle>& t) { return !t || t->isOn; };
    StoreSettings(on(soundToggle), on(musicToggle), on(bloodToggle));
}

void UIPauseMenu::StoreSettings(bool sound, bool music, bool blood) {
    Profiler::SetSettingBoolValue("ToggleSound", sound);
    Profiler::SetSettingBoolValue("ToggleMusic", music);
    Profiler::SetSettingBoolValue("ToggleBlood", blood);
    Profiler::Save();
    // The live flags follow the stored values in the same call, so a change is felt at once and
    // the two do not drift apart.
    GameRules::isBloodEnabled = blood;
    SoundManager::isSound = sound;
    SoundManager::isMusic = music;
}

void UIPauseMenu::RestartGame() {
    // The menu is passed as the owner, so the question closes unanswered if the menu is destroyed.
    // The callback captures nothing and does not depend on the menu still being there.
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.RestartTitle"), Lexicon::GetDef("UI.Modal.RestartDesc"),
                                    [](bool yes) {
                                        if (!yes) return;
                                        // Done only after a yes and before the load, so the new
                                        // level does not start from the old character. ToMainMenu
                                        // leaves this step out, which is what keeps the run.
                                        Profiler::CleanCharacter();
                                        // GenerateLevel is handed over as a function for the
                                        // loader to call; it does not run here.
                                        GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel);
                                    },
                                    this);
}

void UIPauseMenu::ToMainMenu() {
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.ExitMenuTitle"), Lexicon::GetDef("UI.Modal.ExitMenuDesc"),
                                    [](bool yes) {
                                        if (!yes) return;
                                        // The run stays saved: the menu's adventure continues it.
                                        LevelGenerator::ZeroingByTorvel();
                                        // The menu belongs to the scene still to be loaded, so
                                        // there is no object to capture yet. The static Show looks
                                        // it up when the callback runs, and window 1 is the
                                        // adventure.
                                        GameRules::LoadLevel("Menu", [] { UIMainMenu::Show(1); });
                                    },
                                    this);
}

}  // namespace game
