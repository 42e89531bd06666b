// The lexicon's two settings in the profile store: "SGS_Language" and "SGS_SettingsDetected".
#pragma once

#include <string>
#include <string_view>

namespace game::LexiconSettings {

// The chosen table's asset name; "" or "Default" means no table.
std::string Language();
void SetLanguage(std::string_view language);
// Whether the language was picked from the system language already.
bool Detected();
void SetDetected(bool detected);
// Flushes the profile store.
void Save();

}  // namespace game::LexiconSettings
