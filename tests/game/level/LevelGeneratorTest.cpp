/*
 * Checks level generation from the difficulty draw up to 200 whole levels in a row. The narrow
 * tests stub engine::Random so that a decision gets a known draw, while the long ones run on the
 * fixed seed. Points register in the shared GeneratorPoint::generatorPoints, FillGeneratorPoints
 * turns them into objects under their room, and the points are then destroyed. Room picks read and
 * extend path strings kept through Profiler, which outlive an engine reset, so a pick depends on
 * earlier ones. GenerateLevel works across several frames, so frames must run before its result is
 * read.
 */
#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/World.h"
#include "game/flow/Profiler.h"
#include "game/level/CampaignLevelsManager.h"
#include "game/level/DynamicDoor.h"
#include "game/level/GeneratorPoint.h"
#include "game/level/LevelBox.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/level/LevelFixture.h"
#include "ui/HudTestObjects.h"
#include "ui/UIBlackmask.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

class LevelGeneratorTest : public testutil::LevelTest {};

// ---- difficulty

TEST_F(LevelGeneratorTest, DifficultyTableWithHalvesToEven) {
    // Each row is a level, the offset the stub returns and the rounded sum of base and offset.
    // Level 22 has base 22 / 5 - 1 = 3, and 3 + 0.25 rounds to 3, Mythical. Level 200 has base 39,
    // and 39 - 9.75 is far past the last step, so it ends at Legendary.
    struct Case {
        int level;
        float r;  // the drawn offset
        GeneratorDifficulty expected;
    };
    const Case cases[] = {
        {0, 0, GeneratorDifficulty::Easy},         {9, 0, GeneratorDifficulty::Easy},
        {10, -0.25f, GeneratorDifficulty::Average}, {14, 0.25f, GeneratorDifficulty::Average},
        {15, -0.5f, GeneratorDifficulty::Hard},     // 1.5 -> 2
        {19, 0.5f, GeneratorDifficulty::Hard},      // 2.5 -> 2
        {20, -0.75f, GeneratorDifficulty::Hard},    {20, -0.5f, GeneratorDifficulty::Hard},  // 2.5 -> 2
        {24, 0.5f, GeneratorDifficulty::Legendary},  // 3.5 -> 4
        {22, 0.25f, GeneratorDifficulty::Mythical},
        {25, -1.0f, GeneratorDifficulty::Mythical}, {29, -0.5f, GeneratorDifficulty::Legendary},  // 3.5 -> 4
        {30, -1.25f, GeneratorDifficulty::Legendary}, {200, -9.75f, GeneratorDifficulty::Legendary},
    };
    for (const Case& c : cases) {
        // The starting values are an inverted range that matches no row, so the two range checks
        // below fail if DrawDifficulty never asks for a float.
        float askedMin = 1, askedMax = -1;
        engine::Random::SetOverrides({nullptr, [&](float lo, float hi) {
                                          askedMin = lo;
                                          askedMax = hi;
                                          return c.r;
                                      }});
        EXPECT_EQ(LevelGenerator::DrawDifficulty(c.level), c.expected) << "level " << c.level << " r " << c.r;
        // The division is on integers, so five levels share a base, and levels 0 to 9 all get 0
        // and with it an empty range. Level 24 gives 24 / 5 - 1 = 3 and a range of -0.75 to 0.75.
        float base = std::max(c.level / 5 - 1, 0);
        EXPECT_FLOAT_EQ(askedMin, -0.25f * base);
        EXPECT_FLOAT_EQ(askedMax, 0.25f * base);
    }
}

// The draws are real here, not stubbed. At levels 15 to 19 the base is 2 and the offset at most
// 0.5 either way, so the sum lies between 1.5 and 2.5, and rounding halves to even brings both
// ends to 2.
TEST_F(LevelGeneratorTest, EarlyLevelsNeverVary) {
    for (int level = 0; level < 20; ++level)
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(static_cast<int>(LevelGenerator::DrawDifficulty(level)), level < 10 ? 0 : level < 15 ? 1 : 2);
}

// ---- generator points

GeneratorPoint* Point(engine::Transform* room, GeneratorPointType type, Vector3 at = {}) {
    // The object is inactive while the component is added, so type and position are in place
    // before activation, the moment at which a point registers. A test that needs another
    // awakeDifficulty has to build its point by hand in the same way.
    GameObject* go = GameObject::Create("Point", room);
    go->SetActive(false);
    auto* p = go->AddComponent<GeneratorPoint>();
    p->pointType = type;
    go->transform()->SetPosition(at);
    go->SetActive(true);
    return p;
}

TEST_F(LevelGeneratorTest, PointsRegisterByDrawnDifficultyAndUpToForty) {
    GameObject* room = GameObject::Create("Room");
    GameObject* go = GameObject::Create("Hard", room->transform());
    go->SetActive(false);
    auto* hard = go->AddComponent<GeneratorPoint>();
    hard->awakeDifficulty = GeneratorDifficulty::Hard;
    // The static difficulty is compared when the point wakes, so it must be set before SetActive.
    // A Hard point waking at Average stays out of the list.
    LevelGenerator::difficulty = GeneratorDifficulty::Average;
    go->SetActive(true);
    EXPECT_FALSE(GeneratorPoint::generatorPoints.Contains(hard));

    LevelGenerator::difficulty = GeneratorDifficulty::Hard;
    // The rejected Hard point takes no slot: if it did, points[39] would be the 41st entry and
    // would be the one left out.
    std::vector<GeneratorPoint*> points;
    for (int i = 0; i < 41; ++i) points.push_back(Point(room->transform(), GeneratorPointType::Chest));
    EXPECT_TRUE(GeneratorPoint::generatorPoints.Contains(points[39]));
    EXPECT_FALSE(GeneratorPoint::generatorPoints.Contains(points[40])) << "the 41st stays out, silently";
    EXPECT_EQ(GeneratorPoint::GetTotalCountOf(GeneratorPointType::Chest), 40);
    points[0]->isLocked = true;
    points[1]->isLocked = true;
    EXPECT_EQ(GeneratorPoint::GetTotalCountOf(GeneratorPointType::Chest), 38) << "locked points do not count";
    // A chance of 100 accepts whatever is drawn, so the result depends on order and locks alone:
    // slots 0 and 1 are locked, which leaves slot 2 as the first match.
    EXPECT_EQ(GeneratorPoint::GetPointByType(GeneratorPointType::Chest, 100, "x"), points[2]);
    GeneratorPoint::DestroyAllPoints();
    Frames(1);
    EXPECT_EQ(GeneratorPoint::generatorPoints.Count(), 0u);
}

TEST_F(LevelGeneratorTest, IgnoredTagsAreSubstringsAndLoggedPerPoint) {
    GameObject* room = GameObject::Create("Room");
    auto* picky = Point(room->transform(), GeneratorPointType::GroundTrap);
    // The asked tag is searched for inside the whole list, not compared with its entries, so
    // "Spikes" is ignored because "SpikesBig" contains it. New tags must not be part of an ignored
    // longer one by accident.
    picky->ignoredTags = "SpikesBig,Saw";
    auto* open = Point(room->transform(), GeneratorPointType::GroundTrap);
    EXPECT_TRUE(picky->IsTagIgnored("Saw"));
    EXPECT_TRUE(picky->IsTagIgnored("Spikes"));
    EXPECT_FALSE(picky->IsTagIgnored("Axe"));
    EXPECT_FALSE(picky->IsTagIgnored(""));
    testutil::LogCapture log;
    EXPECT_EQ(GeneratorPoint::GetPointByType(GeneratorPointType::GroundTrap, 100, "Saw"), open);
    // The search visits picky, rejects it, then visits open, and each visit writes a line. The
    // later search for "Axe" can stop at picky, which is first in order.
    EXPECT_EQ(log.Count("[TorvelLog] ObjectTag is Saw"), 2);
    EXPECT_EQ(GeneratorPoint::GetPointByType(GeneratorPointType::GroundTrap, 100, "Axe"), picky);
}

TEST_F(LevelGeneratorTest, PickFavoursEarlierSlotsByTheirOwnDraws) {
    GameObject* room = GameObject::Create("Room");
    auto* first = Point(room->transform(), GeneratorPointType::Chest);
    auto* second = Point(room->transform(), GeneratorPointType::Chest);
    // Each slot gets its own draw and is taken when the draw is under the chance. With a chance of
    // 50, the 70 refuses the first slot and the 30 takes the second.
    std::vector<int> draws = {70, 30};
    std::size_t next = 0;
    engine::Random::SetOverrides({[&](int, int) { return draws[next++ % draws.size()]; }, nullptr});
    EXPECT_EQ(GeneratorPoint::GetPointByType(GeneratorPointType::Chest, 50, ""), second);
    // Starting at the second entry gives the first slot the 30, so it is taken at once and the
    // second slot is not reached.
    next = 1;
    EXPECT_EQ(GeneratorPoint::GetPointByType(GeneratorPointType::Chest, 50, ""), first);
    // When every slot refuses its draw the result is null, even though free points of the type
    // exist, so callers have to expect a failed pick.
    draws = {70, 70};
    EXPECT_EQ(GeneratorPoint::GetPointByType(GeneratorPointType::Chest, 50, ""), nullptr);
}

TEST_F(LevelGeneratorTest, PlacesGetOneCopyEachUnderTheRoom) {
    GameObject* room = GameObject::Create("Room");
    // The room stands away from the origin, so a mix-up of local and world coordinates would show
    // in the positions checked below.
    room->transform()->SetPosition({100, 0, 0});
    auto* p = Point(room->transform(), GeneratorPointType::TopTrap, {100, 0, 0});
    for (float x : {1.0f, 2.0f, 3.0f}) {
        GameObject* place = GameObject::Create("Place", room->transform());
        place->transform()->SetPosition({100 + x, 5, 0});
        p->places.emplace_back(place->transform());
    }
    // The offset is added to each place's world position: the place at (101, 5, 0) gets its copy
    // at (101, 6, 0). The copies hang under the room, not under the point, so destroying the
    // points leaves them standing.
    auto copies = p->ApplyObjectGenerator("props/TopTrap", {0, 1, 0});
    ASSERT_EQ(copies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copies[i]->transform()->parent(), room->transform());
        EXPECT_EQ(copies[i]->transform()->position(), Vector3(101.0f + i, 6, 0));
    }
}

// ---- the placement table

struct Counts {
    // The field order is also the column order of the expected rows and of the printed form, so a
    // new field has to be added in all three.
    int chest, merchant, trap, top, enemy, flying, potion;
    bool operator==(const Counts&) const = default;
};
// Lets a failed comparison print both sets of counts in the layout of the table.
std::ostream& operator<<(std::ostream& o, const Counts& c) {
    return o << "{" << c.chest << " " << c.merchant << " " << c.trap << " " << c.top << " " << c.enemy << " "
             << c.flying << " " << c.potion << "}";
}

TEST_F(LevelGeneratorTest, PlacementTableAtEveryDifficultyWithDrawsStubbed) {
    // Point draws and acceptance draws all give `r`; template picks give 0; the chest count its maximum.
    struct Case {
        int d, r;
        Counts expected;
    };
    // A draw of 0 passes each acceptance test, so those rows show the number of attempts: chests
    // fall from 5 to 1 as d rises from 0 to 4. A draw of 99 leaves only what has full odds, such
    // as the ground traps, top traps and ground enemies at d 3 and 4.
    const Case cases[] = {
        {0, 0, {5, 1, 3, 3, 0, 0, 1}},  {1, 0, {4, 1, 3, 3, 2, 1, 1}},  {2, 0, {3, 1, 3, 3, 4, 2, 1}},
        {3, 0, {2, 1, 3, 3, 6, 3, 1}},  {4, 0, {1, 1, 3, 3, 6, 4, 1}},
        {0, 50, {5, 1, 3, 0, 0, 0, 1}}, {1, 50, {4, 0, 3, 3, 2, 0, 1}}, {2, 50, {3, 0, 3, 3, 4, 2, 1}},
        {0, 99, {0, 0, 3, 0, 0, 0, 0}}, {1, 99, {0, 0, 0, 0, 0, 0, 0}}, {2, 99, {0, 0, 0, 0, 0, 0, 0}},
        {3, 99, {0, 0, 3, 3, 6, 0, 0}}, {4, 99, {0, 0, 3, 3, 6, 0, 0}},
    };
    for (const Case& c : cases) {
        // Every row starts from an empty scene, so objects and points from the previous row cannot
        // be counted again.
        engine::Engine::Get().Reset();
        auto* g = MakeGame();
        g->topTraps = {"props/TopTrap", "props/TopTrap", "props/TopTrap"};
        g->groundEnemies = {"props/GroundEnemy", "props/GroundEnemy"};
        g->flyingEnemies = {"props/FlyingEnemy"};
        // Points register against this static value, while the table gets its difficulty as an
        // argument. Keeping the static at Easy gives each row the same set of points.
        LevelGenerator::difficulty = GeneratorDifficulty::Easy;
        GameObject* room = GameObject::Create("Room");
        auto* t = room->transform();
        for (int i = 0; i < 5; ++i) Point(t, GeneratorPointType::Chest);
        Point(t, GeneratorPointType::Merchant);
        for (int i = 0; i < 3; ++i) Point(t, GeneratorPointType::GroundTrap);
        // There is one more top trap point than there are top trap templates, so the expected 3
        // shows that a free point alone does not bring a trap.
        for (int i = 0; i < 4; ++i) Point(t, GeneratorPointType::TopTrap);
        for (int i = 0; i < 6; ++i) Point(t, GeneratorPointType::GroundEnemy);
        for (int i = 0; i < 6; ++i) Point(t, GeneratorPointType::FlyingEnemy);
        Point(t, GeneratorPointType::HeartPotion);
        int chestBound = 0;
        // The stub tells draws apart by their range alone: 0 to 100 is an acceptance draw, a lower
        // bound of 1 is the chest count, and the rest are template picks. A new draw with one of
        // these ranges in FillGeneratorPoints would be answered as the wrong kind.
        engine::Random::SetOverrides({[&](int lo, int hi) {
                                          if (lo == 0 && hi == 100) return c.r;
                                          if (lo == 1) {
                                              chestBound = hi;
                                              // The upper bound is exclusive, so hi - 1 is the
                                              // largest count. At d 2 the bound is 4 and the stub
                                              // returns 3, the three chests of row {2, 0}.
                                              return hi - 1;
                                          }
                                          return 0;
                                      },
                                      nullptr});
        g->FillGeneratorPoints(static_cast<GeneratorDifficulty>(c.d));
        Counts got{};
        // Copies are recognised by their template's name among the room's direct children. The
        // points are children too, but they are all named "Point" and match no column.
        for (engine::Transform* child : t->children()) {
            const std::string& n = child->gameObject()->name;
            got.chest += n == "Chest";
            got.merchant += n == "Merchant";
            got.trap += n == "GroundTrap";
            got.top += n == "TopTrap";
            got.enemy += n == "GroundEnemy";
            got.flying += n == "FlyingEnemy";
            got.potion += n == "Potion";
        }
        EXPECT_EQ(got, c.expected) << "d " << c.d << " r " << c.r;
        EXPECT_EQ(chestBound, 6 - c.d) << "chest attempts are drawn from 1 to 5 - d";
        // The stub refers to this row's c and chestBound, so it is removed before any frame runs
        // and before the loop moves on.
        engine::Random::ClearOverrides();
        Frames(1);
        EXPECT_EQ(GeneratorPoint::generatorPoints.Count(), 0u) << "points are destroyed after the table";
    }
}

TEST_F(LevelGeneratorTest, EmptyTemplateArraysMakeNoAttempts) {
    auto* g = MakeGame();
    g->containers.clear();
    g->groundTraps.clear();
    // Top traps need no clearing, since MakeGame never fills that list. The three points below
    // therefore stand for kinds without a single template.
    g->merchantPreff = {};
    GameObject* room = GameObject::Create("Room");
    Point(room->transform(), GeneratorPointType::GroundTrap);
    Point(room->transform(), GeneratorPointType::Chest);
    Point(room->transform(), GeneratorPointType::TopTrap);
    testutil::LogCapture log;
    g->FillGeneratorPoints(GeneratorDifficulty::Legendary);
    EXPECT_TRUE(log.errors.empty());
    // Destroyed points stay among the room's children until a frame runs. None has run since the
    // fill, so a count of 3 means that nothing was added to them.
    EXPECT_EQ(room->transform()->childCount(), 3) << "only the points themselves";
}

// ---- level paths

std::string StoredPath(LevelBoxType t) {
    // The key ends in the enumeration's number: 0 for Start, 1 for Middle and 2 for End. A path
    // that was never stored reads as empty, so tests need not tell the two apart.
    return Profiler::GetCharacterString("LevelPath_" + std::to_string(static_cast<int>(t)), "");
}

TEST_F(LevelGeneratorTest, StartPathsStartWithAnEmptyEntryAndLogExactly) {
    auto* g = MakeGame();
    testutil::LogCapture log;
    engine::Random::SetOverrides({[](int, int) { return 1; }, nullptr});  // the second candidate
    engine::TemplateRef picked = g->GetLevelBoxIDByWorld(g->startBoxiesBase, LevelBoxType::Start,
                                                         EndlessWorld::DungeonWorld);
    EXPECT_EQ(picked.name, "rooms/StartB");
    // Splitting the empty stored path yields one empty entry. The pick appends index 1 behind it,
    // and joining the two with a bar gives "|1".
    EXPECT_EQ(StoredPath(LevelBoxType::Start), "|1");
    std::vector<std::string> expected = {"[LevelGenerator] Current level path for Start: ",
                                         "[LevelGenerator] New level path for Start: |1"};
    EXPECT_EQ(log.lines, expected);

    log.lines.clear();
    // Index 1 is now blocked by the path. A draw of 0 takes the first candidate left, StartA, and
    // its index in the full list is what gets appended.
    engine::Random::SetOverrides({[](int, int) { return 0; }, nullptr});
    picked = g->GetLevelBoxIDByWorld(g->startBoxiesBase, LevelBoxType::Start, EndlessWorld::DungeonWorld);
    EXPECT_EQ(picked.name, "rooms/StartA");
    expected = {"[LevelGenerator] Current level path for Start: |1",
                "[LevelGenerator] Block is blocked by level path: 1 Type: Start",
                "[LevelGenerator] New level path for Start: |1|0"};
    EXPECT_EQ(log.lines, expected) << "campaign room 3 is never a candidate";
}

TEST_F(LevelGeneratorTest, StartPathsKeepSixteenAndOtherPathsSeventeen) {
    auto* g = MakeGame();
    // All 20 entries name the same template. Paths work on list indices, so these still count as
    // 20 different rooms.
    std::vector<engine::TemplateRef> many(20, engine::TemplateRef("rooms/MiddleH"));
    std::vector<engine::TemplateRef> starts(20, engine::TemplateRef("rooms/StartB"));
    std::string path;
    for (int i = 0; i < 15; ++i) path += "|" + std::to_string(i);
    Profiler::SetCharacterString("LevelPath_0", path);  // the empty entry and 15 rooms
    engine::Random::SetOverrides({[](int, int) { return 0; }, nullptr});
    // Indices 0 to 14 are blocked, so a draw of 0 picks 15. That makes 17 entries with the empty
    // one, and trimming to 16 drops the oldest, which is the empty entry.
    g->GetLevelBoxIDByWorld(starts, LevelBoxType::Start, EndlessWorld::DungeonWorld);
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += (i ? "|" : "") + std::to_string(i);
    EXPECT_EQ(StoredPath(LevelBoxType::Start), expected) << "the empty entry is gone, 16 rooms remain";

    std::string middle;
    for (int i = 0; i < 17; ++i) middle += (i ? "|" : "") + std::to_string(i);
    Profiler::SetCharacterString("LevelPath_1", middle);
    // Indices 0 to 16 are blocked, so the pick is 17. The 18 entries are cut to 17 from the front,
    // which frees room 0 for a later level.
    g->GetLevelBoxIDByTransition(many, LevelBoxType::Middle, EndlessWorld::DungeonWorld,
                                 TransitionType::HorizontalCoridor);
    std::string after;
    for (int i = 1; i < 18; ++i) after += (i > 1 ? "|" : "") + std::to_string(i);
    EXPECT_EQ(StoredPath(LevelBoxType::Middle), after) << "17 entries stay 17";
}

TEST_F(LevelGeneratorTest, BlockedSetsIgnoreThePathAndMissingRoomsStopCleanly) {
    auto* g = MakeGame();
    // The only end room has index 0 and is already on the path. With every candidate blocked the
    // path is set aside, so the room is picked again and its index is stored a second time.
    Profiler::SetCharacterString("LevelPath_2", "|0");
    testutil::LogCapture log;
    engine::TemplateRef end = g->GetLevelBoxIDByTransition(g->endBoxiesBase, LevelBoxType::End,
                                                           EndlessWorld::DungeonWorld,
                                                           TransitionType::HorizontalCoridor);
    EXPECT_EQ(end.name, "rooms/EndH");
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(StoredPath(LevelBoxType::End), "|0|0");

    // Here no room fits the transition at all, which setting the path aside cannot cure. The
    // result is an empty reference and a single error naming type and transition, so callers have
    // to test for empty().
    engine::TemplateRef none = g->GetLevelBoxIDByTransition(g->endBoxiesBase, LevelBoxType::End,
                                                            EndlessWorld::DungeonWorld,
                                                            TransitionType::VerticalWell);
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Type: End"), std::string::npos);
    EXPECT_NE(log.errors[0].find("Transition: VerticalWell"), std::string::npos);
}

TEST_F(LevelGeneratorTest, ADamagedPathReadsAsEmpty) {
    auto* g = MakeGame();
    // One entry that is not a number discards the whole path, the readable 3 included. The pick
    // then starts from an empty path and stores "|0".
    Profiler::SetCharacterString("LevelPath_0", "3|x|");
    engine::Random::SetOverrides({[](int, int) { return 0; }, nullptr});
    g->GetLevelBoxIDByWorld(g->startBoxiesBase, LevelBoxType::Start, EndlessWorld::DungeonWorld);
    EXPECT_EQ(StoredPath(LevelBoxType::Start), "|0");
}

// ---- a whole generation

TEST_F(LevelGeneratorTest, GenerationPlacesRoomsNestedLocationsAndTheKnight) {
    auto* g = MakeGame();
    g->startBoxiesBase = {"rooms/StartA"};
    // Level 12 has a base of 1 and an offset of at most 0.25 either way, so the difficulty comes
    // out as Average without a stubbed draw.
    Profiler::SetCharacterInt("LevelID", 12);
    Profiler::SetCharacterInt("Hearts", 0);
    Profiler::SetCharacterInt("Gold", 40);
    Profiler::SetCharacterInt("GameTime", 90);
    UIBlackmask* mask = hudtest::MakeMask();
    // The mask starts hidden, so seeing it right after GenerateLevel proves that the call itself
    // raised it.
    mask->blackMask->gameObject()->SetActive(false);
    testutil::LogCapture log;
    LevelGenerator::GenerateLevel();
    EXPECT_TRUE(UIBlackmask::isShown()) << "the level is built behind the mask";
    // Generation is spread over frames. The limit turns a generator that never finishes into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 20 && !g->isGenerated; ++i) Frames(1);
    ASSERT_TRUE(g->isGenerated);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(LevelGenerator::difficulty, GeneratorDifficulty::Average);
    EXPECT_TRUE(log.Contains("[Generator] Difficulty: Average"));
    // The rooms form a row along x, 120 apart and all at y -50. The nested location hangs 100
    // below the start room and carries the id -1, which keeps it apart from the numbered three.
    const Vector3 at[3] = {{0, -50, 0}, {120, -50, 0}, {240, -50, 0}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g->levelBoxes[i]);
        EXPECT_EQ(g->levelBoxes[i]->transform()->position(), at[i]);
        EXPECT_TRUE(log.Contains("[Generator] Level box #" + std::to_string(i)));
    }
    ASSERT_EQ(g->nestedLocations.size(), 1u);
    EXPECT_EQ(g->nestedLocations[0]->transform()->position(), Vector3(0, -150, 0));
    EXPECT_EQ(g->nestedLocations[0]->levelBoxID, -1);
    auto* door = g->levelBoxes[0]->GetComponentInChildren<NestedLocationDoor>();
    ASSERT_TRUE(door);
    EXPECT_FALSE(door->isShutdown);
    // The door has to lead to the very object in nestedLocations. An open door without that link
    // would have no destination.
    EXPECT_EQ(door->connectedNestedLocation.get(), g->nestedLocations[0].get());

    BrazierCheckpoint* first = BrazierCheckpoint::GetFirstCheckpoint();
    ASSERT_TRUE(first);
    EXPECT_EQ(Interactable::GetRootLevelBox(first->transform()), g->levelBoxes[0].get())
        << "the cellar's brazier lies further left but is not the level's first";
    EXPECT_TRUE(first->isShutdown) << "lit";
    Character* knight = Character::active.get();
    EXPECT_EQ(knight->transform()->position(), first->transform()->position() + Vector3(1, 0, 0));
    EXPECT_EQ(knight->hearts(), 3) << "a stored 0 is repaired";
    // The repaired value is written back as well, so the next load does not find the 0 again.
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", -1), 3);
    EXPECT_EQ(knight->gold(), 40);
    EXPECT_EQ(Profiler::GetCharacterInt("IsPlaying", 0), 1);
    EXPECT_EQ(GameRules::gameRules->currentLevelBox.get(), g->levelBoxes[0].get());
    EXPECT_TRUE(log.Contains("[TorvelLog] Count before increasement:0"));
    EXPECT_TRUE(log.Contains("[TorvelLog] Count after increasement:1"));
    EXPECT_TRUE(mask->mask.IsRunning()) << "the mask fades out once the level is ready";
    EXPECT_EQ(GeneratorPoint::generatorPoints.Count(), 0u);

    // The clock resumes from the stored GameTime. Sixty frames are one second, so 90 becomes 91,
    // and the next sixty add nothing because isVictory is set.
    float before = LevelGenerator::levelTime;
    EXPECT_FLOAT_EQ(before, 90);
    Frames(60);
    EXPECT_NEAR(LevelGenerator::levelTime, 91, 0.01f);
    knight->isVictory = true;
    Frames(60);
    EXPECT_NEAR(LevelGenerator::levelTime, 91, 0.01f) << "the clock stops at the victory";
    EXPECT_FALSE(UIBlackmask::isShown());
}

TEST_F(LevelGeneratorTest, CampaignLevelZeroIsUsedOnceThenLevelZeroIsFree) {
    auto* g = MakeGame();
    auto* campaign = GameObject::Create("Campaign")->AddComponent<CampaignLevelsManager>();
    CampaignLevelsManager::CampaignLevel level;
    level.levelBox = "rooms/Tutorial0";
    level.generatorDifficulty = GeneratorDifficulty::Hard;
    level.skipLocked = true;
    campaign->levels.push_back(level);
    // Only the room stage runs here, so the result can be checked without waiting for frames.
    // LevelID is unset and reads as level 0, the one campaign entry.
    ASSERT_TRUE(g->SetUpAndPlaceRooms());
    EXPECT_EQ(g->levelBoxes[0]->gameObject()->name, "Tutorial0");
    // The campaign entry sets the difficulty for filling this generator's rooms only. The static
    // one, which points compare themselves with, is left alone.
    EXPECT_EQ(g->fillDifficulty, GeneratorDifficulty::Hard);
    EXPECT_EQ(LevelGenerator::difficulty, GeneratorDifficulty::Easy) << "the static keeps the drawn value";
    EXPECT_TRUE(LevelGenerator::isADSkipLocked);
    EXPECT_TRUE(Profiler::GetSpecialMarker("TutorialEnds0"));
    EXPECT_EQ(StoredPath(LevelBoxType::Start), "") << "the start path is not touched";

    // The reset removes the scene but not the stored marker. The same campaign entry is offered
    // again, and because TutorialEnds0 is set the generator picks an ordinary start room.
    engine::Engine::Get().Reset();
    g = MakeGame();
    GameObject::Create("Campaign")->AddComponent<CampaignLevelsManager>()->levels.push_back(level);
    ASSERT_TRUE(g->SetUpAndPlaceRooms());
    EXPECT_NE(g->levelBoxes[0]->gameObject()->name, "Tutorial0");
    // The flag is static and was true after the first half, so this shows that each set-up writes
    // it anew.
    EXPECT_FALSE(LevelGenerator::isADSkipLocked);
}

TEST_F(LevelGeneratorTest, AGenerationWithoutRoomsStopsAndLiftsTheMask) {
    auto* g = MakeGame();
    g->middleBoxiesBase = {"rooms/MiddleV"};  // nothing enters from a corridor
    hudtest::MakeMask();
    testutil::LogCapture log;
    LevelGenerator::GenerateLevel();
    // Failure is reported through generationFailed, not through isGenerated, so code that waits
    // for the latter alone would never end. The further 30 frames give the mask time to fade.
    Frames(10);
    EXPECT_TRUE(g->generationFailed);
    EXPECT_FALSE(g->isGenerated);
    Frames(30);
    EXPECT_FALSE(UIBlackmask::isShown()) << "never left on a black screen";
    EXPECT_FALSE(log.errors.empty());
}

}  // namespace

namespace {

TEST_F(LevelGeneratorTest, TwoHundredConsecutiveLevelsGenerateCleanly) {
    // Accepts an empty path, "1|2" and "|1|2", but refuses a doubled bar, a trailing bar and
    // anything that is not a digit.
    std::regex pathFormat("^(\\|?[0-9]+)*$|^$|^\\|([0-9]+\\|)*[0-9]+$");
    // One capture spans the whole loop, so an error at any level is still in the list at the next
    // check, and the message names the level where it first appeared.
    testutil::LogCapture log;
    for (int level = 0; level < 200; ++level) {
        // The stored paths are not cleared between levels. They grow from level to level until
        // trimming and blocking are at work, which a single generation would not reach.
        engine::Engine::Get().Reset();
        Profiler::SetCharacterInt("LevelID", level);
        auto* g = MakeGame();
        LevelGenerator::GenerateLevel();
        for (int i = 0; i < 20 && !g->isGenerated; ++i) Frames(1);
        ASSERT_TRUE(g->isGenerated) << "level " << level;
        ASSERT_TRUE(log.errors.empty()) << "level " << level << ": " << log.errors.front();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(g->levelBoxes[i]->transform()->position(), Vector3(120.0f * i, -50, 0));
        for (int t = 0; t < 3; ++t) {
            std::string path = Profiler::GetCharacterString("LevelPath_" + std::to_string(t), "");
            ASSERT_TRUE(std::regex_match(path, pathFormat)) << path;
            // Entries are the bars plus one, and the leading empty entry counts too: "|1|0" has
            // two bars and three entries. Start paths may hold 16 and the other two kinds 17.
            auto pieces = std::count(path.begin(), path.end(), '|') + 1;
            ASSERT_LE(pieces, t == 0 ? 16 : 17) << path;
        }
    }
    // The counter is static and survives the resets, so 200 means that each level was counted
    // exactly once.
    EXPECT_EQ(LevelGenerator::CompletedLevels, 200);
}

}  // namespace
