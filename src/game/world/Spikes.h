// Spikes: the plain spike strip, and the switchable ones that grow, hide, bite or turn over. The switchable
// looks are SmartAnimator clips by number: 0 switching off, 1 off, 2 switching on, 3 on.
#pragma once

#include "audio/SoundObject.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/world/Trap.h"

namespace game {

// Whatever enters the trigger hurts the knight: the trigger's layer decides what can reach it.
class Spikes : public Interactable {
    BRAZIER_COMPONENT(Spikes)
public:
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
};

// A big spike while on, a stub while off.
class GrownSpike : public Trap {
    BRAZIER_COMPONENT(GrownSpike)
public:
    engine::Ref<SmartAnimator> spikeAnimator;
    engine::Ref<engine::GameObject> spikeBig, spikeSmall;
    engine::Ref<SoundObject> spikesDownSound, spikesUpSound;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnToggle(bool toggle) override;
};

// Spikes that rise out of the floor while on and sink away while off.
class HiddenSpikes : public Trap {
    BRAZIER_COMPONENT(HiddenSpikes)
public:
    engine::Ref<SmartAnimator> spikeAnimator;
    engine::Ref<engine::GameObject> spikeDanger;
    engine::Ref<SoundObject> spikesDownSound, spikesUpSound;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnToggle(bool toggle) override;
};

// Jaws in the floor: closing bites a knight standing on them; closed they are a solid block.
class JawSpikes : public Trap {
    BRAZIER_COMPONENT(JawSpikes)
public:
    engine::Ref<engine::SpriteRenderer> spikesRenderer;
    engine::Ref<SmartAnimator> spikeAnimator;
    engine::Ref<engine::GameObject> groundBlock;
    engine::Ref<SoundObject> spikesDownSound, spikesUpSound;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void OnToggle(bool toggle) override;
};

// A slab with spikes on top while on and underneath while off; frozen, it holds still under its own ice.
class SpikePlatform : public Trap {
    BRAZIER_COMPONENT(SpikePlatform)
public:
    engine::Ref<SmartAnimator> smartAnimator;
    engine::Ref<engine::GameObject> topDangerCollider, downDangerCollider;
    engine::TemplateRef freezingPlatformPreff;
    engine::Ref<SoundObject> switchSound;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnToggle(bool toggle) override;
    void OnFreeze() override;
};

}  // namespace game
