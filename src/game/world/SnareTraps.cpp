/*
 * Handles a snare's contact with the knight and a web's contact with fire. The effects go to
 * Character::active, and the knight's part is skipped when there is none. HunterTrap marks itself
 * spent through isShutdown, while SpiderWeb can slow the knight again and again until OnDestroyWeb
 * removes it.
 */
#include "game/world/SnareTraps.h"

#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HunterTrap)
BRAZIER_REGISTER_COMPONENT(SpiderWeb)

// ---- HunterTrap

void HunterTrap::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("trapRenderer", trapRenderer);
    d.Field("trapClosed", trapClosed);
    d.Field("trapSound", trapSound);
}

void HunterTrap::OnCharacterTrigger() {
    // The same flag means switched off and already sprung, so a trap that was shut down beforehand
    // does not snap either.
    if (isShutdown) return;
    isShutdown = true;
    trap::Play(trapSound.get());
    trap::SetSprite(trapRenderer.get(), trapClosed);
    if (Character* knight = Character::active.get()) knight->SetStunTime(5);
    AchievementsManager::SolidCondition(AchievementID::ItsATrap, 1);
}

// ---- SpiderWeb

void SpiderWeb::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("webRenderer", webRenderer);
    d.Field("animateColor", animateColor);
    d.Field("burningWeb", burningWeb);
    d.Op("OnDestroyWeb", &SpiderWeb::OnDestroyWeb);
}

void SpiderWeb::OnCharacterTrigger() {
    // The time is set and not added to, so repeated triggers keep it at 0.1 s instead of piling
    // up.
    if (Character* knight = Character::active.get()) knight->slowGravityTime = 0.1f;
}

void SpiderWeb::OnDestroyWeb() {
    // The web lives on until the end of the frame: two fire knives in one frame burn it once.
    if (burnt_) return;
    burnt_ = true;
    if (engine::SpriteRenderer* web = webRenderer.get()) {
        // Detached first, in its world position, because a child would be destroyed together with
        // this node before its 2 s are over.
        web->transform()->SetParent(nullptr, true);
        trap::Enable(animateColor.get(), true);
        engine::Destroy(web->gameObject(), 2);
    }
    if (!burningWeb.empty()) engine::Spawn(burningWeb, transform()->position());
    AchievementsManager::SolidCondition(AchievementID::BurningItWithFire, 1);
    engine::Destroy(gameObject());
}

}  // namespace game
