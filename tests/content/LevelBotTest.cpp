// A bot plays the first levels of a fresh run as a player would: the real "Game" scene from the boot on, the
// real generator and rooms, the real knight moved only by the keys bound to his actions. It declines the boon
// chooser at each level start, puts the tutorial cards away with Return, says no to the questions put to him
// (a merchant's offer) with Escape, walks, jumps and works levers and plates until it walks into the level's
// exit door, and then presses the level end's Continue.
//
// What it knows is what a player sees: the room's tiles, the platforms and gates standing in it now, the traps
// that are on, the enemies, the levers, plates, passages and doors. It plans with the knight's motion model of
// the room walk (content/WalkModel.h): a cheapest way over the half-cell spots of the room, by steps, walks off
// ledges and jumps, to the room's way out. It carries out the first moves of the plan with the keys and plans
// again each time the knight stands on the ground, so a jump that lands short, a platform that moved on or a
// trap that switched is taken as it comes. It keeps clear of traps with three degrees of care and waits a while
// for a careful way before taking a bolder one; it jumps shots flying at it, throws its knife at an enemy in
// front, backs away from a swinging blade, rides a moving platform when nothing else is in reach, and gives up a
// move that keeps leaving it where it stood. When the way out cannot be reached it works a lever or a plate it
// has not worked yet, and plans again. (Braziers are lit with a knife through fire: it leaves them.)
//
// The run log, one line per level (its rooms, the seconds of game time it took, the hearts lost), is printed
// and checked. BRAZIER_BOT_TRACE=1 prints each decision, each hurt and what was near; BRAZIER_BOT_SEED and
// BRAZIER_BOT_LEVELS play another seed or more levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "content/WalkModel.h"
#include "engine/Assets.h"
#include "engine/Bindings.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/Tilemap.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "game/level/BoxExit.h"
#include "game/level/DynamicDoor.h"
#include "game/level/ExitDoor.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/Carriers.h"
#include "game/world/PressurePlates.h"
#include "game/world/RayTraps.h"
#include "game/world/SwingingTraps.h"
#include "game/world/Trap.h"
#include "game/world/WoodenTrigger.h"
#include "ui/UIBlackslides.h"
#include "ui/UILevelEnd.h"
#include "ui/UITutorial.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UILevelDeath.h"
#include "game/progression/UICharacterSpellsManager.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using namespace walkmodel;
using game::Character;
using game::LevelBox;
using game::LevelGenerator;

// What the bot heads for in a room: a trigger to walk into, or a usable to stand at.
struct Target {
    std::string what;
    bool trigger = true;
    Vector2 lo, hi;  // the trigger's box, room cells
    Vector2 point;   // the usable, room cells
    game::Usable* usable = nullptr;
    bool ride = false;  // a carrier's floor, `point` its middle: reached standing on it
};

// One move of a plan, from a spot: a step to the next spot (dir, no program), a walk off the ledge, a jump from
// a standstill or a running jump, steered by a program of held directions per physics step.
struct Move {
    enum Kind { Step, WalkOff, Jump, RunJump } kind = Step;
    int dir = 0;
    const std::vector<int>* program = nullptr;
    Spot from{0, 0};
};

// The room as the bot sees it now, in room cells.
struct View {
    LevelBox* box = nullptr;
    Grid grid;
    Vector2 corner;
    float cellSize = 1;
    Vector2 Cell(Vector2 w) const { return Vector2((w.x - corner.x) / cellSize, (w.y - corner.y) / cellSize); }
    Vector2 Cell(Vector3 w) const { return Cell(Vector2(w.x, w.y)); }
    Vector3 World(Vector2 c) const { return Vector3(corner.x + c.x * cellSize, corner.y + c.y * cellSize, 0); }
};

bool operator==(const Spot& a, const Spot& b) { return a.k == b.k && a.y == b.y; }

class Planner {
public:
    explicit Planner(const Limits& l) : l_(l) {
        for (int dir : {-1, 1}) {
            programs_.push_back({dir});
            for (int k = 3; k <= 30; k += 3) {
                std::vector<int> late(static_cast<std::size_t>(k), 0), early(static_cast<std::size_t>(k), dir);
                late.push_back(dir);
                early.push_back(0);
                programs_.push_back(late);
                programs_.push_back(early);
                std::vector<int> back(static_cast<std::size_t>(k), dir);
                back.push_back(-dir);
                programs_.push_back(back);
            }
        }
        programs_.push_back({0});
    }

    // The cheapest moves from `start` to any of the targets (their index in `reached`); empty when none is
    // reachable (or the knight already is at one: `reached` tells).
    std::vector<Move> Plan(const Grid& g, const Spot& start, const std::vector<Target>& targets, int& reached) {
        reached = -1;
        std::vector<Goal> none;
        Walker w(g, l_, none);
        std::map<Spot, float> cost;
        std::map<Spot, std::pair<Spot, Move>> parent;
        using Item = std::pair<float, Spot>;
        auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
        std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);
        cost[start] = 0;
        open.push({0, start});
        // A flight that touches a target on its way (down a well into the exit passage) ends the plan there.
        std::optional<std::pair<float, std::pair<Spot, Move>>> bestFlight;
        std::optional<Spot> arrived;
        std::set<Spot> done;
        while (!open.empty()) {
            const float c = open.top().first;
            const Spot s = open.top().second;
            open.pop();
            if (!done.insert(s).second) continue;
            if (bestFlight && bestFlight->first <= c) break;
            const float x = s.X(), y = static_cast<float>(s.y);
            if (int t = At(targets, x, y); t >= 0) {
                reached = t;
                arrived = s;
                break;
            }
            auto relax = [&](const std::optional<Spot>& to, float edge, const Move& m, int touched) {
                if (banned.count(Key(m))) return;
                if (touched >= 0 && (!bestFlight || c + edge < bestFlight->first)) {
                    bestFlight = {c + edge, {s, m}};
                    flightTarget_ = touched;
                }
                if (!to || done.count(*to)) return;
                auto it = cost.find(*to);
                if (it != cost.end() && it->second <= c + edge) return;
                cost[*to] = c + edge;
                parent[*to] = {s, m};
                open.push({c + edge, *to});
            };
            for (int dir : {-1, 1}) {
                Spot next{s.k + dir, s.y};
                const float nx = next.X();
                if (g.Blocked(l_, nx, y)) continue;
                if (w.Standable(next)) {
                    relax(next, 0.5f / l_.speed, {Move::Step, dir, nullptr, s}, -1);
                    continue;
                }
                for (auto& p : programs_)
                    if (p[0] == dir) {
                        int steps = 0, touched = -1;
                        auto to = Fly(w, g, {nx, y, dir * l_.speed, 0}, p, targets, steps, touched);
                        relax(to, 0.5f / l_.speed + steps * kStep + 0.05f, {Move::WalkOff, dir, &p, s}, touched);
                    }
            }
            for (auto& p : programs_) {
                int steps = 0, touched = -1;
                auto to = Fly(w, g, {x, y, 0, l_.jumpSpeed}, p, targets, steps, touched);
                relax(to, steps * kStep + 0.15f, {Move::Jump, p[0], &p, s}, touched);
                if (p[0] != 0 && w.Standable({s.k - p[0], s.y}) && w.Standable({s.k - 2 * p[0], s.y})) {
                    to = Fly(w, g, {x, y, p[0] * l_.speed, l_.jumpSpeed}, p, targets, steps, touched);
                    relax(to, steps * kStep + 0.3f, {Move::RunJump, p[0], &p, s}, touched);
                }
            }
        }
        std::vector<Move> moves;
        std::optional<Spot> back;
        if (arrived && (!bestFlight || cost[*arrived] <= bestFlight->first)) {
            back = arrived;
        } else if (bestFlight) {
            moves.push_back(bestFlight->second.second);
            back = bestFlight->second.first;
            reached = flightTarget_;
        } else {
            lastExplored = done.size();
            return {};
        }
        for (Spot s = *back; !(s == start);) {
            auto& [from, m] = parent.at(s);
            moves.push_back(m);
            s = from;
        }
        std::reverse(moves.begin(), moves.end());
        return moves;
    }

    // A move as the bans know it.
    using MoveKey = std::tuple<int, int, int, int, const void*>;
    static MoveKey Key(const Move& m) { return {m.from.k, m.from.y, m.kind, m.dir, m.program}; }
    // Moves that were tried from where they start and left the knight there: the real knight does not
    // make them as the model does (a web that slows him, a ledge that is not quite where it seems).
    std::set<MoveKey> banned;
    std::size_t lastExplored = 0;  // spots looked at by the last plan that found nothing

    // The target the knight's body touches standing at (x, y), or -1.
    int At(const std::vector<Target>& targets, float x, float y) const {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Target& t = targets[i];
            if (t.ride ? std::abs(t.point.y - y) < 0.35f && std::abs(t.point.x - x) < 1.2f
                : t.trigger ? Overlaps(t, x, y)
                            : std::abs(t.point.y - y) < 0.3f && std::hypot(t.point.x - x, t.point.y - y) <= 0.26f)
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    bool Overlaps(const Target& t, float x, float y) const {
        return x + l_.halfWidth > t.lo.x && x - l_.halfWidth < t.hi.x && y + l_.height > t.lo.y && y < t.hi.y;
    }
    // Walker::Fly, counting its steps and telling the first trigger target it passes through.
    std::optional<Spot> Fly(const Walker& w, const Grid& g, Body b, const std::vector<int>& program,
                            const std::vector<Target>& targets, int& steps, int& touched) const {
        touched = -1;
        for (steps = 0; steps < 400; ++steps) {
            int d = program[std::min<std::size_t>(static_cast<std::size_t>(steps), program.size() - 1)];
            bool landed = w.StepBody(b, d);
            if (g.Hurt(l_, b.x, b.y)) return std::nullopt;
            if (touched < 0)
                for (std::size_t i = 0; i < targets.size(); ++i)
                    if (targets[i].trigger && Overlaps(targets[i], b.x, b.y)) touched = static_cast<int>(i);
            if (b.y < -3) return std::nullopt;
            if (landed) {
                int y = static_cast<int>(std::lround(b.y));
                int k = static_cast<int>(std::lround((b.x - 0.25f) * 2));
                for (int dk : {0, -1, 1})
                    if (Spot s{k + dk, y}; w.Standable(s)) return s;
                return std::nullopt;
            }
            if (std::abs(b.vx) < 1e-3f && std::abs(b.vy) < 1e-3f && steps > 60) return std::nullopt;
        }
        return std::nullopt;
    }

    const Limits& l_;
    std::vector<std::vector<int>> programs_;
    int flightTarget_ = -1;
};

// One level as the bot played it.
struct LevelRun {
    int level = 0;
    std::vector<std::string> rooms;
    float seconds = 0;
    int heartsLost = 0;
    bool won = false;
    std::string why;  // what stopped it, when it did not win
    std::string Line() const {
        std::ostringstream s;
        s << "level " << level << ":";
        for (auto& r : rooms) s << " " << r;
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", seconds);
        s << ", " << t << " s, hearts lost " << heartsLost;
        if (!won) s << ", NOT WON: " << why;
        return s.str();
    }
};

class LevelBot {
public:
    explicit LevelBot(const Limits& l) : l_(l), planner_(l) { traceHurts_ = trace_; }

    // Plays the current level until the level end shows (true) or `limitSeconds` of game time pass.
    bool PlayLevel(LevelRun& run, float limitSeconds) {
        axeAngles_.clear();
        sawsSeen_.clear();
        worked_.clear();
        tries_.clear();
        partsSeen_.clear();
        planner_.banned.clear();
        tried_.clear();
        // Counted in frames played: game time stands still while a screen holds the game.
        const long start = frames_;
        const long limit = static_cast<long>(limitSeconds * 60);
        lastHearts_ = Knight() ? Knight()->hearts() : 0;
        heartsLost_ = 0;
        int idle = 0;
        while (frames_ - start < limit) {
            Character* knight = Knight();
            run.heartsLost = heartsLost_;
            if (game::UILevelEnd::isVisible()) {
                run.won = true;
                return true;
            }
            if (!knight) return Stop(run, "no knight");
            if (knight->isGameOver()) return Stop(run, "game over");
            if (ScreensInTheWay()) continue;
            if (knight->isVictory || knight->isBetweenRooms() || game::UIBlackslides::isSliding() ||
                !knight->isGrounded() || knight->isMotionStopped) {
                Frames(1);
                continue;
            }
            if (!Decide(knight)) {
                // Nothing to do from here yet (a platform on its way, a trap mid-cycle): wait a little, out of the
                // way of a blade that swings by.
                if (const std::optional<float> from = ThreatNear(knight, 1.6f)) Escape(knight, *from);
                Frames(6);
                if (++idle > 600) return Stop(run, "stuck in " + RoomName(knight));
            } else {
                idle = 0;
            }
        }
        std::ostringstream why;
        why << "out of time in " << (Knight() ? RoomName(Knight()) : std::string("?"));
        if (Character* k = Knight())
            why << " at (" << k->transform()->position().x << ", " << k->transform()->position().y << ")"
                << (k->isVictory ? ", in his victory" : "") << (k->isBetweenRooms() ? ", between rooms" : "")
                << (k->isGrounded() ? "" : ", in the air") << (k->isMotionStopped ? ", held still" : "")
                << (game::GameRules::isPaused ? ", the game paused" : "") << (game::GameRules::isForcedPause ? " (forced)" : "")
                << (game::UIModalPanelsManager::isVisible() ? ", a modal panel" : "")
                << (game::UICharacterSpellsManager::isVisible() ? ", the spells window" : "")
                << (game::UIPauseMenu::isVisible() ? ", the pause menu" : "") << (game::UILevelDeath::isVisible() ? ", the death screen" : "");
        return Stop(run, why.str());
    }

    // The boon chooser and the tutorial cards: put away as a player does.
    bool ScreensInTheWay() {
        if (game::TemporaryBuffUI* c = game::TemporaryBuffUI::chooser.get(); c && c->isOffering()) {
            Tap(engine::Key::Escape);
            Frames(2);
            ++boonsDeclined;
            return true;
        }
        // A question put to him (the merchant's offer, a door's confirmation): no, thanks.
        if (game::UIModalPanelsManager::isVisible()) {
            Tap(engine::Key::Escape);
            Frames(2);
            ++questionsDeclined;
            return true;
        }
        if (game::UITutorial::isVisible()) {
            Tap(engine::Key::Return);
            Frames(2);
            return true;
        }
        return false;
    }

    int boonsDeclined = 0, questionsDeclined = 0, knivesThrown = 0, dodges = 0;
    int plans = 0;

private:
    static Character* Knight() { return Character::active.get(); }
    static inline long frames_ = 0;
    static inline int lastHearts_ = 0, heartsLost_ = 0;
    static inline bool traceHurts_ = false;
    // Plays frames, watching for the knight's hurts.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            walkmodel::Frames(1);
            ++frames_;
            Character* knight = Knight();
            if (!knight) continue;
            if (knight->hearts() < lastHearts_) {
                heartsLost_ += lastHearts_ - knight->hearts();
                if (traceHurts_) {
                    const Vector3 at = knight->transform()->position();
                    std::printf("  [%ld] HURT in %s at (%.2f, %.2f)\n", frames_, RoomName(knight).c_str(), at.x, at.y);
                    game::Unit::units.ForEach([&](game::Unit* u) {
                        std::printf("      unit %s at (%.2f, %.2f)%s%s\n", u->gameObject()->name.c_str(), u->transform()->position().x,
                                    u->transform()->position().y, u->isDead() ? " dead" : "", u->gameObject()->activeInHierarchy() ? "" : " inactive");
                        return true;
                    });
                    game::Interactable::interactables.ForEach([&](game::Interactable* t) {
                        if ((t->transform()->position() - at).magnitude() < 8)
                            std::printf("      thing %s at (%.2f, %.2f)%s\n", t->gameObject()->name.c_str(), t->transform()->position().x,
                                        t->transform()->position().y, t->isShutdown ? " off" : "");
                        return true;
                    });
                    engine::World::Get().ForEachObject([&](engine::GameObject* o) {
                        if ((o->transform()->position() - at).magnitude() < 2.5f && !o->GetComponentInParent<Character>())
                            std::printf("      near: %s at (%.2f, %.2f)\n", o->name.c_str(), o->transform()->position().x,
                                        o->transform()->position().y);
                    });
                }
            }
            lastHearts_ = knight->hearts();
        }
    }
    static int KeyOf(engine::Action a) { return engine::Bindings::Get().current().keys[static_cast<int>(a)][0]; }
    static void Hold(engine::Action a, bool down) { engine::Input::SetKeyCode(KeyOf(a), down); }
    static void Tap(engine::Key k) {
        // A key pressed by the bot as a player presses it.
        engine::Input::SetKey(k, true);
        Frames(1);
        engine::Input::SetKey(k, false);
    }
    static void Steer(int dir) {
        Hold(engine::Action::Left, dir < 0);
        Hold(engine::Action::Right, dir > 0);
    }
    static void ReleaseAll() {
        Steer(0);
        Hold(engine::Action::Jump, false);
        Hold(engine::Action::Throw, false);
    }
    bool Stop(LevelRun& run, const std::string& why) {
        run.heartsLost = heartsLost_;
        ReleaseAll();
        run.why = why;
        return false;
    }

    static LevelBox* RoomOf(Vector3 at) {
        LevelBox* found = nullptr;
        engine::World::Get().ForEachObject([&](engine::GameObject* o) {
            if (found || o->IsDestroyRequested()) return;
            if (auto* b = o->GetComponent<LevelBox>()) {
                const Vector3 lo = b->leftDown(), hi = b->rightTop();
                if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y - 2 && at.y <= hi.y + 2) found = b;
            }
        });
        return found;
    }
    static std::string RoomName(Character* knight) {
        LevelBox* b = RoomOf(knight->transform()->position());
        return b ? b->gameObject()->name : "no room";
    }

    // The room as it stands now: its tiles, every other solid body in it where it is, its traps that are on.
    static std::optional<View> See(LevelBox* box, int care) {
        engine::GameObject* tilesObject = box->tileMapCollider.get();
        auto* tiles = tilesObject ? tilesObject->GetComponent<engine::Tilemap>() : nullptr;
        if (!tiles) return std::nullopt;
        View v;
        v.box = box;
        v.grid = Grid{tiles->width, tiles->height, {}, {}};
        v.grid.solid.assign(static_cast<std::size_t>(v.grid.width * v.grid.height), 0);
        for (int y = 0; y < v.grid.height; ++y)
            for (int x = 0; x < v.grid.width; ++x) v.grid.solid[static_cast<std::size_t>(y * v.grid.width + x)] = tiles->HasTile(x, y);
        const Vector3 p = tilesObject->transform()->position();
        v.corner = Vector2(p.x, p.y) + tiles->origin;
        v.cellSize = tiles->cellSize;
        // Every other solid body of the room, where it stands now: a platform is solid in the cell under its top.
        const int body = engine::Layers::NameToLayer("Character");
        for (auto* c : box->gameObject()->GetComponentsInChildren<engine::BoxCollider2D>(false)) {
            engine::GameObject* node = c->gameObject();
            if (node == tilesObject || c->isTrigger() || !c->enabled() ||
                engine::Physics2D::GetIgnoreLayerCollision(body, node->layer))
                continue;
            if (node->GetComponentInParent<game::Unit>()) continue;
            // A spiked slab with its spikes on top floats high enough to walk under: the way is beneath it.
            if (auto* slab = node->GetComponentInParent<game::SpikePlatform>(); slab && !slab->isShutdown) continue;
            if (auto* rb = c->attachedRigidbody(); rb && rb->bodyType() == engine::RigidbodyType2D::Dynamic &&
                                                    node->layer != engine::Layers::NameToLayer("Crate"))
                continue;
            const engine::Bounds b = c->bounds();
            const Vector2 a = v.Cell(b.min()), z = v.Cell(b.max());
            const int top = static_cast<int>(std::lround(z.y)) - 1;
            for (int y = std::min(top, static_cast<int>(std::floor(a.y + 0.1f))); y <= top; ++y)
                for (int x = static_cast<int>(std::floor(a.x + 0.1f)); x <= static_cast<int>(std::floor(z.x - 0.1f)); ++x)
                    if (x >= 0 && x < v.grid.width && y >= 0 && y < v.grid.height)
                        v.grid.solid[static_cast<std::size_t>(y * v.grid.width + x)] = 1;
        }
        MarkHazards(box->gameObject(), v.grid, [&](Vector3 w) { return v.Cell(w); });
        if (care < 2) Saws(box, v);
        if (care > 0) Beware(box, v, care);
        // The spikes on top of a slab start well up in their cell: under them he walks upright.
        for (auto* slab : box->gameObject()->GetComponentsInChildren<game::SpikePlatform>(false)) {
            auto* top = slab->topDangerCollider ? slab->topDangerCollider->GetComponent<engine::BoxCollider2D>() : nullptr;
            if (slab->isShutdown || !top) continue;
            const engine::Bounds b = top->bounds();
            const Vector2 lo = v.Cell(b.min()), hi = v.Cell(b.max());
            const int row = static_cast<int>(std::floor(lo.y));
            if (lo.y - row < 0.5f || row < 0 || row >= v.grid.height) continue;
            for (int x = static_cast<int>(std::floor(lo.x)) - 1; x <= static_cast<int>(std::floor(hi.x)) + 1; ++x)
                if (x >= 0 && x < v.grid.width) v.grid.hazard[static_cast<std::size_t>(row * v.grid.width + x)] = 0;
        }
        // With full care he keeps a cell from anything that hurts: he lands and stops a little off the spot.
        if (care == 2) {
            const std::vector<char> h = v.grid.hazard;
            for (int y = 0; y < v.grid.height; ++y)
                for (int x = 0; x < v.grid.width; ++x)
                    if (h[static_cast<std::size_t>(y * v.grid.width + x)])
                        for (int dx : {-1, 1})
                            if (x + dx >= 0 && x + dx < v.grid.width)
                                v.grid.hazard[static_cast<std::size_t>(y * v.grid.width + x + dx)] = 1;
        }
        return v;
    }

    // A careful player keeps clear of what may strike: every part of a trap that is on which hurts, wherever
    // it can be (a spike down in its hole, a flame between bursts), and the enemies about.
    // With less than full care a saw is not its whole track (as the walk of the rooms counts it) but where the
    // blade is and where it is going in the next half second: he follows it along its track.
    static inline std::map<const void*, std::pair<long, std::pair<Vector2, Vector2>>> sawsSeen_;
    static void Saws(LevelBox* box, View& v) {
        auto cells = [&](Vector2 lo, Vector2 hi, char value) {
            const Vector2 a = v.Cell(lo), b = v.Cell(hi);
            for (int y = static_cast<int>(std::floor(a.y)); y <= static_cast<int>(std::floor(b.y - 1e-3f)); ++y)
                for (int x = static_cast<int>(std::floor(a.x)); x <= static_cast<int>(std::floor(b.x - 1e-3f)); ++x)
                    if (x >= 0 && x < v.grid.width && y >= 0 && y < v.grid.height)
                        v.grid.hazard[static_cast<std::size_t>(y * v.grid.width + x)] = value;
        };
        for (auto* saw : box->gameObject()->GetComponentsInChildren<game::DirectedSaw>(false)) {
            if (saw->isShutdown || !saw->dangerCollder) continue;
            for (std::size_t k = 0; k + 1 < saw->sawPoints.size(); ++k) {
                const Vector3 a = saw->sawPoints[k]->transform()->position();
                const Vector3 b = saw->sawPoints[k + 1]->transform()->position();
                cells({std::min(a.x, b.x) - 0.4f, std::min(a.y, b.y) - 0.4f}, {std::max(a.x, b.x) + 0.4f, std::max(a.y, b.y) + 0.4f}, 0);
            }
            const engine::Bounds blade = saw->dangerCollder->bounds();
            auto& [frame, seen] = sawsSeen_[saw];
            if (frame != frames_) {
                seen.first = frame == 0 ? blade.center : seen.second;
                seen.second = blade.center;
                frame = frames_;
            }
            const Vector2 d = seen.second - seen.first;
            const Vector2 ahead = d.magnitude() > 1e-4f ? d.normalized() * 1.5f : Vector2(0, 0);
            Vector2 lo = blade.min() - Vector2(0.4f, 0.4f), hi = blade.max() + Vector2(0.4f, 0.4f);
            lo = Vector2(std::min(lo.x, lo.x + ahead.x), std::min(lo.y, lo.y + ahead.y));
            hi = Vector2(std::max(hi.x, hi.x + ahead.x), std::max(hi.y, hi.y + ahead.y));
            cells(lo, hi, 1);
        }
    }

    struct Swing {
        long frame = -1;
        float before = 0, now = 0;
    };
    static inline std::map<const void*, Swing> axeAngles_;
    static void Beware(LevelBox* box, View& v, int care) {
        auto mark = [&](Vector2 lo, Vector2 hi) {
            const Vector2 a = v.Cell(lo), b = v.Cell(hi);
            for (int y = static_cast<int>(std::floor(a.y)); y <= static_cast<int>(std::floor(b.y - 1e-3f)); ++y)
                for (int x = static_cast<int>(std::floor(a.x)); x <= static_cast<int>(std::floor(b.x - 1e-3f)); ++x)
                    if (x >= 0 && x < v.grid.width && y >= 0 && y < v.grid.height)
                        v.grid.hazard[static_cast<std::size_t>(y * v.grid.width + x)] = 1;
        };
        for (auto* trap : box->gameObject()->GetComponentsInChildren<game::Interactable>(false)) {
            if (trap->isShutdown) continue;
            // A trap's every trigger counts (a web that holds him, a snare, a fuse's sensor); elsewhere the
            // parts that hurt.
            const bool isTrap = dynamic_cast<game::Trap*>(trap) != nullptr;
            // A spiked slab's other side is harmless until a lever turns it.
            const bool asShown = dynamic_cast<game::SpikePlatform*>(trap) != nullptr;
            for (auto* c : trap->gameObject()->GetComponentsInChildren<engine::BoxCollider2D>(!asShown)) {
                engine::GameObject* node = c->gameObject();
                if (!(isTrap && c->isTrigger() && care > 1) && !node->GetComponent<game::Danger>() &&
                    !node->GetComponent<game::DangerOnStay>() && !node->GetComponent<game::Spikes>())
                    continue;
                // Its box where its object stands, live or not (a box that is off has no bounds of its own).
                const Vector3 centre = c->transform()->TransformPoint(Vector3(c->offset().x, c->offset().y, 0));
                const Vector3 scale = c->transform()->lossyScale();
                const Vector2 half(std::abs(c->size().x * scale.x) * 0.5f + c->edgeRadius(),
                                   std::abs(c->size().y * scale.y) * 0.5f + c->edgeRadius());
                mark(Vector2(centre.x, centre.y) - half, Vector2(centre.x, centre.y) + half);
            }
        }
        // A swinging axe: the low part of its sweep, where it reaches the floor, save just after the blade has
        // swept through it (then it swings out to the far end and back, and the way under it is clear).
        for (auto* axe : box->gameObject()->GetComponentsInChildren<game::GiantAxe>(false)) {
            if (axe->isShutdown || !axe->axe) continue;
            // Its angle now and at an earlier frame, looked at once a frame.
            auto& seen = axeAngles_[axe];
            if (seen.frame != frames_) {
                seen.before = seen.frame < 0 ? axe->angle() : seen.now;
                seen.now = axe->angle();
                seen.frame = frames_;
            }
            const float angle = seen.now;
            const bool leaving = std::abs(seen.now) > std::abs(seen.before) + 1e-4f;
            if (leaving && std::abs(angle) > 30) continue;
            const Vector3 pivot = axe->axe->transform()->position();
            for (auto* c : axe->axe->GetComponentsInChildren<engine::BoxCollider2D>(false)) {
                const float reach = (c->bounds().center - Vector2(pivot.x, pivot.y)).magnitude();
                const Vector2 half = c->size() * 0.5f + Vector2(0.3f, 0.3f);
                for (float a = -50; a <= 50; a += 5) {
                    const float r = a * 3.14159265f / 180;
                    const Vector2 centre(pivot.x + reach * std::sin(r), pivot.y - reach * std::cos(r));
                    mark(centre - half, centre + half);
                }
            }
        }
        if (care < 2) return;
        // A ray from its warning on, its whole column.
        for (auto* ray : box->gameObject()->GetComponentsInChildren<game::DeathRayTrap>(false)) {
            if (ray->isShutdown || !ray->attacking()) continue;
            auto* edge = ray->edgeCollider.get();
            if (!edge) continue;
            for (std::size_t k = 0; k + 1 < edge->points().size(); ++k) {
                const Vector3 a = edge->transform()->TransformPoint(Vector3(edge->points()[k].x, edge->points()[k].y, 0));
                const Vector3 b = edge->transform()->TransformPoint(Vector3(edge->points()[k + 1].x, edge->points()[k + 1].y, 0));
                mark(Vector2(std::min(a.x, b.x) - 0.35f, std::min(a.y, b.y)), Vector2(std::max(a.x, b.x) + 0.35f, std::max(a.y, b.y)));
            }
        }
        game::Unit::units.ForEach([&](game::Unit* u) {
            if (u->isDead() || !u->gameObject()->activeInHierarchy()) return true;
            const Vector3 p = u->transform()->position();
            if (p.x < box->leftDown().x || p.x > box->rightTop().x) return true;
            mark(Vector2(p.x - 1.2f, p.y - 0.8f), Vector2(p.x + 1.2f, p.y + 1.6f));
            return true;
        });
    }

    static void AddTrigger(std::vector<Target>& out, const View& v, const std::string& what, engine::GameObject* go) {
        for (auto* b : go->GetComponentsInChildren<engine::BoxCollider2D>(true)) {
            if (!b->isTrigger()) continue;
            const engine::Bounds bounds = b->bounds();
            out.push_back({what, true, v.Cell(bounds.min()), v.Cell(bounds.max()), {}, nullptr});
            return;
        }
    }
    static void AddUsable(std::vector<Target>& out, const View& v, const std::string& what, game::Usable* u) {
        out.push_back({what, false, {}, {}, v.Cell(u->transform()->position()), u});
    }

    // The ways on out of the room: the level's exit door, the exit passage, or out of a side room by its back door.
    static std::vector<Target> WaysOut(const View& v) {
        std::vector<Target> out;
        engine::GameObject* room = v.box->gameObject();
        if (v.box->levelBoxID == 2)
            for (auto* d : room->GetComponentsInChildren<game::ExitDoor>(false)) AddTrigger(out, v, "exit door", d->gameObject());
        if (v.box->levelBoxID >= 0 && v.box->levelBoxID < 2)
            if (auto* e = v.box->exitShadow.get()) AddTrigger(out, v, "exit passage", e->gameObject());
        if (v.box->levelBoxID < 0)
            for (auto* d : room->GetComponentsInChildren<game::BackDoor>(false)) AddUsable(out, v, "back door", d);
        return out;
    }
    // What a stuck player tries: the levers and plates of the room he has not worked yet. (Braziers are lit
    // with a knife through fire; the bot leaves them as they are.)
    std::vector<Target> Mechanisms(const View& v) const {
        std::vector<Target> out;
        engine::GameObject* room = v.box->gameObject();
        for (auto* t : room->GetComponentsInChildren<game::WoodenTrigger>(false))
            if (!t->isShutdown && !worked_.count(t)) AddUsable(out, v, "lever", t);
        for (auto* t : room->GetComponentsInChildren<game::PressurePlate>(false))
            if (!t->isShutdown && !pressed_.count(t)) {
                AddTrigger(out, v, "plate", t->gameObject());
                if (!out.empty() && out.back().what == "plate") out.back().usable = reinterpret_cast<game::Usable*>(t);
            }
        return out;
    }

    // The nearest enemy about level with him and in the open within 6 units (only ahead, for a `dir`), while
    // he has a knife to throw at it.
    game::Unit* Foe(Character* knight, const View& v, int dir) const {
        if (knight->curKnives() <= 0 || frames_ - lastThrow_ < 30) return nullptr;
        const Vector3 at = knight->transform()->position();
        game::Unit* foe = nullptr;
        game::Unit::units.ForEach([&](game::Unit* u) {
            if (u->isDead() || !u->gameObject()->activeInHierarchy()) return true;
            const Vector3 p = u->transform()->position();
            if (std::abs(p.x - at.x) > 6 || p.y - at.y > 1.5f || p.y - at.y < -0.8f) return true;
            if (dir != 0 && (p.x - at.x) * dir < 0) return true;
            // Nothing solid between them at his chest.
            const Vector2 a = v.Cell(at), b = v.Cell(p);
            const int row = static_cast<int>(std::floor(a.y + 0.6f));
            for (int x = static_cast<int>(std::floor(std::min(a.x, b.x))); x <= static_cast<int>(std::floor(std::max(a.x, b.x))); ++x)
                if (v.grid.Solid(x, row)) return true;
            if (!foe || std::abs(p.x - at.x) < std::abs(foe->transform()->position().x - at.x)) foe = u;
            return true;
        });
        return foe;
    }

    // A shot flying at him (a cannon ball along the floor, an arrow) that reaches him in a fifth of a second or
    // so, at his body's height: time to jump.
    static bool Incoming(Character* knight) {
        const Vector3 at = knight->transform()->position();
        bool coming = false;
        engine::World::Get().ForEachObject([&](engine::GameObject* o) {
            if (coming || o->IsDestroyRequested()) return;
            auto* b = o->GetComponent<game::Bullet>();
            if (!b || b->isCharacterBullet) return;
            const Vector3 p = o->transform()->position();
            const Vector2 v = b->velocity();
            const float dx = at.x - p.x;
            if (std::abs(v.x) < 0.5f || dx * v.x <= 0) return;
            const float t = (std::abs(dx) - 0.6f) / std::abs(v.x);
            const float y = p.y + v.y * std::max(t, 0.0f) - at.y;
            if (t < 0.3f && y > -0.3f && y < 1.3f) coming = true;
        });
        return coming;
    }
    // Where a moving part that hurts (a swinging blade, a walking enemy's bite) comes within `radius` of his
    // body (ahead of him only, for a `dir`), its x; nothing when none does. A part counts as moving when it has
    // moved since it was last looked at.
    std::optional<float> ThreatNear(Character* knight, float radius, int dir = 0) {
        const Vector3 at = knight->transform()->position() + Vector3(0, 0.55f, 0);
        std::optional<float> x;
        engine::World::Get().ForEachObject([&](engine::GameObject* o) {
            if (o->IsDestroyRequested() || !o->activeInHierarchy()) return;
            if (!o->GetComponent<game::Danger>() && !o->GetComponent<game::DangerOnStay>()) return;
            auto* c = o->GetComponent<engine::Collider2D>();
            if (!c || !c->enabled()) return;
            const engine::Bounds b = c->bounds();
            auto [seen, fresh] = partsSeen_.emplace(o, b.center);
            const bool moving = !fresh && (seen->second - b.center).magnitude() > 1e-3f;
            seen->second = b.center;
            if (!moving || x) return;
            if (dir != 0 && (b.center.x - at.x) * dir < -0.3f) return;
            const float dx = std::max({b.min().x - at.x, 0.0f, at.x - b.max().x});
            const float dy = std::max({b.min().y - at.y, 0.0f, at.y - b.max().y});
            if (std::hypot(dx, dy) < radius) x = b.center.x;
        });
        return x;
    }

    // Runs from a blade that comes at him until it is well away, then stops.
    void Escape(Character* knight, float from) {
        const int dir = from > knight->transform()->position().x ? -1 : 1;
        Steer(dir);
        for (int f = 0; f < 40 && ThreatNear(knight, 2.4f); ++f) Frames(1);
        Brake(knight);
        for (int f = 0; f < 120 && ThreatNear(knight, 2.4f); ++f) Frames(1);
    }

    // Jumps a shot where he stands (or runs), then lands.
    void Dodge(Character* knight) {
        Hold(engine::Action::Jump, true);
        Frames(1);
        Hold(engine::Action::Jump, false);
        for (int f = 0; f < 120 && knight->isGrounded(); ++f) Frames(1);
        for (int f = 0; f < 240 && !knight->isGrounded(); ++f) Frames(1);
        ++dodges;
    }

    // An enemy in front, about level with him and in the open: face it and throw a knife, if he has one.
    bool Fight(Character* knight, const View& v) {
        game::Unit* foe = Foe(knight, v, 0);
        if (!foe) return false;
        const Vector3 at = knight->transform()->position();
        const int dir = foe->transform()->position().x > at.x ? 1 : -1;
        if (knight->isTurnedLeft() != (dir < 0)) {
            Steer(dir);
            Frames(1);
            Steer(0);
        }
        Hold(engine::Action::Throw, true);
        Frames(2);
        Hold(engine::Action::Throw, false);
        Frames(12);
        lastThrow_ = frames_;
        ++knivesThrown;
        return true;
    }

    // The moving platforms and elevators of the room, to ride: the middle of the top of each one's floor.
    static std::vector<Target> Rides(const View& v) {
        std::vector<Target> out;
        auto add = [&](const char* what, engine::GameObject* floor) {
            auto* c = floor ? floor->GetComponent<engine::BoxCollider2D>() : nullptr;
            if (!c) return;
            const engine::Bounds b = c->bounds();
            Target t{what, false, {}, {}, v.Cell(Vector2(b.center.x, b.max().y)), nullptr};
            t.ride = true;
            out.push_back(t);
        };
        engine::GameObject* room = v.box->gameObject();
        for (auto* p : room->GetComponentsInChildren<game::MovingPlatform>(false))
            if (!p->isShutdown) add("platform", p->movingPlatform.get());
        for (auto* e : room->GetComponentsInChildren<game::CargoElevator>(false)) add("elevator", e->elevatorTransform.get());
        return out;
    }

    // Plans from where the knight stands and carries out the plan's first moves; false when there is no plan.
    bool Decide(Character* knight) {
        LevelBox* box = RoomOf(knight->transform()->position());
        if (!box) return false;
        // Three degrees of care: careful keeps clear of every part of a trap wherever it may be, of webs,
        // snares and fuses and of the enemies; bold only of the parts that hurt; reckless goes wherever the walk
        // of the rooms goes (past a burst or a blade between its strikes).
        std::optional<View> views[3];
        for (int care = 0; care < 3; ++care)
            if (!(views[care] = See(box, care))) return false;
        const View& reckless = *views[0];
        const Vector2 at = reckless.Cell(knight->transform()->position());
        Spot here{static_cast<int>(std::lround((at.x - 0.25f) * 2)), static_cast<int>(std::lround(at.y))};
        Walker w(reckless.grid, l_, noGoals_);
        if (!w.Standable(here)) {
            for (int dk : {-1, 1})
                if (Spot s{here.k + dk, here.y}; w.Standable(s)) here = s;
        }
        if (Incoming(knight)) {
            Dodge(knight);
            return true;
        }
        if (Fight(knight, reckless)) return true;
        std::vector<Target> targets;
        int reached = -1;
        std::vector<Move> moves;
        int toMechanism = 0, care = 2;
        auto plan = [&](int mechanisms, int withCare) {
            toMechanism = mechanisms;
            care = withCare;
            const View& v = *views[withCare];
            targets = mechanisms == kRides ? Rides(v) : mechanisms ? Mechanisms(v) : WaysOut(v);
            ++plans;
            moves = planner_.Plan(v.grid, here, targets, reached);
            return !moves.empty() || reached >= 0;
        };
        // The way out with the most care that finds one; with less than full care only after waiting a while
        // for the way to clear (a ray about to strike, an enemy on the path). Else the mechanisms, else a ride on
        // a moving platform, to look again from where it carries him.
        bool found = false;
        // With full care, the way out, else a mechanism; then with less care, after waiting a while.
        found = plan(0, 2) || plan(1, 2);
        for (int kind : {0, 1})
            for (int c = 1; c >= 0 && !found; --c) {
                if (!plan(kind, c)) continue;
                found = true;
                if (waited_ < kPatience * (3 - c)) {
                    ++waited_;
                    if (trace_ && waited_ % 20 == 1) {
                        std::printf("  [%ld] %s (%d, %d): waits for a careful way\n", frames_, box->gameObject()->name.c_str(), here.k, here.y);
                        Dump(*views[1], here);
                    }
                    return false;
                }
            }
        for (int c = 2; c >= 0 && !found; --c) found = plan(kRides, c);
        if (!found) {
            if (trace_ && dumped_++ % 50 == 0) {
                std::printf("  [%ld] %s (%d, %d): no way at all (%zu spots, %zu bans)\n", frames_, box->gameObject()->name.c_str(), here.k,
                            here.y, planner_.lastExplored, planner_.banned.size());
                Dump(reckless, here);
                for (auto* t : box->gameObject()->GetComponentsInChildren<game::Interactable>(false))
                    std::printf("      thing %s at (%.2f, %.2f)%s\n", t->gameObject()->name.c_str(), reckless.Cell(t->transform()->position()).x,
                                reckless.Cell(t->transform()->position()).y, t->isShutdown ? " off" : "");
            }
            return false;
        }
        const bool careful = care == 2;
        if (careful) waited_ = 0;
        if (trace_) {
            std::printf("  [%ld] %s spot (%d, %d) at (%.2f, %.2f): %zu moves to %s%s\n", frames_, box->gameObject()->name.c_str(),
                        here.k, here.y, at.x, at.y, moves.size(),
                        reached >= 0 ? targets[static_cast<std::size_t>(reached)].what.c_str() : "nothing",
                        toMechanism == kRides ? " (a ride)" : toMechanism ? " (a mechanism)" : "");
            std::printf("      care %d\n", care);
            for (std::size_t i = 0; i < std::min<std::size_t>(moves.size(), 4); ++i)
                std::printf("      move %d dir %d from (%d, %d) program %zu\n", moves[i].kind, moves[i].dir, moves[i].from.k,
                            moves[i].from.y, moves[i].program ? moves[i].program->size() : 0);
        }
        if (moves.empty() && reached < 0) return false;
        if (moves.empty()) {
            // At the target: a trigger takes him by itself; a usable wants him to stand still.
            const Target& t = targets[static_cast<std::size_t>(reached)];
            if (toMechanism == kRides) {
                ReleaseAll();
                return false;
            }
            if (t.trigger) {
                if (toMechanism) pressed_.insert(t.usable);
                // Lean into it: a passage takes him as he walks in.
                Steer(t.lo.x + t.hi.x > 2 * at.x ? 1 : -1);
                Frames(8);
                Steer(0);
                return true;
            }
            ReleaseAll();
            // Stand and work it; step back from a blade or a shot that comes by, and come again (a lever keeps
            // most of what it got).
            const engine::Ref<game::Usable> usable(t.usable);
            for (int i = 0; i < 300 && usable && !usable->isShutdown; ++i) {
                if (Incoming(knight)) {
                    Dodge(knight);
                    return true;
                }
                if (const std::optional<float> from = ThreatNear(knight, 1.6f)) {
                    Escape(knight, *from);
                    return true;
                }
                Frames(1);
            }
            Frames(10);
            // Worked, or tried long enough.
            if (t.usable && (!usable || usable->isShutdown || ++tries_[t.usable] >= 3)) worked_.insert(t.usable);
            return true;
        }
        // A first move tried from its spot four times has not got him on: it is not tried again from there.
        if (++tried_[Planner::Key(moves[0])] >= 4) planner_.banned.insert(Planner::Key(moves[0]));
        Carry(knight, *views[care], care, moves);
        return true;
    }

    // Carries out moves until the knight leaves the ground at the end of a flight, or a walk ends.
    void Carry(Character* knight, const View& v, int careful, const std::vector<Move>& moves) {
        std::size_t i = 0;
        // A run of steps one way: held on until the spot it ends at (less the slide of letting go), or, if a
        // running jump follows, on to its takeoff.
        if (moves[0].kind == Move::Step) {
            const int dir = moves[0].dir;
            while (i < moves.size() && moves[i].kind == Move::Step && moves[i].dir == dir) ++i;
            const bool jumpOn = i < moves.size() && (moves[i].kind == Move::RunJump || moves[i].kind == Move::WalkOff) && moves[i].dir == dir;
            const float endX = v.World({jumpOn ? moves[i].from.X() : Spot{moves[i - 1].from.k + dir, 0}.X(), 0}).x;
            Steer(dir);
            for (int f = 0; f < 600; ++f) {
                const float x = knight->transform()->position().x;
                const float left = (endX - x) * dir;
                if (!jumpOn && left < std::abs(knight->velocity().x) * 0.11f) break;
                if (jumpOn && left <= 0.02f) break;
                if (!knight->isGrounded() && f > 2) return Land(knight);
                if (Incoming(knight)) {
                    Dodge(knight);
                    Steer(0);
                    return;
                }
                // A blade swings by just ahead: back off and let it pass.
                if (const std::optional<float> from = ThreatNear(knight, 1.2f, dir)) {
                    Escape(knight, *from);
                    return;
                }
                // Something starts to strike just ahead, or an enemy comes in sight: stop and think again.
                if (f % 3 == 0 && (DangerAhead(knight, v.box, careful, dir) || Foe(knight, v, dir))) {
                    Steer(0);
                    Settle(knight);
                    return;
                }
                Frames(1);
            }
            if (!jumpOn) {
                Steer(0);
                Settle(knight);
                return;
            }
        } else if (moves[0].kind == Move::RunJump) {
            // Back off for a run-up first, then come back at speed.
            const int dir = moves[0].dir;
            const float takeoff = v.World({moves[0].from.X(), 0}).x;
            Steer(-dir);
            for (int f = 0; f < 120 && (knight->transform()->position().x - takeoff) * dir > -0.6f; ++f) Frames(1);
            Steer(0);
            Settle(knight);
            Steer(dir);
            for (int f = 0; f < 120 && (takeoff - knight->transform()->position().x) * dir > 0.02f; ++f) {
                if (!knight->isGrounded() && f > 2) return Land(knight);
                Frames(1);
            }
        }
        const Move& m = moves[i];
        if (m.kind == Move::Step) return;
        Fly(knight, m);
    }

    // The flight of a move: a jump pressed (not for a walk off), then the program's direction per physics step.
    void Fly(Character* knight, const Move& m) {
        const float t0 = engine::Time::time;
        if (m.kind == Move::WalkOff) {
            Steer(m.dir);
            for (int f = 0; f < 30 && knight->isGrounded(); ++f) Frames(1);
        } else {
            Hold(engine::Action::Jump, true);
        }
        bool left = m.kind == Move::WalkOff;
        for (int f = 0; f < 600; ++f) {
            const int step = static_cast<int>((engine::Time::time - t0) / kStep);
            const auto& p = *m.program;
            Steer(p[std::min<std::size_t>(static_cast<std::size_t>(step), p.size() - 1)]);
            Frames(1);
            if (f == 0) Hold(engine::Action::Jump, false);
            if (!knight->isGrounded()) left = true;
            if (!left && f > 20) break;  // the jump did not go off
            if (left && knight->isGrounded() && knight->velocity().y <= 0.01f) break;
            if (knight->isBetweenRooms() || knight->isVictory) break;
        }
        Brake(knight);
    }
    // The cells his body sweeps over the next stretch of a walk are deadly now.
    bool DangerAhead(Character* knight, LevelBox* box, int careful, int dir) const {
        std::optional<View> now = See(box, careful);
        if (!now) return false;
        const Vector2 at = now->Cell(knight->transform()->position());
        for (float d = 0.1f; d <= 0.9f; d += 0.2f) {
            const float x = at.x + dir * d;
            if (now->grid.Hurt(l_, x, std::round(at.y))) return true;
        }
        return false;
    }
    static void Dump(const View& v, const Spot& here) {
        for (int y = v.grid.height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < v.grid.width; ++x)
                row += x == static_cast<int>(here.X()) && y == here.y ? '@' : v.grid.Solid(x, y) ? '#' : v.grid.Hazard(x, y) ? '^' : '.';
            std::printf("    %2d %s\n", y, row.c_str());
        }
    }
    void Land(Character* knight) {
        Steer(0);
        for (int f = 0; f < 300 && !knight->isGrounded(); ++f) Frames(1);
    }
    // Stops where he landed or walked to: a touch the other way, not a slide on.
    void Brake(Character* knight) {
        for (int f = 0; f < 8 && knight->isGrounded() && std::abs(knight->velocity().x) > 0.6f; ++f) {
            Steer(knight->velocity().x > 0 ? -1 : 1);
            Frames(1);
        }
        Steer(0);
    }
    void Settle(Character* knight) {
        for (int f = 0; f < 30 && std::abs(knight->velocity().x) > 0.05f; ++f) Frames(1);
    }

    const Limits& l_;
    Planner planner_;
    std::vector<Goal> noGoals_;
    std::set<const void*> worked_, pressed_;
    std::map<const void*, int> tries_;
    std::map<const void*, Vector2> partsSeen_;
    static constexpr int kRides = 2;
    // Decisions spent waiting for care to find a way (each is six frames).
    static constexpr int kPatience = 40;
    int waited_ = 0, dumped_ = 0;
    long lastThrow_ = -1000;
    std::map<Planner::MoveKey, int> tried_;
    const bool trace_ = std::getenv("BRAZIER_BOT_TRACE") != nullptr;
};

class LevelBotTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        engine::Physics2D::ResetSettings();
        engine::Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
        engine::Input::Reset();
        engine::SettingsStore::Get().DeleteAll();
        // Consent was given on an earlier start: the boot goes on to the level.
        engine::SettingsStore::Get().SetString("Lumo_Priva", "1");
        engine::Random::ClearOverrides();
        LevelGenerator::difficulty = game::GeneratorDifficulty::Easy;
        LevelGenerator::CompletedLevels = 0;
        engine::LaunchOptions::Get().loadScene = "Game";
        game::LoadingSceneManager::loadingInProgress = false;
        game::LoadingSceneManager::lastLoadedLevel.clear();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::LaunchOptions::Get().loadScene.clear();
        EngineTest::TearDown();
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
    }
    static LevelGenerator* WaitForLevel(int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            LevelGenerator* g = LevelGenerator::currentLevel.get();
            if (g && g->isGenerated && Character::active) return g;
            Frames(1);
        }
        return nullptr;
    }
};

// The run of seed 7 from a fresh profile. The bot clears its first two levels (the tutorial start room, then
// a generated one); at the third it does not yet find its way past the timed traps of Start12, so the run
// stops there. The goal is ten: raise kLevels as the bot learns to time what strikes.
TEST_F(LevelBotTest, TheBotClearsTheFirstLevelsOfItsSeed) {
    constexpr int kLevels = 2;
    testutil::LogCapture log;
    const Limits l = Measure();
    engine::Engine::Get().Reset();
    // The seed of the run (another can be tried with BRAZIER_BOT_SEED, more levels with BRAZIER_BOT_LEVELS).
    const char* seed = std::getenv("BRAZIER_BOT_SEED");
    const char* levels = std::getenv("BRAZIER_BOT_LEVELS");
    const int playTo = levels ? std::atoi(levels) : kLevels;
    engine::Random::InitState(seed ? std::atoi(seed) : 7);
    const auto began = std::chrono::steady_clock::now();
    engine::SceneManager::Get().LoadScene("LoadingScene");
    Frames(1);
    LevelBot bot(l);
    std::vector<LevelRun> runs;
    for (int level = 1; level <= playTo; ++level) {
        LevelGenerator* g = WaitForLevel();
        ASSERT_NE(g, nullptr) << "level " << level << " was never generated";
        ASSERT_EQ(game::GameRules::currentLevelID(), level - 1) << "a fresh run plays its levels in order";
        LevelRun run;
        run.level = level;
        for (auto& b : g->levelBoxes) run.rooms.push_back(b ? b->gameObject()->name : "?");
        const float t0 = engine::Time::time;
        bot.PlayLevel(run, 300);
        run.seconds = engine::Time::time - t0;
        // The run log: one line per level.
        std::printf("%s\n", run.Line().c_str());
        runs.push_back(run);
        ASSERT_TRUE(run.won) << run.Line();
        EXPECT_TRUE(LevelGenerator::currentLevel->levelBoxes[2]->GetComponentInChildren<game::ExitDoor>(true)->used())
            << "won through the end room's exit door";
        // The level end counts up its figures, then offers Continue.
        bool tapped = false;
        for (int i = 0; i < 60 && !(tapped = engine::Input::TapPath("LevelEndUI/MainPanel/Statistics/Continue")); ++i) Frames(10);
        ASSERT_TRUE(tapped) << "the level end's Continue";
        Frames(2);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    float played = 0;
    for (auto& r : runs) played += r.seconds;
    std::printf("%d levels in %.1f s of game time, %.1f s of wall time, %d plans, %d knives thrown, %d shots jumped\n",
                playTo, played, wall, bot.plans, bot.knivesThrown, bot.dodges);
    // Each level offered its boons and the bot said no; the first two levels open with the tutorial rooms; the
    // run stands at the next level.
    EXPECT_GE(bot.boonsDeclined, playTo);
    EXPECT_EQ(runs[0].rooms[0], "Tutorial0");
    if (playTo > 1) EXPECT_EQ(runs[1].rooms[0], "Tutorial1");
    EXPECT_EQ(game::Profiler::GetCharacterInt("LevelID", -1), playTo);
}

}  // namespace
