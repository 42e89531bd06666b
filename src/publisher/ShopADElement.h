// A shop offer of crystals for a rewarded video, within the daily quota, with its "n/5" counter.
#pragma once

#include "engine/Describe.h"
#include "engine/ui/Text.h"

namespace game {

class ShopADElement : public engine::Component {
    BRAZIER_COMPONENT(ShopADElement)
public:
    engine::Ref<engine::Text> counter;
    int _crystalCount = 10;

    void Describe(engine::Describer& d) override;
    void Start() override;
    // The button: the confirmation, then the video.
    void OnPressed();
    void RewardResult();
    static void Grant(int crystals);
    void ShowCount(int remaining);
};

}  // namespace game
