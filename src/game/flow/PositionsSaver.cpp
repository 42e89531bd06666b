#include "game/flow/PositionsSaver.h"

#include "engine/GameObject.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelGenerator.h"

namespace game {

void PositionsSaver::Save() {
    Character* knight = Character::active.get();
    if (!knight) return;
    isSaved_ = true;
    savedPosition_ = knight->transform()->position();
    // The knight's current room, not the last checkpoint's: a knight that moved on must come back where it is.
    GameRules* rules = GameRules::gameRules.get();
    savedBox_ = rules ? rules->currentLevelBox : engine::Ref<LevelBox>();
}

void PositionsSaver::Restore() {
    Character* knight = Character::active.get();
    if (!knight) return;
    knight->transform()->SetPosition(savedPosition_);
    LevelGenerator::SetCurrentBox(savedBox_.get());
}

}  // namespace game
