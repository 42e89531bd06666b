// The run's gold at the top of the screen. With the developer tools on, P credits 100 gold, as found gold.
#pragma once

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UIGoldCounter : public engine::Component {
    BRAZIER_COMPONENT(UIGoldCounter)
public:
    engine::Ref<engine::Text> goldCounter;
    int lastGoldCount = -1;  // what the text shows; -1 before the first write

    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    float swell_ = 0;  // a short swell of the number when gold comes in, on real time
};

}  // namespace game
