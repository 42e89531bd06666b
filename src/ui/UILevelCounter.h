// "Level 12": the level number, refreshed every physics step (and once at the start, so it never shows blank).
#pragma once

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UILevelCounter : public engine::Component {
    BRAZIER_COMPONENT(UILevelCounter)
public:
    engine::Ref<engine::Text> levelCounter;

    void Start() override { Refresh(); }
    void FixedUpdate() override { Refresh(); }
    void Describe(engine::Describer& d) override;

private:
    void Refresh();
};

}  // namespace game
