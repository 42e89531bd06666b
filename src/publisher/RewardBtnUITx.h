// The label of a reward button with a cool-down: while enabled it listens for the countdown of the time
// manager, shows `tx` (the countdown) while the offer cools down and `tx2` when it is available, and lets the
// button's image take touches only when it is available.
#pragma once

#include <string>

#include "engine/Describe.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class RewardBtnUITx : public engine::Component {
    BRAZIER_COMPONENT(RewardBtnUITx)
public:
    engine::Ref<engine::Text> tx;
    engine::Ref<engine::GameObject> tx2;
    engine::Ref<engine::Image> image;

    void Describe(engine::Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;

    void rewardTx(std::string text);
    void rewardGaSet(bool on);
};

}  // namespace game
