// The boss's health bar: shown with the boss's name while a boss exists, its fill following the boss's health.
#pragma once

#include "engine/Describe.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIBossHealth : public engine::Component {
    BRAZIER_COMPONENT(UIBossHealth)
public:
    static inline engine::Ref<UIBossHealth> bossHealth;

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Text> bossName, bossNameShadow;
    engine::Ref<engine::Image> bossHealthFiller;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
