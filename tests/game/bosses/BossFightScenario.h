// The scripted boss fights: the real "Game" scene, a real boss room placed as the level's nested location, and a
// knight driven by the keys a player would press. The bot walks through the gate, taps the dialogue away, keeps
// a throwing distance from its target, faces it, jumps when the target floats above its knives and throws.
#pragma once

#include <cmath>
#include <functional>

#include "../character/KnightScenario.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossPart.h"
#include "game/bosses/BossRoom.h"
#include "game/bosses/CursedShell.h"
#include "game/character/Item.h"
#include "game/level/DynamicDoor.h"

namespace bosstest {

using namespace engine;
using namespace game;

// Where the bot throws at each boss.
// The Cursed Shell: at the shell while it holds its armour (its hits land on the pieces), then at the core.
inline Vector3 AimAtCursedShell(Boss* b) {
    auto* boss = dynamic_cast<CursedShell*>(b);
    if (!boss) return b ? b->transform()->position() : Vector3();
    BossPart* shell = boss->parts[CursedShell::Shell].get();
    BossPart* core = boss->parts[CursedShell::Core].get();
    if (shell && !shell->isDead()) return shell->transform()->position() + Vector3(0, -0.9f, 0);
    return core->transform()->position();
}

class BossFightTest : public knighttest::KnightScenarioTest {
protected:
    // Places the boss room below the level and moves the knight in through its back door.
    BossRoom* EnterBossRoom(const char* roomTemplate, const knighttest::StoredRun& run = {6, 0, 3, 0, 1}) {
        Start(run);
        if (HasFatalFailure()) return nullptr;
        GameObject* go = Spawn(roomTemplate, Vector3(0, -300, 0));
        if (!go) return nullptr;
        LevelBox* box = go->GetComponent<LevelBox>();
        BackDoor* back = go->GetComponentInChildren<BackDoor>(true);
        room = go->GetComponentInChildren<BossRoom>(true);
        if (!box || !back || !room) return nullptr;
        knight->TransitionToLevelLocation(box, back->transform(), false);
        Frames(2);
        WaitSlides();
        Frames(30);
        return room;
    }
    // Walks right through the first gate until the fight starts.
    bool WalkIntoArena() {
        return HoldUntil(Key::D, [&] { return room->isFightStarted(); }, 900);
    }
    Vector3 GatePosition() const { return room->roomGates.front()->transform()->position(); }

    // One frame of the bot against a target point (a part's centre); false when there is nothing to aim at.
    void BotStep(Vector3 target, float keepAway = 4.0f) {
        if (UIDialogs::isVisible()) {
            // The dialogue takes a tap to close.
            Input::SetKey(Key::Space, (frame_ / 6) % 2 == 0);
            ++frame_;
            Frames(1);
            return;
        }
        const Vector3 at = At();
        const float dx = target.x - at.x;
        const float side = dx > 0 ? 1.0f : -1.0f;
        // Keep a throwing distance: back off when too close, close in when too far.
        Key toward = side > 0 ? Key::D : Key::A, away = side > 0 ? Key::A : Key::D;
        const float dist = std::fabs(dx);
        bool moveToward = dist > keepAway + 2.5f, moveAway = dist < keepAway - 1.5f;
        // Against a wall there is no backing off: go under the target instead.
        const bool facing = knight->isTurnedLeft() == (side < 0);
        Input::SetKey(toward, moveToward || (!facing && !moveAway));
        Input::SetKey(away, moveAway && !moveToward);
        // A knife flies 0.4 above the feet (0.65 while rising): jump to reach a target above that.
        const float knifeY = at.y + (knight->velocity().y > 0 ? 0.65f : 0.4f);
        const float dy = target.y - knifeY;
        Input::SetKey(Key::Space, dy > 0.7f && knight->isGrounded() && (frame_ % 20) < 3);
        Input::SetKey(Key::LeftShift, facing && std::fabs(dy) < 0.6f && dist < keepAway + 4);
        ++frame_;
        Frames(1);
    }
    void ReleaseAll() {
        for (Key k : {Key::A, Key::D, Key::Space, Key::LeftShift}) Input::SetKey(k, false);
    }
    // The gold the reward left: coins lying in the level plus what the knight gained.
    static int CoinsLying() {
        int sum = 0;
        for (Coin* c : World::Get().FindObjectsOfType<Coin>())
            if (!c->gameObject()->IsDestroyRequested()) sum += c->count;
        return sum;
    }
    bool GatesOpen() const {
        for (auto& g : room->roomGates)
            if (!g || !g->isShutdown) return false;
        return true;
    }

    BossRoom* room = nullptr;
    int frame_ = 0;
};

}  // namespace bosstest
