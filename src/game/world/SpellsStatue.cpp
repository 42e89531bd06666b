/*
 * Mirrors the active knight's three spell levels in the blink settings of three lights on every
 * physics step, and opens the spells window once he has used the statue long enough. Opening it
 * also lights both fires, which nothing here puts out again.
 */
#include "game/world/SpellsStatue.h"

#include "audio/SoundObject.h"
#include "fx/ColorEffects.h"
#include "game/character/Character.h"
#include "game/progression/UICharacterSpellsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SpellsStatue)

void SpellsStatue::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("leftFire", leftFire);
    d.Field("rightFire", rightFire);
    d.Field("knivesBlinks", knivesBlinks);
    d.Field("immortalsBlinks", immortalsBlinks);
    d.Field("jumpsBlinks", jumpsBlinks);
}

void SpellsStatue::FixedUpdate() {
    Character* knight = Character::active.get();
    if (!knight) return;
    auto show = [](AnimateLightBlinks* b, int level) {
        // Levels 0, 1, 2 and 3 give -0.25, 0.10, 0.45 and 0.80.
        if (b) b->blink.start = 0.35f * static_cast<float>(level) - 0.25f;
    };
    show(knivesBlinks.get(), knight->knivesLevel());
    show(immortalsBlinks.get(), knight->immortalsLevel());
    show(jumpsBlinks.get(), knight->jumpsLevel());
}

void SpellsStatue::OnCharacterUse(float time) {
    Character* knight = Character::active.get();
    if (UICharacterSpellsManager::isVisible()) {
        // Held at 0 while the window is up, so time spent in it does not count towards another
        // use.
        if (knight) knight->usableTime = 0;
        return;
    }
    // Exactly kUseTime is not yet enough; the time has to exceed it.
    if (time <= kUseTime) return;
    if (auto* f = leftFire.get()) f->SetActive(true);
    if (auto* f = rightFire.get()) f->SetActive(true);
    SoundObject::SingletonPlay("SpellStatueUse", transform()->position());
    if (knight) knight->usableTime = 0;
    UICharacterSpellsManager::Show();
}

}  // namespace game
