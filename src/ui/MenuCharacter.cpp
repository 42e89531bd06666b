/*
 * Runs a character through the menu scene without player control. Update moves the camera, counts
 * the timers down, steers the body to the right and picks the animation state, while trigger zones
 * call Jump or TeleportToStart from outside that loop. Kill only sets timers and moves the knight;
 * Update then plays out the pause, the damage and the blinking. The statics `active` and `start`
 * give access to the current knight and start zone.
 */
#include "ui/MenuCharacter.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/CameraManager.h"
#include "game/character/GroundCheck.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(MenuCharacter)
BRAZIER_REGISTER_COMPONENT(MenuCharacterCommand)

using engine::Vector2;
using engine::Vector3;

void MenuCharacter::Describe(engine::Describer& d) {
    StateBody::Describe(d);
    d.Field("speed", speed);
    d.Field("physics", physics);
    d.Field("physicsCollider", physicsCollider);
    d.Field("groundCheck", groundCheck);
    d.Field("immortalBlinks", immortalBlinks);
    d.Field("jumpEffect", jumpEffect);
    d.Field("footsteps", footsteps);
    d.Field("characterDebris", characterDebris);
}

void MenuCharacter::Awake() {
    StateBody::Awake();
    active = this;
}

void MenuCharacter::OnDestroy() {
    // Cleared only if it still points here, so destroying an old knight does not unregister a
    // newer one.
    if (active.get() == this) active = nullptr;
}

void MenuCharacter::SetTurnedLeft(bool left) {
    isTurnedLeft_ = left;
    if (engine::GameObject* model = currentModel.get())
        if (auto* sprite = model->GetComponent<engine::SpriteRenderer>()) sprite->flipX = left;
}

bool MenuCharacter::isGrounded() const {
    GroundCheck* foot = groundCheck.get();
    engine::Rigidbody2D* body = physics.get();
    // Touching the ground is not enough: vertical speed must be under 0.25, so the first frames of
    // a jump, with the foot still in contact, count as airborne. Without a body the foot alone
    // decides.
    return foot && foot->isGrounded() && (!body || std::abs(body->velocity().y) < 0.25f);
}

void MenuCharacter::FollowCamera() {
    engine::Camera* cam = CameraManager::main();
    if (!cam) return;
    const Vector3 at = transform()->position();
    // Aims 3 units ahead of the knight and 1 above it, or straight above it when dead.
    const Vector3 target = isDead ? at + Vector3(0, 1, 0) : at + Vector3(isTurnedLeft_ ? -3.0f : 3.0f, 1, 0);
    // The share of the remaining distance covered this frame: 0.1 s at rate 2 gives 0.2. The clamp
    // keeps a long frame from overshooting.
    const float rate = engine::Mathf::Clamp01(engine::Time::deltaTime * (isDead ? 4.0f : 2.0f));
    CameraManager::SetCameraPosition(Vector3::Lerp(cam->transform()->position(), target, rate));
}

void MenuCharacter::Update() {
    const float dt = engine::Time::deltaTime;
    // Runs before the stop check below, so the camera keeps gliding while the knight stands still.
    FollowCamera();
    // The stop after a tap runs out by itself, as the level's knight's does.
    if (stopMotionByTime > 0) stopMotionByTime -= dt;
    // The timers below freeze during a stop. After Kill, the 0.1 s of damage and the 1 s of
    // immortality therefore begin once the 0.5 s pause is over.
    if (isMotionStopped || stopMotionByTime > 0) return;

    jumpDelay -= dt;
    immortalTime -= dt;
    if (engine::GameObject* blink = immortalBlinks.get()) {
        // Switches every tenth of a second: at time 12.45 the floor is 124, even, so shown; at
        // 12.55 it is 125, so hidden.
        const bool shown = immortalTime > 0 && engine::Mathf::FloorToInt(engine::Time::time * 10) % 2 == 0;
        if (shown) {
            engine::GameObject* model = currentModel.get();
            auto* from = model ? model->GetComponent<engine::SpriteRenderer>() : nullptr;
            if (auto* to = blink->GetComponent<engine::SpriteRenderer>(); from && to) {
                // The overlay takes the model's current frame and facing, so that it matches the
                // pose it covers.
                to->sprite = from->sprite;
                to->flipX = from->flipX;
            }
        }
        if (blink->activeSelf() != shown) blink->SetActive(shown);
    }

    AnimatorStates next = state_;
    // While damaged, the knight is not steered. On the frame the timer runs out `next` still holds
    // the current state, and the following frame picks a new one.
    if (damagedTime > 0) {
        damagedTime -= dt;
    } else {
        SetTurnedLeft(false);
        engine::Rigidbody2D* body = physics.get();
        const bool grounded = isGrounded();
        if (body) {
            Vector2 v = body->velocity();
            const float wanted = speed * (grounded ? 1.5f : 2.0f);
            // Closes part of the gap to the wanted speed, about 13% per frame at 60 frames a
            // second. With speed 3 the target is 4.5 on the ground and 6 in the air; vertical
            // speed is left alone.
            v.x = engine::Mathf::Lerp(v.x, wanted, engine::Mathf::Clamp01(dt * 8));
            body->SetVelocity(v);
            if (grounded) {
                if (std::abs(v.x) > 0.1f) {
                    footstepsDelay -= dt;
                    if (footstepsDelay <= 0) {
                        footstepsDelay = 0.1f;
                        if (engine::GameObject* dust = footsteps.empty() ? nullptr : engine::Spawn(footsteps, transform())) {
                            // Local to the knight: a quarter unit behind its feet, tilted to match
                            // the direction of the run.
                            dust->transform()->SetLocalPosition({isTurnedLeft_ ? 0.25f : -0.25f, 0, 0});
                            dust->transform()->SetLocalRotation(isTurnedLeft_ ? -45.0f : 45.0f);
                        }
                    }
                    next = AnimatorStates::Walk;
                } else {
                    next = AnimatorStates::Idle;
                }
            } else {
                next = v.y > 0 ? AnimatorStates::Jump : AnimatorStates::Falling;
            }
        }
    }
    SetState(damagedTime > 0 ? AnimatorStates::Damaged : next);
}

// Direction 1 gives a velocity of (8, 6.9) and 0 gives (0, 11.4). Update then pulls the horizontal
// part towards the air speed, so a high jump drifts forward too.
void MenuCharacter::Jump(int direction) {
    if (!jumpEffect.empty()) engine::Spawn(jumpEffect, transform()->position());
    if (engine::Rigidbody2D* body = physics.get())
        body->SetVelocity({8.0f * static_cast<float>(direction), 11.4f - std::abs(4.5f * static_cast<float>(direction))});
    SetState(AnimatorStates::Jump);
}

void MenuCharacter::TeleportToStart() {
    MenuCharacterCommand* zone = MenuCharacterCommand::start.get();
    if (!zone) return;  // a hall without a start zone keeps the knight where it is
    transform()->SetPosition(zone->transform()->position());
    // Clears the speed of the fall or run, which would otherwise carry on from the new place.
    if (engine::Rigidbody2D* body = physics.get()) body->SetVelocity({0, 0});
}

// Ignored while an earlier hit is still playing out, so repeated taps do not stack. The debris is
// spawned before the teleport, to appear where the knight was hit.
void MenuCharacter::Kill() {
    if (isVictory || isDead || isMotionStopped || damagedTime > 0 || immortalTime > 0) return;
    if (!characterDebris.empty()) engine::Spawn(characterDebris, transform()->position());
    stopMotionByTime = 0.5f;
    damagedTime = 0.1f;
    immortalTime = 1;
    TeleportToStart();
    CameraManager::ShockCamera();
}

void MenuCharacterCommand::Describe(engine::Describer& d) {
    d.Field("commandType", commandType);
    d.Field("isAlternateAction", isAlternateAction);
    d.Field("altCommandType", altCommandType);
}

void MenuCharacterCommand::Awake() {
    // Only a LevelStart zone registers itself as the place TeleportToStart goes to.
    if (commandType == CommandType::LevelStart) start = this;
}

void MenuCharacterCommand::OnDestroy() {
    if (start.get() == this) start = nullptr;
}

MenuCharacterCommand::CommandType MenuCharacterCommand::ActionFor(int draw) const {
    // Draws 51 to 99 take the alternate action, 49 chances in 100; a draw of 50 still takes the
    // main one.
    return isAlternateAction && draw > 50 ? altCommandType : commandType;
}

void MenuCharacterCommand::Run(MenuCharacter& knight) const {
    // A zone without an alternate passes 0 and uses up no random number.
    switch (ActionFor(isAlternateAction ? engine::Random::Range(0, 100) : 0)) {
        case CommandType::LongJump: knight.Jump(1); break;
        case CommandType::HighJump: knight.Jump(0); break;
        case CommandType::TeleportToStart: knight.TeleportToStart(); break;
        // A start zone is just a position; entering it does nothing.
        case CommandType::LevelStart: break;
    }
}

void MenuCharacterCommand::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::Rigidbody2D* body = other->attachedRigidbody();
    // The collider may sit on a child object, so the knight is looked up on the object that owns
    // the rigidbody. Anything without a MenuCharacter is ignored.
    engine::GameObject* node = body ? body->gameObject() : other->gameObject();
    if (MenuCharacter* knight = node ? node->GetComponent<MenuCharacter>() : nullptr) Run(*knight);
}

}  // namespace game
