// The publisher screens' own text table: key -> content pairs from the JSON resource "textZh"
// (assets/lang/textZh.json, {"GameLanguages": [{"Key": ..., "Content": ...}, ...]}).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Describe.h"
#include "publisher/SingletonMono.h"

namespace game {

class LanguageManager : public SingletonMono<LanguageManager> {
    BRAZIER_COMPONENT(LanguageManager)
public:
    struct jsonman {
        std::string Key;
        std::string Content;
    };
    struct jsonMandata {
        std::vector<jsonman> GameLanguages;
    };

    static constexpr const char* kResource = "lang/textZh.json";

    jsonMandata jsonMan;
    std::unordered_map<std::string, std::string> LangDatalang;

    // Loads the resource. A missing or malformed resource leaves the table empty; a repeated key keeps its
    // first content. Both are logged.
    void Awake() override;
    // Parses resource text into jsonMan and LangDatalang; `what` names it in the log.
    void Load(const std::string& text, std::string_view what);
    // The content for `key`, or null.
    const std::string* Find(std::string_view key) const;
};

}  // namespace game
