/*
 * Moves a piercing blade and settles its contacts. OnTrigger drops objects already in the hit
 * list, then tries segment, unit and boss part in that order; a match is recorded and damaged, and
 * the blade flies on unless the boss part carries a blocker. Contacts of other kinds go on to the
 * base Bullet. The update runs the flicker overlay first and then hands over to the base update.
 */
#include "game/character/CharacterExcalibur.h"

#include <cmath>

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "game/bosses/BossPart.h"
#include "game/enemies/Segment.h"
#include "game/enemies/Unit.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CharacterExcalibur)
BRAZIER_REGISTER_COMPONENT(ExcaliburBlocker)

void CharacterExcalibur::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("blinks", blinks);
    d.Field("blinksTime", blinksTime);
}

void CharacterExcalibur::UpdateBullet() {
    blinksTime -= engine::Time::deltaTime;
    engine::GameObject* overlay = blinks.get();
    if (blinksTime > 0) {
        // Taken twice on purpose: the flicker phase lasts about a quarter second.
        blinksTime -= engine::Time::deltaTime;
        // The overlay changes state every 0.05 s: at time 1.02 the product floors to 20 and shows
        // it, at 1.07 it floors to 21 and hides it.
        if (overlay) overlay->SetActive(static_cast<long>(std::floor(engine::Time::time * 20)) % 2 == 0);
    } else if (overlay && overlay->activeSelf()) {
        // The flicker may run out in a shown phase, so the overlay has to be switched off
        // explicitly.
        overlay->SetActive(false);
    }
    Bullet::UpdateBullet();
}

bool CharacterExcalibur::AlreadyHit(engine::GameObject* other) const {
    for (const auto& g : gameObjects)
        if (g.get() == other) return true;
    return false;
}

void CharacterExcalibur::OnTrigger(engine::GameObject* other) {
    if (AlreadyHit(other)) return;
    engine::Vector3 at = transform()->position();
    if (Segment* segment = other->GetComponent<Segment>()) {
        // Recording the object is what limits it to one hit, since the blade stays alive after
        // this contact.
        gameObjects.emplace_back(other);
        segment->TakeDamage(kDamage, at);
        return;
    }
    if (Unit* unit = other->GetComponent<Unit>()) {
        gameObjects.emplace_back(other);
        unit->TakeDamage(kDamage, at, orbElement);
        return;
    }
    if (BossPart* part = other->GetComponent<BossPart>()) {
        gameObjects.emplace_back(other);
        part->TakeDamage(kDamage, at, orbElement);
        if (other->GetComponent<ExcaliburBlocker>()) {
            SpawnDestroyEffect();
            engine::Destroy(gameObject());
        }
        return;
    }
    SoundObject::SingletonPlay("KnifeHit", at);
    Bullet::OnTrigger(other);
}

void CharacterExcalibur::SpawnDestroyEffect() {
    Unit::units.ForEach([](Unit* u) { u->OnKnifeSound(); });
    engine::Vector3 at = transform()->position();
    if (!destroyEffect.empty()) engine::Spawn(destroyEffect, at, SpriteRotation());
    SoundObject::SingletonPlay("ExcaliburEnd", at);
}

}  // namespace game
