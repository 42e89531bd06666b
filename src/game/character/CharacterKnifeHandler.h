// A trigger that fires its event list when a knife or an Excalibur touches it (world objects that react to knives).
#pragma once

#include "engine/Describe.h"

namespace game {

class CharacterKnifeHandler : public engine::Component {
    BRAZIER_COMPONENT(CharacterKnifeHandler)
public:
    engine::EventList knifeEvent;

    void TriggerEnter(engine::GameObject* other);
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    void Describe(engine::Describer& d) override { d.Field("knifeEvent", knifeEvent); }
};

}  // namespace game
