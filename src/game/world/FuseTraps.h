// Traps that go off after a fuse: the explosion trap (lit by a touch or a signal, defused by freezing) and the
// water bubble that bursts two seconds after it is stepped on.
#pragma once

#include "audio/SoundObject.h"
#include "engine/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/MotionEffects.h"
#include "game/world/Trap.h"

namespace game {

class ExplosionTrap : public Trap {
    BRAZIER_COMPONENT(ExplosionTrap)
public:
    engine::Ref<engine::SpriteRenderer> trapRenderer;
    engine::SpriteRef normalTrap, activeTrap;
    engine::Ref<engine::GameObject> explosionTrapAwakeSound;
    engine::TemplateRef explosionEffect, explosionFrozenEffect;
    int ticksCount = 25;

    void Describe(engine::Describer& d) override;
    void Update() override;
    void OnCharacterTrigger() override { OnToggle(true); }
    // Lights the fuse of an armed trap that is not frozen.
    void OnToggle(bool toggle) override;

    bool burning() const { return fuse_.IsRunning(); }

private:
    engine::Routine Fuse();
    engine::RoutineHandle fuse_;
};

class WaterTrap : public Trap {
    BRAZIER_COMPONENT(WaterTrap)
public:
    engine::Ref<engine::GameObject> standBlink;
    engine::Ref<AnimateLocalPosition> localPosition;
    engine::TemplateRef trapDebris;
    engine::Ref<SoundObject> trapExplosionSound;

    void Describe(engine::Describer& d) override;
    void Update() override;
    // Starts the countdown, once.
    void OnCharacterTrigger() override;
    // Bursts now, whatever the value; once.
    void OnToggle(bool toggle) override;
    void OnFreeze() override;

    float timeLeft() const { return timeToDestroy; }

private:
    bool isDestroying = false;
    bool isReadyDestroy = false;
    float timeToDestroy = 2;
};

}  // namespace game
