// The heart well sells one heart for 75 gold, asking first through the publisher's yes/no pop-up. Its tip, its
// question and the pop-up's buttons are read from the language tables (the Chinese table holds the publisher's
// own wording), so that every player can read what the well asks.
#pragma once

#include "game/world/Usable.h"

namespace game {

class HeartWell : public Usable {
    BRAZIER_COMPONENT(HeartWell)
public:
    static constexpr int kPrice = 75;
    static constexpr const char* kNoGoldTipKey = "UI.Playtest.WellNoGold";    // {0}: the price
    static constexpr const char* kQuestionKey = "UI.Playtest.WellQuestion";  // {0}: the price

    engine::TemplateRef buyDebris;

    void Describe(engine::Describer& d) override;
    static constexpr float kUseTime = 2;  // seconds of standing still before the well asks
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }
    // The pop-up's yes.
    void YesQueDi();
    bool isAsking() const { return IsUIToog; }

private:
    // Whether the knight can buy now; else the tip and the question mark.
    bool CanBuy() const;
    bool IsUIToog = false;
};

}  // namespace game
