// A passage between the main rooms: entering its trigger moves the knight to the neighbouring room.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class LevelBox;

class BoxExit : public engine::Component {
    BRAZIER_COMPONENT(BoxExit)
public:
    engine::Ref<LevelBox> levelBox;  // set by the room
    engine::Ref<engine::Transform> exitPoint;
    TransitionType transitionType = TransitionType::HorizontalCoridor;
    bool isBackWay = false;

    void Describe(engine::Describer& d) override;
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    // The knight's node entered the passage.
    void CharacterEnter(engine::GameObject* node);
};

}  // namespace game
