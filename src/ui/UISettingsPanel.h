// The settings panel of the menu. So far it cycles the language: the next or previous installed table is
// stored as "Language", saved, loaded, and its own name shown in `languageText`.
#pragma once

#include "engine/Describe.h"
#include "engine/ui/Text.h"

namespace game {

class UISettingsPanel : public engine::Component {
    BRAZIER_COMPONENT(UISettingsPanel)
public:
    engine::Ref<engine::Text> languageText;

    // The name the panel cycles from while no language is stored.
    static constexpr const char* kFallbackLanguage = "ru_RU";

    void Describe(engine::Describer& d) override;
    void SetNextLanguage();
    void SetPrevLanguage();

private:
    void SetLanguage(bool next);
};

}  // namespace game
