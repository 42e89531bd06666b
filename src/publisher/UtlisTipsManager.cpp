/*
 * Shows pooled text tips and one reusable yes/no pop-up. The pop-up's buttons are wired once, to
 * handlers that read the current callbacks when pressed, so each new question only swaps the
 * callbacks and texts. A press hides the pop-up first and then runs the answer, which may
 * therefore open the next question.
 */
#include "publisher/UtlisTipsManager.h"

#include "data/Lexicon.h"
#include "publisher/ObjectTool.h"
#include "publisher/VelmoManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UtlisTipsCC)
BRAZIER_REGISTER_COMPONENT(UtlisTipsManager)

void UtlisTipsManager::Describe(engine::Describer& d) {
    d.Field("ut", ut);
    d.Field("tranUiP", tranUiP);
    d.Field("GeneralPop", GeneralPop);
}

void UtlisTipsManager::Start() {
    engine::GameObject* pop = GeneralPop.get();
    // Without a pop-up wired_ stays false, so a later call can still wire it. Once wired, a second
    // pass would add each listener again and hide an open pop-up.
    if (!pop || wired_) return;
    wired_ = true;
    engine::Transform* root = pop->transform()->parent() ? pop->transform()->parent() : pop->transform();
    const std::string base = std::string(GeneraStrPath);
    VelmoManager::AddButtonFunc(root, base + "Yes", [this] {
        if (engine::GameObject* p = GeneralPop.get()) p->SetActive(false);
        // Runs a copy, because the callback may call Pop_OnInit, which replaces BtnYesInfo while
        // it is running.
        if (auto yes = BtnYesInfo) yes();
    });
    VelmoManager::AddButtonFunc(root, base + "NO", [this] {
        if (engine::GameObject* p = GeneralPop.get()) p->SetActive(false);
        if (auto no = BtnNOInfo) no();
    });
    pop->SetActive(false);
}

engine::GameObject* UtlisTipsManager::Creat_Tips(const std::string& text) {
    engine::Transform* parent = tranUiP.get();
    // The setup lambda holds text by reference, so it may only run during this call.
    return ObjectTool::instance()->AddObjectPo(
        kPool, ut, kTipSeconds,
        [parent, &text](engine::Transform* t) {
            if (parent) t->SetParent(parent, false);
            VelmoManager::InitTransformLocal(t);
            if (auto* tip = t->gameObject()->GetComponent<UtlisTipsCC>(); tip && tip->tx) tip->tx->SetText(text);
        },
        nullptr);
}

engine::Text* UtlisTipsManager::PopText(const std::string& part) const {
    engine::GameObject* pop = GeneralPop.get();
    if (!pop) return nullptr;
    engine::Transform* root = pop->transform()->parent() ? pop->transform()->parent() : pop->transform();
    return VelmoManager::FindComponent<engine::Text>(root, std::string(GeneraStrPath) + part, true);
}

void UtlisTipsManager::Pop_OnInit(const std::string& message, std::function<void()> yes, std::function<void()> no,
                                  const std::string& yesLabel, const std::string& noLabel) {
    // Keeps the No action of an earlier question from answering this one.
    BtnNOInfo = nullptr;
    Start();  // wired even when asked before its first frame
    if (engine::GameObject* pop = GeneralPop.get()) pop->SetActive(true);
    if (engine::Text* t = PopText("Text")) t->SetText(message);
    if (engine::Text* t = PopText("Yes/Text")) t->SetText(yesLabel.empty() ? Lexicon::GetDef("UI.Modal.Yes") : yesLabel);
    if (engine::Text* t = PopText("NO/Text")) t->SetText(noLabel.empty() ? Lexicon::GetDef("UI.Modal.No") : noLabel);
    BtnYesInfo = std::move(yes);
    if (no) BtnNOInfo = std::move(no);
}

}  // namespace game
