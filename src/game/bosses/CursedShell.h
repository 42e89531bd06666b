// The Cursed Shell: a construct of seven floating parts. It alternates a defence, its pieces gathered about the
// shell, with a whirl, the sword circling the shell as it drifts at the knight. Hits on the shell land on a
// random living piece; the core can be hurt only once everything else is broken. Each phase is a per-frame
// function of `currentPhase`: 0 opening, 1 defence, 2 whirl, 3 bare core.
#pragma once

#include <array>
#include <vector>

#include "game/bosses/Boss.h"
#include "game/character/Bullet.h"
#include "game/world/Interactable.h"

namespace game {

class SmartAnimator;
class SoundObject;

// The homing bolt: turns towards the point above the knight, lives two seconds.
class CursedShellBullet : public Bullet {
    BRAZIER_COMPONENT(CursedShellBullet)
public:
    float time = 2;
    engine::Ref<engine::GameObject> bulletHolder;  // turned to face the flight

    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void Describe(engine::Describer& d) override;
};

// The platform on the shell: the knight standing on it rides with the construct.
class CursedShellShieldPlatform : public Interactable {
    BRAZIER_COMPONENT(CursedShellShieldPlatform)
public:
    void OnCharacterTrigger() override;
    void OnCharacterExitTrigger() override;
    // Lets the knight off, where he stands (also before the platform goes).
    void Release();
};

class CursedShell : public Boss {
    BRAZIER_COMPONENT(CursedShell)
public:
    enum Part { Shell = 0, Core = 5, Sword = 6 };
    static constexpr float kPark = -9999;
    static constexpr float kHitPause = 0.35f;

    engine::Ref<engine::GameObject> shieldPlatform;
    engine::Ref<SmartAnimator> leftBandAnimator, rightBandAnimator;
    engine::TemplateRef cursedBullet;
    std::vector<engine::Ref<BossPart>> parts;  // 7: shell, four body pieces, core, sword
    std::vector<engine::Ref<engine::GameObject>> points;  // where the pieces float, relative to the shell
    engine::Ref<SoundObject> swordSwingSound, enterDefenseSound, spawnBulletsSound;

    int currentPhase() const { return currentPhase_; }
    float phaseTime() const { return phaseTime_; }
    float swordAngle() const { return swordAngle_; }
    engine::Vector3 attackDirection() const { return attackDirection_; }
    bool isDialogueRunning() const { return dialogue_.IsRunning(); }

    void TakeDamage(BossPart* source, int damage, engine::Vector3 position, OrbElement element) override;
    void PartDeath(BossPart* source) override;
    void OnBossIntroduction() override;
    void OnUpdate() override;
    float GetBossHealth() override;
    engine::Vector3 GetBossDeathPoint() override { return deathPoint_; }
    void OnCharacterDefeat() override;
    void Describe(engine::Describer& d) override;

private:
    BossPart* part(int i) const { return i >= 0 && i < static_cast<int>(parts.size()) ? parts[i].get() : nullptr; }
    bool alive(int i) const;
    engine::Vector3 pos(int i) const;
    engine::Vector3 pointAt(int i) const;
    // Pieces 1 to 4 and the sword all broken.
    bool armourGone() const;
    void MovePart(int i, engine::Vector3 target, bool bob = true);
    void TotalBlast();
    void BlastPart(engine::Vector3 position);
    void Shoot(engine::Vector3 at, engine::Vector3 velocity);
    void BreakShell();
    void ParkDeadParts();
    void RotateSword(float target, float rate);
    engine::Routine OpeningDialogue();
    void PhaseOpening();
    void PhaseDefence();
    void PhaseWhirl();
    void PhaseCore();

    static constexpr std::array<int, 5> kBodyID{1, 2, 3, 4, 6};
    int currentPhase_ = 0;
    float damageTime_ = 0;
    float phaseTime_ = 1;
    float swordAngle_ = 0;
    float splashDelay_ = 0;
    engine::Vector3 attackDirection_{1, 0, 0};
    engine::Vector3 deathPoint_;
    engine::RoutineHandle dialogue_;
};

}  // namespace game
