/*
 * Drives the wait for a rewarded video on the game-over panel and passes the choices on to the
 * active knight. WatchVideo notes the knight's failure count and starts the wait; Update ends it
 * when that count changes or the clock runs out, and OnEnable clears any old one. SetWaiting is
 * the one place that changes the state, the clock, the button and the notice together.
 */
#include "ui/UIGameOverPanel.h"

#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/character/Character.h"
#include "ui/UILevelDeath.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIGameOverPanel)

void UIGameOverPanel::Describe(engine::Describer& d) {
    d.Field("videoButton", videoButton);
    d.Field("notice", notice);
    d.Field("replayPrice", replayPrice);
    d.Field("answerTimeout", answerTimeout);
    d.Op("WatchVideo", &UIGameOverPanel::WatchVideo);
    d.Op("GiveUp", &UIGameOverPanel::GiveUp);
}

void UIGameOverPanel::OnEnable() {
    SetWaiting(false, nullptr);
    if (engine::Text* price = replayPrice.get()) {
        Character* knight = Character::active.get();
        // Without an active knight the price is worked out for 0 gold, which gives 0 and so the
        // no-gold text.
        const int cost = UILevelDeath::RespawnPrice(knight ? knight->gold() : 0);
        // Too little gold for the replay: giving up leads to the death screen instead.
        price->SetText(cost >= 1 ? Lexicon::GetDef("UI.Game.GameOverReplayPrice", cost) : Lexicon::GetDef("UI.Screens.GameOverNoGold"));
    }
}

void UIGameOverPanel::Update() {
    if (!waiting_) return;
    Character* knight = Character::active.get();
    if (knight && knight->videoFailures() != failuresSeen_) {
        SetWaiting(false, "UI.Game.GameOverNoVideo");
        return;
    }
    waitedFor_ += engine::Time::unscaledDeltaTime;
    if (waitedFor_ >= answerTimeout) {
        engine::Log::Warning("[UIGameOverPanel] the rewarded video never answered; offering it again");
        SetWaiting(false, "UI.Game.GameOverNoVideo");
    }
}

void UIGameOverPanel::WatchVideo() {
    Character* knight = Character::active.get();
    if (!knight || waiting_) return;
    // The count is taken before the request: a failure reported during VideoHpOld would otherwise
    // be part of the baseline and go unnoticed until the timeout.
    failuresSeen_ = knight->videoFailures();
    SetWaiting(true, "UI.Game.GameOverWaiting");
    knight->VideoHpOld();
}

void UIGameOverPanel::GiveUp() {
    if (Character* knight = Character::active.get()) knight->GameOverEndStartGame();
}

void UIGameOverPanel::SetWaiting(bool waiting, const char* noticeKey) {
    waiting_ = waiting;
    waitedFor_ = 0;
    if (engine::Button* b = videoButton.get()) b->SetInteractable(!waiting);
    if (engine::Text* t = notice.get()) t->SetText(noticeKey ? Lexicon::GetDef(noticeKey) : std::string());
}

}  // namespace game
