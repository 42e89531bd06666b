// Walks every room of the set with the knight's real movement limits: from where he comes in, every exit,
// side door, lever, plate and brazier must be reachable on foot with the plain jump (what a fresh run has).
//
// The limits are measured once from the real knight template on a flat floor (walk speed, jump apex, the
// distance a jump at full speed covers) and turned into a small motion model: per physics step the knight's
// horizontal speed eases towards the held direction as CharacterControl does, gravity pulls at the measured
// rate, and his body (the template's collider with its edge radius) slides along walls, bumps its head and
// lands on tiles. The model is checked against the measurement before any room is walked.
//
// The room's carriers take part: a moving platform or an elevator is solid in each of its states (sampled along
// its way), and a knight standing on one in some state is carried to the others (an elevator only downwards);
// a crumbling ledge, which comes back after it breaks, counts as there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "EngineFixture.h"
#include "content/WalkModel.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Template.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/detail/Json.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Character.h"
#include "game/level/BoxExit.h"
#include "game/level/DynamicDoor.h"
#include "game/level/ExitDoor.h"
#include "game/level/LevelBox.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/Carriers.h"
#include "game/world/SmallPlatform.h"
#include "game/world/Danger.h"
#include "game/world/DirectedSaw.h"
#include "game/world/RayTraps.h"
#include "game/world/Spikes.h"
#include "game/world/PressurePlates.h"
#include "game/world/WoodenTrigger.h"

namespace {
namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

const std::string kAssets = BRAZIER_SOURCE_DIR "/assets";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using namespace walkmodel;

class RoomWalkTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(kAssets);
        engine::Physics2D::ResetSettings();
        engine::Templates::ClearCache();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
    }

    // their side doors lead to.
    static std::vector<std::string> LevelRooms() {
        std::set<std::string> rooms;
        auto scene = engine::detail::Json::parse(ReadFile(kAssets + "/scenes/Game.json"));
        for (auto& o : scene["objects"])
            for (auto& c : o.value("components", engine::detail::Json::array())) {
                if (c.value("type", "") == "LevelGenerator")
                    for (const char* set : {"startBoxiesBase", "middleBoxiesBase", "endBoxiesBase"})
                        for (auto& r : c[set]) rooms.insert(r.get<std::string>());
                if (c.value("type", "") == "CampaignLevelsManager")
                    for (auto& level : c["levels"]) rooms.insert(level["levelBox"].get<std::string>());
            }
        const std::regex nested(R"re(nestedLocation&quot;: &quot;(rooms/[A-Za-z0-9_]+))re");
        for (auto& e : fs::directory_iterator(kAssets + "/rooms")) {
            const std::string text = ReadFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), nested), end; it != end; ++it) rooms.insert((*it)[1]);
        }
        return {rooms.begin(), rooms.end()};
    }
};

// Problems of one room; empty when the knight reaches everything.
// `change` may alter the room's tiles before the walk, `prepare` the spawned room.
std::vector<std::string> WalkRoom(const std::string& name, const Limits& l,
                                  const std::function<void(engine::Tilemap&)>& change = {},
                                  const std::function<void(engine::GameObject*)>& prepare = {}) {
    const std::string file = name + ".tmx";
    engine::GameObject* room = engine::Spawn(name, Vector3(0, 0, 0));
    if (!room) return {file + ": does not load"};
    if (prepare) prepare(room);
    auto* box = room->GetComponent<game::LevelBox>();
    engine::GameObject* tilesObject = box ? box->tileMapCollider.get() : nullptr;
    auto* tiles = tilesObject ? tilesObject->GetComponent<engine::Tilemap>() : nullptr;
    if (!tiles) return {file + ": no \"Tiles\" layer to walk on"};
    if (change) change(*tiles);
    Grid grid{tiles->width, tiles->height, {}, {}};
    grid.solid.resize(static_cast<std::size_t>(grid.width * grid.height));
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) grid.solid[static_cast<std::size_t>(y * grid.width + x)] = tiles->HasTile(x, y);
    // World to room cells.
    const Vector3 p = tilesObject->transform()->position();
    const Vector2 corner = Vector2(p.x, p.y) + tiles->origin;
    auto cell = [&](Vector3 w) { return Vector2((w.x - corner.x) / tiles->cellSize, (w.y - corner.y) / tiles->cellSize); };
    auto where = [](Vector2 c) {
        std::ostringstream s;
        s << "(" << c.x << ", " << c.y << ")";
        return s.str();
    };

    std::vector<Goal> goals;
    auto triggerGoal = [&](const std::string& what, engine::GameObject* go) {
        for (auto* b : go->GetComponentsInChildren<engine::BoxCollider2D>(true)) {
            if (!b->isTrigger()) continue;
            Vector2 c = cell(b->transform()->position()) + b->offset() / tiles->cellSize;
            Vector2 h = b->size() * (0.5f / tiles->cellSize);
            Goal goal{what + " at " + where(cell(go->transform()->position())), true, c - h, c + h, c};
            goals.push_back(goal);
            return;
        }
        goals.push_back({what + " has no trigger to enter", true, {1e9f, 1e9f}, {1e9f, 1e9f}, {}});
    };
    auto useGoal = [&](const std::string& what, engine::GameObject* go) {
        Vector2 c = cell(go->transform()->position());
        goals.push_back({what + " at " + where(c), false, {}, {}, c});
    };
    if (auto* e = box->exitShadow.get()) triggerGoal("exit passage '" + e->gameObject()->name + "'", e->gameObject());
    for (auto* d : room->GetComponentsInChildren<game::ExitDoor>(true))
        triggerGoal("exit door '" + d->gameObject()->name + "'", d->gameObject());
    for (auto* d : room->GetComponentsInChildren<game::NestedLocationDoor>(true))
        useGoal("side door '" + d->gameObject()->name + "'", d->gameObject());
    for (auto* t : room->GetComponentsInChildren<game::WoodenTrigger>(true))
        useGoal("lever '" + t->gameObject()->name + "'", t->gameObject());
    for (auto* t : room->GetComponentsInChildren<game::PressurePlate>(true))
        triggerGoal("pressure plate '" + t->gameObject()->name + "'", t->gameObject());
    for (auto* b : room->GetComponentsInChildren<game::BrazierCheckpoint>(true))
        useGoal("brazier '" + b->gameObject()->name + "'", b->gameObject());

    // Where he comes in: beside the first brazier of a start room, at the entrance's arrival point, or at
    // the back door of a nested location.
    std::optional<Vector2> start;
    std::string from;
    if (box->levelBoxID == 0) {
        game::BrazierCheckpoint* first = nullptr;
        for (auto* b : room->GetComponentsInChildren<game::BrazierCheckpoint>(true))
            if (!first || b->transform()->position().x < first->transform()->position().x) first = b;
        if (first) start = cell(first->transform()->position() + Vector3(1, 0, 0)), from = "beside the first brazier";
    } else if (box->levelBoxID > 0) {
        if (auto* e = box->enterShadow.get(); e && e->exitPoint) start = cell(e->exitPoint->position()), from = "the entrance";
    } else {
        auto backs = room->GetComponentsInChildren<game::BackDoor>(true);
        if (!backs.empty()) start = cell(backs[0]->transform()->position()), from = "the back door";
    }
    if (!start) return {file + ": nowhere for the knight to come in"};
    if (goals.empty() && box->levelBoxID >= 0) return {file + ": nothing to reach"};

    // The carriers: the cells each occupies in each of its states.
    struct Carrier {
        std::vector<std::vector<std::pair<int, int>>> states;
        bool downOnly = false;
    };
    std::vector<Carrier> carriers;
    auto platformCells = [&](Vector2 top) {
        const int cx = static_cast<int>(std::floor(top.x)), cy = static_cast<int>(std::lround(top.y)) - 1;
        return std::vector<std::pair<int, int>>{{cx - 1, cy}, {cx, cy}, {cx + 1, cy}};
    };
    for (auto* p : room->GetComponentsInChildren<game::MovingPlatform>(true)) {
        Carrier c;
        for (std::size_t i = 0; i + 1 < p->platformPoints.size(); ++i) {
            if (!p->platformPoints[i] || !p->platformPoints[i + 1]) continue;
            const Vector2 a = cell(p->platformPoints[i]->transform()->position());
            const Vector2 b = cell(p->platformPoints[i + 1]->transform()->position());
            const int steps = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() * 2)));
            for (int k = 0; k <= steps; ++k) c.states.push_back(platformCells(a + (b - a) * (static_cast<float>(k) / steps)));
        }
        if (c.states.empty()) return {file + ": moving platform '" + p->gameObject()->name + "' has no way to move along"};
        carriers.push_back(c);
    }
    for (auto* e : room->GetComponentsInChildren<game::CargoElevator>(true)) {
        if (!e->platformHandler) return {file + ": elevator '" + e->gameObject()->name + "' has no cabin floor"};
        const Vector2 top = cell(e->platformHandler->transform()->position());
        Carrier c;
        c.downOnly = true;
        int y = static_cast<int>(std::lround(top.y));
        const int cx = static_cast<int>(std::floor(top.x));
        for (; y > 0 && !grid.Solid(cx, y - 1); --y) c.states.push_back(platformCells({top.x, static_cast<float>(y)}));
        c.states.push_back({});  // at the bottom the knight stands on the floor itself
        carriers.push_back(c);
    }
    for (auto* t : room->GetComponentsInChildren<game::TempPlatform>(true))
        for (auto [x, y] : platformCells(cell(t->transform()->position())))
            if (x >= 0 && x < grid.width && y >= 0 && y < grid.height) grid.solid[static_cast<std::size_t>(y * grid.width + x)] = 1;

    // The traps: a steady hazard that is on is deadly ground (a switched-off one is open floor). Levers and
    // plates the knight reaches are thrown for real, so their wiring switches the traps, and the walk runs again
    // until nothing new is thrown; everything must be reachable in the end state.
    std::vector<std::pair<std::size_t, std::function<void()>>> sources;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        for (auto* t : room->GetComponentsInChildren<game::WoodenTrigger>(true))
            if (goals[i].what == "lever '" + t->gameObject()->name + "' at " + where(cell(t->transform()->position())))
                sources.push_back({i, [t] { t->activationEvent.Invoke(); }});
        for (auto* t : room->GetComponentsInChildren<game::PressurePlate>(true))
            if (goals[i].what.rfind("pressure plate '" + t->gameObject()->name + "'", 0) == 0)
                sources.push_back({i, [t] { t->OnCharacterTrigger(); }});
    }
    auto markHazards = [&] {
        grid.hazard.assign(grid.solid.size(), 0);
        auto markBox = [&](Vector2 lo, Vector2 hi) {
            const Vector2 a = cell(Vector3(lo.x, lo.y, 0)), b = cell(Vector3(hi.x, hi.y, 0));
            for (int y = static_cast<int>(std::floor(a.y)); y <= static_cast<int>(std::floor(b.y - 1e-3f)); ++y)
                for (int x = static_cast<int>(std::floor(a.x)); x <= static_cast<int>(std::floor(b.x - 1e-3f)); ++x)
                    if (x >= 0 && x < grid.width && y >= 0 && y < grid.height)
                        grid.hazard[static_cast<std::size_t>(y * grid.width + x)] = 1;
        };
        for (auto* trap : room->GetComponentsInChildren<game::Interactable>(true)) {
            if (trap->isShutdown || !trap->gameObject()->activeInHierarchy()) continue;
            // A saw's whole track, a beam's whole length.
            if (auto* saw = dynamic_cast<game::DirectedSaw*>(trap)) {
                for (std::size_t k = 0; k + 1 < saw->sawPoints.size(); ++k) {
                    const Vector3 a = saw->sawPoints[k]->transform()->position();
                    const Vector3 b = saw->sawPoints[k + 1]->transform()->position();
                    markBox({std::min(a.x, b.x) - 0.4f, std::min(a.y, b.y) - 0.4f},
                            {std::max(a.x, b.x) + 0.4f, std::max(a.y, b.y) + 0.4f});
                }
                continue;
            }
            if (auto* beam = dynamic_cast<game::HorizontalRayTrap*>(trap)) {
                const Vector3 a = beam->trapLeft->transform()->position(), b = beam->trapRight->transform()->position();
                markBox({std::min(a.x, b.x), a.y - 0.2f}, {std::max(a.x, b.x), a.y + 0.2f});
                continue;
            }
            // Parts that stand still and hurt on touch; moving blades and bursts are passed between strikes.
            for (auto* c : trap->gameObject()->GetComponentsInChildren<engine::Collider2D>(false)) {
                engine::GameObject* node = c->gameObject();
                const bool hurts = node->GetComponent<game::Danger>() || node->GetComponent<game::DangerOnStay>() ||
                                   node->GetComponent<game::Spikes>();
                auto* body = c->attachedRigidbody();
                if (!hurts || !c->isTrigger() || !c->enabled() || (body && body->bodyType() != engine::RigidbodyType2D::Static))
                    continue;
                const engine::Bounds bounds = c->bounds();
                markBox(Vector2(bounds.min()), Vector2(bounds.max()));
            }
        }
    };
    // Spots on a carrier in some state: where he rides, not where he walks.
    std::set<Spot> riding;
    auto topsOf = [&](const std::vector<std::pair<int, int>>& cells) {
        std::vector<Spot> tops;
        for (auto [x, y] : cells)
            for (int k : {2 * x, 2 * x + 1}) tops.push_back({k, y + 1});
        return tops;
    };
    // Every spot he gets to from `at`, riding the carriers, each in each of its states, from everywhere he got
    // to; `reach` marks the goals he touches on the way. Empty when he finds no floor under `at`.
    auto walkFrom = [&](Vector2 at, std::vector<Goal>& reach, bool untilReached = false) {
        Walker walker(grid, l, reach);
        walker.stopWhenAllReached = untilReached;
        std::set<Spot> seen;
        const std::optional<Spot> first = walker.Drop(at);
        if (!first) return seen;
        seen = walker.Search(*first);
        if (untilReached && std::all_of(reach.begin(), reach.end(), [](const Goal& g) { return g.reached; })) return seen;
        for (bool changed = true; changed;) {
            changed = false;
            for (const Carrier& c : carriers) {
                std::vector<int> boarded;  // the states in which he stands on it
                for (std::size_t i = 0; i < c.states.size(); ++i)
                    for (const Spot& t : topsOf(c.states[i]))
                        if (seen.count(t)) boarded.push_back(static_cast<int>(i));
                for (std::size_t j = 0; j < c.states.size(); ++j) {
                    Grid g = grid;
                    for (auto [x, y] : c.states[j])
                        if (x >= 0 && x < g.width && y >= 0 && y < g.height) g.solid[static_cast<std::size_t>(y * g.width + x)] = 1;
                    std::vector<Spot> seeds(seen.begin(), seen.end());
                    // Later states are lower for an elevator: it only carries him down.
                    const bool carried = std::any_of(boarded.begin(), boarded.end(),
                                                     [&](int i) { return !c.downOnly || static_cast<int>(j) >= i; });
                    const auto tops = topsOf(c.states[j]);
                    if (carried) seeds.insert(seeds.end(), tops.begin(), tops.end());
                    riding.insert(tops.begin(), tops.end());
                    Walker w(g, l, reach);
                    w.stopWhenAllReached = untilReached;
                    for (const Spot& s : w.Search(seeds))
                        if (seen.insert(s).second) changed = true;
                }
            }
        }
        return seen;
    };
    std::set<std::size_t> thrown;
    std::set<Spot> seen;
    for (;;) {
        markHazards();
        for (auto& goal : goals) goal.reached = false;
        seen = walkFrom(*start, goals);
        if (seen.empty()) return {file + ": the knight finds no floor under " + from + " " + where(*start)};
        bool more = false;
        for (auto& [goal, throwIt] : sources)
            if (goals[goal].reached && thrown.insert(goal).second) {
                throwIt();
                more = true;
            }
        if (!more) break;
    }
    Walker walker(grid, l, goals);

    std::vector<std::string> problems;
    for (auto& goal : goals)
        if (!goal.reached) problems.push_back(file + ": " + goal.what + " cannot be reached from " + from + " " + where(*start));
    // The other ways in, with what was thrown on the way kept thrown. Back from the next room through a corridor
    // he arrives at the exit's arrival point: he must get on from there, and back to a corridor entrance. Back
    // from a side room he stands at the side door: he must still get out of the room.
    const std::size_t goalCount = goals.size();
    if (auto* e = box->exitShadow.get()) triggerGoal("exit passage '" + e->gameObject()->name + "'", e->gameObject());
    for (auto* d : room->GetComponentsInChildren<game::ExitDoor>(true))
        triggerGoal("exit door '" + d->gameObject()->name + "'", d->gameObject());
    const std::vector<Goal> outs(goals.begin() + static_cast<std::ptrdiff_t>(goalCount), goals.end());
    goals.resize(goalCount);
    if (auto* e = box->enterShadow.get(); e && box->enterTransition() == game::TransitionType::HorizontalCoridor)
        triggerGoal("entrance passage '" + e->gameObject()->name + "'", e->gameObject());
    const std::vector<Goal> back(goals.begin() + static_cast<std::ptrdiff_t>(goalCount), goals.end());
    goals.resize(goalCount);
    auto cross = [&](Vector2 at, const std::string& whence, std::vector<Goal> want) {
        walkFrom(at, want, true);
        for (auto& goal : want)
            if (!goal.reached) problems.push_back(file + ": " + goal.what + " cannot be reached from " + whence + " " + where(at));
    };
    if (auto* e = box->exitShadow.get(); e && e->exitPoint && box->exitTransition() == game::TransitionType::HorizontalCoridor) {
        std::vector<Goal> want = back;
        want.insert(want.end(), outs.begin(), outs.end());
        cross(cell(e->exitPoint->position()), "the exit's arrival point", want);
    }
    for (auto* d : room->GetComponentsInChildren<game::NestedLocationDoor>(true))
        cross(cell(d->transform()->position()), "side door '" + d->gameObject()->name + "'", outs);
    std::set<Spot> walked;
    std::set_difference(seen.begin(), seen.end(), riding.begin(), riding.end(), std::inserter(walked, walked.end()));
    for (auto [x, y] : walker.LowGaps(walked)) {
        std::ostringstream gap;
        gap << file << ": a gap lower than the knight's " << l.height << "-unit body at (" << x << ", " << y
            << "), beside where he walks: he runs into it head first and sticks";
        problems.push_back(gap.str());
    }
    return problems;
}

// Whether the knight, coming in at S, reaches the trigger cell G of a small room drawn top row first
// ('#' rock); `gaps` counts the openings lower than him beside where he walks.
bool Reaches(const Limits& l, const std::vector<std::string>& rows, std::size_t* gaps = nullptr) {
    Grid g{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}, {}};
    g.solid.resize(static_cast<std::size_t>(g.width * g.height));
    Vector2 start, goal;
    for (int r = 0; r < g.height; ++r)
        for (int x = 0; x < g.width; ++x) {
            const int y = g.height - 1 - r;
            const char c = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
            g.solid[static_cast<std::size_t>(y * g.width + x)] = c == '#';
            if (c == 'S') start = {x + 0.5f, static_cast<float>(y)};
            if (c == 'G') goal = {x + 0.5f, static_cast<float>(y)};
        }
    std::vector<Goal> goals{{"G", true, goal + Vector2(-0.5f, 0), goal + Vector2(0.5f, 1), goal}};
    Walker w(g, l, goals);
    auto first = w.Drop(start);
    if (!first) return false;
    const auto seen = w.Search(*first);
    if (gaps) *gaps = w.LowGaps(seen).size();
    return goals[0].reached;
}

TEST_F(RoomWalkTest, ATrapThatIsOnBlocksThePathUntilItsLeverSwitchesItOff) {
    testutil::LogCapture log;
    const Limits l = Measure();
    // Start01: a saw runs on the way to the exit, and the lever before it stops it.
    EXPECT_TRUE(WalkRoom("rooms/Start01", l).empty());
    auto cut = [](engine::GameObject* room) {
        for (auto* lever : room->GetComponentsInChildren<game::WoodenTrigger>(true))
            lever->activationEvent.calls.resize(2);  // its own look only
    };
    engine::Engine::Get().Reset();
    const auto blocked = WalkRoom("rooms/Start01", l, {}, cut);
    ASSERT_FALSE(blocked.empty());
    for (auto& problem : blocked) EXPECT_NE(problem.find("exit passage"), std::string::npos) << problem;
    engine::Engine::Get().Reset();
    EXPECT_TRUE(WalkRoom("rooms/Start01", l, {}, [&](engine::GameObject* room) {
                    cut(room);
                    for (auto* saw : room->GetComponentsInChildren<game::DirectedSaw>(true)) saw->OnToggle(true);
                }).empty())
        << "switched off, it is open floor";
}

TEST_F(RoomWalkTest, TheKnightReachesEveryExitAndSideDoorOfEveryRoom) {
    testutil::LogCapture log;
    Limits l = Measure();
    // The measurement is the real knight's: speed 3 walks 4.5 units a second, the plain jump rises about
    // 2.35 units. The figures only guard the measurement itself; the walk below uses what was measured.
    ASSERT_NEAR(l.speed, 4.5f, 0.1f);
    ASSERT_NEAR(l.apex, 2.35f, 0.15f);
    ASSERT_GT(l.reach, 3.5f);
    ASSERT_NEAR(l.halfWidth, 0.25f, 1e-3f);
    ASSERT_NEAR(l.height, 1.1f, 1e-3f);
    // The model jumps as the knight did.
    float apex = 0, airtime = 0, reach = 0;
    ModelJump(l, apex, airtime, reach);
    EXPECT_NEAR(apex, l.apex, 0.02f);
    EXPECT_NEAR(airtime, l.airtime, 0.02f);
    EXPECT_NEAR(reach, l.reach, 0.15f);
    std::printf("knight: walk %.2f u/s, jump %.3f high, %.2f long at full speed, %.3f s in the air (model: takeoff "
                "%.2f u/s, gravity %.2f u/s2)\n", l.speed, l.apex, l.reach, l.airtime, l.jumpSpeed, l.gravity);

    const auto rooms = LevelRooms();
    ASSERT_GE(rooms.size(), 30u);
    for (auto& name : rooms) {
        if (name == "rooms/Showcase") continue;
        engine::Engine::Get().Reset();
        for (auto& problem : WalkRoom(name, l)) ADD_FAILURE() << problem;
    }

    // The walk tells what the knight can do from what he cannot, with the same limits.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool reaches;
    } cases[] = {
        {"a step two high", {"#            #", "#        G   #", "#       #####", "# S     #####", "#############"}, true},
        {"a step three high", {"#            #", "#        G   #", "#       #####", "#       #####",
                               "# S     #####", "#############"}, false},
        {"a pit three wide", {"#            #", "#            #", "# S      G  #", "####   ######", "             "}, true},
        {"a pit five wide", {"#              #", "#              #", "# S        G   #", "####     #######",
                             "                "}, false},
        {"a step two high under a low roof", {"##############", "#        G   #", "#       #####", "# S     #####",
                                              "#############"}, false},
        {"down a shaft and up the far side", {"#             #", "# S          G#", "####    ## ####", "#        #    #",
                                              "#       ##    #", "###############"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Reaches(l, c.rows), c.reaches) << c.what;

    // A step whose underside leaves a one-high slot at the knight's feet is climbed, but the slot is reported;
    // a step built up from the floor is not, nor is an opening he walks through.
    struct GapCase {
        const char* what;
        std::vector<std::string> rows;
        std::size_t gaps;
    } gapCases[] = {
        {"a ledge over a one-high slot", {"#            #", "#        G   #", "#       #####", "# S           ", "##############"}, 1},
        {"a step built up from the floor", {"#            #", "#        G   #", "#       #####", "# S     #####", "##############"}, 0},
        {"a ledge over a two-high passage", {"#            #", "#        G   #", "#       #####", "#             ",
                                             "# S           ", "##############"}, 0},
    };
    for (const GapCase& c : gapCases) {
        std::size_t gaps = 99;
        Reaches(l, c.rows, &gaps);
        EXPECT_EQ(gaps, c.gaps) << c.what;
    }

    // A side door whose ledge is gone cannot be reached, and the problem names the room and the door.
    engine::Engine::Get().Reset();
    auto problems = WalkRoom("rooms/Start01", l, [](engine::Tilemap& t) {
        for (int x = 17; x <= 22; ++x) t.SetTile(x, 11, 0);
    });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("rooms/Start01.tmx: side door 'Door' at (20.5, 12) cannot be reached"), std::string::npos)
        << problems[0];
}

}  // namespace
