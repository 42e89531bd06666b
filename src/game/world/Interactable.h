// The base of every switchable, freezable or usable object of the dungeon, and the node of the signal network.
// Sources fire event lists whose entries call the operations below on their targets; a chain runs at once,
// depth first, in list order.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"

namespace engine {
class Collider2D;
}

namespace game {

class LevelBox;

class Interactable : public engine::Component {
public:
    static constexpr int INTERACTABLE_ARRAY_SIZE = 100;
    static inline engine::Registry<Interactable, INTERACTABLE_ARRAY_SIZE> interactables;

    bool isShutdown = false;
    // The lowest level difficulty at which the object exists.
    GeneratorDifficulty difficulty = GeneratorDifficulty::Easy;
    bool _isFrozen = false;

    // Registers, then runs OnAwake (and the chain of the derived bases).
    void Awake() override;
    void Describe(engine::Describer& d) override;

    // Virtual operations in slot order.
    virtual void OnFreeze();
    virtual void OnUnfreeze();
    virtual bool isFrozen() const { return _isFrozen; }
    virtual void SetIsFrozen(bool value) { _isFrozen = value; }
    virtual void OnGenerate(GeneratorDifficulty levelDifficulty);
    virtual void OnSwitch() { OnToggle(!isShutdown); }
    virtual void OnToggle(bool /*toggle*/) {}
    virtual void OnAwake() {}
    virtual void OnPush() {}
    virtual void OnUse() {}
    virtual void OnDamage() {}
    virtual void OnCharacterTrigger() {}
    virtual void OnCharacterExitTrigger() {}
    virtual void OnObjectTrigger(engine::Collider2D* /*collider*/) {}
    virtual void OnObjectExitTrigger(engine::Collider2D* /*collider*/) {}

    // The first registered interactable within 0.9 of the point.
    static Interactable* GetInteractableAtPoint(engine::Vector3 point);
    // OnPush on every registered interactable within 0.1 of the point; whether any was found.
    static bool PushAllObjectsAtPoint(engine::Vector3 point);
    // The first LevelBox on the node or up its chain of parents.
    static LevelBox* GetRootLevelBox(engine::Transform* parent);

    engine::GameObject* freezingEffectObject() const { return freezingEffect.get(); }

protected:
    // The base freeze with the ice overlay spawned at `iceAt` (a world point) under this object.
    void FreezeWithIceAt(engine::Vector3 iceAt);
    // Registration of the derived bases, between the Interactable registration and OnAwake.
    virtual void RegisterBases() {}
    engine::Ref<engine::GameObject> freezingEffect;
};

}  // namespace game
