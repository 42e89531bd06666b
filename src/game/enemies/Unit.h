// The base of every enemy: the registry of live units, hearts and a spawn point, the cull by difficulty, the
// reset when the knight changes rooms, the per-frame step (brake, facing, walk/jump/fall looks, footstep
// dust), freezing by water, damage with knock-back and a short invulnerability, and death with debris, the
// kill count, the hunter achievements and the Transmutation coin.
//
// Each kind adds its behaviour through the virtual hooks; OnUpdate decides when it moves and attacks. An
// attack runs as a routine whose handle is the unit's "gestalt": while it is set the base step neither brakes,
// nor picks a look, nor calls OnUpdate. A hit or a freeze stops it.
#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"
#include "game/character/StateBody.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Character;
class GroundCheck;
class LevelBox;

// A layer mask authored as a list of layer names ("Ground", "Character").
void DescribeLayerMask(engine::Describer& d, const char* name, uint32_t& mask);

class Unit : public StateBody {
public:
    static constexpr int kCapacity = 50;
    static inline engine::Registry<Unit, kCapacity> units;
    // The knight arrived in a room: every live registered unit hears of it.
    static void CharacterMovedEvent(LevelBox* levelBox);

    // Authored with the template.
    engine::Vector2 unitSpawnPoint;
    GeneratorDifficulty difficulty = GeneratorDifficulty::Easy;
    std::string unitName;
    engine::Ref<engine::Rigidbody2D> physics;
    engine::Ref<engine::Collider2D> physicsCollider;
    engine::Ref<GroundCheck> groundCheck;
    engine::TemplateRef footsteps;
    engine::TemplateRef unitDebris;
    bool isFlying = false;
    engine::Ref<engine::SpriteRenderer> damagedBlinks;
    int maxHearts = 1;
    int hearts = 1;
    bool isHeavyBody = false;
    bool canFreeze = true;

    bool isTurnedLeft() const { return isTurnedLeft_; }
    // Facing; the model sprite is mirrored when facing left.
    void SetTurnedLeft(bool left);
    bool isDead() const { return isDead_; }
    bool isFrozen() const { return isFrozen_; }
    // Ground under the foot sensor and hardly any vertical speed. No sensor: never grounded.
    bool isGrounded() const;
    // Whether an attack routine holds the unit.
    bool hasGestalt() const { return gestaltSet_; }
    float stunTime() const { return stopMotionByTime; }
    float damageFlashTime() const { return damagedTime; }
    engine::GameObject* freezingOverlay() const { return freezingEffect.get(); }

    float GetWalkSpeed() override { return speed * 0.6f; }
    virtual void OnAwake() {}
    virtual void OnStart() {}
    // The knight is near enough for the unit to act (40 units).
    virtual bool inBlockRange() const;
    // Removes the unit when the level is easier than it.
    virtual void OnGenerate(GeneratorDifficulty levelDifficulty);
    // Back to the spawn point with full hearts (the living only).
    virtual void OnCharacterMoved(LevelBox* levelBox);
    // Created by a spawner at that point, before its first frame.
    virtual void OnSpawn(engine::Vector2 /*spawnPoint*/) {}
    // A knife died somewhere in the level.
    virtual void OnKnifeSound() {}
    virtual void OnFreeze();
    virtual void UnFreeze();
    virtual void OnUpdate() {}
    virtual void TakeDamage(int damage, engine::Vector3 position, OrbElement orbElement);
    virtual void OnDeath();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

protected:
    // The knight, or nullptr when there is none (between scenes, or outside the game).
    static Character* Knight();
    // The knight's centre, when there is a knight.
    static bool KnightCentre(engine::Vector3& out);
    // Whether a collider belongs to the knight.
    static bool IsKnightCollider(const engine::Collider2D* collider);
    // A vector of that length at a whole random angle of 0..359 degrees, counter-clockwise from +x.
    static engine::Vector2 RandomOffset(float length);
    // A body's centre: its position plus half a unit up.
    static engine::Vector3 Centre(engine::Vector3 position) { return position + engine::Vector3(0, 0.5f, 0); }
    engine::Vector3 position() const;
    engine::Vector2 velocity() const;
    void SetVelocity(engine::Vector2 v);
    engine::SpriteRenderer* modelSprite() const;
    // Sets the facing towards the knight: left when his x is below ours (or equal, with `orEqual`).
    void FaceKnight(bool orEqual);
    // Shows the idle, jump or fall look after an attack.
    void RestLook();
    // The hit flash of the base step: counts `damagedTime` down and shows the white copy of the model.
    void StepDamageFlash();

    // Attack routines: started and held as the gestalt, cleared by the routine at its end, stopped by hits.
    void StartGestalt(engine::Routine routine);
    void ClearGestalt() { gestaltSet_ = false; }
    void StopGestalt();

    float speed = 3;
    float damagedTime = 0;
    float footstepsDelay = 0;
    float stopMotionByTime = 0;
    float direction = 0;
    engine::RoutineHandle gestaltRoutine;
    engine::Ref<engine::GameObject> freezingEffect;

private:
    bool isTurnedLeft_ = false;
    bool isDead_ = false;
    bool isFrozen_ = false;
    bool gestaltSet_ = false;
};

}  // namespace game
