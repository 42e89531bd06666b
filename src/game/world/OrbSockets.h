// Orb sockets: the catcher takes an orb brought by a knife of its element (once), and the stand offers an orb
// decided at generation, or a random one.
#pragma once

#include <vector>

#include "game/world/Interactable.h"

namespace game {

class OrbCatcher : public Interactable {
    BRAZIER_COMPONENT(OrbCatcher)
public:
    OrbElement currentOrbElement = OrbElement::Empty;
    std::vector<engine::TemplateRef> orbs;  // by element - 1: Fire, Storm, Water, Earth, King
    engine::Ref<engine::GameObject> emptyOrb;
    engine::TemplateRef sealEffect;
    engine::Ref<engine::GameObject> effector;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    // An event-list target: `ID` is an OrbElement value.
    void OnCatcher(int ID);
};

class OrbStand : public Interactable {
    BRAZIER_COMPONENT(OrbStand)
public:
    static constexpr OrbElement kRandomOrbs[13] = {
        OrbElement::Earth, OrbElement::Earth, OrbElement::Water, OrbElement::Water, OrbElement::Water,
        OrbElement::Storm, OrbElement::Storm, OrbElement::King,  OrbElement::Fire,  OrbElement::Empty,
        OrbElement::Empty, OrbElement::Empty, OrbElement::Empty};

    OrbElement currentOrbElement = OrbElement::Empty;
    std::vector<engine::TemplateRef> orbs;
    bool useRandomOrb = false;
    engine::Ref<engine::GameObject> emptyOrb;

    void Describe(engine::Describer& d) override;
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
};

// The orb of `element` from a socket's list at its marker, which goes; none (with a log line) for an element
// the list does not hold.
engine::GameObject* PlaceOrb(const std::vector<engine::TemplateRef>& orbs, OrbElement element,
                             engine::Ref<engine::GameObject>& marker, engine::Component* socket);

}  // namespace game
