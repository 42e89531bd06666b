// The knight's motion as a small model, for walking the rooms: his limits measured once from the real knight
// template on a flat floor (walk speed, jump apex, the distance a jump at full speed covers), and a walker that
// steps his body through a room's tiles per physics step as CharacterControl and the physics move him. The room
// walk (RoomWalkTest) and the level bot (LevelBotTest) share it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/character/Character.h"

namespace walkmodel {
using engine::Vector2;
using engine::Vector3;

// Plays frames of the game as a headless run does.
inline void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
}

// What the knight can do, in world units and seconds.
struct Limits {
    float speed = 0;      // walking speed
    float jumpSpeed = 0;  // upward speed a jump starts with
    float gravity = 0;    // downward acceleration
    float halfWidth = 0, height = 0;
    float apex = 0, reach = 0, airtime = 0;  // as measured: jump height, the ground a jump at full speed covers
};

// The knight's body from the template's box: size plus the edge radius all round, offset from his feet.
inline void BodyOf(engine::GameObject* knight, Limits& l) {
    auto* box = knight->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    l.halfWidth = box->size().x * 0.5f + box->edgeRadius();
    l.height = box->offset().y + box->size().y * 0.5f + box->edgeRadius();
    EXPECT_NEAR(box->offset().y - box->size().y * 0.5f - box->edgeRadius(), 0, 1e-3) << "the body starts at the feet";
}

// One physics step of the model, as CharacterControl and the physics do it.
inline constexpr float kStep = 0.02f;

// The room's solid cells, y up, in room cells; outside the room sideways is rock, above and below is open
// (the wells).
struct Grid {
    int width = 0, height = 0;
    std::vector<char> solid;
    // Cells a trap that is on makes deadly (spikes, fire, a saw's track, a beam): the body may not enter them,
    // and nobody stands on them, but a jump may pass over.
    std::vector<char> hazard;
    bool Solid(int x, int y) const {
        if (x < 0 || x >= width) return true;
        if (y < 0 || y >= height) return false;
        return solid[static_cast<std::size_t>(y * width + x)] != 0;
    }
    bool Hazard(int x, int y) const {
        if (x < 0 || x >= width || y < 0 || y >= height || hazard.empty()) return false;
        return hazard[static_cast<std::size_t>(y * width + x)] != 0;
    }
    // The knight's body with its feet at (x, y) overlaps rock or a hazard.
    bool Blocked(const Limits& l, float x, float y) const {
        const float e = 1e-4f;
        int x0 = static_cast<int>(std::floor(x - l.halfWidth + e)), x1 = static_cast<int>(std::floor(x + l.halfWidth - e));
        int y0 = static_cast<int>(std::floor(y + e)), y1 = static_cast<int>(std::floor(y + l.height - e));
        for (int cx = x0; cx <= x1; ++cx)
            for (int cy = y0; cy <= y1; ++cy)
                if (Solid(cx, cy) || Hazard(cx, cy)) return true;
        return false;
    }
    // The body at (x, y) touches a hazard: it was hurt, so the move that brought it there is no way on.
    bool Hurt(const Limits& l, float x, float y) const {
        if (hazard.empty()) return false;
        const float e = 2e-3f;
        int x0 = static_cast<int>(std::floor(x - l.halfWidth - e)), x1 = static_cast<int>(std::floor(x + l.halfWidth + e));
        int y0 = static_cast<int>(std::floor(y - e)), y1 = static_cast<int>(std::floor(y + l.height + e));
        for (int cx = x0; cx <= x1; ++cx)
            for (int cy = y0; cy <= y1; ++cy)
                if (Hazard(cx, cy)) return true;
        return false;
    }
};

// A place to stand: half-cell columns (x = k / 2 + 0.25) on the floor at height y. The ground check under the
// knight's centre must find rock, else he cannot jump from there.
struct Spot {
    int k, y;
    bool operator<(const Spot& o) const { return k != o.k ? k < o.k : y < o.y; }
    float X() const { return k * 0.5f + 0.25f; }
};

struct Body {
    float x, y, vx, vy;
};

// What the search must find, in room cells.
struct Goal {
    std::string what;
    bool trigger = false;  // entered by overlapping its box; else used standing within 0.4 of its point
    Vector2 lo, hi;        // the trigger's box
    Vector2 point;
    bool reached = false;
};

class Walker {
public:
    Walker(const Grid& g, const Limits& l, std::vector<Goal>& goals) : g_(g), l_(l), goals_(goals) {}

    bool Standable(const Spot& s) const {
        return !g_.Blocked(l_, s.X(), static_cast<float>(s.y)) &&
               g_.Solid(static_cast<int>(std::floor(s.X())), s.y - 1);
    }

    // Moves the body one step with `d` held; true once it has landed where it can stand.
    bool StepBody(Body& b, int d) const {
        const float rate = d != 0 ? kStep * 25 : kStep * 9;
        b.vx += (l_.speed * static_cast<float>(d) - b.vx) * std::min(rate, 1.0f);
        b.vy -= l_.gravity * kStep;
        float nx = b.x + b.vx * kStep;
        if (g_.Blocked(l_, nx, b.y)) {
            // Slide along the wall: stop at its face.
            nx = b.vx > 0 ? std::floor(nx + l_.halfWidth) - l_.halfWidth - 1e-3f : std::floor(nx - l_.halfWidth) + 1 + l_.halfWidth + 1e-3f;
            if (g_.Blocked(l_, nx, b.y)) nx = b.x;
            b.vx = 0;
        }
        b.x = nx;
        float ny = b.y + b.vy * kStep;
        bool onGround = false;
        if (g_.Blocked(l_, b.x, ny)) {
            if (b.vy < 0) {
                ny = std::floor(ny) + 1;
                onGround = true;
            } else {
                ny = std::floor(ny + l_.height) - l_.height - 1e-3f;
            }
            if (g_.Blocked(l_, b.x, ny)) ny = b.y;
            b.vy = 0;
        }
        b.y = ny;
        return onGround && g_.Solid(static_cast<int>(std::floor(b.x)), static_cast<int>(std::lround(b.y)) - 1);
    }

    void Touch(float x, float y) {
        for (auto& goal : goals_)
            if (goal.trigger && !goal.reached && x + l_.halfWidth > goal.lo.x && x - l_.halfWidth < goal.hi.x &&
                y + l_.height > goal.lo.y && y < goal.hi.y)
                goal.reached = true;
    }

    // Flies (or falls) with the held directions of `program`, one per step, the last held on; returns where
    // the body came to stand, if anywhere.
    std::optional<Spot> Fly(Body b, const std::vector<int>& program) {
        for (int i = 0; i < 400; ++i) {
            int d = program[std::min<std::size_t>(static_cast<std::size_t>(i), program.size() - 1)];
            bool landed = StepBody(b, d);
            if (g_.Hurt(l_, b.x, b.y)) return std::nullopt;
            Touch(b.x, b.y);
            if (b.y < -3) return std::nullopt;  // down a well
            if (landed) {
                int y = static_cast<int>(std::lround(b.y));
                int k = static_cast<int>(std::lround((b.x - 0.25f) * 2));
                for (int dk : {0, -1, 1})
                    if (Spot s{k + dk, y}; Standable(s)) return s;
                return std::nullopt;
            }
            if (std::abs(b.vx) < 1e-3f && std::abs(b.vy) < 1e-3f && i > 60) return std::nullopt;  // stuck on an edge
        }
        return std::nullopt;
    }

    // Lands from a point in the air (an arrival point); the knight holds nothing.
    std::optional<Spot> Drop(Vector2 at) {
        Touch(at.x, at.y);
        Body b{at.x, at.y, 0, 0};
        for (int i = 0; i < 400; ++i) {
            bool landed = StepBody(b, 0);
            if (landed || (i == 0 && std::abs(b.vy) < 1e-6f)) {
                int y = static_cast<int>(std::lround(b.y));
                int k = static_cast<int>(std::lround((b.x - 0.25f) * 2));
                for (int dk : {0, -1, 1})
                    if (Spot s{k + dk, y}; Standable(s)) return s;
                return std::nullopt;
            }
            if (b.y < -3) return std::nullopt;
        }
        return std::nullopt;
    }

    // Every spot reachable from `start`.
    std::set<Spot> Search(const Spot& start) { return Search(std::vector<Spot>{start}); }
    // Every spot reachable from any of `starts`; a start he cannot stand on here he falls from.
    std::set<Spot> Search(const std::vector<Spot>& starts) {
        std::set<Spot> seen;
        std::vector<Spot> todo;
        for (const Spot& s : starts) {
            std::optional<Spot> at = Standable(s) ? std::optional<Spot>(s) : Fly({s.X(), static_cast<float>(s.y), 0, 0}, {0});
            if (at && seen.insert(*at).second) todo.push_back(*at);
        }
        // Held directions: straight on, start late (jump up, then over a lip), or let go early (land short).
        std::vector<std::vector<int>> programs;
        for (int dir : {-1, 1}) {
            programs.push_back({dir});
            for (int k = 3; k <= 30; k += 3) {
                std::vector<int> late(static_cast<std::size_t>(k), 0), early(static_cast<std::size_t>(k), dir);
                late.push_back(dir);
                early.push_back(0);
                programs.push_back(late);
                programs.push_back(early);
                std::vector<int> back(static_cast<std::size_t>(k), dir);
                back.push_back(-dir);
                programs.push_back(back);
            }
        }
        programs.push_back({0});
        auto add = [&](std::optional<Spot> s) {
            if (s && seen.insert(*s).second) todo.push_back(*s);
        };
        while (!todo.empty()) {
            if (stopWhenAllReached &&
                std::all_of(goals_.begin(), goals_.end(), [](const Goal& g) { return g.reached; }))
                break;
            Spot s = todo.back();
            todo.pop_back();
            const float x = s.X(), y = static_cast<float>(s.y);
            Touch(x, y);
            for (auto& goal : goals_)
                if (!goal.trigger && !goal.reached && std::abs(goal.point.y - y) < 0.3f &&
                    std::hypot(goal.point.x - x, goal.point.y - y) <= 0.4f)
                    goal.reached = true;
            for (int dir : {-1, 1}) {
                // Walking: to the next spot, or off the edge into a fall steered any way.
                Spot next{s.k + dir, s.y};
                const float nx = next.X();
                if (!g_.Blocked(l_, nx, y)) {
                    if (Standable(next)) add(next);
                    else
                        for (auto& p : programs)
                            if (p[0] == dir) add(Fly({nx, y, dir * l_.speed, 0}, p));
                }
            }
            // Jumping, from a standstill or with a run-up of a cell behind him on the same floor.
            for (auto& p : programs) {
                add(Fly({x, y, 0, l_.jumpSpeed}, p));
                if (p[0] != 0 && Standable({s.k - p[0], s.y}) && Standable({s.k - 2 * p[0], s.y}))
                    add(Fly({x, y, p[0] * l_.speed, l_.jumpSpeed}, p));
            }
        }
        return seen;
    }

    // Rock the knight walks into head first: beside a spot he stands on, the cells at his feet are open but the
    // opening is lower than his body. He stops under the overhang and, to a player, sticks there. The cells
    // where such openings start, once each.
    std::set<std::pair<int, int>> LowGaps(const std::set<Spot>& seen) const {
        std::set<std::pair<int, int>> gaps;
        for (const Spot& s : seen)
            for (int dir : {-1, 1}) {
                const Spot next{s.k + dir, s.y};
                if (!g_.Blocked(l_, next.X(), static_cast<float>(s.y))) continue;
                const int cx = static_cast<int>(std::floor(next.X() + dir * (l_.halfWidth - 1e-4f)));
                int open = 0;
                while (open < 8 && !g_.Solid(cx, s.y + open)) ++open;
                if (open > 0 && static_cast<float>(open) < l_.height) gaps.insert({cx, s.y});
            }
        return gaps;
    }

    // A walk that only asks whether the goals can be reached stops as soon as they are.
    bool stopWhenAllReached = false;

private:
    const Grid& g_;
    const Limits& l_;
    std::vector<Goal>& goals_;
};

// The real knight on a long flat floor: his walking speed, then a jump held at full speed.
inline void Fit(Limits& l, float airtime);

inline Limits Measure() {
    Limits l;
    auto* floor = engine::GameObject::Create("Floor");
    floor->layer = engine::Layers::NameToLayer("Ground");
    floor->transform()->SetPosition({0, -1, 0});
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({400, 2});
    engine::GameObject* knight = engine::Spawn("character/Knight", Vector3(-150, 0, 0));
    EXPECT_NE(knight, nullptr);
    if (!knight) return l;
    BodyOf(knight, l);
    auto* c = knight->GetComponent<game::Character>();
    EXPECT_NE(c, nullptr);
    if (!c) return l;
    Frames(30);
    const float ground = knight->transform()->position().y;
    EXPECT_TRUE(c->isGrounded());
    engine::Input::SetKey(engine::Key::D, true);
    Frames(60);
    l.speed = c->velocity().x;
    engine::Input::SetKey(engine::Key::Space, true);
    Frames(1);
    engine::Input::SetKey(engine::Key::Space, false);
    // Takeoff: the last frame at the floor; landing: the first back on it.
    float x0 = knight->transform()->position().x, top = ground, x1 = x0;
    float airtime = 0;
    bool left = false;
    for (int i = 0; i < 240; ++i) {
        const float before = knight->transform()->position().y;
        Frames(1);
        const Vector3 p = knight->transform()->position();
        if (!left && p.y > ground + 1e-3f) {
            left = true;
            // Where the rise began: back along the first step of the climb.
            const float f = (p.y - ground) / std::max(p.y - before, 1e-6f);
            x0 = p.x - l.speed * f / 60.0f;
            airtime = -f / 60.0f;
        }
        if (left) {
            airtime += 1.0f / 60.0f;
            top = std::max(top, p.y);
            if (p.y <= ground + 1e-3f) {
                const float f = (ground - p.y) / std::max(before - p.y, 1e-6f);
                x1 = p.x - l.speed * f / 60.0f;
                airtime -= f / 60.0f;
                break;
            }
        }
    }
    engine::Input::SetKey(engine::Key::D, false);
    l.apex = top - ground;
    l.reach = x1 - x0;
    l.airtime = airtime;
    Fit(l, airtime);
    return l;
}

// The model's own plain jump at full speed on a flat floor: its height, time of flight and length.
inline void ModelJump(const Limits& l, float& apex, float& airtime, float& reach) {
    Grid flat{40, 40, std::vector<char>(1600, 0), {}};
    for (int x = 0; x < 40; ++x) flat.solid[static_cast<std::size_t>(x)] = 1;
    std::vector<Goal> none;
    Walker w(flat, l, none);
    Body b{5, 1, l.speed, l.jumpSpeed};
    apex = 0;
    float lastY = 1, lastX = 5;
    int steps = 0;
    for (; steps < 400; ++steps) {
        lastY = b.y;
        lastX = b.x;
        bool landed = w.StepBody(b, 1);
        apex = std::max(apex, b.y - 1);
        if (landed) break;
    }
    // The crossing of the floor's height within the last step.
    const float f = (lastY - 1) / std::max(lastY - b.y, 1e-6f);
    reach = lastX + (b.x - lastX) * f - 5;
    airtime = (static_cast<float>(steps) + f) * kStep;
}

// Takeoff speed and gravity that give the model the measured height and time of flight. Height goes as
// v^2 / g and time as v / g; a few rounds correct for the stepping.
inline void Fit(Limits& l, float airtime) {
    l.gravity = 8 * l.apex / (airtime * airtime);
    l.jumpSpeed = 4 * l.apex / airtime;
    for (int i = 0; i < 8; ++i) {
        float h = 0, t = 0, r = 0;
        ModelJump(l, h, t, r);
        if (h <= 0 || t <= 0) return;
        const float a = (l.apex / h) / (airtime / t);
        const float b = a * t / airtime;
        l.jumpSpeed *= a;
        l.gravity *= b;
    }
}

// Every room a level may be made of: the generator's sets, the tutorial rooms and the nested locations

}  // namespace walkmodel
