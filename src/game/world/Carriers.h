// Carriers: the platform that travels along waypoints and the cargo elevator that sinks under the knight. The
// knight (and any crate) standing on one becomes a child of its moving node and rides along; stepping off
// gives him back his own place in the world.
#pragma once

#include <vector>

#include "audio/SoundObject.h"
#include "game/world/Interactable.h"
#include "game/world/WaypointFollower.h"

namespace engine {
class LineRenderer;
}

namespace game {

class MovingPlatform : public Interactable {
    BRAZIER_COMPONENT(MovingPlatform)
public:
    engine::Ref<engine::GameObject> movingPlatform;
    float platformSpeed = 2;
    engine::Ref<engine::GameObject> fire;
    std::vector<engine::Ref<engine::GameObject>> platformPoints;
    bool isTurnedBack = false;
    bool isCycling = false;
    engine::Ref<SoundObject> loopFireSound;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void FixedUpdate() override;
    void OnToggle(bool toggle) override;
    void OnCharacterTrigger() override;
    void OnCharacterExitTrigger() override;
    void OnObjectTrigger(engine::Collider2D* collider) override;
    void OnObjectExitTrigger(engine::Collider2D* collider) override;
    // Ice does not hold a moving platform.
    void OnFreeze() override {}
    void OnUnfreeze() override {}

private:
    WaypointState state_;
};

class CargoElevator : public Interactable {
    BRAZIER_COMPONENT(CargoElevator)
public:
    engine::Ref<engine::LineRenderer> elevatorRope;
    engine::Ref<engine::GameObject> elevatorTransform;  // the cabin
    uint32_t groundLayer = 0;
    float speed = 2;
    engine::Ref<engine::GameObject> platformHandler;  // at the cabin's floor
    engine::Ref<SoundObject> elevatorLoop;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void FixedUpdate() override;
    void OnCharacterTrigger() override;
    void OnCharacterExitTrigger() override;
    void OnFreeze() override;

    engine::Vector3 basePosition() const { return basePosition_; }
    engine::Vector3 endPosition() const { return endPosition_; }
    bool isCharacterEnabled() const { return isCharacterEnabled_; }

private:
    // The stops: the top where the cabin was placed, the bottom 1.5 above the ground below it.
    void FindStops();
    bool stopsFound_ = false;
    engine::Vector3 basePosition_, endPosition_;
    bool isCharacterEnabled_ = false;
};

// Carrying: makes the object a child of `carrier`, keeping its world place; Drop undoes it when the carrier
// still holds it, giving it `home` (its room) as parent again.
void Carry(engine::GameObject* object, engine::Transform* carrier);
void Drop(engine::GameObject* object, engine::Transform* carrier, engine::Transform* home);

}  // namespace game
