// The boss room runs a fight from the knight's entry to the reward: a gate's trigger starts the introduction
// (black mask, the boss's music, gates shut, the boss spawned, the title), a lost heart resets the room, and
// the boss's defeat pays the gold, opens the gates and stores the level it fell on.
//
// Room states: waiting (gates open, no boss) -> introduction (2 s) -> fight -> defeated (final for this
// level), or back to waiting when the knight loses a heart.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "game/world/Interactable.h"

namespace engine {
class Collider2D;
}

namespace game {

class Boss;
class BossRoom;
class SmartAnimator;

class BossRoomGate : public Interactable {
    BRAZIER_COMPONENT(BossRoomGate)
public:
    static constexpr float kEnterDelay = 3;

    engine::Ref<BossRoom> parentBossRoom;
    engine::Ref<SmartAnimator> gateAnimator;  // 0 opening, 1 open, 2 closing, 3 closed
    engine::Ref<engine::Collider2D> gateCollider;  // the solid box that blocks the passage

    float enterDelay() const { return enterDelay_; }

    // true opens the gate (isShutdown true means open), false closes it.
    void OnToggle(bool toggle) override;
    void OnCharacterTrigger() override;
    void OnAwake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    int Look() const;
    float enterDelay_ = kEnterDelay;
};

class BossRoom : public engine::Component {
    BRAZIER_COMPONENT(BossRoom)
public:
    static constexpr float kChunk = 75;

    std::string bossTag;  // music name, title key suffix and the profile key of the fight
    engine::TemplateRef bossPreff;
    engine::Ref<engine::GameObject> bossAwakePoint, characterAwakePoint;
    int bossDefeatGoldCount = 350;
    std::vector<engine::Ref<engine::GameObject>> roomPoints;
    std::vector<engine::Ref<BossRoomGate>> roomGates;
    std::vector<engine::Ref<Interactable>> toggleList;
    engine::EventList OnBossDefeatedEvent;

    bool isBossDefeated() const { return isBossDefeated_; }
    bool isIntroductionRunning() const { return introduction_.IsRunning(); }
    bool isFightStarted() const { return fightStarted_; }

    // ---- virtual operations in slot order
    virtual void OnRoomEnter();
    virtual engine::Routine Introduction();
    virtual void OnCharacterDefeated();
    virtual void OnBossDefeated();

    // The position of room point `ID`; (0, 0) outside the list.
    engine::Vector3 GetPosition(int ID) const;
    int pointCount() const { return static_cast<int>(roomPoints.size()); }

    // The reward in chunks of 75, the last one the rest.
    static std::vector<int> RewardChunks(int gold);

    void Describe(engine::Describer& d) override;

private:
    // Opens the gates and switches the room's mechanisms off.
    void OpenRoom();
    void PayReward(engine::Vector3 at);
    bool isBossDefeated_ = false;
    bool fightStarted_ = false;  // an introduction began and was not reset
    bool broken_ = false;        // authored without a boss: never shuts
    engine::RoutineHandle introduction_;
};

}  // namespace game
