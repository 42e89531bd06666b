// The adventure view of the menu: starts or continues the saved run.
#pragma once

#include "engine/Describe.h"

namespace game {

class UIAdventureView : public engine::Component {
    BRAZIER_COMPONENT(UIAdventureView)
public:
    static inline engine::Ref<UIAdventureView> adventureView;

    // Loads "Game" and generates the level the profile says is next.
    void BeginAdventure();

    void Awake() override { adventureView = this; }
    void Describe(engine::Describer& d) override { d.Op("BeginAdventure", &UIAdventureView::BeginAdventure); }
};

}  // namespace game
