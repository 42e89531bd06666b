/*
 * Answers a point query from the level box that the shared rules hold at the moment of the call.
 */
#include "fx/LogicArea.h"

#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"

namespace game {

bool IsInsideCurrentRoom(engine::Vector3 point) {
    GameRules* rules = GameRules::gameRules.get();
    LevelBox* box = rules ? rules->currentLevelBox.get() : nullptr;
    return box && box->IsLogicEnabled(point);
}

}  // namespace game
