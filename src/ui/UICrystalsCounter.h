// The player's crystals (kept across runs) at the top of the screen.
#pragma once

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UICrystalsCounter : public engine::Component {
    BRAZIER_COMPONENT(UICrystalsCounter)
public:
    engine::Ref<engine::Text> crystalsCounter;
    int lastCrystalsCount = -1;  // what the text shows; -1 before the first write

    void Update() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
