/*
 * Carries a hit from a part to its boss and back. TakeDamage only asks the boss; health changes
 * when the boss answers with ReturnDamage, which starts the blink and reports to PartDeath once
 * the part is dead or at 0 health. By default that leads back to DestroyPart.
 */
#include "game/bosses/BossPart.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/Boss.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(BossPart)

void BossPart::Describe(engine::Describer& d) {
    d.Field("boss", boss);
    d.Field("partAnimator", partAnimator);
    d.Field("currentModel", currentModel);
    d.Field("damageBlinks", damageBlinks);
    d.Field("damagedSound", damagedSound);
    d.Field("deathDebris", deathDebris);
    d.Field("maxHealth", maxHealth);
}

// The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when the bounds
// cross.
void BossPart::SetCurrentHealth(int value) { currentHealth_ = std::clamp(value, 0, std::max(maxHealth, 0)); }

void BossPart::Awake() {
    currentHealth_ = std::max(maxHealth, 0);
    OnAwake();
}

void BossPart::Update() {
    if (engine::SpriteRenderer* blink = damageBlinks.get()) {
        bool shown = false;
        if (damageTicksTime_ > 0) {
            damageTicksTime_ -= engine::Time::deltaTime;
            if (engine::SpriteRenderer* model = currentModel.get()) {
                // The blink copy takes the model's sprite and flip each frame, so it matches the
                // pose.
                blink->SetSprite(model->sprite.name());
                blink->flipX = model->flipX;
            }
            // Switches every tenth of a second: at 3.42 s the floor is 34, even and shown; at 3.57
            // s it is 35 and hidden.
            shown = static_cast<long long>(std::floor(engine::Time::time * 10)) % 2 == 0;
        }
        if (blink->enabled() != shown) blink->SetEnabled(shown);
    } else if (damageTicksTime_ > 0) {
        damageTicksTime_ -= engine::Time::deltaTime;
    }
    OnUpdate();
}

void BossPart::TakeDamage(int damage, engine::Vector3 position, OrbElement element) {
    if (Boss* b = boss.get()) b->TakeDamage(this, damage, position, element);
}

void BossPart::ReturnDamage(int damage, engine::Vector3 /*position*/, OrbElement /*element*/) {
    damageTicksTime_ = 0.1f;
    SetCurrentHealth(currentHealth_ - damage);
    if (SoundObject* s = damagedSound.get()) s->Play();
    // A part already dead reports again on each returned hit, so PartDeath must cope with repeats.
    if (isDead_ || currentHealth_ == 0) {
        if (Boss* b = boss.get()) b->PartDeath(this);
    }
}

void BossPart::DestroyPart() {
    if (!deathDebris.empty()) engine::Spawn(deathDebris, transform()->position());
    isDead_ = true;
}

}  // namespace game
