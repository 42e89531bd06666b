// The Phantom Paradox: a floating caster that splits into look-alike phantoms as it loses health. Only the real
// body (parts[0]) can be hurt. After every counted hit all bodies gather in the middle and spread on a circle
// again, so the knight must find the real one anew. The bodies cast splitting bullets and sweep the room with
// death rays; new routines start only when every body is idle.
#pragma once

#include <vector>

#include "game/bosses/Boss.h"
#include "game/bosses/BossPart.h"
#include "game/character/Bullet.h"

namespace game {

class DopplerEffect;
class SmartAnimator;
class SoundObject;

// One body: the real one or a phantom. Its actions (moves and rays) run one at a time, as its stored handle.
class PhantomParadoxPart : public BossPart {
    BRAZIER_COMPONENT(PhantomParadoxPart)
public:
    engine::Ref<SmartAnimator> deathRayOrb;  // 0 appear, 2 vanish
    engine::Ref<engine::GameObject> deathRayLine;  // turned about the view axis; its hazard exists while shown
    engine::Ref<DopplerEffect> dopplerEffect;
    engine::RoutineHandle paradoxPhantomAction;
    engine::Ref<SoundObject> motionSwitchSound, deathRaySound, deathRayStartSound, deathRayEndSound;
    bool isActive = false;

    bool isIdle() const { return !paradoxPhantomAction.IsRunning(); }

    void MoveSelf(engine::Vector3 point);
    void MoveDeathRayCircle(engine::Vector3 point);
    void MoveDeathRayLine(engine::Vector3 pointA, engine::Vector3 pointB, float rayAngle);
    void MoveDeathRaySolid(engine::Vector3 point, float rayAngle);
    // Ends whatever it does: the ray off, the orb hidden.
    void StopAction();
    void Look(int animation);
    void Describe(engine::Describer& d) override;

private:
    enum class Ray { Circle, Line, Solid };
    engine::Routine Move(engine::Vector3 point, float speed, bool settle);
    engine::Routine RayAction(Ray kind, engine::Vector3 a, engine::Vector3 b, float angle);
    void Trail(bool on);
    void RayAngle(float degrees);
};

// The splitting bullet: every half second it parts into two smaller ones ten degrees to either side, six times
// over, and all of them end six seconds after the cast.
class PhantomParadoxBullet : public Bullet {
    BRAZIER_COMPONENT(PhantomParadoxBullet)
public:
    float time = 6;
    engine::TemplateRef paradoxBulletPreff;  // its own template, for the copies
    int duplicatesTime = 6;

    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void Describe(engine::Describer& d) override;

private:
    float duplicateTime_ = 0.5f;
};

class PhantomParadox : public Boss {
    BRAZIER_COMPONENT(PhantomParadox)
public:
    static constexpr float kPark = -9999;

    std::vector<engine::Ref<PhantomParadoxPart>> parts;  // [0] the real body, [1..] phantoms
    engine::TemplateRef bullet;
    engine::Ref<SoundObject> damagedSound, ignoredSound, bulletCastSound;

    int currentPhase() const { return currentPhase_; }
    bool needShufflePhantoms() const { return needShuffle_; }
    bool isPhaseRunning() const { return phaseRoutine_.IsRunning(); }
    int ActiveCount() const;
    int WantedCount() const;
    bool AllIdle() const;
    // 1 + one for each of 80 %, 60 %, 40 % and 20 % the health is below.
    static int WantedFor(float health);

    void TakeDamage(BossPart* source, int damage, engine::Vector3 position, OrbElement element) override;
    void PartDeath(BossPart*) override {}
    void OnBossIntroduction() override;
    void OnUpdate() override;
    float GetBossHealth() override;
    engine::Vector3 GetBossDeathPoint() override { return deathPoint_; }
    void Describe(engine::Describer& d) override;

private:
    PhantomParadoxPart* body(int i) const { return i < static_cast<int>(parts.size()) ? parts[i].get() : nullptr; }
    bool active(int i) const;
    float Health() const;  // the real body's share of its health
    engine::Vector3 Point(int id) const;
    void Restart(SoundObject* sound, engine::Vector3 at);
    void ShootFrom(PhantomParadoxPart* from, bool attached);
    engine::Routine WaitAllIdle();
    engine::Routine Casting();
    engine::Routine Rays();
    engine::Routine Shuffle();
    engine::Routine Death();

    int currentPhase_ = 0;
    bool needShuffle_ = false;
    float idleSoundDelay_ = 3;
    float damageTime_ = 0;
    engine::Vector3 deathPoint_;
    engine::RoutineHandle phaseRoutine_;
};

}  // namespace game
