#include "data/UtlitLang.h"

#include "data/LanguageManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UtlitLang)

void UtlitLang::Describe(engine::Describer& d) {
    d.Field("LangKey", LangKey);
    d.Field("tx", tx);
}

void UtlitLang::Start() {
    if (!tx) tx = GetComponent<engine::Text>();
    // The table is made on first use, so the first label of a screen loads it.
    if (const std::string* content = LanguageManager::instance()->Find(LangKey))
        if (engine::Text* text = tx.get()) text->SetText(*content);
}

}  // namespace game
