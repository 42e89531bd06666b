/*
 * Keeps the lists of objects the knight and the level can act on, and gives them their default
 * reactions. Awake puts each object on the shared list, and a Usable joins a second one through
 * RegisterBases; the static searches walk these lists. Freezing sets a flag and hangs an ice
 * overlay on the object, and unfreezing undoes both.
 */
#include "game/world/Interactable.h"

#include "engine/Random.h"
#include "engine/Template.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"
#include "game/world/Usable.h"

namespace game {

// Both registrations come before OnAwake, so the set-up code of a derived class can already find
// its object in the lists.
void Interactable::Awake() {
    interactables.Register(this);
    RegisterBases();
    OnAwake();
}

void Interactable::Describe(engine::Describer& d) {
    d.Field("isShutdown", isShutdown);
    d.Field("difficulty", difficulty);
    d.Field("_isFrozen", _isFrozen);
    d.Op("OnFreeze", &Interactable::OnFreeze);
    d.Op("OnUnfreeze", &Interactable::OnUnfreeze);
    d.Op("SetIsFrozen", &Interactable::SetIsFrozen);
    d.Op("OnGenerate", &Interactable::OnGenerate);
    d.Op("OnSwitch", &Interactable::OnSwitch);
    d.Op("OnToggle", &Interactable::OnToggle);
    d.Op("OnPush", &Interactable::OnPush);
    d.Op("OnUse", &Interactable::OnUse);
    d.Op("OnDamage", &Interactable::OnDamage);
    d.Op("OnCharacterTrigger", &Interactable::OnCharacterTrigger);
    d.Op("OnCharacterExitTrigger", &Interactable::OnCharacterExitTrigger);
}

void Interactable::OnFreeze() { FreezeWithIceAt(transform()->position() + engine::Vector3(0, 0.3f, 0)); }

void Interactable::FreezeWithIceAt(engine::Vector3 iceAt) {
    SetIsFrozen(true);
    // A second freeze keeps the overlay it finds, so ice does not pile up.
    if (freezingEffect) return;
    GameRules* rules = GameRules::gameRules.get();
    // No overlay without effects to choose from; the object is frozen all the same.
    if (!rules || rules->freezingEffects.empty()) return;
    // The upper bound has to be exclusive for the index to stay valid: three effects give 0, 1 or
    // 2.
    int pick = engine::Random::Range(0, static_cast<int>(rules->freezingEffects.size()));
    freezingEffect = engine::Spawn(rules->freezingEffects[pick], iceAt, 0, transform());
}

void Interactable::OnUnfreeze() {
    SetIsFrozen(false);
    if (engine::GameObject* ice = freezingEffect.get()) {
        engine::Destroy(ice);
        // Cleared now: a freeze later in this frame must get a fresh overlay, not the dying one.
        freezingEffect.reset();
    }
}

void Interactable::OnGenerate(GeneratorDifficulty levelDifficulty) {
    // Compares the order of the enum values: an object rated above the level's difficulty is
    // removed, an equal one stays.
    if (static_cast<int>(levelDifficulty) < static_cast<int>(difficulty)) engine::Destroy(gameObject());
}

// Returns the first match in list order, not the nearest: of two objects 0.2 and 0.8 away, either
// may come back. Returning false from the callback ends the walk.
Interactable* Interactable::GetInteractableAtPoint(engine::Vector3 point) {
    Interactable* found = nullptr;
    interactables.ForEach([&](Interactable* i) {
        if (engine::Vector3::Distance(i->transform()->position(), point) <= 0.9f) {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

// Unlike the search above, this visits the whole list, pushes every match and needs them almost
// exactly on the point. Distance is taken in three dimensions, so a difference in z counts.
bool Interactable::PushAllObjectsAtPoint(engine::Vector3 point) {
    bool any = false;
    interactables.ForEach([&](Interactable* i) {
        if (engine::Vector3::Distance(i->transform()->position(), point) <= 0.1f) {
            any = true;
            i->OnPush();
        }
    });
    return any;
}

LevelBox* Interactable::GetRootLevelBox(engine::Transform* parent) {
    // Starts at the given transform itself, so a box on that node wins over one further up.
    for (engine::Transform* t = parent; t; t = t->parent())
        if (auto* box = t->gameObject()->GetComponent<LevelBox>()) return box;
    return nullptr;
}

// ---- Usable

void Usable::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("isForceIgnoredByCharacter", isForceIgnoredByCharacter);
    d.Op("OnCharacterUse", &Usable::OnCharacterUse);
}

void Usable::RegisterBases() { usables.Register(this); }

// Usable takes OnAwake for itself, and its subclasses get OnAwakeUsable as their hook.
void Usable::OnAwake() { OnAwakeUsable(); }

Usable* Usable::FindUsableByDistance(engine::Vector3 point, float distance) {
    Usable* found = nullptr;
    engine::Vector2 p(point.x, point.y);
    usables.ForEach([&](Usable* u) {
        // Returning true here skips the object and goes on, so a hidden or ignored one cannot
        // block another behind it in the list.
        if (!u->gameObject()->activeInHierarchy() || u->isForceIgnoredByCharacter) return true;
        engine::Vector3 q = u->transform()->position();
        if (engine::Vector2::Distance(p, engine::Vector2(q.x, q.y)) <= distance) {
            found = u;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace game
