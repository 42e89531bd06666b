/*
 * Carries what enemies share: movement, looks, freezing, damage and death, with virtual hooks for
 * the kinds built on it. Update passes a fixed row of gates, dead, frozen and gestalt, before it
 * moves the unit and calls OnUpdate, so a subclass acts only when none of them holds. A gestalt is
 * a routine that takes over the unit; StartGestalt sets it, and a hit or freeze that takes effect
 * breaks it off through StopGestalt. A hit that uses up the hearts leads through OnDeath to the
 * object's destruction.
 */
#include "game/enemies/Unit.h"

#include "audio/SoundObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/LogicArea.h"
#include "game/character/Character.h"
#include "game/character/GroundCheck.h"
#include "game/character/InventoryManager.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/progression/AchievementsManager.h"
#include "ui/UIDialogs.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void Unit::Describe(engine::Describer& d) {
    StateBody::Describe(d);
    d.Field("difficulty", difficulty);
    d.Field("unitName", unitName);
    d.Field("physics", physics);
    d.Field("physicsCollider", physicsCollider);
    d.Field("groundCheck", groundCheck);
    d.Field("footsteps", footsteps);
    d.Field("unitDebris", unitDebris);
    d.Field("isFlying", isFlying);
    d.Field("damagedBlinks", damagedBlinks);
    d.Field("maxHearts", maxHearts);
    d.Field("isHeavyBody", isHeavyBody);
    d.Field("canFreeze", canFreeze);
    d.Field("speed", speed);
    d.Op("OnFreeze", &Unit::OnFreeze);
    d.Op("UnFreeze", &Unit::UnFreeze);
}

void Unit::CharacterMovedEvent(LevelBox* levelBox) {
    units.ForEach([levelBox](Unit* u) { u->OnCharacterMoved(levelBox); });
}

// Stores a layer mask as names, so the data does not depend on layer numbers. Bits 0 and 3, value
// 9, become two names; when reading, the mask is cleared and rebuilt from the names as 1 | 8 = 9.
void DescribeLayerMask(engine::Describer& d, const char* name, uint32_t& mask) {
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) names.push_back(engine::Layers::LayerToName(i));
    d.Field(name, names);
    if (!d.reading()) return;
    mask = 0;
    for (const std::string& n : names) {
        int layer = engine::Layers::NameToLayer(n);
        // A negative index must not reach the shift, so an unknown name is logged and the
        // remaining layers still count.
        if (layer < 0) engine::Log::Warning(std::string("[Unit] Unknown layer \"") + n + "\" in " + name);
        else mask |= 1u << layer;
    }
}

Character* Unit::Knight() { return Character::active.get(); }

bool Unit::KnightCentre(Vector3& out) {
    Character* knight = Knight();
    if (!knight) return false;
    out = Centre(knight->transform()->position());
    return true;
}

bool Unit::IsKnightCollider(const engine::Collider2D* collider) {
    Character* knight = Knight();
    // The search goes up through the parents, so a collider on a child object of the knight counts
    // as his.
    return knight && collider && collider->gameObject()->GetComponentInParent<Character>() == knight;
}

// The angle is random but the distance is not: the result lies on the circle of radius length, not
// inside it.
Vector2 Unit::RandomOffset(float length) {
    const float a = static_cast<float>(engine::Random::Range(0, 360)) * engine::Mathf::Deg2Rad;
    return {length * std::cos(a), length * std::sin(a)};
}

Vector3 Unit::position() const { return transform()->position(); }

Vector2 Unit::velocity() const { return physics ? physics->velocity() : Vector2(); }

void Unit::SetVelocity(Vector2 v) {
    if (engine::Rigidbody2D* body = physics.get()) body->SetVelocity(v);
}

engine::SpriteRenderer* Unit::modelSprite() const {
    engine::GameObject* model = currentModel.get();
    return model ? model->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void Unit::SetTurnedLeft(bool left) {
    // The facing is kept even without a sprite, because muzzle points and dust are placed by it.
    isTurnedLeft_ = left;
    if (engine::SpriteRenderer* sprite = modelSprite()) sprite->flipX = left;
}

bool Unit::isGrounded() const {
    const GroundCheck* foot = groundCheck.get();
    // Foot contact alone is not enough: a unit moving up or down at 0.25 or faster counts as
    // airborne. Without a GroundCheck it is never grounded.
    return foot && foot->isGrounded() && std::fabs(velocity().y) < 0.25f;
}

// False without a knight as well; subclasses rely on this before they use him.
bool Unit::inBlockRange() const {
    Character* knight = Knight();
    return knight && Vector2::Distance(Vector2(knight->transform()->position()), Vector2(position())) < 40;
}

void Unit::FaceKnight(bool orEqual) {
    Character* knight = Knight();
    if (!knight) return;
    const float kx = knight->transform()->position().x, x = position().x;
    // orEqual settles only the tie at equal x: true turns the unit left, false turns it right.
    SetTurnedLeft(orEqual ? kx <= x : kx < x);
}

void Unit::RestLook() {
    if (isGrounded()) OverrideState(AnimatorStates::Idle);
    else OverrideState(velocity().y > 0 ? AnimatorStates::Jump : AnimatorStates::Falling);
}

// ---- life

void Unit::Awake() {
    StateBody::Awake();
    if (!physics) physics = GetComponent<engine::Rigidbody2D>();
    hearts = maxHearts;
    if (!units.Contains(this)) units.Register(this);
    OnAwake();
}

void Unit::Start() {
    if (!physics) engine::Log::Warning("[Unit] '" + gameObject()->name + "' has no body; it stays where it is");
    if (!anim) engine::Log::Warning("[Unit] '" + gameObject()->name + "' has no animator; it keeps one look");
    hearts = maxHearts;
    // OnCharacterMoved puts a living unit back at this point.
    unitSpawnPoint = Vector2(position());
    OnStart();
}

void Unit::OnGenerate(GeneratorDifficulty levelDifficulty) {
    // Only a unit rated above the level's difficulty is removed; an equal rating stays.
    if (static_cast<int>(levelDifficulty) < static_cast<int>(difficulty)) engine::Destroy(gameObject());
}

void Unit::OnCharacterMoved(LevelBox*) {
    if (isDead_) return;
    transform()->SetPosition({unitSpawnPoint.x, unitSpawnPoint.y, 0});
    hearts = maxHearts;
}

// ---- the step

void Unit::StepDamageFlash() {
    engine::SpriteRenderer* blink = damagedBlinks.get();
    if (damagedTime > 0) {
        // The timer runs before the flash sprite is checked, because TakeDamage refuses hits while
        // it is positive. A unit without that sprite would otherwise stay immune after its first
        // hit.
        damagedTime -= engine::Time::deltaTime;
        if (!blink) return;
        if (engine::SpriteRenderer* model = modelSprite()) {
            blink->sprite = model->sprite;
            blink->flipX = model->flipX;
        }
        blink->SetEnabled(true);
    } else if (blink && blink->enabled()) {
        blink->SetEnabled(false);
    }
}

void Unit::Update() {
    if (isDead_) return;
    const float dt = engine::Time::deltaTime;
    // Left to run below zero; subclasses test only whether it is positive.
    stopMotionByTime -= dt;
    StepDamageFlash();
    if (isFrozen_) {
        // Frozen: the ice sinks slowly and nothing else happens.
        OverrideState(AnimatorStates::Damaged);
        SetVelocity({0, -1});
        return;
    }
    // During a gestalt the routine decides velocity and look, so the walking code below must not
    // overwrite them.
    if (gestaltSet_) return;

    const bool grounded = isGrounded();
    Vector2 v = velocity();
    // Closes 8 * dt of the gap to the wanted speed, which is 16 percent in a frame of 0.02
    // seconds. Vertical speed is left alone, so falls and jumps go on.
    v.x = engine::Mathf::Lerp(v.x, speed * direction * (grounded ? 1.5f : 2.0f), 8 * dt);
    SetVelocity(v);

    if (!isFlying) {
        if (grounded && std::fabs(v.x) > 0.1f) {
            // Counts only while the unit walks on the ground, giving a puff of dust about every
            // 0.1 seconds of walking.
            footstepsDelay -= dt;
            if (footstepsDelay <= 0 && !footsteps.empty()) {
                footstepsDelay = 0.1f;
                // Dust trails behind the feet.
                const bool left = isTurnedLeft_;
                engine::Spawn(footsteps, position() + Vector3(left ? 0.25f : -0.25f, 0, 0), left ? -45.0f : 45.0f,
                              transform());
            }
            OverrideState(AnimatorStates::Walk);
        } else if (grounded) {
            OverrideState(AnimatorStates::Idle);
        } else {
            OverrideState(v.y > 0 ? AnimatorStates::Jump : AnimatorStates::Falling);
        }
    }
    // While a dialog speaks, enemies keep their physics but do not act.
    if (!UIDialogs::isVisible()) OnUpdate();
}

// ---- attacks

void Unit::StartGestalt(engine::Routine routine) {
    // The routine runs to its first wait at once; the handle counts as set from here on, even when the
    // routine already ended without clearing it.
    gestaltRoutine = StartRoutine(std::move(routine));
    gestaltSet_ = true;
}

void Unit::StopGestalt() {
    // The routine ends at its current wait, so later steps such as spawning a shot do not happen.
    // It cannot clear the gestalt itself any more, so the flag is lowered here.
    if (gestaltRoutine) StopRoutine(gestaltRoutine);
    gestaltRoutine = {};
    gestaltSet_ = false;
}

// ---- freezing

void Unit::OnFreeze() {
    if (isDead_ || !canFreeze) return;
    isFrozen_ = true;
    // A repeated freeze keeps the ice already there instead of stacking another on it.
    if (!freezingEffect) {
        GameRules* rules = GameRules::gameRules.get();
        if (rules && !rules->freezingEffects.empty()) {
            const auto& list = rules->freezingEffects;
            const engine::TemplateRef& ice = list[engine::Random::Range(0, static_cast<int>(list.size()))];
            freezingEffect = engine::Spawn(ice, position() + Vector3(0, 0.3f, 0), 0, transform());
        }
    }
    StopGestalt();
}

void Unit::UnFreeze() {
    isFrozen_ = false;
    if (engine::GameObject* ice = freezingEffect.get()) engine::Destroy(ice);
    // Cleared at once: the ice goes only at the end of the frame, and a freeze in the same frame needs a new one.
    freezingEffect = nullptr;
}

// ---- damage and death

void Unit::TakeDamage(int damage, Vector3 at, OrbElement /*orbElement*/) {
    // Hits that arrive during the 0.1 second flash of an earlier one are ignored.
    if (isDead_ || damagedTime > 0) return;
    if (isFrozen_) {
        // The first hit on ice only breaks it.
        UnFreeze();
        return;
    }
    StopGestalt();
    if (!isHeavyBody) {
        // Thrown away from the hit and a little upwards; a hit from the unit's own spot gives no push.
        Vector2 away = Vector2(position() - (at - Vector3(0, 1, 0))).normalized() * 5.0f;
        SetVelocity(away);
    }
    // Outlasts the flash: subclasses that test this timer hold back for half a second, while the
    // shared movement in Update goes on.
    stopMotionByTime = 0.5f;
    damagedTime = 0.1f;
    hearts -= damage;
    OverrideState(AnimatorStates::Damaged);
    if (hearts > 0) {
        SoundObject::SingletonPlay(unitName + "Damaged", position());
        return;
    }
    UnFreeze();
    if (!unitDebris.empty()) engine::Spawn(unitDebris, position());
    if (engine::Rigidbody2D* body = physics.get()) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
    }
    if (engine::SpriteRenderer* model = modelSprite()) model->SetEnabled(false);
    if (engine::SpriteRenderer* blink = damagedBlinks.get()) blink->SetEnabled(false);
    GameMetrics::AddValue("Kills", 1);
    // Called before isDead_ is set and before destruction is requested, so an override can still
    // use the unit's position and model. The sprites are hidden by now, and an override that wants
    // the body seen must show it again.
    OnDeath();
    isDead_ = true;
    SoundObject::SingletonPlay(unitName + "Death", position());
    engine::Destroy(gameObject());
}

void Unit::OnDeath() {
    Character* knight = Knight();
    if (knight && knight->HasStatusEffect(StatusEffect::Transmutation)) {
        const Vector3 p = position();
        // Rounding picks the cell to test: a death at (3.4, 1.6) checks (3, 2), and the gold
        // appears at (3, 2.7).
        const Vector3 cell(engine::Mathf::Round(p.x), engine::Mathf::Round(p.y), engine::Mathf::Round(p.z));
        // Inside a wall nothing drops; without a room, a gold entry or a coin template neither.
        ItemData* gold = InventoryManager::FindItem(ItemID::Gold);
        if (IsInsideCurrentRoom(cell) && gold && !gold->itemPreff.empty())
            engine::Spawn(gold->itemPreff, {cell.x, cell.y + 0.7f, 0});
    }
    // One death is reported to all four achievements, whether or not gold was dropped.
    for (AchievementID id : {AchievementID::Hunter1, AchievementID::Hunter2, AchievementID::Hunter3, AchievementID::Hunter4})
        AchievementsManager::SolidCondition(id, 1);
}

}  // namespace game
