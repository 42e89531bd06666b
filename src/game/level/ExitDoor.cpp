#include "game/level/ExitDoor.h"

#include "audio/SoundObject.h"
#include "game/character/Character.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ExitDoor)

void ExitDoor::Describe(engine::Describer& d) {
    d.Field("endlessWorld", endlessWorld);
    d.Field("smartAnimator", smartAnimator);
}

void ExitDoor::OnTriggerEnter2D(engine::Collider2D* collider) { CharacterEnter(ColliderNode(collider)); }

// A knight revived while standing in the doorway never enters it again: staying in it counts too.
void ExitDoor::OnTriggerStay2D(engine::Collider2D* collider) {
    if (!used_) CharacterEnter(ColliderNode(collider));
}

void ExitDoor::CharacterEnter(engine::GameObject* node) {
    // A second contact (another fixture, leaving and coming back) must not win the level twice.
    if (used_ || !IsCharacterNode(node)) return;
    // The door stays open for later while the knight cannot take the victory (0 hearts behind the game-over
    // panel, or already dead): a revival must still be able to win the level. Nor does it take a knight on
    // his way back to a brazier: a revival or a lost heart sends him there from the doorway, and he has to
    // come back.
    Character* knight = Character::active.get();
    if (!knight || knight->isDead || knight->isVictory || knight->isGameOver() || knight->isBetweenRooms()) return;
    used_ = true;
    TemporaryBuffs::LevelEnds();
    SoundObject::SingletonPlay("DoorOpen", transform()->position());
    if (auto* a = smartAnimator.get()) a->SetAnimation(1);
    Character::active->transform()->SetPosition(transform()->position());
    Character::PlayVictory();
}

}  // namespace game
