// The knife ammunition: one icon per knife the spell level gives, ready (clip 0) or spent (clip 1).
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace game {

class SmartAnimator;

class UIKnivesStatus : public engine::Component {
    BRAZIER_COMPONENT(UIKnivesStatus)
public:
    std::vector<engine::Ref<SmartAnimator>> knives;

    static constexpr int kReady = 0, kSpent = 1;

    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
