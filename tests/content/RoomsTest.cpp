// The game's rooms and the "Game" scene that generates levels from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "EngineFixture.h"
#include "TempDir.h"
#include "content/RoomCheck.h"
#include "engine/Assets.h"
#include "engine/LaunchOptions.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/detail/Json.h"
#include "engine/World.h"
#include "game/character/Character.h"
#include "game/character/OrbItem.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/Usable.h"

namespace {
namespace fs = std::filesystem;
using engine::Vector3;
using game::LevelGenerator;
using game::Profiler;

const std::string kAssets = BRAZIER_SOURCE_DIR "/assets";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "\n  " + l;
    return s;
}

class RoomsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseAssets(kAssets);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
    }
    static void UseAssets(const std::string& root) {
        engine::Assets::SetRoot(root);
        engine::Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
    }
    // Every room file, as template names ("rooms/Start01").
    static std::vector<std::string> AllRooms() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(kAssets + "/rooms"))
            if (e.path().extension() == ".tmx") names.push_back("rooms/" + e.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The rooms a level may be made of: the generator's sets, the campaign rooms and what their side doors
    // lead to.
    static std::set<std::string> LevelRooms() {
        std::set<std::string> rooms;
        auto generator = SceneComponent("LevelGenerator");
        for (const char* set : {"startBoxiesBase", "middleBoxiesBase", "endBoxiesBase"})
            for (auto& r : generator[set]) rooms.insert(r.get<std::string>());
        auto campaign = SceneComponent("CampaignLevelsManager");
        for (auto& level : campaign["levels"]) rooms.insert(level["levelBox"].get<std::string>());
        const std::regex nested(R"re(nestedLocation&quot;: &quot;(rooms/[A-Za-z0-9_]+))re");
        for (auto& e : fs::directory_iterator(kAssets + "/rooms")) {
            const std::string text = ReadFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), nested), end; it != end; ++it) rooms.insert((*it)[1]);
        }
        return rooms;
    }
    // The generator and campaign entries of the "Game" scene.
    static engine::detail::Json SceneComponent(const std::string& type) {
        auto scene = engine::detail::Json::parse(ReadFile(kAssets + "/scenes/Game.json"));
        for (auto& o : scene["objects"])
            for (auto& c : o.value("components", engine::detail::Json::array()))
                if (c.value("type", "") == type) return c;
        return {};
    }
};

TEST_F(RoomsTest, EveryRoomLoadsAndHoldsWhatItsKindNeeds) {
    const auto rooms = AllRooms();
    const auto levelRooms = LevelRooms();
    ASSERT_GE(levelRooms.size(), 30u);
    for (auto& name : rooms) {
        engine::Engine::Get().Reset();
        auto problems = testutil::CheckRoom(name, nullptr, levelRooms.count(name) > 0);
        EXPECT_TRUE(problems.empty()) << name << ":" << Joined(problems);
    }
}

// The level paths remember the last rooms of each slot, and a room they hold is not picked again: a start path
// holds LENGTH_OF_LEVEL_PATH rooms, a middle or end path one more before each pick. So no pick falls back to
// ignoring the path only when a set holds one room more than its path can block, for every entrance.
TEST_F(RoomsTest, TheSetsHoldMoreRoomsThanTheLevelPathsRememberAndEveryRoomIsUsed) {
    auto generator = SceneComponent("LevelGenerator");
    auto campaign = SceneComponent("CampaignLevelsManager");
    ASSERT_FALSE(generator.is_null());
    ASSERT_FALSE(campaign.is_null());
    std::map<std::string, testutil::RoomFacts> facts;
    auto factsOf = [&](const std::string& name) -> const testutil::RoomFacts& {
        if (!facts.count(name)) {
            engine::Engine::Get().Reset();
            testutil::RoomFacts f;
            auto problems = testutil::CheckRoom(name, &f);
            EXPECT_TRUE(problems.empty()) << name << ":" << Joined(problems);
            facts[name] = f;
        }
        return facts[name];
    };
    std::set<std::string> used;
    std::map<std::string, int> middlesByEntrance, endsByEntrance;
    std::set<std::string> startExits, middleExits, nested;
    for (auto& r : generator["startBoxiesBase"]) {
        const auto& f = factsOf(r.get<std::string>());
        EXPECT_EQ(f.levelBoxID, 0) << r;
        EXPECT_FALSE(f.isCampaignLevel) << r;
        startExits.insert(f.exitTransition);
        used.insert(r.get<std::string>());
    }
    for (auto& r : generator["middleBoxiesBase"]) {
        const auto& f = factsOf(r.get<std::string>());
        EXPECT_EQ(f.levelBoxID, 1) << r;
        ++middlesByEntrance[f.enterTransition];
        middleExits.insert(f.exitTransition);
        used.insert(r.get<std::string>());
    }
    for (auto& r : generator["endBoxiesBase"]) {
        const auto& f = factsOf(r.get<std::string>());
        EXPECT_EQ(f.levelBoxID, 2) << r;
        ++endsByEntrance[f.enterTransition];
        used.insert(r.get<std::string>());
    }
    const int memory = LevelGenerator::LENGTH_OF_LEVEL_PATH;
    EXPECT_GE(static_cast<int>(generator["startBoxiesBase"].size()), memory + 1);
    std::set<int> campaignLevels;
    for (auto& level : campaign["levels"]) {
        const std::string room = level["levelBox"].get<std::string>();
        const auto& f = factsOf(room);
        EXPECT_TRUE(f.isCampaignLevel) << room;
        EXPECT_EQ(f.levelBoxID, 0) << room;
        startExits.insert(f.exitTransition);
        campaignLevels.insert(level["levelID"].get<int>());
        used.insert(room);
    }
    EXPECT_EQ(campaignLevels, (std::set<int>{0, 1}));
    for (auto& t : startExits) EXPECT_GE(middlesByEntrance[t], memory + 2) << "middle rooms entered by " << t;
    for (auto& t : middleExits) EXPECT_GE(endsByEntrance[t], memory + 2) << "end rooms entered by " << t;
    // Side doors lead to nested locations, and every main room offers several kinds of generator point.
    for (auto& [name, f] : std::map<std::string, testutil::RoomFacts>(facts)) {
        if (f.levelBoxID >= 0) {
            EXPECT_GE(f.pointTypes, 3) << name;
        }
        for (auto& n : f.nestedLocations) nested.insert(n);
    }
    EXPECT_GE(nested.size(), 6u);
    for (auto& n : nested) {
        const auto& f = factsOf(n);
        EXPECT_TRUE(f.isNestedLevel && f.levelBoxID == -1) << n;
        used.insert(n);
    }
    // A boss door leads to the room of its own boss.
    for (auto& [name, f] : std::map<std::string, testutil::RoomFacts>(facts))
        for (auto& [tag, room] : f.bossDoors) EXPECT_EQ(factsOf(room).bossTag, tag) << name << " -> " << room;
    // A room no level uses is shown by a scene of its own.
    std::string scenes;
    for (auto& e : fs::directory_iterator(kAssets + "/scenes")) scenes += ReadFile(e.path());
    for (auto& name : AllRooms())
        EXPECT_TRUE(used.count(name) || scenes.find("\"" + name + "\"") != std::string::npos)
            << name << " is in no set, campaign, door or scene";
}

// Bad rooms made from a good one, in a copy of the assets.
class BadRoomsTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        for (const char* dir : {"templates", "art", "anim", "sounds"})
            fs::copy(kAssets + "/" + dir, dir_.Path() / dir, fs::copy_options::recursive);
        fs::copy(kAssets + "/rooms", dir_.Path() / "rooms", fs::copy_options::recursive);
        fs::copy(kAssets + "/physics.json", dir_.Path() / "physics.json");
        UseAssets(dir_.Path().string());
    }
    // A copy of a room with `from` replaced by `to` (which must be found).
    std::string Mutate(const std::string& room, const std::string& name, const std::string& from,
                       const std::string& to) {
        std::string text = ReadFile(kAssets + "/rooms/" + room + ".tmx");
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        WriteFile(dir_.Path() / "rooms" / (name + ".tmx"), text);
        return "rooms/" + name;
    }
    static bool Has(const std::vector<std::string>& problems, std::initializer_list<std::string> parts) {
        for (auto& p : problems) {
            bool all = true;
            for (auto& part : parts) all = all && p.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    testutil::TempDir dir_;
};

TEST_F(BadRoomsTest, ABadRoomIsRejectedWithTheFileAndObjectNamed) {
    // The unchanged copy passes, so each problem below comes from its one change.
    auto good = testutil::CheckRoom(Mutate("MiddleH01", "Good", "", ""));
    EXPECT_TRUE(good.empty()) << Joined(good);

    auto p = testutil::CheckRoom(Mutate("MiddleH01", "UnknownTemplate", "type=\"level/points/Chest\"",
                                        "type=\"level/points/Barrel\""));
    EXPECT_TRUE(Has(p, {"rooms/UnknownTemplate.tmx", "'Chest1'", "unknown template 'level/points/Barrel'"})) << Joined(p);

    // The first cell of the solid layer becomes a tile the tile set does not have.
    std::string text = ReadFile(kAssets + "/rooms/MiddleH01.tmx");
    auto data = text.find("<data encoding=\"csv\">\n", text.find("name=\"Tiles\"")) + 22;
    text.replace(data, text.find(',', data) - data, "999");
    WriteFile(dir_.Path() / "rooms/UnknownTile.tmx", text);
    // A moving platform with one waypoint cannot move (an elevator without its cabin and a spawner of a missing
    // unit say so the same way when they are made: see the mechanism tests).
    p = testutil::CheckRoom(Mutate("Start03", "OneWaypoint", "[&quot;#17&quot;, &quot;#18&quot;]", "[&quot;#17&quot;]"));
    EXPECT_TRUE(Has(p, {"rooms/OneWaypoint.tmx", "Platform1", "needs at least two waypoints"})) << Joined(p);

    p = testutil::CheckRoom("rooms/UnknownTile");
    EXPECT_TRUE(Has(p, {"rooms/UnknownTile.tmx", "layer 'Tiles'", "unknown tile 999"})) << Joined(p);

    p = testutil::CheckRoom(Mutate("MiddleH01", "NoBox", "<property name=\"template\" value=\"level/Room\"/>", ""));
    EXPECT_TRUE(Has(p, {"rooms/NoBox.tmx", "no LevelBox"})) << Joined(p);

    p = testutil::CheckRoom(Mutate("MiddleH01", "NoExit", "<property name=\"exitShadow\" type=\"object\"", "<property name=\"unused\" type=\"object\""));
    EXPECT_TRUE(Has(p, {"rooms/NoExit.tmx", "needs an exit passage"})) << Joined(p);
    EXPECT_TRUE(Has(p, {"rooms/NoExit.tmx", "object 'Exit'", "neither the room's entrance nor its exit"})) << Joined(p);

    p = testutil::CheckRoom(Mutate("EndH01", "NoExitDoor", "type=\"level/ExitDoor\"", "type=\"level/ArrivalPoint\""));
    EXPECT_TRUE(Has(p, {"rooms/NoExitDoor.tmx", "needs an ExitDoor"})) << Joined(p);

    p = testutil::CheckRoom(Mutate("Nested01", "NoBackDoor", "type=\"level/BackDoor\"", "type=\"level/ArrivalPoint\""));
    EXPECT_TRUE(Has(p, {"rooms/NoBackDoor.tmx", "exactly one BackDoor"})) << Joined(p);

    // An arrival point inside its own passage would send the knight straight back.
    std::string enter = "name=\"EnterArrival\" type=\"level/ArrivalPoint\" x=\"72\" y=\"512\"";
    p = testutil::CheckRoom(Mutate("MiddleH01", "BouncingPassage", enter,
                                   "name=\"EnterArrival\" type=\"level/ArrivalPoint\" x=\"8\" y=\"496\""));
    EXPECT_TRUE(Has(p, {"rooms/BouncingPassage.tmx", "object 'Enter'", "inside its own trigger"})) << Joined(p);
}

// The real program's way into a level: the boot scene, then "Game" with the generation as its callback.
class GameSceneTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        engine::SettingsStore::Get().DeleteAll();
        // Consent was given on an earlier start: the boot goes on to the level.
        engine::SettingsStore::Get().SetString("Lumo_Priva", "1");
        engine::Random::ClearOverrides();
        engine::Random::InitState(2024);
        LevelGenerator::difficulty = game::GeneratorDifficulty::Easy;
        LevelGenerator::CompletedLevels = 0;
        engine::LaunchOptions::Get().loadScene = "Game";
    }
    void TearDown() override {
        engine::LaunchOptions::Get().loadScene.clear();
        RoomsTest::TearDown();
    }
    // Runs frames until the current generator has placed the knight.
    static LevelGenerator* WaitForLevel(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            LevelGenerator* g = LevelGenerator::currentLevel.get();
            if (g && g->isGenerated) return g;
            Frames(1);
        }
        return nullptr;
    }
};

TEST_F(GameSceneTest, TwoHundredConsecutiveLevelsGenerateCleanlyFromTheRealRooms) {
    testutil::LogCapture log;
    engine::SceneManager::Get().LoadScene("LoadingScene");
    Frames(1);
    const std::regex pathFormat(R"(^[0-9]*(\|[0-9]+)*$)");
    auto generator = SceneComponent("LevelGenerator");
    std::set<std::string> starts, seenStarts, placed;
    for (auto& r : generator["startBoxiesBase"]) starts.insert(r.get<std::string>().substr(6));
    for (int level = 0; level < 200; ++level) {
        if (level > 0) {
            Profiler::SetCharacterInt("LevelID", level);
            game::GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel);
            Frames(1);
        }
        LevelGenerator* g = WaitForLevel();
        ASSERT_NE(g, nullptr) << "level " << level;
        ASSERT_TRUE(log.errors.empty()) << "level " << level << ": " << log.errors.front();
        for (int i = 0; i < 3; ++i) {
            game::LevelBox* box = g->levelBoxes[i].get();
            ASSERT_NE(box, nullptr) << "level " << level;
            EXPECT_EQ(box->transform()->position(), Vector3(120.0f * i, -50, 0)) << "level " << level;
            EXPECT_EQ(box->levelBoxID, i);
        }
        EXPECT_EQ(g->levelBoxes[1]->enterTransition(), g->levelBoxes[0]->exitTransition());
        EXPECT_EQ(g->levelBoxes[2]->enterTransition(), g->levelBoxes[1]->exitTransition());
        for (std::size_t k = 0; k < g->nestedLocations.size(); ++k) {
            game::LevelBox* n = g->nestedLocations[k].get();
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->transform()->position(), Vector3(120.0f * k, -150, 0));
            EXPECT_EQ(n->levelBoxID, -1);
        }
        // The tutorial rooms open a fresh run; later levels draw from the start set.
        const std::string start = g->levelBoxes[0]->gameObject()->name;
        if (level < 2) EXPECT_EQ(start, "Tutorial" + std::to_string(level));
        else EXPECT_TRUE(starts.count(start)) << start;
        seenStarts.insert(start);
        // What the generator and the rooms put out for the knight.
        engine::World::Get().ForEachObject([&](engine::GameObject* o) {
            if (!o->IsDestroyRequested() && (o->GetComponent<game::Usable>() || o->GetComponent<game::OrbItem>()))
                placed.insert(o->name);
        });
        // The knight stands one unit right of the first brazier of the start room.
        game::BrazierCheckpoint* first = game::BrazierCheckpoint::GetFirstCheckpoint();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isShutdown) << "the first brazier burns";
        EXPECT_EQ(game::Character::active->transform()->position(), first->transform()->position() + Vector3(1, 0, 0));
        for (int t = 0; t < 3; ++t) {
            std::string path = Profiler::GetCharacterString("LevelPath_" + std::to_string(t), "");
            ASSERT_TRUE(std::regex_match(path, pathFormat)) << "level " << level << ": " << path;
            auto pieces = std::count(path.begin(), path.end(), '|') + 1;
            ASSERT_LE(pieces, t == 0 ? 16 : 17) << path;
        }
    }
    EXPECT_EQ(LevelGenerator::CompletedLevels, 200);
    EXPECT_EQ(log.Count("ignoring it"), 0) << "no pick in 200 levels had to ignore the level path";
    EXPECT_EQ(seenStarts.size(), starts.size() + 2) << "every start room and both tutorials came up";
    EXPECT_GE(log.Count("[LevelGenerator] New level path for Middle: "), 200);
    // Every list of the generator has its templates.
    EXPECT_EQ(log.Count("template; skipped"), 0);
    for (const char* what : {"Merchant", "HeartWell", "SpellStatue", "StoneOfLife", "Chest", "LockedChest", "Mimic"})
        EXPECT_TRUE(placed.count(what)) << what << " never came up";
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const std::string& n) { return n.rfind("OrbItem", 0) == 0; }))
        << "no orb to pick up in 200 levels";
}

// A fresh run meets sixteen different rooms in each slot before any comes back: no pick falls back to
// ignoring the level path, and no room is seen twice in its slot.
TEST_F(GameSceneTest, SixteenLevelsOfAFreshRunRepeatNoRoomInAnySlot) {
    testutil::LogCapture log;
    engine::SceneManager::Get().LoadScene("LoadingScene");
    Frames(1);
    std::map<std::string, int> seen[3];
    for (int level = 0; level < 16; ++level) {
        if (level > 0) {
            Profiler::SetCharacterInt("LevelID", level);
            game::GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel);
            Frames(1);
        }
        LevelGenerator* g = WaitForLevel();
        ASSERT_NE(g, nullptr) << "level " << level;
        for (int slot = 0; slot < 3; ++slot) {
            const std::string room = g->levelBoxes[slot]->gameObject()->name;
            auto [at, fresh] = seen[slot].emplace(room, level);
            EXPECT_TRUE(fresh) << room << " came back at level " << level << " after level " << at->second;
        }
    }
    EXPECT_EQ(log.Count("[LevelGenerator] Every room is blocked by level path"), 0);
    EXPECT_EQ(seen[1].size(), 16u);
    EXPECT_EQ(seen[2].size(), 16u);
}

}  // namespace
