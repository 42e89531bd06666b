// The Corrupted King: a floating stone head that glides between the stations of its room, raises elemental
// shields, casts fireballs, water spheres and lightning, and summons columns. While a column stands the king
// cannot be hurt and heals; the fight is a cycle of surviving his attacks, breaking the columns and striking the
// head. Each phase is a routine chosen from his health whenever none runs.
#pragma once

#include <vector>

#include "game/bosses/Boss.h"
#include "game/bosses/BossPart.h"
#include "game/character/Bullet.h"

namespace engine {
class EdgeCollider2D;
class LineRenderer;
}  // namespace engine

namespace game {

class DopplerEffect;
class SmartAnimator;
class SoundObject;

// The head carries the king's health; its hits go to the king.
class CorruptedKingHead : public BossPart {
    BRAZIER_COMPONENT(CorruptedKingHead)
};

// A summoned column with an orb on top: it takes the knife's full damage and keeps the king immune while it stands.
class CorruptedKingColumn : public BossPart {
    BRAZIER_COMPONENT(CorruptedKingColumn)
public:
    engine::TemplateRef despawnEffect, destroyEffect, orbSpawnEffect;
    engine::Ref<engine::GameObject> currentOrb;
    std::vector<engine::TemplateRef> orbs;
    bool isDestroyed = true;
    engine::Ref<SoundObject> spawnSound, loopSound;

    void AwakeColumn(engine::Vector3 point);
    void ShowDespawnEffect();
    void SpawnWithDelay();
    void TakeDamage(int damage, engine::Vector3 position, OrbElement element) override;
    void Describe(engine::Describer& d) override;
};

// A stone shield that floats beside the head on its side and catches the knives thrown from there.
class CorruptedKingShield : public BossPart {
    BRAZIER_COMPONENT(CorruptedKingShield)
public:
    engine::Ref<engine::GameObject> headPart;
    bool isDestroyed = true;
    bool isLeftShield = true;
    engine::Ref<SoundObject> spawnSound;

    void AwakeShield();
    void OnUpdate() override;
    void TakeDamage(int damage, engine::Vector3 position, OrbElement element) override;
    void Describe(engine::Describer& d) override;

private:
    engine::Vector3 Station() const;
};

// The pupil that follows the knight.
class CorruptedKingEye : public engine::Component {
    BRAZIER_COMPONENT(CorruptedKingEye)
public:
    engine::Ref<engine::GameObject> kingEye;
    void Update() override;
    void Describe(engine::Describer& d) override { d.Field("kingEye", kingEye); }

private:
    float radius_ = 0.1f;
};

// The homing fireball: it turns towards the knight, passes through walls and burns out after two seconds.
class KingFireBullet : public Bullet {
    BRAZIER_COMPONENT(KingFireBullet)
public:
    float time = 2;
    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    // Water puts it out (from an element effector's event list).
    void OnWaterContact();
    void Describe(engine::Describer& d) override;
};

// The slow water sphere: it hovers until sent towards a point, then drifts there for the rest of its eight seconds.
class KingWaterBullet : public Bullet {
    BRAZIER_COMPONENT(KingWaterBullet)
public:
    engine::Vector3 target;
    void SetTarget(engine::Vector3 point);
    bool isTargetLocked() const { return isTargetLocked_; }
    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    // Fire bursts it.
    void OnFireContact();
    void Describe(engine::Describer& d) override;

private:
    void Puff();
    float time_ = 8;
    bool isTargetLocked_ = false;
};

// The lightning column: from the ceiling above its place down to it, for two seconds; it hurts but is not used up.
class KingStormStrike : public Bullet {
    BRAZIER_COMPONENT(KingStormStrike)
public:
    engine::Ref<engine::LineRenderer> deathRay;
    engine::Ref<engine::EdgeCollider2D> edgeCollider, stormCollider;
    uint32_t groundLayer = 0;
    engine::Ref<SoundObject> strikeSound;

    void Start() override;
    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void Describe(engine::Describer& d) override;

private:
    float time_ = 2;
};

class CorruptedKing : public Boss {
    BRAZIER_COMPONENT(CorruptedKing)
public:
    static constexpr float kPark = -999;

    engine::Ref<SmartAnimator> headAnimator;  // 0 fire, 1 stone and storm, 2 water, 3 columns
    engine::TemplateRef fireBulletSpawnEffect;
    engine::Ref<engine::GameObject> fireBulletSpawnPoint;
    engine::TemplateRef fireBulletPreff;
    engine::Ref<KingFireBullet> currentFireBullet;
    engine::TemplateRef waterSphereBulletPreff;
    std::vector<engine::Ref<engine::GameObject>> waterSpherePoints;
    engine::TemplateRef stormStrikeBulletPreff;
    engine::Ref<engine::GameObject> lightningEye;
    engine::Ref<SmartAnimator> lightningEyeAnimator;
    engine::Ref<DopplerEffect> dopplerEffect;
    engine::Ref<CorruptedKingHead> head;
    std::vector<engine::Ref<CorruptedKingColumn>> columns;
    std::vector<engine::Ref<CorruptedKingShield>> shields;
    engine::Ref<SoundObject> damagedSound, damageIgnoredSound, motionSwitchSound, lightningCastSound,
        waterSphereCastSound, shieldCastSound;

    int currentPhase() const { return currentPhase_; }
    bool isPhaseRunning() const { return phaseRoutine_.IsRunning(); }
    bool anyColumnStanding() const;
    // The phase for a health fraction: > 0.75 is 0, > 0.45 is 1, else 2.
    static int PhaseFor(float health);

    void OnStart() override;
    void OnUpdate() override;
    void TakeDamage(BossPart* source, int damage, engine::Vector3 position, OrbElement element) override;
    void PartDeath(BossPart*) override {}
    float GetBossHealth() override;
    engine::Vector3 GetBossDeathPoint() override { return deathPoint_; }
    void Describe(engine::Describer& d) override;

private:
    engine::Routine MoveSelfAction(engine::Vector3 target, bool endPhase, float speed);
    engine::Routine Phase(int phase);
    engine::Routine Stone();
    engine::Routine Fire();
    engine::Routine Water();
    engine::Routine Storm();
    engine::Routine RegenerateColumns();
    engine::Routine Death();
    engine::Vector3 Point(int id) const;
    void HeadLook(int id);
    void Trail(bool on);
    engine::GameObject* SpawnAttached(const engine::TemplateRef& t, engine::Vector3 at);

    int currentPhase_ = 0;
    engine::RoutineHandle phaseRoutine_;
    float damageTime_ = 0;
    float idleSoundDelay_ = 3;
    bool isLeftShield_ = true;
    engine::Vector3 deathPoint_;
    float healTime_ = 0;
};

}  // namespace game
