// The knight's frame: input to motion, jumps, throws, use, stun, the orb ring and the camera. The order of the
// steps is part of the feel (which timers run while frozen, hurt or throwing), so it is kept as designed.
#include <cmath>

#include "audio/SoundObject.h"
#include "engine/Bindings.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "fx/CameraManager.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"
#include "game/character/GroundCheck.h"
#include "game/character/OrbElementHolder.h"
#include "game/level/HiddenArea.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "game/world/SmallPlatform.h"
#include "game/world/Torch.h"
#include "game/world/Usable.h"
#include "game/world/WoodenCrate.h"
#include "ui/UIControlls.h"
#include "ui/UIDialogs.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UITutorial.h"

namespace game {

using Button = CharacterConstrollerButton;
using engine::Action;

namespace {
bool Held(Action a) { return engine::Bindings::Get().Held(a); }
}  // namespace

// The speed limits make a jump count at once: Jump sets vy to 9.6, so the second call in Update
// returns false even while the foot sensor still touches the ground.
bool Character::isGrounded() const {
    float vy = std::abs(velocity().y);
    if (transform()->parent() && vy < 0.35f) return true;
    const GroundCheck* foot = groundCheck.get();
    return foot && foot->isGrounded() && vy < 0.25f;
}

// Gates only the bound keys; Update reads the on-screen buttons through Pressed without asking
// here. With no controls object, that test is skipped.
bool Character::IsKeyboardAllowed() const {
    if (isGameOver_) return false;
    if (engine::GameObject* controls = UIControlls::controlls(); controls && !controls->activeInHierarchy())
        return false;
    return !(UIModalPanelsManager::isVisible() || UIDialogs::isVisible() || UITutorial::isVisible() ||
             UIPauseMenu::isVisible() || UILevelDeath::isVisible() || UILevelEnd::isVisible() ||
             UICharacterSpellsManager::isVisible() || TemporaryBuffUI::isVisible());
}

AnimatorStates Character::AirState() const { return velocity().y > 0 ? AnimatorStates::Jump : AnimatorStates::Falling; }

void Character::FollowCamera(engine::Vector3 target, float rate) {
    CameraManager* camera = CameraManager::cameraManager.get();
    if (!camera) return;
    target.z = 0;
    // The fraction of the remaining distance covered this frame: at rate 2 and dt 0.02 it is 0.04.
    // The clamp stops a long frame from overshooting the target.
    float t = std::clamp(engine::Time::deltaTime * rate, 0.0f, 1.0f);
    CameraManager::SetCameraPosition(engine::Vector3::Lerp(camera->targetPosition, target, t));
}

void Character::PlaceOrbs() {
    engine::Vector3 at = transform()->position();
    if (isDead) {
        // Orbs are parked far below the level, not deactivated, so the next living frame simply
        // places them again.
        for (auto& orb : orbs)
            if (orb) orb->transform()->SetPosition(at - engine::Vector3(0, 99999, 0));
        return;
    }
    // Degrees, 75 per second, so a turn takes 4.8 s; counter-clockwise when he faces left,
    // clockwise when right.
    orbsAngle += engine::Time::deltaTime * 75 * (isTurnedLeft_ ? 1.0f : -1.0f);
    // Kept within one turn both ways, so a long run facing right never loses precision.
    if (orbsAngle >= 360 || orbsAngle <= -360) orbsAngle = 0;
    int count = static_cast<int>(orbs.size());
    if (count == 0) return;
    // Whole degrees: 3 orbs stand 120 apart, while 7 get 51 and the last gap is 54. The early
    // return for zero orbs protects this division.
    int step = 360 / count;
    for (int i = 0; i < count; ++i) {
        // An orb that is gone keeps its slot, leaving a gap in the ring.
        if (!orbs[i]) continue;
        float radians = (static_cast<float>(step * i) + orbsAngle) * 0.017453292f;
        orbs[i]->transform()->SetPosition(at + engine::Vector3(0, 0.5f, 0) +
                                          engine::Vector3(std::cos(radians), std::sin(radians), 0) * 1.2f);
    }
}

// Runs as a chain of early returns: dialog or victory, frozen, stunned, throwing, hurt, then free
// movement. A timer counted below a return stands still while that return is taken, so moving a
// step changes which timers run.
void Character::Update() {
    const float dt = engine::Time::deltaTime;
    const bool slowed = isSlowed();
    const float s = slowed ? slowGravityScale : 1.0f;
    engine::Vector3 at = transform()->position();
    useProgress = -1;  // set again below only while he stands at a usable

    HiddenArea::RevealHiddenArea(at + engine::Vector3(0, 0.5f, 0));
    const bool grounded = isGrounded();
    // Landing is grounded now with no ground collider last frame, so this must come before
    // lastCollider is overwritten.
    if (grounded && !lastCollider) SoundObject::SingletonPlay("CharacterGround", at);
    lastCollider = groundCheck ? groundCheck->lastCollider.get() : nullptr;

    if (isVictory || UIDialogs::isVisible()) {
        for (auto& orb : orbs)
            if (orb) orb->transform()->SetPosition(at - engine::Vector3(0, 99999, 0));
        // Only the horizontal speed is cleared, so a knight caught in the air still falls.
        SetVelocity({0, velocity().y});
        SetState(grounded ? AnimatorStates::Idle : AirState());
        if (auto aim = UIDialogs::SpeakerAim()) FollowCamera(*aim, 2);
        return;
    }

    // Counted before the freeze check below, otherwise a timed stop would never run out. Both go
    // on below zero; readers test only for > 0.
    stopMotionByTime -= dt;
    slowGravityTime -= dt;

    // The camera follows the knight where he is drawn, between physics steps, so he never stutters against it.
    const engine::Vector3 seen = engine::Physics2D::InterpolatedPosition(transform());
    if (isDead) FollowCamera(seen + engine::Vector3(0, 1, 0), 4);
    else if (auto aim = UIDialogs::SpeakerAim()) FollowCamera(*aim, 2);
    else FollowCamera(seen + engine::Vector3(isTurnedLeft_ ? -3.0f : 3.0f, 1, 0), 2);

    PlaceOrbs();

    // While frozen, the immortality, stun, jump, knife and hurt timers all wait, and the velocity
    // is left as it is.
    if (isMotionStopped || stopMotionByTime > 0) return;

    // Set every unfrozen frame, so normal gravity returns by itself once the slow time has run
    // out.
    SetGravityScale(slowed ? slowGravityScale : 2.0f);

    const bool keys = IsKeyboardAllowed();
    int d = 0;
    // Right wins when both directions are held.
    if (Pressed(Button::Right) || (keys && Held(Action::Right))) d = 1;
    else if (Pressed(Button::Left) || (keys && Held(Action::Left))) d = -1;

    if (immortalTime > 0) {
        immortalTime -= dt;
        // Alternates every 0.1 s: at time 2.34 the floor is 23, odd, so hidden; at 2.40 it is 24,
        // so shown.
        isBlinkShown = static_cast<long>(std::floor(engine::Time::time * 10)) % 2 == 0;
        CopyBodyToBlink();
    } else {
        isBlinkShown = false;
    }
    if (engine::GameObject* blink = immortalBlinks.get()) blink->SetActive(isBlinkShown);

    if (stunTime > 0) {
        // Stun is not worn down by time here but by alternating directions: each accepted press
        // takes 1 off and flips the side wanted next, so holding one direction counts once. With
        // stunTime 3 and stunDirection true, right, left, right frees him.
        if ((d == 1 && stunDirection) || (d == -1 && !stunDirection)) {
            stunTime -= 1;
            stunDirection = !stunDirection;
        }
        SetVelocity({0, velocity().y});
        SetState(AnimatorStates::Stunned);
        return;
    }

    // Refilled on the ground and spent by the double jump below, giving one per flight.
    if (isDoubleJumpEnabled && grounded) isDoubleJump = true;
    jumpDelay -= dt;

    if (curKnives_ < maxKnives_) {
        knifeReloadingDelay -= dt;
        if (knifeReloadingDelay <= 0) {
            // Restarted even when this knife fills the stock. The countdown then pauses at its
            // full value, so the next throw begins a whole wait. Overlord halves it, for example
            // from 4 s to 2 s.
            knifeReloadingDelay = knifeReloadingTime_ * (HasStatusEffect(StatusEffect::Overlord) ? 0.5f : 1.0f);
            SetCurKnives(curKnives_ + 1);
        }
    }

    if ((Pressed(Button::Attack) || (keys && Held(Action::Throw))) && !gestaltRoutine.IsRunning())
        gestaltRoutine = StartRoutine(ThrowRoutine());
    // The throw owns velocity and state until it clears the handle. Progress on a usable is
    // dropped, so using it starts over afterwards.
    if (gestaltRoutine.IsRunning()) {
        lastUsable.reset();
        usableTime = 0;
        return;
    }

    damagedTime -= dt;
    // Steering is skipped while hurt, so the velocity he already has carries on.
    if (damagedTime > 0) {
        SetState(AnimatorStates::Damaged);
        return;
    }

    if (d != 0) SetTurnedLeft(d == -1);

    const engine::Vector2 v = velocity();
    // With speed 3 the target is 4.5. At dt 0.02 he covers half the difference when steering, 0 to
    // 2.25, but only 0.18 of it when stopping, 4.5 to 3.69.
    float vx = engine::Mathf::Lerp(v.x, d != 0 ? speed * static_cast<float>(d) * 1.5f : 0.0f,
                                   d != 0 ? dt * 25 : dt * 9);
    float vy = v.y;
    bool pushed = false;
    if (grounded)
        pushed = WoodenCrate::PushAllCratesAt(at + engine::Vector3(0.5f * static_cast<float>(d), 0.5f, 0),
                                              {dt * vx * s * 0.5f, dt * vy * s * 0.5f});
    float g = pushed ? 0.5f : 1.0f;
    // The next frame starts from this stored velocity, so the slow and push factors apply again
    // each frame and act like drag: at 0.8, a vy of -5 becomes -4, then -3.2, gravity aside.
    SetVelocity({g * vx * s, g * vy * s});

    // The buttons are read as held, so the 0.3 s delay keeps one press from spending the ground
    // jump and the double jump in successive frames.
    if ((Pressed(Button::Jump) || (keys && Held(Action::Jump))) && jumpDelay <= 0) {
        Torch* torch = Torch::GetTourchNear(at, 0.4f);
        if (grounded || (isDoubleJump && isDoubleJumpEnabled)) {
            jumpDelay = 0.3f;
            // A torch in reach takes precedence over both other jumps, and used in the air it
            // leaves the double jump unspent.
            if (torch) {
                torch->OnToggle(true);
                Jump(2);
            } else if (grounded) {
                Jump(0);
            } else {
                isDoubleJump = false;
                if (engine::GameObject* p = currentPlatform.get())
                    if (auto* platform = p->GetComponent<SmallPlatform>()) platform->OnToggle(true);
                Jump(1);
            }
        } else if (torch && isTourchJumpEnabled) {
            jumpDelay = 0.3f;
            torch->OnToggle(true);
            Jump(2);
        } else if (!currentPlatform && isJumpPlatformEnabled && !jumpPlatform.empty()) {
            // The last resort in the air: it only puts a platform under him, with no jump and no
            // jumpDelay. While currentPlatform is set, no second one appears.
            if (engine::GameObject* p = engine::Spawn(jumpPlatform, at - engine::Vector3(0, 0.25f, 0))) {
                currentPlatform = p;
                if (auto* platform = p->GetComponent<SmallPlatform>()) platform->platformTimer = 5;
            }
        }
    }

    // Asked again: a jump of this frame has left the ground.
    if (isGrounded()) {
        // Using needs him practically still; any faster and he is walking, which leaves lastUsable
        // and usableTime untouched.
        if (std::abs(velocity().x) <= 0.1f) {
            Usable* usable = Usable::FindUsableByDistance(at, 0.4f);
            if (usable && usable->isShutdown) usable = nullptr;
            // Time counts towards one usable only, so switching to another starts from zero.
            if (usable != lastUsable.get()) usableTime = 0;
            usableTime += dt;
            if (usable) {
                usable->OnCharacterUse(usableTime);
                // Read after the use: a usable that acted has reset the time or shut itself.
                if (!usable->isShutdown) useProgress = usable->UseProgress(usableTime);
                SetState(AnimatorStates::Use);
            } else {
                SetState(AnimatorStates::Idle);
            }
            lastUsable = usable;
            return;
        }
        footstepsDelay -= dt;
        if (footstepsDelay <= 0) {
            footstepsDelay = pushed ? 0.35f : 0.15f;
            if (!footsteps.empty()) {
                if (engine::GameObject* dust = engine::Spawn(footsteps, at)) {
                    dust->transform()->SetParent(transform());
                    dust->transform()->SetRotation(isTurnedLeft_ ? -45.0f : 45.0f);
                    engine::Vector3 local = dust->transform()->localPosition();
                    // Placed and tilted after parenting, so the dust trails 0.15 behind his heels
                    // on the side away from his facing.
                    dust->transform()->SetLocalPosition({isTurnedLeft_ ? 0.15f : -0.15f, local.y, local.z});
                }
            }
        }
        SetState(pushed ? AnimatorStates::Spell02 : AnimatorStates::Walk);
        return;
    }
    SetState(AirState());
}

void Character::Jump(int type) {
    engine::Vector3 at = transform()->position();
    if (type == 0 && !jumpEffect.empty()) engine::Spawn(jumpEffect, at);
    if (type == 1 && !doubleJumpEffect.empty()) engine::Spawn(doubleJumpEffect, at);
    SetState(AnimatorStates::Idle);
    // The vertical speed is replaced, not added to, so a double jump out of a fast fall rises as
    // strongly as one from the ground.
    SetVelocity({velocity().x, 9.6f});
    // Coming from Idle, this is a change of state even when he was already in Jump, as in a double
    // jump.
    SetState(AnimatorStates::Jump);
}

// Update starts this only when no throw is running. Slow and facing are fixed at the start, while
// the knife count and position are read after the wait.
engine::Routine Character::ThrowRoutine() {
    const float s = isSlowed() ? slowGravityScale : 1.0f;
    const float facing = isTurnedLeft_ ? -1.0f : 1.0f;
    if (isGrounded()) {
        SetVelocity({0, velocity().y * s});
        SetState(AnimatorStates::Attack);
    } else {
        // In the air a throw pushes him back at 1.5, scaled by slow; with no knives he just loses
        // his horizontal speed.
        SetVelocity({curKnives_ > 0 ? -facing * 1.5f * s : 0.0f, velocity().y * s});
        SetState(AnimatorStates::Spell01);
    }
    co_await engine::WaitForSeconds(0.12f);
    if (curKnives_ <= 0) {
        SoundObject::SingletonPlay("CharacterMiss", transform()->position() + engine::Vector3(0, 1, 0));
        SpawnQuestion();
        co_await engine::WaitForSeconds(0.1f);
    } else {
        SetCurKnives(curKnives_ - 1);
        auto throwKnife = [this, facing](bool rising, bool heard) {
            // The knife leaves 0.3 ahead and 0.4 up, or 0.65 up when he is rising.
            engine::Vector3 from = transform()->position() + engine::Vector3(0.3f * facing, 0.4f + (rising ? 0.25f : 0), 0);
            engine::GameObject* knife = characterBullet.empty() ? nullptr : engine::Spawn(characterBullet, from);
            if (heard) SoundObject::SingletonPlay("KnifeThrow", from);
            if (Bullet* b = knife ? knife->GetComponent<Bullet>() : nullptr) b->SetDirection({8 * facing, 0, 0});
        };
        throwKnife(velocity().y > 0, true);
        // The second knife costs nothing from the stock, but lengthens the throw by 0.12 s.
        if (HasStatusEffect(StatusEffect::ShadowKnife) && engine::Random::Range(0, 100) <= 24) {
            // The shadow's knife follows silently.
            co_await engine::WaitForSeconds(0.12f);
            throwKnife(false, false);
            co_await engine::WaitForSeconds(0.1f);
        } else {
            co_await engine::WaitForSeconds(0.1f);
        }
    }
    SetState(isGrounded() ? AnimatorStates::Idle : AirState());
    // Cleared last: Update takes an empty handle as leave to move and throw again.
    gestaltRoutine = {};
}

}  // namespace game
