// The wiring of the world's objects as shipped: every template of the dungeon's objects loads, and every event
// list in it and in the rooms names a target that exists and an operation the target offers. A wiring fault is
// named by the check, and at run time it is logged once and does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "TempDir.h"
#include "content/RoomCheck.h"
#include "engine/Assets.h"
#include "engine/EventList.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "game/world/Firepit.h"
#include "game/world/LogicElements.h"

namespace {
namespace fs = std::filesystem;
using engine::GameObject;

class WiringTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        engine::Physics2D::ResetSettings();
        engine::Templates::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Assets::SetOverlay("");
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
    }
};

TEST_F(WiringTest, EveryWorldTemplateLoadsAndEveryEventListInItIsWired) {
    const fs::path base = fs::path(BRAZIER_SOURCE_DIR "/assets/templates");
    int checked = 0;
    for (const char* dir : {"traps", "world", "level"}) {
        for (const auto& e : fs::recursive_directory_iterator(base / dir)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = fs::relative(e.path(), base).replace_extension().generic_string();
            if (name == "level/Room") continue;  // the rooms' base: its tiles come with each room, checked there
            SCOPED_TRACE(name);
            testutil::LogCapture log;
            GameObject* g = engine::Spawn(name, engine::Vector3(0, 0, 0));
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
            for (auto& problem : testutil::CheckEventLists(g, name)) ADD_FAILURE() << problem;
            engine::Destroy(g);
            Frames(1);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(WiringTest, AWireToAMissingTargetOrAnUnknownOperationIsNamedAndDoesNothingWhenRun) {
    testutil::TempDir dir;
    fs::create_directories(dir.Path() / "templates/traps");
    std::ofstream(dir.File("templates/traps/BadWiring.json")) << R"({
  "name": "BadWiring",
  "children": [
    { "name": "Pit", "template": "traps/Firepit" },
    { "name": "Timer", "components": [ { "type": "LogicRepeater", "repeatTimeOut": 0.1, "logicEvents": [
        { "target": "Pit", "op": "OnIgnite", "arg": true },
        { "target": "Nowhere", "op": "OnToggle", "arg": true },
        { "target": "Pit", "op": "OnToggle", "arg": true } ] } ] }
  ]
})";
    engine::Assets::SetOverlay(dir.Path().string());
    engine::Templates::ClearCache();
    testutil::LogCapture log;
    GameObject* g = engine::Spawn("traps/BadWiring", engine::Vector3(0, 0, 0));
    ASSERT_NE(g, nullptr);
    const auto problems = testutil::CheckEventLists(g, "traps/BadWiring");
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("logicEvents[0] 'OnIgnite': no target that offers it"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("logicEvents[1] 'OnToggle': no target that offers it"), std::string::npos) << problems[1];
    // The loader says which it was, once however often the template is used.
    GameObject* again = engine::Spawn("traps/BadWiring", engine::Vector3(10, 0, 0));
    EXPECT_EQ(log.Count("offers no operation 'OnIgnite'"), 1);
    EXPECT_EQ(log.Count("no object at 'Nowhere'"), 1);

    // Run many times, the faulty calls do nothing and the good one still works.
    auto* pit = g->transform()->Find("Pit")->gameObject()->GetComponent<game::Firepit>();
    ASSERT_NE(pit, nullptr);
    const std::size_t logged = log.lines.size();
    Frames(60);
    EXPECT_TRUE(pit->isShutdown);
    EXPECT_EQ(log.lines.size(), logged) << "nothing more to say while it runs";
    engine::Destroy(again);
}

}  // namespace
