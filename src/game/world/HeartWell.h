// The heart well sells one heart for 75 gold, asking first through the publisher's yes/no pop-up.
#pragma once

#include "game/world/Usable.h"

namespace game {

class HeartWell : public Usable {
    BRAZIER_COMPONENT(HeartWell)
public:
    static constexpr int kPrice = 75;
    static constexpr const char* kNoGoldTip = "金币不足，需要75金币开启水井";
    static constexpr const char* kQuestion = "是否花费75金币增加1点生命值";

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
