// The run's clock, HH:MM:SS; hidden while a boss fight runs.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UILevelTime : public engine::Component {
    BRAZIER_COMPONENT(UILevelTime)
public:
    static inline engine::Ref<UILevelTime> levelTime;

    // A child of this object: hiding it must not stop this component's frames.
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Text> timeValue;

    // Whole seconds as "HH:MM:SS"; the hours wrap at 24, as on every clock of the game.
    static std::string FormatTime(float seconds);

    void Awake() override { levelTime = this; }
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    int shownSeconds_ = -1;
};

}  // namespace game
