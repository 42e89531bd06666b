// The scripted boss fights: the real "Game" scene, a real boss room placed as the level's nested location, and a
// knight driven by the keys a player would press. The bot walks through the gate, taps the dialogue away, keeps
// a throwing distance from its target, faces it, jumps when the target floats above its knives and throws; as a
// player who can be hurt it also reads what the boss throws at him and steps, jumps or stands aside from it.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <utility>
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
#include "game/character/GroundCheck.h"
#include "game/character/Item.h"
#include "game/level/DynamicDoor.h"
#include "game/world/SmallPlatform.h"
#include "engine/Layers.h"
#include "engine/physics/EdgeCollider2D.h"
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

// What the player sees coming at the knight: a box with the velocity it showed.
struct Threat {
    Vector2 at, half, velocity;
};

// The Scarlet Shadow's sword: the runner slashes whatever stands within 1.5 of him after a hunting dash.
inline void ScarletSwordReach(Boss* b, std::vector<Threat>& out) {
    auto* boss = dynamic_cast<ScarletShadow*>(b);
    if (!boss || boss->isParked(ScarletShadow::Runner)) return;
    out.push_back({Vector2(boss->parts[ScarletShadow::Runner]->transform()->position()), Vector2(1.3f, 1.0f), {}});
}

// The Phantom Paradox's bullet fans out as it flies: each split turns its halves 10 degrees apart, and the whole
// fan opens to about four degrees a side per split to come. A player reads the fan it will be, not the bullet.
inline void PhantomBulletFans(Boss*, std::vector<Threat>& out) {
    for (PhantomParadoxBullet* b : World::Get().FindObjectsOfType<PhantomParadoxBullet>()) {
        if (b->gameObject()->IsDestroyRequested() || b->duplicatesTime <= 0) continue;
        const Vector2 at(b->transform()->position()), v = b->velocity();
        const float spread = 4.0f * static_cast<float>(b->duplicatesTime);
        for (float a = -spread; a <= spread + 0.01f; a += 3.0f) {
            const float r = a * 0.017453292f;
            out.push_back({at, Vector2(0.15f, 0.15f),
                           Vector2(v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r))});
        }
    }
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

    // What the player sees coming: the boss's projectiles and the hazards on its bodies, swords and rays, each a
    // box with the velocity it showed since the last frame. A ray is a row of small boxes along its line.
    std::vector<Threat> Threats() {
        std::vector<Threat> out;
        std::map<std::pair<const void*, int>, Vector2> seen;
        auto add = [&](std::pair<const void*, int> key, Vector2 at, Vector2 half, Vector2 velocity, bool measured) {
            if (!measured) {
                auto it = lastSeen_.find(key);
                velocity = it != lastSeen_.end() ? (at - it->second) * 60.0f : Vector2();
                seen[key] = at;
            }
            out.push_back({at, half, velocity});
        };
        for (Bullet* b : World::Get().FindObjectsOfType<Bullet>()) {
            if (b->isCharacterBullet || b->gameObject()->IsDestroyRequested()) continue;
            Collider2D* c = b->GetComponent<Collider2D>();
            const Bounds box = c ? c->bounds() : Bounds(Vector2(b->transform()->position()), Vector2(0.5f, 0.5f));
            add({b, 0}, box.center, box.size * 0.5f, b->velocity(), true);
        }
        auto hazard = [&](Component* d) {
            if (!d->gameObject()->activeInHierarchy()) return;
            for (Collider2D* c : d->gameObject()->GetComponents<Collider2D>()) {
                if (!c->enabled()) continue;
                if (auto* edge = dynamic_cast<EdgeCollider2D*>(c)) {
                    const auto& pts = edge->points();
                    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                        const Vector3 a = d->transform()->TransformPoint(Vector3(pts[i].x, pts[i].y, 0));
                        const Vector3 e = d->transform()->TransformPoint(Vector3(pts[i + 1].x, pts[i + 1].y, 0));
                        const int n = std::max(1, static_cast<int>(Vector3::Distance(a, e) / 0.3f));
                        for (int k = 0; k <= n; ++k) {
                            const Vector3 p = Vector3::Lerp(a, e, static_cast<float>(k) / n);
                            add({edge, k}, Vector2(p), Vector2(0.15f, 0.15f), {}, false);
                        }
                    }
                } else {
                    const Bounds box = c->bounds();
                    add({c, 0}, box.center, box.size * 0.5f, {}, false);
                }
            }
        };
        for (Danger* d : World::Get().FindObjectsOfType<Danger>()) hazard(d);
        for (DangerOnStay* d : World::Get().FindObjectsOfType<DangerOnStay>()) hazard(d);
        for (SmartDanger* d : World::Get().FindObjectsOfType<SmartDanger>())
            if (d->isCharacterKiller) hazard(d);
        if (extraThreats_) extraThreats_(Boss::currentBoss.get(), out);
        lastSeen_ = std::move(seen);
        return out;
    }

    static uint32_t GroundMask() { return 1u << Layers::NameToLayer("Ground"); }

    // The knight's moves the bot weighs each frame: walk left, stand, walk right, each with or without a jump.
    struct Move {
        int dir;
        bool jump;
    };
    // How far the knight's body stays from every threat over the next moments if he makes `move` (boxes apart;
    // negative when they meet). Both are carried forward: the threats on their velocity, the knight on his walk
    // speed and his jump under gravity, kept between the walls and above the floor beside him.
    float Clearance(const std::vector<Threat>& threats, Move move) const {
        const Vector3 at = At();
        const Vector2 v = knight->velocity();
        const float g = std::fabs(Physics2D::gravity().y) * 2;
        const float walk = knight->speed * 1.5f;
        const bool grounded = knight->isGrounded();
        const bool canJump = grounded || (knight->isDoubleJump && knight->isDoubleJumpEnabled);
        const float vy0 = move.jump && canJump ? 9.6f : (grounded ? 0.0f : v.y);
        const uint32_t ground = GroundMask();
        auto wall = [&](float side) {
            RaycastHit2D hit = Physics2D::Raycast(Vector2(at) + Vector2(0, 0.5f), Vector2(side, 0), 12, ground);
            return hit.collider ? hit.point.x - side * 0.25f : at.x + side * 12;
        };
        RaycastHit2D down = Physics2D::Raycast(Vector2(at) + Vector2(0, 0.2f), Vector2(0, -1), 30, ground);
        const float floor = down.collider ? down.point.y : at.y - 30;
        const float left = wall(-1), right = wall(1);
        float worst = 1e9f;
        const int steps = static_cast<int>(foresight_ * 20);
        for (int step = 0; step <= steps; ++step) {
            const float t = step / 20.0f;
            const float x = std::clamp(at.x + move.dir * walk * t, left, right);
            const float y = (grounded && !(move.jump && canJump)) ? at.y : std::max(floor, at.y + vy0 * t - 0.5f * g * t * t);
            const Vector2 body(x, y + 0.55f), half(0.2f, 0.5f);
            for (const Threat& th : threats) {
                const Vector2 c = th.at + th.velocity * t;
                const float gap = std::max(std::fabs(c.x - body.x) - half.x - th.half.x,
                                           std::fabs(c.y - body.y) - half.y - th.half.y);
                // What is further off in time is less sure: it counts a little less.
                worst = std::min(worst, gap + 0.5f * t / foresight_);
            }
        }
        // A corner leaves no way out of the next volley: ending up near a wall counts against the move, the more
        // the further the bot looks ahead.
        const float end = std::clamp(at.x + move.dir * walk * foresight_, left, right);
        return worst - 0.1f * foresight_ * std::max(0.0f, 2.5f - std::min(end - left, right - end));
    }

    // One frame of a player who can be hurt: he weighs the fight's move (BotStep's) against the others and keeps
    // it while it leaves him clear of what comes; else he takes the move that keeps him furthest from it, and
    // throws on the way when he faces the target.
    void PlayerStep(Vector3 target, float keepAway = 4.0f) {
        if (UIDialogs::isVisible()) {
            BotStep(target, keepAway);
            return;
        }
        const Vector3 at = At();
        // Only what can reach him within the look ahead is weighed.
        std::vector<Threat> threats;
        for (const Threat& t : Threats()) {
            const float reach = (t.velocity.magnitude() + 10.0f) * foresight_ + t.half.magnitude() + 1.0f;
            if ((t.at - Vector2(at)).magnitude() < reach) threats.push_back(t);
        }
        const float dx = target.x - at.x;
        // The fight's own move, as BotStep would make it.
        const float dist = std::fabs(dx);
        const int toward = dx > 0 ? 1 : -1;
        const bool facing = knight->isTurnedLeft() == (toward < 0);
        int fightDir = dist > keepAway + 2.5f || !facing ? toward : (dist < keepAway - 1.5f ? -toward : 0);
        const float knifeY = at.y + (knight->velocity().y > 0 ? 0.65f : 0.4f);
        const bool grounded = knight->isGrounded();
        const bool fightJump = target.y - knifeY > 0.7f && ((grounded && (frame_ % 20) < 3) ||
                                                            (!grounded && knight->velocity().y < 1.5f && (frame_ % 6) < 3));
        const float safe = 0.3f;
        if (threats.empty() || Clearance(threats, {fightDir, fightJump}) >= safe) {
            BotStep(target, keepAway);
            return;
        }
        Move best{fightDir, fightJump};
        float bestClear = -1e9f;
        // The way he was going and the fight's way first: a near tie keeps them.
        bool tried[3] = {false, false, false};
        for (int dir : {lastDir_, fightDir, -1, 0, 1}) {
            if (tried[dir + 1]) continue;
            tried[dir + 1] = true;
            for (bool jump : {false, true}) {
                const float c = Clearance(threats, {dir, jump});
                if (c > bestClear + 0.05f) bestClear = c, best = {dir, jump};
            }
        }
        lastDir_ = best.dir;
        Input::SetKey(Key::D, best.dir > 0);
        Input::SetKey(Key::A, best.dir < 0);
        const bool canJump = knight->isGrounded() || (knight->isDoubleJump && knight->isDoubleJumpEnabled);
        Input::SetKey(Key::Space, best.jump && canJump);
        const bool facesTarget = (best.dir == 0 ? facing : (best.dir > 0) == (toward > 0));
        Input::SetKey(Key::LeftShift, facesTarget && !knight->isGrounded() && std::fabs(target.y - knifeY) < 0.6f);
        ++frame_;
        Frames(1);
    }

    std::map<std::pair<const void*, int>, Vector2> lastSeen_;
    int lastDir_ = 0;
    // How far ahead the bot looks: quick attacks want a short look, slow ones that fill the room a long one.
    float foresight_ = 0.8f;
    float keepAway_ = 4.0f;  // the throwing distance it keeps from its target
    // What a player knows of the boss beyond what it shows as hazards.
    void (*extraThreats_)(Boss*, std::vector<Threat>&) = nullptr;

public:
    // The Scarlet Shadow's hunt dashes at a knight who stands on the ground: the player conjures a low platform
    // (jump, double jump, and a third press on the way down), stands on it facing the waiting runner and throws,
    // and conjures the next before it crumbles. False when the fight is elsewhere.
    bool ScarletHuntStep(Boss* b) {
        auto* boss = dynamic_cast<ScarletShadow*>(b);
        if (!boss || boss->runningPhase() != 3 || boss->isParked(ScarletShadow::Runner)) {
            platformTime_ = 0;
            return false;
        }
        const Vector3 at = At();
        const Vector3 runner = boss->parts[ScarletShadow::Runner]->transform()->position();
        GameObject* under = knight->groundCheck ? knight->groundCheck->lastCollider.get() : nullptr;
        const bool onPlatform = knight->isGrounded() && under && under->GetComponent<SmallPlatform>();
        RaycastHit2D down = Physics2D::Raycast(Vector2(at) + Vector2(0, 0.1f), Vector2(0, -1), 30, GroundMask());
        const float height = down.collider ? at.y - down.point.y : 0;
        const bool left = runner.x < at.x;
        const bool facing = knight->isTurnedLeft() == left;
        ReleaseAll();
        if (onPlatform) {
            platformTime_ += 1.0f / 60;
            if (platformTime_ > 4.0f) {
                Input::SetKey(Key::Space, true);  // off before it crumbles, and up for the next one
            } else if (!facing) {
                Input::SetKey(left ? Key::A : Key::D, true);  // a tap turns him
            } else {
                Input::SetKey(Key::LeftShift, (frame_ % 10) < 2);
            }
        } else {
            platformTime_ = 0;
            const bool doubleLeft = knight->isDoubleJump && knight->isDoubleJumpEnabled;
            if (knight->isGrounded()) Input::SetKey(Key::Space, true);
            else if (doubleLeft) Input::SetKey(Key::Space, knight->velocity().y < 2);
            else Input::SetKey(Key::Space, knight->velocity().y < 0 && height < 0.9f);
        }
        ++frame_;
        Frames(1);
        return true;
    }

protected:
    float platformTime_ = 0;

    // Plays the fight as a player who can be hurt: a lost heart resets it, he walks back through the gate and
    // tries again, up to `attempts` times of at most `seconds` each. Returns the attempt that won (1-based), or 0.
    int WinFightAsPlayer(Vector3 (*aim)(Boss*), float seconds, int attempts,
                         const std::function<void(Boss*)>& each = {}, bool (BossFightTest::*tactic)(Boss*) = nullptr) {
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            if (!room->isFightStarted()) {
                // Back at the hall's brazier: he waits out the gate's re-entry delay, then walks through it.
                WaitSlides();
                Frames(210);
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
                if (tactic && (this->*tactic)(boss)) continue;
                PlayerStep(aim(boss), keepAway_);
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
