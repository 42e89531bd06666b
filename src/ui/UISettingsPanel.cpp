#include "ui/UISettingsPanel.h"

#include "data/Lexicon.h"
#include "game/flow/Profiler.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UISettingsPanel)

void UISettingsPanel::Describe(engine::Describer& d) {
    d.Field("languageText", languageText);
    d.Op("SetNextLanguage", &UISettingsPanel::SetNextLanguage);
    d.Op("SetPrevLanguage", &UISettingsPanel::SetPrevLanguage);
}

void UISettingsPanel::SetNextLanguage() { SetLanguage(true); }
void UISettingsPanel::SetPrevLanguage() { SetLanguage(false); }

void UISettingsPanel::SetLanguage(bool next) {
    std::string current = Profiler::GetSettingValue("Language");
    if (current.empty()) current = kFallbackLanguage;
    const Lexicon::Translation* table =
        next ? Lexicon::FindNextTranslation(current) : Lexicon::FindPrevTranslation(current);
    if (!table) return;  // no lexicon, or no tables: nothing to switch to
    Profiler::SetSettingStringValue("Language", table->AssetName());
    Profiler::Save();
    if (Lexicon* lexicon = Lexicon::lexicon()) lexicon->Translate();
    if (engine::Text* text = languageText.get()) text->SetText(table->translationTitle);
}

}  // namespace game
