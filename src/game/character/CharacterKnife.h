// The knight's thrown knife: its element decides the damage and the side effects, and only its first decisive
// contact counts.
#pragma once

#include <array>

#include "engine/Math.h"
#include "game/character/Bullet.h"

namespace game {

class SmartAnimator;

class CharacterKnife : public Bullet {
    BRAZIER_COMPONENT(CharacterKnife)
public:
    // Glow tint per element (all alpha 0: the glow is drawn additively).
    static const std::array<engine::Color, 6> lightGlows;

    engine::Ref<SmartAnimator> smartAnimator;
    engine::Ref<engine::GameObject> lightGlow;
    engine::TemplateRef jumpPlatform;
    engine::Ref<engine::GameObject> knifeCollider;
    engine::TemplateRef excalibur;
    engine::TemplateRef stormArea;
    engine::TemplateRef unitBurningEffect, fireDestroyEffect, earthDestroyEffect;
    // The glow's current tint, until sprites take colours.
    engine::Color glowColor{0, 0, 0, 0};

    static int DamageOf(OrbElement element);

    void UpdateGlow(engine::GameObject* triggerObject);
    void SpawnStormArea();
    bool isDestroyed() const { return isDestroyed_; }
    // The knife stops taking contacts (the king orb removes its collider before the conversion).
    void RemoveCollider();

    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void SpawnDestroyEffect() override;
    void Describe(engine::Describer& d) override;

private:
    void Finish();
    bool stormAwaken_ = false;
    bool isDestroyed_ = false;
};

}  // namespace game
