/*
 * Ties the knight to one stone and later spends it. OnCharacterUse grants the status effect and
 * records the giver in the static currentStone; ShutdownStone follows that reference, swaps the
 * stone's layers to the spent look and clears it.
 */
#include "game/world/StoneOfLife.h"

#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(StoneOfLife)

void StoneOfLife::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("chargedStoneEffect", chargedStoneEffect);
    d.Field("phantomLayer", phantomLayer);
    d.Field("shutdownLayer", shutdownLayer);
    d.Field("lightLayer", lightLayer);
    d.Field("isCurrentStone", isCurrentStone);
}

void StoneOfLife::RegisterBases() {
    Usable::RegisterBases();
    stones.Register(this);
}

void StoneOfLife::OnCharacterUse(float time) {
    // Binding sets isShutdown too, so a stone that has given its effect takes no further use, even
    // before it is spent.
    if (isShutdown || time < kUseTime || isCurrentStone) return;
    Character* knight = Character::active.get();
    if (!knight) return;
    if (knight->HasStatusEffect(StatusEffect::StoneOfLife)) {
        // The effect is already held, so currentStone must go on naming the stone that gave it.
        knight->SpawnQuestion();
    } else {
        knight->AddStatusEffect(StatusEffect::StoneOfLife, true);
        if (auto* p = phantomLayer.get()) p->gameObject()->SetActive(true);
        currentStone = this;
        isCurrentStone = true;
        isShutdown = true;
    }
    knight->usableTime = 0;
}

void StoneOfLife::ShutdownStone() {
    StoneOfLife* stone = currentStone.get();
    if (!stone) return;
    stone->isCurrentStone = false;
    stone->isShutdown = true;
    if (auto* g = stone->lightLayer.get()) g->SetActive(false);
    if (auto* p = stone->phantomLayer.get()) p->gameObject()->SetActive(false);
    if (auto* g = stone->chargedStoneEffect.get()) g->SetActive(false);
    if (auto* s = stone->shutdownLayer.get()) s->gameObject()->SetActive(true);
    // Cleared last, so a second call finds no stone and changes nothing.
    currentStone = nullptr;
}

}  // namespace game
