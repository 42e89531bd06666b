// The enemy templates: every unit the generator or a room may place passes the content check, and a broken one
// is named with its field, and still only logs at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "EngineFixture.h"
#include "TempDir.h"
#include "content/EnemyCheck.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/detail/Json.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Character.h"
#include "game/enemies/Archer.h"
#include "../game/character/KnightRig.h"

namespace {
namespace fs = std::filesystem;
using engine::detail::Json;

// BRAZIER_SOURCE_DIR is joined to the literal at compile time, so the tests read the source tree's
// assets whatever directory they are started from.
const std::string kAssets = BRAZIER_SOURCE_DIR "/assets";
// A template counts as a unit when one of its root components has a type listed here. The first
// test expects as many unit templates as there are entries, so a new kind needs its entry, its
// template and its place in the generator's lists together.
const std::set<std::string> kKinds = {"Archer", "Bat", "Ghost", "Spellbinder", "VoidStone", "Worm"};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EnemyTemplatesTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(kAssets);
        engine::Physics2D::ResetSettings();
        engine::Templates::ClearCache();
        engine::AnimationSets::Clear();
    }
    // A test's TempDir is local to its body and already destroyed here, so its overlay path must
    // not reach the next test, nor may the broken templates stay cached.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Assets::SetOverlay("");
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
    }
    // Templates under templates/enemies whose root carries one of the enemy kinds.
    static std::set<std::string> UnitTemplates() {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(kAssets + "/templates/enemies")) {
            Json j = Json::parse(ReadFile(e.path()));
            // A file without a components list adds nothing. A match adds the folder and the stem:
            // Archer.json becomes enemies/Archer, the form CheckEnemy and the scene's lists use.
            for (auto& c : j.value("components", Json::array()))
                if (kKinds.count(c.value("type", ""))) out.insert("enemies/" + e.path().stem().string());
        }
        return out;
    }
    static std::string Joined(const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += x + "\n";
        return s;
    }
    // All the parts must occur in one and the same problem; a file named in one and a field in
    // another do not count. An empty list gives false.
    static bool Has(const std::vector<std::string>& problems, std::initializer_list<const char*> parts) {
        for (auto& p : problems) {
            bool all = true;
            for (const char* part : parts) all &= p.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
};

TEST_F(EnemyTemplatesTest, EveryEnemyPassesTheCheckAndTheGeneratorListsThemAll) {
    const std::set<std::string> units = UnitTemplates();
    // Also guards the loop below, which would pass without checking a thing if no template were
    // found.
    EXPECT_EQ(units.size(), kKinds.size());
    for (const std::string& name : units) {
        SCOPED_TRACE(name);
        auto problems = testutil::CheckEnemy(name);
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
    // The "Game" scene's generator places every kind: walkers on ground points, the rest on flying points.
    Json scene = Json::parse(ReadFile(kAssets + "/scenes/Game.json"));
    std::set<std::string> listed;
    for (auto& o : scene["objects"])
        for (auto& c : o.value("components", Json::array()))
            if (c.value("type", "") == "LevelGenerator")
                for (const char* list : {"groundEnemies", "flyingEnemies"})
                    for (auto& t : c[list]) listed.insert(t.get<std::string>());
    // Set equality fails both ways: for a unit the generator never lists, and for a listed name
    // that is no unit template.
    EXPECT_EQ(listed, units);
}

TEST_F(EnemyTemplatesTest, ABrokenEnemyIsNamedWithItsFileAndField) {
    testutil::TempDir overlay;
    fs::create_directories(overlay.Path() / "templates/enemies");
    engine::Assets::SetOverlay(overlay.Path().string());
    const std::string archer = ReadFile(kAssets + "/templates/enemies/Archer.json");
    auto write = [&](const char* name, const std::string& from, const std::string& to) {
        std::string text = std::regex_replace(archer, std::regex(from), to);
        // If the pattern stops matching, say after a change of spacing in Archer.json, the copy
        // would be a healthy archer; this catches it.
        EXPECT_NE(text, archer) << name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // CheckEnemy reads it.
        std::ofstream(overlay.File(std::string("templates/enemies/") + name + ".json")) << text;
    };
    // Renaming the type keeps the JSON well formed but takes the Rigidbody2D away; the problem is
    // then expected under the "physics" field.
    write("NoBody", R"("type": "Rigidbody2D")", R"("type": "Transform2DNote")");
    write("NoArrow", R"("arrow": "enemies/Arrow")", R"("arrow": "enemies/Nowhere")");
    write("NoClips", R"("controller": "archer")", R"("controller": "nothing")");
    // The check is expected to miss a name built from the unit's own: Mute gives MuteDamaged.
    write("Silent", R"("unitName": "Archer")", R"("unitName": "Mute")");
    engine::Templates::ClearCache();

    testutil::LogCapture quiet;
    auto p = testutil::CheckEnemy("enemies/NoBody");
    EXPECT_TRUE(Has(p, {"templates/enemies/NoBody.json", "\"physics\"", "no body"})) << Joined(p);
    p = testutil::CheckEnemy("enemies/NoArrow");
    EXPECT_TRUE(Has(p, {"templates/enemies/NoArrow.json", "\"arrow\"", "enemies/Nowhere"})) << Joined(p);
    p = testutil::CheckEnemy("enemies/NoClips");
    EXPECT_TRUE(Has(p, {"templates/enemies/NoClips.json", "\"anim\"", "nothing"})) << Joined(p);
    p = testutil::CheckEnemy("enemies/Silent");
    EXPECT_TRUE(Has(p, {"templates/enemies/Silent.json", "\"unitName\"", "MuteDamaged"})) << Joined(p);
}

TEST_F(EnemyTemplatesTest, AtRunTimeABrokenEnemyLogsAndPlaysOnWithoutCrashing) {
    testutil::TempDir overlay;
    fs::create_directories(overlay.Path() / "templates/enemies");
    engine::Assets::SetOverlay(overlay.Path().string());
    std::string text = ReadFile(kAssets + "/templates/enemies/Archer.json");
    text = std::regex_replace(text, std::regex(R"("arrow": "enemies/Arrow")"), R"("arrow": "enemies/Nowhere")");
    text = std::regex_replace(text, std::regex(R"("controller": "archer")"), R"("controller": "nothing")");
    std::ofstream(overlay.File("templates/enemies/Broken.json")) << text;
    engine::Templates::ClearCache();

    // Capturing starts before the spawn, so faults logged while the object is built are caught
    // too.
    testutil::LogCapture log;
    testutil::MakeSolid({0, -1}, {30, 2});
    game::Character* knight = testutil::MakePhysicsKnight({-15, 0});
    game::Character::RespawnCharacter({-15, 0, 0}, 6, 0, 0, 0, 0, "", "");
    engine::GameObject* g = engine::Spawn("enemies/Broken", {3, 0, 0});
    // The faulty template must still give an object; the assert stops the test before a null is
    // dereferenced.
    ASSERT_NE(g, nullptr);
    auto* archer = g->GetComponent<game::Archer>();
    Frames(30);
    // The knight was 18 units from the archer (-15 to 3) and is now 5 away (-2 to 3), so it runs
    // with him both far and near.
    knight->transform()->SetPosition({-2, 0, 0});
    Frames(120);
    EXPECT_TRUE(log.Contains("enemies/Nowhere")) << "the missing arrow is logged";
    EXPECT_TRUE(log.Contains("nothing")) << "and so is the missing controller";
    // Hits, damage from its own spot and a freeze all still work.
    archer->TakeDamage(1, archer->transform()->position(), game::OrbElement::Empty);
    archer->OnFreeze();
    Frames(10);
    archer->TakeDamage(1, archer->transform()->position(), game::OrbElement::Empty);
    // The damage came from the archer's own position, a zero offset; dividing that by its length
    // gives NaN, which would spread into the position.
    EXPECT_FALSE(std::isnan(archer->transform()->position().x));
    // Without a knight at all, the enemies simply wait.
    engine::Destroy(knight->gameObject());
    // Nothing is asserted afterwards: getting through these frames without a crash is the test.
    Frames(60);
}

}  // namespace
