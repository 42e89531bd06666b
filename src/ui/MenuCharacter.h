// The knight that runs through the menu's hall: it runs right, jumps where a zone tells it to, goes back to
// the start at the hall's end, and falls apart when tapped (back at the start a moment later).
#pragma once

#include "engine/Describe.h"
#include "engine/Template.h"
#include "game/character/StateBody.h"

namespace engine {
class Rigidbody2D;
class Collider2D;
}  // namespace engine

namespace game {

class GroundCheck;

class MenuCharacter : public StateBody {
    BRAZIER_COMPONENT(MenuCharacter)
public:
    static inline engine::Ref<MenuCharacter> active;

    float speed = 3;
    engine::Ref<engine::Rigidbody2D> physics;
    engine::Ref<engine::Collider2D> physicsCollider;
    engine::Ref<GroundCheck> groundCheck;
    bool isMotionStopped = false, isVictory = false, isDead = false;
    float stopMotionByTime = 0, damagedTime = 0, immortalTime = 0, jumpDelay = 0, footstepsDelay = 0;
    engine::Ref<engine::GameObject> immortalBlinks;
    engine::TemplateRef jumpEffect, footsteps, characterDebris;

    bool isTurnedLeft() const { return isTurnedLeft_; }
    void SetTurnedLeft(bool left);
    bool isGrounded() const;
    // A jump with direction 1 goes far, 0 straight up.
    void Jump(int direction);
    // Back to the start zone, standing.
    void TeleportToStart();
    // The tap: debris, a short stop, then the start again.
    void Kill();

    float GetWalkSpeed() override { return speed * 0.6f; }
    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void FollowCamera();
    bool isTurnedLeft_ = false;
};

class MenuCharacterCommand : public engine::Component {
    BRAZIER_COMPONENT(MenuCharacterCommand)
public:
    enum class CommandType { LongJump = 0, HighJump = 1, TeleportToStart = 2, LevelStart = 3 };

    static inline engine::Ref<MenuCharacterCommand> start;
    CommandType commandType = CommandType::LongJump;
    bool isAlternateAction = false;
    CommandType altCommandType = CommandType::HighJump;

    // The action for a draw of 0..99: the alternate one above 50.
    CommandType ActionFor(int draw) const;
    void Run(MenuCharacter& knight) const;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::MenuCharacterCommand::CommandType> {
    using T = game::MenuCharacterCommand::CommandType;
    static constexpr engine::EnumEntry<T> entries[] = {
        {T::LongJump, "LongJump"}, {T::HighJump, "HighJump"}, {T::TeleportToStart, "TeleportToStart"}, {T::LevelStart, "LevelStart"}};
};
