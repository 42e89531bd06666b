/*
 * Reads a JSON list of key and content pairs and answers look-ups by key. Awake fetches the
 * resource text and passes it to Load, which fills both an ordered list and a hash map; Find
 * consults only the map. Bad entries are logged and skipped, so the rest of the table still loads.
 */
#include "data/LanguageManager.h"

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(LanguageManager)

void LanguageManager::Awake() {
    std::string text;
    if (!engine::Assets::ReadText(engine::Assets::Path(kResource), text)) {
        engine::Log::Error(std::string("[Lexicon:Error] textZh: cannot read ") + kResource);
        return;
    }
    Load(text, kResource);
}

void LanguageManager::Load(const std::string& text, std::string_view what) {
    // Cleared before parsing, so a failed load leaves nothing of an earlier table.
    jsonMan = {};
    LangDatalang.clear();
    auto error = [&](const std::string& why) {
        engine::Log::Error("[Lexicon:Error] textZh: " + std::string(what) + ": " + why);
    };
    // With exceptions turned off, a syntax error yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return error("not valid JSON");
    if (!doc.is_object() || !doc.contains("GameLanguages") || !doc["GameLanguages"].is_array())
        return error("no \"GameLanguages\" list");
    int index = 0;
    for (const auto& entry : doc["GameLanguages"]) {
        // Counted before any skip, so logged positions match the JSON list, starting at 0.
        const int at = index++;
        if (!entry.is_object() || !entry.contains("Key") || !entry["Key"].is_string() ||
            (entry.contains("Content") && !entry["Content"].is_string())) {
            error("entry " + std::to_string(at) + " skipped: it needs a string \"Key\" and \"Content\"");
            continue;
        }
        jsonman item{entry["Key"].get<std::string>(), entry.value("Content", std::string())};
        // emplace doesn't overwrite an existing key. The list still receives the repeated entry,
        // so it can be longer than the map.
        if (!LangDatalang.emplace(item.Key, item.Content).second)
            error("entry " + std::to_string(at) + ": the key \"" + item.Key + "\" repeats; the first one stands");
        jsonMan.GameLanguages.push_back(std::move(item));
    }
}

const std::string* LanguageManager::Find(std::string_view key) const {
    auto it = LangDatalang.find(std::string(key));
    // The pointer refers into the map and is invalid once Load clears it.
    return it == LangDatalang.end() ? nullptr : &it->second;
}

}  // namespace game
