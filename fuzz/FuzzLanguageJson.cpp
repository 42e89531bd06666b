// The JSON table of extra texts (lang/textZh.json) as the language manager loads it.
// Seeds: assets/lang/*.json
#include "Common.h"
#include "data/LanguageManager.h"
#include "engine/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    static game::LanguageManager* manager = [] {
        auto* go = engine::GameObject::Create("Languages");
        return go->AddComponent<game::LanguageManager>();
    }();
    manager->Load(std::string(fuzz::Text(data, size)), "fuzz");
    manager->Find("UI.Game.Lvl");
    return 0;
}
