// Acid pools and the worm sinks that drain them: a pool drains while every one of its sinks is off and fills
// again when any runs. Freezing a running sink switches it off.
#pragma once

#include <vector>

#include "audio/SoundObject.h"
#include "game/world/Interactable.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SmartAnimator;

class AcidWormSink : public Interactable {
    BRAZIER_COMPONENT(AcidWormSink)
public:
    engine::Ref<SmartAnimator> smartAnimator;  // 0 closing, 1 shut, 2 opening, 3 open
    engine::Ref<SoundObject> startWormSound, loopWormSound, endWormSound;
    engine::Ref<engine::GameObject> wormLight;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnToggle(bool toggle) override;
    void OnFreeze() override;
    void OnUnfreeze() override;
};

class Liquid : public Interactable {
    BRAZIER_COMPONENT(Liquid)
public:
    engine::Ref<engine::GameObject> liquid;  // the surface, moved up and down
    engine::Ref<engine::Collider2D> boxZone;
    engine::Ref<SoundObject> acidSound;
    std::vector<engine::Ref<AcidWormSink>> sinks;

    void Describe(engine::Describer& d) override;
    void Update() override;
};

// Keeps the pool's box collider the size of its tiled sprite, hanging below the surface.
class LiquidCollider : public engine::Component {
    BRAZIER_COMPONENT(LiquidCollider)
public:
    engine::Ref<engine::SpriteRenderer> liquid;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    void Describe(engine::Describer& d) override;
    void Update() override;
};

// Keeps the glow over the pool as wide as the pool.
class LiquidLight : public engine::Component {
    BRAZIER_COMPONENT(LiquidLight)
public:
    engine::Ref<engine::SpriteRenderer> liquid;
    engine::Ref<engine::SpriteRenderer> light;
    void Describe(engine::Describer& d) override;
    void Update() override;
};

}  // namespace game
