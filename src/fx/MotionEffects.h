// Small motion effects: bobbing, spinning, growing, fake gravity for light debris, physical debris kicks,
// random placement, orbiting parts, a lazy follower, and axis locks.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Bobs between its start and an offset (ping-pong), or eases towards the offset while slowing down.
class AnimateLocalPosition : public engine::Component {
    BRAZIER_COMPONENT(AnimateLocalPosition)
public:
    engine::Vector3 localOffset;
    float animationSpeed = 0.25f;
    bool usePingPong = false;
    float slowSpeedFactor = 0;
    float randomSpeedMultiply = 0;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    engine::Vector3 start_;
};

class AnimateRotate : public engine::Component {
    BRAZIER_COMPONENT(AnimateRotate)
public:
    float angleAnimationSpeed = 30;
    bool useRandom = false;
    float randomOffset = 0;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

class FakeRotation : public engine::Component {
    BRAZIER_COMPONENT(FakeRotation)
public:
    float stepAngle = -30;
    float randomFactor = 100;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

// Grows, each physics step, every axis already larger than `scale`.
class AnimateScale : public engine::Component {
    BRAZIER_COMPONENT(AnimateScale)
public:
    float step = 0;
    float scale = 0;

    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;
};

// Motion without a body: thrown by `impulse` and pulled down (or up), or eased to a locked point.
class FakeGravity : public engine::Component {
    BRAZIER_COMPONENT(FakeGravity)
public:
    float physicsSpeed = 1;
    engine::Vector3 impulse;
    engine::Vector2 randomFactor{2, 2};
    bool isInverseGravity = false;
    bool lockGravity = false;

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

// A physical piece thrown outwards at its first frame, along its local position from the parent.
class DebrisSimulation : public engine::Component {
    BRAZIER_COMPONENT(DebrisSimulation)
public:
    engine::Ref<engine::Rigidbody2D> debrisPhysics;
    float randomMinForce = 1;
    float randomMaxForce = 2;
    bool angleForce = false;
    float angle = 15;
    bool checkLogicOrDestroy = false;

    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override;

private:
    float speed_ = 0;
    engine::Vector2 direction_;
};

class RandomPhysics : public engine::Component {
    BRAZIER_COMPONENT(RandomPhysics)
public:
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Vector2 randomForce;
    float randomTorque = 0;

    void OnEnable() override;
    void Describe(engine::Describer& d) override;
};

class RandomPosition : public engine::Component {
    BRAZIER_COMPONENT(RandomPosition)
public:
    bool randomX = false, randomY = false, randomZ = false;
    engine::Vector3 fromPosition, ToPosition;
    bool isLocal = false;

    void Start() override;
    void Describe(engine::Describer& d) override;
};

// Only the z angle exists in this game; x and y are kept as authored data.
class RandomRotation : public engine::Component {
    BRAZIER_COMPONENT(RandomRotation)
public:
    bool randomX = false, randomY = false, randomZ = false;
    engine::Vector3 fromRotation, ToRotation;

    void Start() override;
    void Describe(engine::Describer& d) override;
};

class RandomScale : public engine::Component {
    BRAZIER_COMPONENT(RandomScale)
public:
    bool chain = false;
    bool randomX = false, randomY = false, randomZ = false;
    engine::Vector3 fromScale{1, 1, 1}, ToScale{1, 1, 1};

    void Start() override;
    void Describe(engine::Describer& d) override;
};

// Steps the local position by `position` every `moveDelay` seconds of physics time.
class MoveInLocalTransform : public engine::Component {
    BRAZIER_COMPONENT(MoveInLocalTransform)
public:
    float moveDelay = 0;
    engine::Vector3 position;

    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    float timer_ = 0;
};

// Parts circling the object at 50 degrees a second, evenly spread.
class OrbitalRotator : public engine::Component {
    BRAZIER_COMPONENT(OrbitalRotator)
public:
    float radius = 0.3f;
    engine::Vector3 offset;
    std::vector<engine::Ref<engine::GameObject>> parts;
    float angle() const { return angle_; }

    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    float angle_ = 0;
};

class FollowingLerping : public engine::Component {
    BRAZIER_COMPONENT(FollowingLerping)
public:
    static constexpr float kSnapDistance = 30;
    engine::Ref<engine::GameObject> targetObject;

    void Update() override;
    void Describe(engine::Describer& d) override { d.Field("targetObject", targetObject); }
};

// Sets chosen axes of the position at the first frame, and keeps them while `prolongedAction`.
class FreezePosition : public engine::Component {
    BRAZIER_COMPONENT(FreezePosition)
public:
    bool prolongedAction = false;
    bool freezeX = false, freezeY = false, freezeZ = false;
    engine::Vector3 position;

    void Start() override { Apply(); }
    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    void Apply();
};

class FreezeRotation : public engine::Component {
    BRAZIER_COMPONENT(FreezeRotation)
public:
    bool prolongedAction = false;
    bool freezeX = false, freezeY = false, freezeZ = false;
    engine::Vector3 rotation;

    void Start() override { Apply(); }
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void Apply();
};

// Kept for authored data; scale needs no lock in this game.
class FreezeScale : public engine::Component {
    BRAZIER_COMPONENT(FreezeScale)
};

}  // namespace game
