/*
 * Turns two events into the look of a reward button: `rewardGaSet` switches between countdown and
 * offer, and `rewardTx` fills in the countdown text. TimeManager sends both from its update.
 * Listening lasts from OnEnable to OnDisable.
 */
#include "publisher/RewardBtnUITx.h"

#include "publisher/EventCenter.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(RewardBtnUITx)

void RewardBtnUITx::Describe(engine::Describer& d) {
    d.Field("tx", tx);
    d.Field("tx2", tx2);
    d.Field("image", image);
}

void RewardBtnUITx::OnEnable() {
    EventCenter::AddListener(EventTypes::rewardGaSet, CallBack<bool>::Of(this, &RewardBtnUITx::rewardGaSet));
    EventCenter::AddListener(EventTypes::rewardTx, CallBack<std::string>::Of(this, &RewardBtnUITx::rewardTx));
}

void RewardBtnUITx::OnDisable() {
    // The table may have been cleared meanwhile (a reset); there is nothing left to remove then.
    if (!EventCenter::HasListeners(EventTypes::rewardGaSet) || !EventCenter::HasListeners(EventTypes::rewardTx)) return;
    // These must name the same object and methods as in OnEnable, since they stand for the
    // listeners added there.
    EventCenter::RemoveListener(EventTypes::rewardGaSet, CallBack<bool>::Of(this, &RewardBtnUITx::rewardGaSet));
    EventCenter::RemoveListener(EventTypes::rewardTx, CallBack<std::string>::Of(this, &RewardBtnUITx::rewardTx));
}

void RewardBtnUITx::rewardTx(std::string text) {
    if (engine::Text* t = tx.get()) t->SetText(std::move(text));
}

// `on` means the cool-down is running: the countdown shows, the offer hides and the image ignores
// touches.
void RewardBtnUITx::rewardGaSet(bool on) {
    if (engine::Text* t = tx.get()) t->gameObject()->SetActive(on);
    if (engine::GameObject* other = tx2.get()) other->SetActive(!on);
    if (engine::Image* i = image.get()) i->raycastTarget = !on;
}

}  // namespace game
