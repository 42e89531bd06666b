/*
 * Runs a consent panel whose texts arrive as host messages. HostResponse puts the title and main
 * text straight into their labels, but keeps the two long texts until a Detailed call shows them
 * through ShowDetailed. AgreeCheck enables the accept button, and PrivacyPolicyResult stores the
 * acceptance that Start looks for on the next load.
 */
#include "publisher/TermsOfUseAndAdviceAndPrivacyPolicy.h"

#include "engine/Application.h"
#include "engine/SettingsStore.h"
#include "game/flow/Profiler.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(TermsOfUseAndAdviceAndPrivacyPolicy)

void TermsOfUseAndAdviceAndPrivacyPolicy::Describe(engine::Describer& d) {
    d.Field("_mainPanel", _mainPanel);
    d.Field("_title", _title);
    d.Field("_privacyContent", _privacyContent);
    d.Field("_detailedContent", _detailedContent);
    d.Field("_detailedIngameContent", _detailedIngameContent);
    d.Field("_acceptButton", _acceptButton);
    d.Field("_detailedPanel", _detailedPanel);
    d.Field("_detailedIngamePanel", _detailedIngamePanel);
    d.Field("_privacyPolicyText", _privacyPolicyText);
    d.Field("_termsOfUseText", _termsOfUseText);
    d.Op("DetailedPP", &TermsOfUseAndAdviceAndPrivacyPolicy::DetailedPP);
    d.Op("DetailedTU", &TermsOfUseAndAdviceAndPrivacyPolicy::DetailedTU);
    d.Op("AgreeCheck", &TermsOfUseAndAdviceAndPrivacyPolicy::AgreeCheck);
    d.Op("PrivacyPolicyResult", &TermsOfUseAndAdviceAndPrivacyPolicy::PrivacyPolicyResult);
}

// With no stored acceptance the panel keeps the state the scene gave it.
void TermsOfUseAndAdviceAndPrivacyPolicy::Start() {
    if (engine::SettingsStore::Get().GetInt(KEY, 0) > 0)
        if (engine::GameObject* p = _mainPanel.get()) p->SetActive(false);
}

// The text is copied into the label at this moment, so a host message that comes later shows at
// the next opening.
void TermsOfUseAndAdviceAndPrivacyPolicy::ShowDetailed(const engine::Ref<engine::GameObject>& panel,
                                                       const engine::Ref<engine::Text>& content, const std::string& text) {
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    if (engine::Text* t = content.get()) t->SetText(text);
}

void TermsOfUseAndAdviceAndPrivacyPolicy::AgreeCheck(bool ticked) {
    if (engine::Button* b = _acceptButton.get()) b->SetInteractable(ticked);
}

void TermsOfUseAndAdviceAndPrivacyPolicy::PrivacyPolicyResult(bool accepted) {
    // Declining stores nothing, so the question is still open at the next start.
    if (!accepted) {
        engine::Application::Quit();
        return;
    }
    // Start takes a value above 0 as accepted.
    engine::SettingsStore::Get().SetInt(KEY, 1);
    Profiler::Save();
    if (engine::GameObject* p = _mainPanel.get()) p->SetActive(false);
}

void TermsOfUseAndAdviceAndPrivacyPolicy::HostResponse(const std::string& message) {
    // Split at the first "$" only: the text itself may hold more.
    const std::size_t at = message.find('$');
    // A message without "$" is ignored, and so is one with an unknown key.
    if (at == std::string::npos) return;
    // "PP$a$b" gives the key "PP" and the text "a$b".
    const std::string key = message.substr(0, at), text = message.substr(at + 1);
    if (key == "Title") {
        if (engine::Text* t = _title.get()) t->SetText(text);
    } else if (key == "PC") {
        if (engine::Text* t = _privacyContent.get()) t->SetText(text);
    } else if (key == "PP") {
        _privacyPolicyText = text;
    } else if (key == "TU") {
        _termsOfUseText = text;
    }
}

}  // namespace game
