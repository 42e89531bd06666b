// A label that translates itself: the Text on its object shows the lexicon's text for the object's own name
// ("UI.Menu.Adventure"), framed by `space`, and with `useMargin` on a line of its own.
//
// It translates when created and each time it is enabled, not when the language changes: a screen picks up a
// new language by being switched off and on again.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace game {

class UILXHandler : public engine::Component {
    BRAZIER_COMPONENT(UILXHandler)
public:
    std::string space;
    bool useMargin = false;

    void Describe(engine::Describer& d) override;
    void Awake() override { Refresh(); }
    void OnEnable() override { Refresh(); }

    // The text the label shows for its name in the current language.
    std::string Compose() const;

private:
    void Refresh();
};

}  // namespace game
