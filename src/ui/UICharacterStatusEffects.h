// The knight's status effects: entry i stands for the effect of value i + 1. Refreshed when shown and in every
// other tenth of a second, which is often enough for effects that come and go with pickups.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace game {

class UICharacterStatusEffects : public engine::Component {
    BRAZIER_COMPONENT(UICharacterStatusEffects)
public:
    std::vector<engine::Ref<engine::GameObject>> statusEffects;

    void OnEnable() override { Refresh(); }
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void Refresh();
};

}  // namespace game
