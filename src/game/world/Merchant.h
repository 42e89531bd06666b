// The merchant buys one carried treasure per use, paying more on harder levels.
#pragma once

#include "game/world/Usable.h"

namespace game {

class SmartAnimator;

class Merchant : public Usable {
    BRAZIER_COMPONENT(Merchant)
public:
    engine::Ref<SmartAnimator> smartAnimator;
    engine::TemplateRef sellingDebris;
    engine::TemplateRef coinPreff;

    void Describe(engine::Describer& d) override;
    static constexpr float kUseTime = 2;  // seconds of standing still before the merchant buys
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }

    // What the merchant pays for an item of that price on a level of that difficulty.
    static int PriceFor(int itemPrice, GeneratorDifficulty difficulty);
};

}  // namespace game
