// One-shot snares: the hunter's trap that snaps shut on the knight and the spider web that slows him until
// fire burns it away.
#pragma once

#include "audio/SoundObject.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/ColorEffects.h"
#include "game/world/Trap.h"

namespace game {

// Snaps shut once per level and stuns the knight.
class HunterTrap : public Trap {
    BRAZIER_COMPONENT(HunterTrap)
public:
    engine::Ref<engine::SpriteRenderer> trapRenderer;
    engine::SpriteRef trapClosed;
    engine::Ref<SoundObject> trapSound;

    void Describe(engine::Describer& d) override;
    void OnCharacterTrigger() override;
};

// Slows the knight while he is inside (fed each step by a stay relay) and for 0.1 s after.
class SpiderWeb : public Trap {
    BRAZIER_COMPONENT(SpiderWeb)
public:
    engine::Ref<engine::SpriteRenderer> webRenderer;
    engine::Ref<AnimateColor> animateColor;
    engine::TemplateRef burningWeb;

    void Describe(engine::Describer& d) override;
    void OnCharacterTrigger() override;
    // Burns the web away; the web sprite lingers 2 s on its own.
    void OnDestroyWeb();

private:
    bool burnt_ = false;
};

}  // namespace game
