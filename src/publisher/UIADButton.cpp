/*
 * Lets the player trade a rewarded video for a jump to the next checkpoint. A press asks a yes/no
 * question; a yes arms isWaitingForAd and saves the positions, and the advert result that follows
 * either moves the knight or explains that the reward was lost. The lock is polled every frame for
 * the cover and tested again on the press.
 */
#include "publisher/UIADButton.h"

#include "data/Lexicon.h"
#include "game/bosses/Boss.h"
#include "game/character/Character.h"
#include "game/flow/PositionsSaver.h"
#include "game/level/LevelGenerator.h"
#include "game/world/BrazierCheckpoint.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIADButton)

void UIADButton::Describe(engine::Describer& d) {
    d.Field("button", button);
    d.Field("timerButton", timerButton);
    d.Field("ADLocked", ADLocked);
    d.Op("OnPressed", &UIADButton::OnPressed);
}

bool UIADButton::IsLocked() { return LevelGenerator::isADSkipLocked || static_cast<bool>(Boss::currentBoss); }

void UIADButton::Update() {
    if (engine::GameObject* cover = ADLocked.get()) cover->SetActive(IsLocked());
    if (engine::GameObject* timer = timerButton.get()) timer->SetActive(false);
    if (engine::Button* b = button.get()) b->gameObject()->SetActive(true);
}

void UIADButton::OnPressed() {
    if (IsLocked()) return;
    // The answer can arrive after this button is gone, so the lambda holds a Ref and checks it
    // instead of using this.
    engine::Ref<UIADButton> self(this);
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Services.HelpADTitle"), Lexicon::GetDef("UI.Services.HelpADDesc"),
                                    [self](bool yes) {
                                        if (UIADButton* b = self.get()) b->OnModalResult(yes);
                                    },
                                    this);
    // An advert-gated question: "yes" first plays the video, and only a watched one answers it.
    UIModalPanelsManager::videoIson = true;
}

void UIADButton::OnModalResult(bool result) {
    if (!result) return;
    isWaitingForAd = true;
    PositionsSaver::Save();
}

void UIADButton::OnAdResult(AdResult result) {
    // Only the first result after a yes counts; clearing the flag before acting makes a repeated
    // or unrequested result do nothing.
    if (!isWaitingForAd) return;
    isWaitingForAd = false;
    if (result != AdResult::Success) {
        Invoke([] { UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef("UI.Modal.RewardLostTitle"),
                                                       Lexicon::GetDef("UI.Modal.RewardLostDesc"), nullptr); },
               0.15f);
        return;
    }
    BrazierCheckpoint* next = BrazierCheckpoint::GetNextCheckpoint();
    Character* knight = Character::active.get();
    if (!next || !knight) return;
    knight->transform()->SetPosition(next->transform()->position());
    // Speed from before the jump would otherwise carry the knight away from the checkpoint.
    knight->SetVelocity({});
    LevelGenerator::SetCurrentBox(LevelGenerator::GetLevelBox(next->levelBoxID));
    next->OnToggle(true);
}

}  // namespace game
