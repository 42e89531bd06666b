// The settings panel of the menu: the music, sound and blood switches (stored and applied at once, as the
// pause menu does), the language (the next or previous installed table, stored, loaded, its own name shown),
// the terms of use and the privacy policy, the key bindings, and the way back.
#pragma once

#include "engine/Describe.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace game {

class UISettingsPanel : public engine::Component {
    BRAZIER_COMPONENT(UISettingsPanel)
public:
    engine::Ref<engine::GameObject> googleAuthButton, googleAuthComplete;  // the sign-in objects: data only
    engine::Ref<engine::Toggle> musicToggle, soundToggle, bloodToggle;
    engine::Ref<engine::Text> languageText;

    // The name the panel shows while no language is stored.
    static constexpr const char* kFallbackLanguage = "ru_RU";

    void Describe(engine::Describer& d) override;
    void ShowSettings();
    void OnUpdateSettings();
    void SetNextLanguage();
    void SetPrevLanguage();
    void setTrems();
    void SetProvacy();
    void OnGoogleAuth() { OnSave(); }
    void OnSave();
    void Exitbtn();
    void ConnectionResult(bool) {}

private:
    void SetLanguage(bool next);
    bool filling_ = false;
};

}  // namespace game
