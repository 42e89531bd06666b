/*
 * Invokes a wired event list when the touching object is a knife or an Excalibur; both are tested
 * because the two classes share only the Bullet base.
 */
#include "game/character/CharacterKnifeHandler.h"

#include "game/character/CharacterExcalibur.h"
#include "game/character/CharacterKnife.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CharacterKnifeHandler)

void CharacterKnifeHandler::TriggerEnter(engine::GameObject* other) {
    if (other && (other->GetComponent<CharacterKnife>() || other->GetComponent<CharacterExcalibur>()))
        knifeEvent.Invoke();
}

void CharacterKnifeHandler::OnTriggerEnter2D(engine::Collider2D* collider) { TriggerEnter(ColliderNode(collider)); }

}  // namespace game
