// The knight's hearts, the hearts lost since the level's best (broken hearts), and the shield charges.
// Icons change only when the counts do.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace game {

class UICharacterStats : public engine::Component {
    BRAZIER_COMPONENT(UICharacterStats)
public:
    std::vector<engine::Ref<engine::GameObject>> heartsIcons, brokenHeartsIcons, immortalsIcons;
    int hearts = -1, immortals = -1;  // what the icons show; -1 before the first draw

    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    int maxHearts_ = -1;
};

}  // namespace game
