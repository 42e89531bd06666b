// A label of the publisher screens: before its first frame it shows the publisher table's content for
// `LangKey` (LanguageManager), or keeps its authored text when the table has no such key.
#pragma once

#include <string>

#include "engine/Describe.h"
#include "engine/ui/Text.h"

namespace game {

class UtlitLang : public engine::Component {
    BRAZIER_COMPONENT(UtlitLang)
public:
    std::string LangKey;
    engine::Ref<engine::Text> tx;  // the text of the same object when not authored

    void Describe(engine::Describer& d) override;
    void Start() override;
};

}  // namespace game
