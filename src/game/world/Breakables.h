// Things that break: the fragile box (a knife or a push through its event lists) and the clay urn (anything
// that touches it). Each breaks once and leaves what it held.
#pragma once

#include "game/world/Interactable.h"

namespace engine {
class SpriteRenderer;
class Rigidbody2D;
}  // namespace engine

namespace game {

class InteractableBox : public Interactable {
    BRAZIER_COMPONENT(InteractableBox)
public:
    engine::Ref<engine::SpriteRenderer> model;
    engine::Ref<engine::Rigidbody2D> boxBody;
    bool isToggleOnDrop = false;
    void Describe(engine::Describer& d) override;
};

class FragileBox : public InteractableBox {
    BRAZIER_COMPONENT(FragileBox)
public:
    engine::TemplateRef boxContent;
    engine::TemplateRef debrisEffect;
    void Describe(engine::Describer& d) override;
    void OnDamage() override { Break(); }
    void OnPush() override { Break(); }
    bool isBroken() const { return broken_; }

private:
    void Break();
    bool broken_ = false;
};

class ClayUrn : public Interactable {
    BRAZIER_COMPONENT(ClayUrn)
public:
    engine::Ref<engine::SpriteRenderer> urnRenderer;
    engine::TemplateRef debris;
    float chance = 50;  // percent
    engine::TemplateRef coin;

    void Describe(engine::Describer& d) override;
    // Takes a look from the generator; urns are never culled by difficulty.
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    bool isBroken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace game
