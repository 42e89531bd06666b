#include "game/character/Character.h"

#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "game/world/Usable.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Character)

void Character::Describe(engine::Describer& d) {
    d.Field("hearts", hearts);
    d.Field("gold", gold);
    d.Field("knivesLevel", knivesLevel);
    d.Field("immortalsLevel", immortalsLevel);
    d.Field("jumpsLevel", jumpsLevel);
}

void Character::SaveCharacter() {
    Profiler::SetCharacterInt("Hearts", hearts);
    Profiler::SetCharacterInt("Gold", gold);
    Profiler::SetCharacterInt("KnivesLevel", knivesLevel);
    Profiler::SetCharacterInt("ImmortalsLevel", immortalsLevel);
    Profiler::SetCharacterInt("JumpsLevel", jumpsLevel);
    Profiler::SetCharacterString("Orbs", orbs);
    Profiler::SetCharacterString("StatusEffects", statusEffects);
    Profiler::SetCharacterString("Inventory", inventory);
}

void Character::RespawnCharacter(engine::Vector3 position, int hearts, int gold, int knivesLevel, int immortalsLevel,
                                 int jumpsLevel, const std::string& orbsSaveString,
                                 const std::string& statusEffectsSaveString) {
    Character* c = active.get();
    if (!c) return;
    c->transform()->SetPosition(position);
    c->hearts = hearts;
    c->gold = gold;
    c->knivesLevel = knivesLevel;
    c->immortalsLevel = immortalsLevel;
    c->jumpsLevel = jumpsLevel;
    c->orbs = orbsSaveString;
    c->statusEffects = statusEffectsSaveString;
    c->isDead = false;
    c->isVictory = false;
}

void Character::PlayVictory() {
    Character* c = active.get();
    if (!c || c->isDead || c->isVictory) return;
    c->isVictory = true;
    GameRules::Victory();
}

void Character::TransitionToLevelLocation(LevelBox* levelBox, engine::Transform* exitPoint, bool /*isBackWay*/) {
    if (!levelBox || !exitPoint) return;
    transform()->SetPosition(exitPoint->position());
    LevelGenerator::SetCurrentBox(levelBox);
}

}  // namespace game
