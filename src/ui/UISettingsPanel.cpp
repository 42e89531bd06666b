/*
 * Fills the settings controls from the stored profile and writes the player's changes back.
 * ShowSettings sets the toggles and the language label; after that, OnUpdateSettings hands the
 * switch states to the pause menu's StoreSettings, and SetLanguage stores and applies a
 * neighbouring language. Describe exposes the handlers by name as operations, while the legal
 * texts, the save and the exit are passed on to HeaiUI and UIMainMenu when those exist.
 */
#include "ui/UISettingsPanel.h"

#include "data/Lexicon.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/Profiler.h"
#include "publisher/HeaiUI.h"
#include "ui/UIMainMenu.h"
#include "ui/UIPauseMenu.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UISettingsPanel)

void UISettingsPanel::Describe(engine::Describer& d) {
    d.Field("googleAuthButton", googleAuthButton);
    d.Field("googleAuthComplete", googleAuthComplete);
    d.Field("musicToggle", musicToggle);
    d.Field("soundToggle", soundToggle);
    d.Field("bloodToggle", bloodToggle);
    d.Field("languageText", languageText);
    d.Op("ShowSettings", &UISettingsPanel::ShowSettings);
    d.Op("OnUpdateSettings", &UISettingsPanel::OnUpdateSettings);
    d.Op("SetNextLanguage", &UISettingsPanel::SetNextLanguage);
    d.Op("SetPrevLanguage", &UISettingsPanel::SetPrevLanguage);
    d.Op("setTrems", &UISettingsPanel::setTrems);
    d.Op("SetProvacy", &UISettingsPanel::SetProvacy);
    d.Op("OnGoogleAuth", &UISettingsPanel::OnGoogleAuth);
    d.Op("OnSave", &UISettingsPanel::OnSave);
    d.Op("Exitbtn", &UISettingsPanel::Exitbtn);
}

void UISettingsPanel::ShowSettings() {
    // While filling_ is set, OnUpdateSettings returns at once, so a half-filled panel can't be
    // stored over the player's settings.
    filling_ = true;
    if (engine::Toggle* t = musicToggle.get()) t->SetIsOnWithoutNotify(Profiler::GetSettingValueAsBool("ToggleMusic", true));
    if (engine::Toggle* t = soundToggle.get()) t->SetIsOnWithoutNotify(Profiler::GetSettingValueAsBool("ToggleSound", true));
    if (engine::Toggle* t = bloodToggle.get()) t->SetIsOnWithoutNotify(Profiler::GetSettingValueAsBool("ToggleBlood", true));
    filling_ = false;
    std::string current = Profiler::GetSettingValue("Language");
    // The fallback is only used for the lookup here; nothing is written to the profile until the
    // player switches language.
    if (current.empty()) current = kFallbackLanguage;
    // An unknown table name leaves the label as it is.
    if (const Lexicon::Translation* table = Lexicon::FindTranslation(current))
        if (engine::Text* text = languageText.get()) text->SetText(table->translationTitle);
}

void UISettingsPanel::OnUpdateSettings() {
    if (filling_) return;
    // A toggle that isn't wired counts as on, matching the default of true in ShowSettings.
    // StoreSettings takes sound first, then music, then blood.
    auto on = [](const engine::Ref<engine::Toggle>& t) { return !t || t->isOn; };
    UIPauseMenu::StoreSettings(on(soundToggle), on(musicToggle), on(bloodToggle));
}

void UISettingsPanel::SetNextLanguage() { SetLanguage(true); }
void UISettingsPanel::SetPrevLanguage() { SetLanguage(false); }

void UISettingsPanel::SetLanguage(bool next) {
    std::string current = Profiler::GetSettingValue("Language");
    if (current.empty()) current = kFallbackLanguage;
    const Lexicon::Translation* table =
        next ? Lexicon::FindNextTranslation(current) : Lexicon::FindPrevTranslation(current);
    if (!table) return;  // no lexicon, or no tables: nothing to switch to
    // The profile keeps the table's asset name, which later lookups start from, while the label
    // shows its translationTitle. The choice is stored and saved before Translate runs.
    Profiler::SetSettingStringValue("Language", table->AssetName());
    Profiler::Save();
    if (Lexicon* lexicon = Lexicon::lexicon()) lexicon->Translate();
    if (engine::Text* text = languageText.get()) text->SetText(table->translationTitle);
}

void UISettingsPanel::setTrems() {
    if (HeaiUI* ui = HeaiUI::instance.get()) ui->BtnShiyong();
}

void UISettingsPanel::SetProvacy() {
    if (HeaiUI* ui = HeaiUI::instance.get()) ui->BtnYinShi();
}

void UISettingsPanel::OnSave() {
    if (UIMainMenu* menu = UIMainMenu::mainMenu.get()) menu->SaveSettings();
    // Runs even when there is no main menu, so the profile is still saved.
    Profiler::Save();
}

void UISettingsPanel::Exitbtn() {
    if (UIMainMenu* menu = UIMainMenu::mainMenu.get()) menu->exitbtn();
}

}  // namespace game
