// A damageable piece of a boss: knives and hazards hit a part, the part asks its boss, and the boss hands the
// damage back (ReturnDamage) when the hit counts. A part blinks white while it is hurt.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Boss;
class SmartAnimator;
class SoundObject;

class BossPart : public engine::Component {
    BRAZIER_COMPONENT(BossPart)
public:
    engine::Ref<Boss> boss;
    engine::Ref<SmartAnimator> partAnimator;
    engine::Ref<engine::SpriteRenderer> currentModel;
    engine::Ref<engine::SpriteRenderer> damageBlinks;  // the white copy shown while blinking
    engine::Ref<SoundObject> damagedSound;
    engine::TemplateRef deathDebris;
    int maxHealth = 1;

    // Writes clamp to [0, maxHealth]; reads give 0 once the part is dead.
    int currentHealth() const { return isDead_ ? 0 : currentHealth_; }
    void SetCurrentHealth(int value);
    bool isDead() const { return isDead_; }
    float damageTicksTime() const { return damageTicksTime_; }

    // ---- virtual operations in slot order
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void TakeDamage(int damage, engine::Vector3 position, OrbElement element);
    virtual void ReturnDamage(int damage, engine::Vector3 position, OrbElement element);
    // Debris and the dead flag; the part's object stays, for its boss to hide or park.
    virtual void DestroyPart();

    // Blinks for `time` seconds without damage.
    void SetDamageTicks(float time) { damageTicksTime_ = time; }
    // Moves the part far out of the room, out of play (the bosses park at (0, -999) or (0, -9999)).
    void Park(float y) { transform()->SetPosition({0, y, 0}); }

    void Awake() override;
    void Start() override { OnStart(); }
    void Update() override;
    void FixedUpdate() override { OnFixedUpdate(); }
    void Describe(engine::Describer& d) override;

protected:
    void set_isDead(bool dead) { isDead_ = dead; }
    int currentHealth_ = 1;
    float damageTicksTime_ = 0;

private:
    bool isDead_ = false;
};

}  // namespace game
