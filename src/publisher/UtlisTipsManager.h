// Short floating tips (pooled, two seconds each) and a generic yes/no pop-up, for the world's objects.
#pragma once

#include <functional>
#include <string>

#include "engine/Describe.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "publisher/SingletonMono.h"

namespace game {

// Creat_Tips looks for this component on the tip's root object to set its text; a tip without it,
// or with tx unset, keeps the text it had.
class UtlisTipsCC : public engine::Component {
    BRAZIER_COMPONENT(UtlisTipsCC)
public:
    engine::Ref<engine::Text> tx;
    void Describe(engine::Describer& d) override { d.Field("tx", tx); }
};

class UtlisTipsManager : public SingletonMono<UtlisTipsManager> {
    BRAZIER_COMPONENT(UtlisTipsManager)
public:
    static constexpr const char* kPool = "Ut_tips_cc";
    // Resolved from the parent of GeneralPop, or from GeneralPop itself when it has no parent.
    static constexpr const char* GeneraStrPath = "GeneralPopUp/Begin/";
    static constexpr float kTipSeconds = 2;

    engine::TemplateRef ut;                    // the tip
    engine::Ref<engine::Transform> tranUiP;    // where tips appear
    engine::Ref<engine::GameObject> GeneralPop;
    // Read at the press, not at wiring; an empty one just closes the pop-up.
    std::function<void()> BtnYesInfo, BtnNOInfo;

    void Describe(engine::Describer& d) override;
    void Start() override;

    engine::GameObject* Creat_Tips(const std::string& text);
    // Empty labels fall back to the Lexicon's Yes and No.
    void Pop_OnInit(const std::string& message, std::function<void()> yes, std::function<void()> no = {},
                    const std::string& yesLabel = "", const std::string& noLabel = "");

private:
    engine::Text* PopText(const std::string& part) const;
    bool wired_ = false;
};

}  // namespace game
