/*
 * Resolves what a thrown knife does to the first thing that counts, with its current element
 * choosing damage, effects and sometimes whether the contact counts at all. OnTrigger tests the
 * target kinds in a fixed order, and the hits it handles itself end in Finish, which latches the
 * knife, spawns the effects and requests destruction. Orb holders change the element from outside
 * and then call UpdateGlow, while the sprite animation catches up in the next UpdateBullet. The
 * isDestroyed_ latch is shared by all these paths.
 */
#include "game/character/CharacterKnife.h"

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossPart.h"
#include "game/character/Character.h"
#include "game/enemies/Segment.h"
#include "game/enemies/Ghost.h"
#include "game/world/SmallPlatform.h"
#include "game/world/StormArea.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CharacterKnife)

const std::array<engine::Color, 6> CharacterKnife::lightGlows = {
    engine::Color{0, 0, 0, 0},       engine::Color{0.84f, 1, 0, 0}, engine::Color{0.8f, 0.8f, 0.8f, 0},
    engine::Color{0.2f, 0.4f, 0.5f, 0}, engine::Color{0, 0, 0, 0},  engine::Color{0.84f, 1, 0, 0}};

void CharacterKnife::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("lightGlow", lightGlow);
    d.Field("jumpPlatform", jumpPlatform);
    d.Field("knifeCollider", knifeCollider);
    d.Field("excalibur", excalibur);
    d.Field("stormArea", stormArea);
    d.Field("unitBurningEffect", unitBurningEffect);
    d.Field("fireDestroyEffect", fireDestroyEffect);
    d.Field("earthDestroyEffect", earthDestroyEffect);
}

int CharacterKnife::DamageOf(OrbElement element) {
    switch (element) {
        case OrbElement::Fire: return 2;
        case OrbElement::Earth: return 3;
        default: return 1;
    }
}

void CharacterKnife::UpdateBullet() {
    // The element's numeric value doubles as the animation ID. Comparing first means the animation
    // is set on a change and not again each frame.
    if (SmartAnimator* anim = smartAnimator.get(); anim && anim->ID != static_cast<int>(orbElement))
        anim->SetAnimation(static_cast<int>(orbElement));
    Bullet::UpdateBullet();
}

void CharacterKnife::OnTrigger(engine::GameObject* other) {
    // Destruction is only requested, so more contacts can still arrive after a hit; the latch
    // turns them away. Storm areas are passed through without spending the knife.
    if (isDestroyed_ || other->GetComponent<StormArea>()) return;
    engine::Vector3 at = transform()->position();
    int damage = DamageOf(orbElement);
    // A fire knife leaves a burning effect riding on what it hit.
    auto burn = [&](engine::GameObject* target) {
        if (orbElement == OrbElement::Fire && !unitBurningEffect.empty())
            engine::Spawn(unitBurningEffect, target->transform()->position(), 0, target->transform());
    };
    if (Segment* segment = other->GetComponent<Segment>()) {
        // Latched before the damage call, so a contact raised while the segment reacts is already
        // refused.
        isDestroyed_ = true;
        segment->TakeDamage(damage, at);
        Finish();
        return;
    }
    if (BossPart* part = other->GetComponent<BossPart>()) {
        part->TakeDamage(damage, at, orbElement);
        burn(other);
        Finish();
        return;
    }
    if (Unit* unit = other->GetComponent<Unit>()) {
        // This test must come before the general unit case: a knife without the storm element
        // flies on through a ghost unspent, and a storm knife does 1 damage.
        if (dynamic_cast<Ghost*>(unit)) {
            if (orbElement != OrbElement::Storm) return;
            unit->TakeDamage(1, at, orbElement);
            Finish();
            return;
        }
        // Read before the damage so that the freeze below depends on the state the knife found; a
        // unit that was already frozen is not frozen again by water.
        bool wasFrozen = unit->isFrozen();
        unit->TakeDamage(damage, at, orbElement);
        burn(other);
        if (orbElement == OrbElement::Water && !wasFrozen) unit->OnFreeze();
        Finish();
        return;
    }
    // An earth knife is spent on ground even when no platform template is set. A spawned
    // SmallPlatform has its timer set to 12.
    if (orbElement == OrbElement::Earth && other->CompareTag("Ground")) {
        if (engine::GameObject* platform = jumpPlatform.empty() ? nullptr : engine::Spawn(jumpPlatform, at))
            if (auto* p = platform->GetComponent<SmallPlatform>()) p->platformTimer = 12;
        Finish();
        return;
    }
    // Contact with the knight makes no hit sound, but the base class still gets to handle it.
    if (!IsKnight(other)) SoundObject::SingletonPlay("KnifeHit", at);
    Bullet::OnTrigger(other);
    // A wall ends the knife as decisively as an enemy: later contacts of the same frame must not count. What
    // the knife flies on through (an orb holder) leaves it free to hit.
    if (gameObject()->IsDestroyRequested()) isDestroyed_ = true;
}

void CharacterKnife::Finish() {
    isDestroyed_ = true;
    SpawnDestroyEffect();
    engine::Destroy(gameObject());
}

void CharacterKnife::SpawnDestroyEffect() {
    Unit::units.ForEach([](Unit* u) { u->OnKnifeSound(); });
    engine::Vector3 at = transform()->position();
    // Earth and fire effects come in addition to the common destroy effect, not in place of it.
    if (orbElement == OrbElement::Earth && !earthDestroyEffect.empty()) engine::Spawn(earthDestroyEffect, at);
    if (orbElement == OrbElement::Fire && !fireDestroyEffect.empty()) engine::Spawn(fireDestroyEffect, at);
    if (!destroyEffect.empty()) engine::Spawn(destroyEffect, at, SpriteRotation());
}

void CharacterKnife::UpdateGlow(engine::GameObject* /*triggerObject*/) {
    // A knife that has just lost its element gets no sound, and its glow is switched off at the
    // end.
    if (orbElement != OrbElement::Empty) SoundObject::SingletonPlay("KnifeOrbEffect", transform()->position());
    engine::GameObject* glow = lightGlow.get();
    if (!glow) return;
    // The table's tints have no alpha: the glow adds its colour to what lies below it.
    if (auto* r = glow->GetComponent<engine::SpriteRenderer>()) {
        // The element's value is the index into six tints, so it must lie between 0 and 5; the
        // array access does not check it.
        engine::Color c = lightGlows[static_cast<std::size_t>(orbElement)];
        r->color = {c.r, c.g, c.b, 1};
        r->additive = true;
    }
    glow->SetActive(orbElement != OrbElement::Empty);
}

void CharacterKnife::SpawnStormArea() {
    // A knife calls up at most one storm area. The current area is told to fade before the new one
    // spawns, half a unit above the active knight, or above the knife when there is no knight.
    if (stormAwaken_) return;
    if (StormArea* current = StormArea::stormArea.get()) current->FadeOutArea();
    Character* knight = Character::active.get();
    engine::Vector3 at = (knight ? knight->transform()->position() : transform()->position()) + engine::Vector3(0, 0.5f, 0);
    if (!stormArea.empty()) engine::Spawn(stormArea, at);
    stormAwaken_ = true;
}

void CharacterKnife::RemoveCollider() {
    // The latch alone makes OnTrigger ignore later contacts and makes orb holders pass the knife
    // over.
    isDestroyed_ = true;
    engine::Collider2D* c = knifeCollider.get();
    if (!c) c = GetComponent<engine::Collider2D>();
    if (c) c->SetEnabled(false);
}

}  // namespace game
