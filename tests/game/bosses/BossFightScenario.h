// The scripted boss fights: the real "Game" scene, a real boss room placed as the level's nested location, and a
// knight driven by the keys a player would press. The bot walks through the gate, taps the dialogue away, keeps
// a throwing distance from its target, faces it, jumps when the target floats above its knives and throws.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../character/KnightScenario.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossPart.h"
#include "game/bosses/BossRoom.h"
#include "game/bosses/CorruptedKing.h"
#include "game/bosses/CursedShell.h"
#include "game/bosses/PhantomParadox.h"
#include "game/bosses/ScarletShadow.h"
#include "game/character/Bullet.h"
#include "game/character/Item.h"
#include "game/level/DynamicDoor.h"
#include "game/world/Danger.h"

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

// The Corrupted King: at a standing column first (the head is immune while one stands), else at the head (a
// shield on the way takes the knives until it breaks).
inline Vector3 AimAtCorruptedKing(Boss* b) {
    auto* boss = dynamic_cast<CorruptedKing*>(b);
    if (!boss) return b ? b->transform()->position() : Vector3();
    for (auto& c : boss->columns)
        if (c && !c->isDestroyed) return c->transform()->position() + Vector3(0, 1.2f, 0);
    return boss->head->transform()->position();
}
// The Scarlet Shadow: whichever body is out.
inline Vector3 AimAtScarletShadow(Boss* b) {
    auto* boss = dynamic_cast<ScarletShadow*>(b);
    if (!boss) return b ? b->transform()->position() : Vector3();
    const int body = boss->isParked(ScarletShadow::Runner) ? ScarletShadow::Shadow : ScarletShadow::Runner;
    return boss->parts[body]->transform()->position() + Vector3(0, 0.9f, 0);
}
// The Phantom Paradox: the real body (a player tells it by its blink and by watching the regrouping).
inline Vector3 AimAtPhantomParadox(Boss* b) {
    auto* boss = dynamic_cast<PhantomParadox*>(b);
    if (!boss) return b ? b->transform()->position() : Vector3();
    return boss->parts[0]->transform()->position();
}

class BossFightTest : public knighttest::KnightScenarioTest {
protected:
    // Places the boss room below the level and moves the knight in through its back door.
    BossRoom* EnterBossRoom(const char* roomTemplate, const knighttest::StoredRun& run = {6, 0, 3, 0, 2}) {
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
        // Jump under a target above the knives' line; jump again in the air (the double jump) when still below it.
        const bool grounded = knight->isGrounded();
        Input::SetKey(Key::Space, dy > 0.7f && ((grounded && (frame_ % 20) < 3) ||
                                                (!grounded && knight->velocity().y < 1.5f && (frame_ % 6) < 3)));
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
    // Plays the bot against the room's boss until it is beaten or `seconds` pass; the knight cannot be hurt, so the
    // run measures the fight's own course. Calls `each` every frame with the boss.
    bool WinFight(Vector3 (*aim)(Boss*), float seconds, const std::function<void(Boss*)>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !room->isBossDefeated(); ++i) {
            knight->immortalTime = 1;
            Boss* boss = Boss::currentBoss.get();
            if (!boss) {
                Frames(1);
                continue;
            }
            if (each) each(boss);
            BotStep(aim(boss));
        }
        ReleaseAll();
        return room->isBossDefeated();
    }

    // A well-equipped run: full hearts, every spell at its top level (four knives, three shields, torch, double
    // and platform jumps) and the fire orb circling the knight (it lights braziers). A run that means to be hurt
    // soon leaves the shields out.
    static knighttest::StoredRun Equipped(int shields = 3) { return {6, 0, 3, shields, 3, "1"}; }

    // The knight lights the hall's brazier by play: he stands left of it, faces it and throws until a knife
    // the fire orb has charged reaches it. From then a lost heart brings him back to the hall.
    bool LightHallBrazier() {
        BrazierCheckpoint* brazier = room->transform()->parent()->GetComponentInChildren<BrazierCheckpoint>(true);
        if (!brazier) return false;
        const float x = brazier->transform()->position().x;
        if (At().x > x - 2.5f) HoldUntil(Key::A, [&] { return At().x < x - 2.5f; }, 300);
        Tap(Key::D);
        for (int i = 0; i < 60 * 20 && !brazier->isShutdown; ++i) {
            Input::SetKey(Key::LeftShift, (i % 10) < 2);
            Frames(1);
        }
        ReleaseAll();
        return brazier->isShutdown;
    }

    // What the player sees coming: the boss's projectiles.
    struct Threat {
        Vector2 at, velocity;
    };
    static std::vector<Threat> Threats() {
        std::vector<Threat> out;
        for (Bullet* b : World::Get().FindObjectsOfType<Bullet>()) {
            if (b->isCharacterBullet || b->gameObject()->IsDestroyRequested()) continue;
            out.push_back({Vector2(b->transform()->position()), b->velocity()});
        }
        return out;
    }
    // The first projectile that will pass within `reach` of the knight's body in the next `horizon` seconds,
    // with the time it takes; null when nothing comes.
    const Threat* Incoming(const std::vector<Threat>& threats, float horizon, float reach, float* when) const {
        const Vector2 body = Vector2(At()) + Vector2(0, 0.7f);
        const Threat* first = nullptr;
        float best = horizon;
        for (const Threat& t : threats) {
            const Vector2 rel = t.at - body;
            const float speed2 = t.velocity.x * t.velocity.x + t.velocity.y * t.velocity.y;
            float tc = speed2 > 1e-4f ? -(rel.x * t.velocity.x + rel.y * t.velocity.y) / speed2 : 0.0f;
            tc = std::clamp(tc, 0.0f, horizon);
            const Vector2 close = rel + t.velocity * tc;
            if (close.magnitude() < reach && tc <= best) best = tc, first = &t;
        }
        if (when) *when = best;
        return first;
    }

    // One frame of a player who can be hurt: dodge what comes (jump over what flies low, step aside from what
    // falls), else fight as BotStep does.
    void PlayerStep(Vector3 target, float keepAway = 4.0f) {
        if (UIDialogs::isVisible()) {
            BotStep(target, keepAway);
            return;
        }
        const std::vector<Threat> threats = Threats();
        float when = 0;
        const Threat* t = Incoming(threats, 0.6f, 1.1f, &when);
        if (!t) {
            BotStep(target, keepAway);
            return;
        }
        const Vector3 at = At();
        const bool grounded = knight->isGrounded();
        const bool fromAbove = t->velocity.y < -1.0f && std::fabs(t->velocity.y) > std::fabs(t->velocity.x);
        const float side = t->at.x > at.x ? -1.0f : 1.0f;  // away from it
        Input::SetKey(Key::LeftShift, false);
        if (fromAbove) {
            Input::SetKey(side > 0 ? Key::D : Key::A, true);
            Input::SetKey(side > 0 ? Key::A : Key::D, false);
            Input::SetKey(Key::Space, false);
        } else {
            // Low and level: over it; a jump in the air when it rises to meet him.
            Input::SetKey(Key::Space, grounded || knight->velocity().y < 0);
            Input::SetKey(side > 0 ? Key::D : Key::A, true);
            Input::SetKey(side > 0 ? Key::A : Key::D, false);
        }
        ++frame_;
        Frames(1);
    }

    // Plays the fight as a player who can be hurt: a lost heart resets it, he walks back through the gate and
    // tries again, up to `attempts` times of at most `seconds` each. Returns the attempt that won (1-based), or 0.
    int WinFightAsPlayer(Vector3 (*aim)(Boss*), float seconds, int attempts,
                         const std::function<void(Boss*)>& each = {}) {
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            if (!room->isFightStarted()) {
                WaitSlides();
                Frames(40);
                const float gateX = GatePosition().x;
                if (!HoldUntil(At().x < gateX ? Key::D : Key::A, [&] { return room->isFightStarted(); }, 900))
                    return 0;
            }
            const int hearts = knight->hearts();
            for (int i = 0; i < static_cast<int>(seconds * 60) && !room->isBossDefeated(); ++i) {
                if (knight->hearts() < hearts) break;
                Boss* boss = Boss::currentBoss.get();
                if (!boss) {
                    Frames(1);
                    continue;
                }
                if (each) each(boss);
                PlayerStep(aim(boss));
            }
            ReleaseAll();
            if (room->isBossDefeated()) return attempt;
            lostHearts_ += knight->hearts() < hearts ? 1 : 0;
            if (knight->hearts() <= 1) return 0;
        }
        return 0;
    }
    int lostHearts_ = 0;
    bool GatesOpen() const {
        for (auto& g : room->roomGates)
            if (!g || !g->isShutdown) return false;
        return true;
    }

    BossRoom* room = nullptr;
    int frame_ = 0;
};

}  // namespace bosstest
