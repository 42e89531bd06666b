// The Scarlet Shadow: a swordsman who dashes between the stations of his room, throws scarlet splashes and slashes
// at the knight, and after enough hits turns into a shadow archer for a while. Two bodies, never in play at once:
// the runner (parts[0]) and the shadow (parts[1]), whose health is the boss's. Hits on the runner wear the shadow
// down by one and charge the change of form; hits on the shadow count double.
#pragma once

#include <vector>

#include "game/bosses/Boss.h"
#include "game/character/Bullet.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class AnimateColor;
class DopplerEffect;
class SoundObject;

// The slowly homing splash.
class ScarletShadowSplash : public Bullet {
    BRAZIER_COMPONENT(ScarletShadowSplash)
public:
    float time = 2;
    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void Describe(engine::Describer& d) override;
};

// The shadow's black arrow: straight, through walls, two seconds.
class ScarletShadowArrow : public Bullet {
    BRAZIER_COMPONENT(ScarletShadowArrow)
public:
    float time = 2;
    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void Describe(engine::Describer& d) override;
};

// A drop shadow for a sprite: a black copy just behind and below it. A static one is made once and left; a live
// one follows the sprite's frame, mirroring and visibility after every frame.
class SpriteMimic : public engine::Component {
    BRAZIER_COMPONENT(SpriteMimic)
public:
    engine::Ref<engine::SpriteRenderer> originalRenderer;
    bool isStatic = true;

    engine::SpriteRenderer* mimicRenderer() const { return mimicRenderer_.get(); }

    void Start() override;
    void LateUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    void Follow();
    engine::Ref<engine::SpriteRenderer> mimicRenderer_;
};

class ScarletShadow : public Boss {
    BRAZIER_COMPONENT(ScarletShadow)
public:
    enum Body { Runner = 0, Shadow = 1 };
    static constexpr float kPark = -9999;
    static constexpr int kShadowPhase = -1;

    std::vector<engine::Ref<BossPart>> parts;  // the runner and the shadow
    engine::Ref<engine::GameObject> runDeathZone;
    engine::Ref<DopplerEffect> dopplerEffect;
    engine::TemplateRef metamorphoseEffect;
    engine::TemplateRef scarletSplashBulletPreff, scarletShadowBlackArrowPreff;
    engine::Ref<engine::SpriteRenderer> damageBlinks;
    engine::Ref<AnimateColor> deathColorAnimator;
    engine::TemplateRef deathDebris;
    engine::Ref<SoundObject> scarletRunSound, scarletSwingSound, scarletCastSound, morphSound, damagedSound,
        shadowArrowSound;

    int currentPhase() const { return currentPhase_; }
    int shadowCharge() const { return shadowCharge_; }
    // The phase routine running now: 0 to 3, or kShadowPhase.
    int runningPhase() const { return phaseRoutine_.IsRunning() ? runningPhase_ : -2; }
    bool isParked(int body) const;
    // Whether the hunt may dash at the knight: on the ground, not moving up or down, not on a conjured platform.
    static bool KnightStandsStill();

    void TakeDamage(BossPart* source, int damage, engine::Vector3 position, OrbElement element) override;
    void PartDeath(BossPart*) override {}
    void OnBossIntroduction() override { currentPhase_ = 0; }
    void OnUpdate() override;
    float GetBossHealth() override;
    engine::Vector3 GetBossDeathPoint() override { return deathPoint_; }
    void Describe(engine::Describer& d) override;

private:
    BossPart* body(int i) const { return i < static_cast<int>(parts.size()) ? parts[i].get() : nullptr; }
    engine::Vector3 pos(int i) const;
    void Park(int i);
    void Look(int i, int animation);
    int LookOf(int i) const;
    void Face(int i, float towardsX);
    void FaceKnight(int i);
    bool FacingLeft(int i) const;
    engine::Vector3 Point(int id) const;
    void Trail(bool on);
    void Restart(SoundObject* sound, engine::Vector3 at);
    void Shoot(const engine::TemplateRef& t, engine::Vector3 at, engine::Vector3 velocity);
    void SplashThrow();
    void TotalBlast(engine::Vector3 center);
    void Change(int from, int to);

    engine::Routine Dash(engine::Vector3 target);
    engine::Routine Cast();
    engine::Routine Phase(int phase);
    engine::Routine ShadowPhase();
    engine::Routine Death();

    int currentPhase_ = 0;
    int runningPhase_ = 0;
    int shadowCharge_ = 0;
    engine::Vector3 deathPoint_;
    float lastDistance_ = 0;
    engine::RoutineHandle phaseRoutine_;
};

}  // namespace game
