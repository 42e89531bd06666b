// The knight: hearts, gold, knives, shields, the three spell levels, status effects, orbs and items; damage,
// death and the revival paths; respawns at braziers; the victory; and the save strings that carry the run from
// level to level. The per-frame control works on these fields.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"
#include "game/character/StateBody.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GroundCheck;
class OrbElementHolder;
class BrazierCheckpoint;
class Item;
class Usable;
class LevelBox;

class Character : public StateBody {
    BRAZIER_COMPONENT(Character)
public:
    // The knight of the loaded level; set when the knight is created.
    static inline engine::Ref<Character> active;

    static constexpr int kMaxHearts = 6;
    static constexpr int kMaxSpellLevel = 3;

    // ---- authored
    float speed = 3;
    engine::Ref<engine::Component> animateExit;  // colour animation enabled at victory
    std::vector<engine::TemplateRef> orbsBase;   // index = OrbElement value - 1
    engine::Ref<engine::GameObject> immortalBlinks;
    float slowGravityScale = 0.8f;
    float baseKnifeReloadingTime = 4;
    engine::TemplateRef characterBullet, jumpEffect, doubleJumpEffect, footsteps, outOfKnives, characterDebris;
    engine::TemplateRef jumpPlatform;
    engine::Ref<engine::GameObject> GameOverUI;

    engine::Ref<GroundCheck> groundCheck;

    // ---- state
    std::vector<engine::Ref<OrbElementHolder>> orbs;  // in the order gained
    std::vector<StatusEffect> statusEffects;          // no duplicates, in the order gained
    bool isMotionStopped = false;
    float stopMotionByTime = 0;
    int currentLevelBoxID = 0;
    float damagedTime = 0;
    float immortalTime = 0;
    float slowGravityTime = 0;
    engine::RoutineHandle gestaltRoutine;
    bool isDoubleJumpEnabled = false, isTourchJumpEnabled = false, isJumpPlatformEnabled = false;
    bool isDoubleJump = false;
    float jumpDelay = 0;
    float footstepsDelay = 0;
    engine::Ref<engine::GameObject> currentPlatform;
    std::array<bool, 4> characterControlls{};
    float orbsAngle = 0;
    engine::Ref<Usable> lastUsable;
    float usableTime = 0;
    // The share of the use under way this frame, in [0, 1] (the usable's UseProgress), or -1 when the knight
    // uses nothing: the use ring shows it.
    float useProgress = -1;
    engine::Ref<engine::GameObject> lastCollider;  // the ground of the previous frame
    // The room move under way.
    engine::Ref<LevelBox> targetLevelBox;
    engine::Ref<engine::Transform> exitPoint;
    bool isBackWay = false;

    // The knight's physics body (found on the knight when not authored; one is added when there is none).
    engine::Ref<engine::Rigidbody2D> physics;
    engine::Vector2 velocity() const;
    void SetVelocity(engine::Vector2 v);
    float gravityScale() const;
    void SetGravityScale(float scale);
    // The body sprite (on currentModel) and the blink copy; hidden during respawn slides and after giving up.
    bool isBodyShown() const { return isBodyShown_; }
    bool isBlinkShown = true;

    // ---- properties
    bool isTurnedLeft() const { return isTurnedLeft_; }
    // Also mirrors the body sprite.
    void SetTurnedLeft(bool left);
    // Written only by the knight's own rules (and by tests).
    bool isVictory = false, isDead = false;
    // The game-over panel is up: control stays frozen and the exit door does not count.
    bool isGameOver() const { return isGameOver_; }
    int knivesLevel() const { return knivesLevel_; }
    int immortalsLevel() const { return immortalsLevel_; }
    int jumpsLevel() const { return jumpsLevel_; }
    int gold() const { return gold_; }
    int hearts() const { return hearts_; }
    int maxHeartsForLevel() const { return maxHeartsForLevel_; }
    int immortals() const { return immortals_; }
    void SetImmortals(int n);
    int maxKnives() const { return maxKnives_; }
    void SetMaxKnives(int n);
    int curKnives() const { return curKnives_; }
    void SetCurKnives(int n);
    float knifeReloadingTime() const { return knifeReloadingTime_; }
    float knifeReloadingDelay = 0;  // time left to the next knife
    float maxStunTime = 0, stunTime = 0;
    bool stunDirection = false;

    // ---- level start and exit (nothing without a knight)
    static void RespawnCharacter(engine::Vector3 position, int hearts, int gold, int knivesLevel, int immortalsLevel,
                                 int jumpsLevel, const std::string& orbsSaveString,
                                 const std::string& statusEffectsSaveString);
    static void PlayVictory();

    // ---- counters
    void ChangeHearts(int count);
    void SetHearts(int count);
    void ChangeGold(int count, bool isShop);
    void AddKnivesLevel(int n);
    void AddImmortalsLevel(int n);
    void AddJumpsLevel(int n);
    void UpdateSpells();
    void SetImmortalTime(float t) { immortalTime = t; }
    void SetSlowTime(float t) { slowGravityTime = t; }
    void SetStunTime(float t) { maxStunTime = stunTime = t; }
    void AddStunTime(float t) { stunTime += t; }
    bool isSlowed() const { return slowGravityTime > 0; }

    void AddStatusEffect(StatusEffect effect, bool showObtaining);
    bool HasStatusEffect(StatusEffect effect) const;
    void AddOrb(OrbElement element, bool showObtaining);
    bool HasOrb(OrbElement element) const;
    void RemoveOrb(OrbElement element);
    void AddItem(ItemID itemID, Item* item, bool showObtaining);

    // ---- damage, death, respawn
    void TakeDamage(engine::Vector3 position);
    // Back to the last lit brazier.
    void RespawnCharacter();
    // The middle of the respawn slide into the brazier's room.
    void RespawnAfterSlide();
    // Moves to a neighbouring room behind a slide (the room passages and doors call this).
    void TransitionToLevelLocation(LevelBox* levelBox, engine::Transform* exitPoint, bool isBackWay);
    // The middle of the room-move slide.
    void WarpExitPoint();
    // A respawn or room-move slide is under way; it will place the knight itself.
    bool isBetweenRooms() const { return respawnSlidePending_ || transitionPending_; }
    void SpawnQuestion();
    void GameOverEndStartGame();
    // Reports the run to the tournament's score server: the player's row, then the run data.
    void test();
    void VideoHpOld();
    void VideoYesHuHuo();
    // Revival requests made, and the ones the host answered with a failure (the panel shows both).
    int videoRequests() const { return videoRequest_; }
    int videoFailures() const { return videoFailures_; }

    // ---- save strings
    void SetOrbsString(const std::string& s);
    void SetStatusEffectsString(const std::string& s);
    std::string GetOrbsSaveString() const;
    std::string GetStatusEffectsSaveString() const;
    void SaveCharacter();

    // ---- control (each frame)
    // Riding a carrier with little vertical speed, or on the foot sensor's ground with less.
    bool isGrounded() const;
    // Keys reach the knight only where the on-screen buttons would: controls shown, no panel, no game over.
    bool IsKeyboardAllowed() const;
    void Update() override;
    // Jump of type 0 (ground), 1 (double) or 2 (torch).
    void Jump(int type);

    // ---- StateBody
    void OverrideState(AnimatorStates states) override;
    float GetWalkSpeed() override;

    void Awake() override;
    void Describe(engine::Describer& d) override;

private:
    void RemoveStatusEffect(StatusEffect effect);
    void ShowSprites(bool shown);
    void ShowGameOver(bool shown);
    // Frees control unless the game-over panel holds it.
    void FreeMotion() { isMotionStopped = isGameOver_; }
    // The revival shared by the stone of life and the video: 3 hearts, back to the brazier, the stone spent.
    void Revive();
    engine::Routine VictoryRoutine();
    engine::Routine ThrowRoutine();
    bool Pressed(CharacterConstrollerButton button) const {
        return characterControlls[static_cast<std::size_t>(button)];
    }
    void PlaceOrbs();
    void FollowCamera(engine::Vector3 target, float rate);
    AnimatorStates AirState() const;

    // The blink copy takes the body's frame and mirroring.
    void CopyBodyToBlink();

    bool isTurnedLeft_ = false;
    bool isBodyShown_ = true;
    bool isGameOver_ = false;
    bool respawnSlidePending_ = false, transitionPending_ = false;
    int knivesLevel_ = 0, immortalsLevel_ = 0, jumpsLevel_ = 0;
    int gold_ = 0;
    int hearts_ = kMaxHearts;
    int maxHeartsForLevel_ = 0;
    int immortals_ = 0;
    int maxKnives_ = 0, curKnives_ = 0;
    float knifeReloadingTime_ = 0;
    int videoRequest_ = 0;  // the latest revival request; older answers are dropped
    int videoFailures_ = 0;
};

}  // namespace game
