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
    void OnCharacterUse(float time) override;

    // What the merchant pays for an item of that price on a level of that difficulty.
    static int PriceFor(int itemPrice, GeneratorDifficulty difficulty);
};

}  // namespace game
