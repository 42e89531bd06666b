// The menu's credits: one role and name at a time, changing every few seconds and fading in; the role fades
// only when it changes. Also the version label and the links out of the game.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UICredits : public engine::Component {
    BRAZIER_COMPONENT(UICredits)
public:
    struct CreditsPlacement {
        std::string LXCreditsActor;  // the role's key: "Credits.Actor." + this
        std::string creditsActor;    // the translated role, filled when the credits show
        std::string creditsName;
        void Describe(engine::Describer& d);
    };

    static inline engine::Ref<UICredits> manager;
    engine::Ref<engine::Text> creditsActor, creditsName;
    std::vector<CreditsPlacement> creditPlacements;
    int ID = 0;
    float switchingTime = 4, switchingDelay = 4;

    // Upper case of Latin and Cyrillic letters outside markup tags.
    static std::string ToUpper(std::string_view text);

    void Redraw();
    void Describe(engine::Describer& d) override;
    void Awake() override { manager = this; }
    void OnEnable() override;
    void Update() override;
};

class UIAppVersion : public engine::Component {
    BRAZIER_COMPONENT(UIAppVersion)
public:
    engine::Ref<engine::Text> version;
    static std::string ApplicationVersion();
    void OnEnable() override;
    void Describe(engine::Describer& d) override { d.Field("version", version); }
};

class UISocialLink : public engine::Component {
    BRAZIER_COMPONENT(UISocialLink)
public:
    std::string url;
    // Asks first, then opens the address in the browser.
    void OnClick();
    void Describe(engine::Describer& d) override;
};

}  // namespace game
