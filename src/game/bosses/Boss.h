// The base of the bosses. One boss exists at a time (`currentBoss`); the room that spawned it runs the fight
// around it, and every hit reaches it through one of its parts (BossPart), so each boss decides alone what a
// hit is worth.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class BossPart;
class BossRoom;

class Boss : public engine::Component {
public:
    static inline engine::Ref<Boss> currentBoss;

    engine::Ref<BossRoom> parentBossRoom;  // set by the room right after spawning
    std::string bossTag;                   // "CorruptedKing"...: the title key "Enum.Bosses." + tag

    bool isDefeated() const { return isDefeated_; }
    bool isLocked() const { return isLocked_; }

    // ---- virtual operations in slot order
    // Called 0.5 s after the introduction spawned the boss.
    virtual void OnBossIntroduction() {}
    virtual void SetLockByIntroduction(bool locked) { isLocked_ = locked; }
    virtual void OnAwake() {}
    // A boss that does not take hits in its own way is invulnerable.
    virtual void TakeDamage(BossPart* /*source*/, int /*damage*/, engine::Vector3 /*position*/, OrbElement /*element*/) {}
    virtual void PartDeath(BossPart* source);
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    // The health bar's fill, 0..1.
    virtual float GetBossHealth() { return 1; }
    virtual void OnDefeat();
    // The knight lost a heart: the fight ends and the room resets. Once the boss is beaten it only waits for
    // its death routine to pay the reward, so a stray bolt of its last burst cannot undo the win.
    virtual void OnCharacterDefeat();
    // Where the reward gold bursts out.
    virtual engine::Vector3 GetBossDeathPoint();

    void Awake() override;
    void Start() override { OnStart(); }
    void Update() override { OnUpdate(); }
    void FixedUpdate() override { OnFixedUpdate(); }
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    // Ends the fight without a room: the boss goes and `currentBoss` is cleared. Takes the knight off any part of
    // the boss he rides first, so that he is not destroyed with it.
    void DestroyBoss();

protected:
    bool isDefeated_ = false;
    bool isLocked_ = false;
};

}  // namespace game
