/*
 * Fills sockets with orb objects. Both socket types go through PlaceOrb, which spawns the orb as a
 * child of the socket and removes the marker that held its place. The catcher is filled on waking,
 * if authored with an orb, or later through the OnCatcher operation; the stand is filled during
 * generation.
 */
#include "game/world/OrbSockets.h"

#include "audio/SoundObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "fx/MotionEffects.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(OrbCatcher)
BRAZIER_REGISTER_COMPONENT(OrbStand)

engine::GameObject* PlaceOrb(const std::vector<engine::TemplateRef>& orbs, OrbElement element,
                             engine::Ref<engine::GameObject>& marker, engine::Component* socket) {
    // Element values count from 1 and the list from 0: value 1 takes entry 0, and value 0 gives
    // -1, which is rejected below.
    const int index = static_cast<int>(element) - 1;
    if (index < 0 || index >= static_cast<int>(orbs.size()) || orbs[static_cast<std::size_t>(index)].empty()) {
        engine::Log::Error("[World] " + socket->gameObject()->name + " has no orb for element " +
                           std::to_string(static_cast<int>(element)));
        return nullptr;
    }
    engine::GameObject* at = marker.get();
    // Without a marker the orb appears at the socket's own position.
    engine::Transform* place = at ? at->transform() : socket->transform();
    engine::GameObject* orb = engine::Spawn(orbs[static_cast<std::size_t>(index)], place->position(), 0,
                                            socket->transform());
    // The marker goes only after the spawn, which reads its position through `place`. The reset
    // clears the caller's own Ref, as it was passed by reference.
    if (at) {
        engine::Destroy(at);
        marker.reset();
    }
    return orb;
}

void OrbCatcher::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("currentOrbElement", currentOrbElement);
    d.Field("orbs", orbs);
    d.Field("emptyOrb", emptyOrb);
    d.Field("sealEffect", sealEffect);
    d.Field("effector", effector);
    d.Op("OnCatcher", &OrbCatcher::OnCatcher);
}

void OrbCatcher::OnAwake() {
    // isShutdown stays as it was here; the element alone makes OnCatcher refuse a second orb.
    // Unlike a caught orb, this one keeps its AnimateLocalPosition components.
    if (currentOrbElement != OrbElement::Empty) PlaceOrb(orbs, currentOrbElement, emptyOrb, this);
}

void OrbCatcher::OnCatcher(int ID) {
    // A catcher that already holds an orb (caught, or authored with one) takes no second.
    if (isShutdown || currentOrbElement != OrbElement::Empty) return;
    // Checked before any state changes, so a refused ID leaves the catcher open for a later one.
    if (ID <= 0 || ID > static_cast<int>(orbs.size())) {
        engine::Log::Error("[World] " + gameObject()->name + " cannot catch element " + std::to_string(ID));
        return;
    }
    // Taken now because PlaceOrb destroys the marker and clears emptyOrb, and the seal effect
    // still needs the spot.
    const engine::Vector3 at = emptyOrb ? emptyOrb->transform()->position() : transform()->position();
    SoundObject::SingletonPlay("OrbCatch", transform()->position());
    currentOrbElement = static_cast<OrbElement>(ID);
    if (engine::GameObject* orb = PlaceOrb(orbs, currentOrbElement, emptyOrb, this)) {
        // A caught orb sits still in its socket.
        for (auto* bob : orb->GetComponentsInChildren<AnimateLocalPosition>(true)) engine::Destroy(bob);
    }
    if (!sealEffect.empty()) engine::Spawn(sealEffect, at);
    isShutdown = true;
    if (auto* e = effector.get()) e->SetActive(false);
}

void OrbStand::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("currentOrbElement", currentOrbElement);
    d.Field("orbs", orbs);
    d.Field("useRandomOrb", useRandomOrb);
    d.Field("emptyOrb", emptyOrb);
}

void OrbStand::OnGenerate(GeneratorDifficulty levelDifficulty) {
    if (static_cast<int>(levelDifficulty) < static_cast<int>(difficulty)) {
        engine::Destroy(gameObject());
        // Leaves at once, so no orb is spawned under a stand that is being destroyed.
        return;
    }
    // Replaces any authored element. Repeats in the table act as weights: Empty has 4 of the 13
    // entries, Water 3 and King 1. The bound 13 must stay in step with the table's length.
    if (useRandomOrb) currentOrbElement = kRandomOrbs[engine::Random::Range(0, 13)];
    if (currentOrbElement != OrbElement::Empty) PlaceOrb(orbs, currentOrbElement, emptyOrb, this);
}

}  // namespace game
