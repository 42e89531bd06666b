#include "game/character/Character.h"

#include "game/flow/Profiler.h"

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

}  // namespace game
