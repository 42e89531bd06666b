// Plain behaviours on child nodes with trigger colliders that feed contacts into their interactable.
#pragma once

#include "engine/Time.h"
#include "game/world/Interactable.h"

namespace game {

// The node of a collider, and whether it is the active knight's node.
engine::GameObject* ColliderNode(engine::Collider2D* collider);
// False for a null node, and also while there is no active knight.
bool IsCharacterNode(const engine::GameObject* node);
bool IsGroundCollider(engine::Collider2D* collider);

// Hands on each contact unfiltered, with its collider, so the interactable has to decide what
// touched it, as StrongWall does by name. Without a parent the contact is dropped.
class ObjectTrigger : public engine::Component {
    BRAZIER_COMPONENT(ObjectTrigger)
public:
    engine::Ref<Interactable> parentInteractable;
    void Describe(engine::Describer& d) override { d.Field("parentInteractable", parentInteractable); }
    void OnTriggerEnter2D(engine::Collider2D* c) override {
        if (auto* p = parentInteractable.get()) p->OnObjectTrigger(c);
    }
    void OnTriggerExit2D(engine::Collider2D* c) override {
        if (auto* p = parentInteractable.get()) p->OnObjectExitTrigger(c);
    }
};

// Lets only the active knight through and passes no collider on. CharacterEnter and CharacterExit
// take a node, so they can also be called without a physics contact. Nothing is counted: each
// accepted call becomes one call on the parent.
class CharacterTrigger : public engine::Component {
    BRAZIER_COMPONENT(CharacterTrigger)
public:
    engine::Ref<Interactable> parentInteractable;
    void Describe(engine::Describer& d) override { d.Field("parentInteractable", parentInteractable); }
    void OnTriggerEnter2D(engine::Collider2D* c) override { CharacterEnter(ColliderNode(c)); }
    void OnTriggerExit2D(engine::Collider2D* c) override { CharacterExit(ColliderNode(c)); }
    void CharacterEnter(engine::GameObject* node) {
        if (auto* p = parentInteractable.get(); p && IsCharacterNode(node)) p->OnCharacterTrigger();
    }
    void CharacterExit(engine::GameObject* node) {
        if (auto* p = parentInteractable.get(); p && IsCharacterNode(node)) p->OnCharacterExitTrigger();
    }
};

// Repeats OnCharacterTrigger for as long as the knight stays inside, and reports no exit. The
// handler is the one CharacterTrigger calls on entry, so an interactable cannot tell the two
// apart.
class CharacterTriggerOnStay : public engine::Component {
    BRAZIER_COMPONENT(CharacterTriggerOnStay)
public:
    engine::Ref<Interactable> parentInteractable;
    void Describe(engine::Describer& d) override { d.Field("parentInteractable", parentInteractable); }
    void OnTriggerStay2D(engine::Collider2D* c) override { CharacterStay(ColliderNode(c)); }
    void CharacterStay(engine::GameObject* node) {
        // Once per physics step even when the knight's body has several colliders inside.
        if (lastStep_ == engine::Time::fixedStepCount && node == lastNode_) return;
        if (auto* p = parentInteractable.get(); p && IsCharacterNode(node)) {
            // Recorded only for an accepted contact: if a crate touches first in a step, the
            // knight's first collider still gets through and his second is stopped above.
            lastStep_ = engine::Time::fixedStepCount;
            lastNode_ = node;
            p->OnCharacterTrigger();
        }
    }

private:
    int64_t lastStep_ = -1;
    // Only compared, never dereferenced, so it may outlast the node.
    const engine::GameObject* lastNode_ = nullptr;
};

}  // namespace game
