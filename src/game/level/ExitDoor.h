// The door that ends the level: the knight walking in starts his victory, once per level.
#pragma once

#include "core/Enums.h"
#include "fx/SmartAnimator.h"

namespace game {

class ExitDoor : public engine::Component {
    BRAZIER_COMPONENT(ExitDoor)
public:
    EndlessWorld endlessWorld = EndlessWorld::DungeonWorld;
    engine::Ref<SmartAnimator> smartAnimator;

    void Describe(engine::Describer& d) override;
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    void OnTriggerStay2D(engine::Collider2D* collider) override;
    void CharacterEnter(engine::GameObject* node);
    bool used() const { return used_; }

private:
    bool used_ = false;
};

}  // namespace game
