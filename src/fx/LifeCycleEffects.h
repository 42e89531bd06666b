// Effects on an object's life: hiding after a while, a collider switched on late, debris that outlives its
// owner, removal outside the room, and animation starters.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

namespace game {

class SmartAnimator;

class HideAfterSeconds : public engine::Component {
    BRAZIER_COMPONENT(HideAfterSeconds)
public:
    float seconds = 0;

    void OnEnable() override { countdown_ = seconds; }
    void Update() override;
    void Describe(engine::Describer& d) override { d.Field("seconds", seconds); }

private:
    float countdown_ = 0;
};

// Lets a fresh projectile or pickup clear its spawner before it can touch anything.
class ColliderAfterTime : public engine::Component {
    BRAZIER_COMPONENT(ColliderAfterTime)
public:
    float timeAwake = 0.1f;
    engine::Ref<engine::Collider2D> targetCollider;

    void Awake() override { countdown_ = timeAwake; }
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    float countdown_ = 0;
};

// When the object goes, its debris stays: a copy is left in the world, active and free of the owner.
// Nothing is left while a scene is being unloaded.
class ActiveOnDestroy : public engine::Component {
    BRAZIER_COMPONENT(ActiveOnDestroy)
public:
    engine::Ref<engine::GameObject> debris;

    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d.Field("debris", debris); }
};

class SetActiveWhenDestroy : public engine::Component {
    BRAZIER_COMPONENT(SetActiveWhenDestroy)
public:
    bool detachParent = false;
    std::vector<engine::Ref<engine::GameObject>> objects;

    void OnDestroy() override;
    void Describe(engine::Describer& d) override;
};

// Removes decoration that a room placed in its solid part.
class BlackareaRemover : public engine::Component {
    BRAZIER_COMPONENT(BlackareaRemover)
public:
    void Start() override;
};

class AwakeAnimator : public engine::Component {
    BRAZIER_COMPONENT(AwakeAnimator)
public:
    engine::Ref<engine::Animator> anim;
    std::string animationName = "Rise";

    void OnEnable() override;
    void Describe(engine::Describer& d) override;
};

class RandomlyAnimator : public engine::Component {
    BRAZIER_COMPONENT(RandomlyAnimator)
public:
    engine::Ref<engine::Animator> anim;
    float speedRandomly = 0;

    void Awake() override;
    void Describe(engine::Describer& d) override;
};

// While its animator rests on clip 0, picks one of the clips 1 .. animationsRange-1 at random.
class RandomSmartAnimator : public engine::Component {
    BRAZIER_COMPONENT(RandomSmartAnimator)
public:
    engine::Ref<SmartAnimator> smartAnimator;
    int animationsRange = 0;

    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
