#include "data/LexiconSettings.h"

#include <map>

namespace game::LexiconSettings {
namespace {
// Held in memory until the profile store is in; only this file changes when it is.
std::map<std::string, std::string, std::less<>>& Store() {
    static std::map<std::string, std::string, std::less<>> s;
    return s;
}
}  // namespace

std::string Language() {
    auto it = Store().find("SGS_Language");
    return it == Store().end() ? std::string() : it->second;
}
void SetLanguage(std::string_view language) { Store()["SGS_Language"] = std::string(language); }
bool Detected() {
    auto it = Store().find("SGS_SettingsDetected");
    return it != Store().end() && it->second != "0";
}
void SetDetected(bool detected) { Store()["SGS_SettingsDetected"] = std::string(1, detected ? '1' : '0'); }
void Save() {}

}  // namespace game::LexiconSettings
