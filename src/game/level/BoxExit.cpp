/*
 * Moves the knight between neighbouring main rooms. A trigger contact is narrowed down to the
 * knight's node, the owning room's levelBoxID gives the neighbour's number, and the knight is sent
 * to the passage on the neighbour's facing side. This relies on levelBox, which the room fills in
 * when it wakes.
 */
#include "game/level/BoxExit.h"

#include "engine/Log.h"
#include "game/character/Character.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(BoxExit)

void BoxExit::Describe(engine::Describer& d) {
    d.Field("exitPoint", exitPoint);
    d.Field("transitionType", transitionType);
    d.Field("isBackWay", isBackWay);
}

void BoxExit::OnTriggerEnter2D(engine::Collider2D* collider) { CharacterEnter(ColliderNode(collider)); }

void BoxExit::CharacterEnter(engine::GameObject* node) {
    if (!IsCharacterNode(node)) return;
    LevelBox* own = levelBox.get();
    if (!own || own->levelBoxID < 0) {
        engine::Log::Warning("[Generator] Passage " + gameObject()->name + " is not in a main room; ignored");
        return;
    }
    // From room 1 a back way leads to the exit passage of room 0, a forward way to the entrance of
    // room 2.
    LevelBox* target = LevelGenerator::GetLevelBox(isBackWay ? own->levelBoxID - 1 : own->levelBoxID + 1);
    BoxExit* arrival = target ? (isBackWay ? target->exitShadow.get() : target->enterShadow.get()) : nullptr;
    if (!arrival || !arrival->exitPoint) {
        engine::Log::Warning("[Generator] Passage " + gameObject()->name + " has no arrival passage; ignored");
        return;
    }
    Character::active->TransitionToLevelLocation(target, arrival->exitPoint.get(), isBackWay);
}

}  // namespace game
