// A self-contained consent panel fed by host messages ("Title$…", "PC$…", "PP$…", "TU$…"). Its acceptance is
// stored as an int under KEY; declining ends the program.
#pragma once

#include <string>

#include "engine/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The long texts live here as strings, apart from the labels, because two documents take turns in
// one panel. HostResponse should have delivered them before a Detailed call, or the panel opens
// with an empty text.
class TermsOfUseAndAdviceAndPrivacyPolicy : public engine::Component {
    BRAZIER_COMPONENT(TermsOfUseAndAdviceAndPrivacyPolicy)
public:
    // The acceptance is saved under this exact string; changing it would make every player be
    // asked again.
    static constexpr const char* KEY = "TermsOfUseAndAdviceAndPrivacyPolicy_key_save";

    engine::Ref<engine::GameObject> _mainPanel;
    engine::Ref<engine::Text> _title, _privacyContent, _detailedContent, _detailedIngameContent;
    // Follows the tick box through AgreeCheck.
    engine::Ref<engine::Button> _acceptButton;
    engine::Ref<engine::GameObject> _detailedPanel, _detailedIngamePanel;
    std::string _privacyPolicyText, _termsOfUseText;

    void Describe(engine::Describer& d) override;
    void Start() override;

    // Both documents use the same panel and label, so opening one replaces the other's text. The
    // in-game pair below does the same with a panel of its own.
    void DetailedPP() { ShowDetailed(_detailedPanel, _detailedContent, _privacyPolicyText); }
    void DetailedTU() { ShowDetailed(_detailedPanel, _detailedContent, _termsOfUseText); }
    void DetailedIngamePP() { ShowDetailed(_detailedIngamePanel, _detailedIngameContent, _privacyPolicyText); }
    void DetailedIngameTU() { ShowDetailed(_detailedIngamePanel, _detailedIngameContent, _termsOfUseText); }
    void AgreeCheck(bool ticked);
    void PrivacyPolicyResult(bool accepted);
    void HostResponse(const std::string& message);

private:
    void ShowDetailed(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Text>& content,
                      const std::string& text);
};

}  // namespace game
