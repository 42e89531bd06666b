// Each boss in mid-fight, drawn headless in English, Russian and Chinese and kept as PNGs to look at
// (BRAZIER_BOSS_PNG_DIR names the folder; else the temp folder): brazier-boss-<tag>-<language>.png.
#include <filesystem>

#include "BossFightScenario.h"
#include "engine/Display.h"
#include "../../engine/ui/UiTestUtil.h"
#include "game/bosses/UIBossHealth.h"

namespace bosstest {
namespace {

// Rows of kFights fill this struct by position, so a change in the order of the fields must be
// made in the rows as well.
struct Fight {
    const char* room;
    const char* tag;
    float seconds;  // into the fight: its busiest moment
    Vector3 (*aim)(Boss*);
};
const Fight kFights[] = {{"rooms/BossShell", "CursedShell", 9, AimAtCursedShell},
                         {"rooms/BossKing", "CorruptedKing", 14, AimAtCorruptedKing},
                         {"rooms/BossScarlet", "ScarletShadow", 11, AimAtScarletShadow},
                         {"rooms/BossPhantom", "PhantomParadox", 40, AimAtPhantomParadox}};
const char* const kLanguages[] = {"english", "russian", "chinesesimplified"};

class BossPictureTest : public BossFightTest {
protected:
    // The base teardown runs while the display may still be open. The close after it covers a test
    // that stopped at a failed ASSERT before reaching the close at the end of its own loop.
    void TearDown() override {
        BossFightTest::TearDown();
        Display::Close();
    }
};

TEST_F(BossPictureTest, EachBossMidFightWithItsNameOverTheBar) {
    const char* dir = std::getenv("BRAZIER_BOSS_PNG_DIR");
    const std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path().string();
    for (const Fight& f : kFights) {
        for (const char* language : kLanguages) {
            SCOPED_TRACE(std::string(f.tag) + " " + language);
            // Twelve passes run in one test (four bosses by three languages), so each starts from
            // a reset engine and emptied settings.
            engine::Engine::Get().Reset();
            SettingsStore::Get().DeleteAll();
            // Both settings are written after DeleteAll, which would wipe them, and before the
            // display opens and the room is entered.
            Profiler::SetSettingBoolValue("SettingsDetected", true);
            Profiler::SetSettingStringValue("Language", language);
            ASSERT_TRUE(Display::Open(true, 1280, 720, "bosses"));
            ASSERT_NE(EnterBossRoom(f.room), nullptr);
            ASSERT_TRUE(WalkIntoArena());
            // Only the picture's frame is drawn.
            engine::Engine::Get().SetDrawFilter([] { return false; });
            // At 60 frames a second, 9 seconds make 540 steps. Steps without a current boss count
            // too.
            for (int i = 0; i < static_cast<int>(f.seconds * 60); ++i) {
                // Set again before each step so that the protection lasts through the fight and no
                // lost heart resets the room.
                knight->immortalTime = 1;
                if (Boss* boss = Boss::currentBoss.get()) BotStep(f.aim(boss));
                else Frames(1);
            }
            ReleaseAll();
            // The empty filter must be in place before the single frame below, because that frame
            // is the one the screenshot keeps.
            engine::Engine::Get().SetDrawFilter({});
            Frames(1);
            ASSERT_NE(Boss::currentBoss.get(), nullptr) << "the fight goes on";
            EXPECT_LT(Boss::currentBoss->GetBossHealth(), 1) << "the bot has landed hits";
            const std::string path = (folder / ("brazier-boss-" + std::string(f.tag) + "-" + language + ".png")).string();
            ASSERT_TRUE(Display::SaveScreenshot(path));
            UIBossHealth* bar = UIBossHealth::bossHealth.get();
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->mainPanel->activeSelf());
            EXPECT_NE(bar->bossName->text, "Enum.Bosses." + std::string(f.tag)) << "a lexicon text";
            // One unit of slack keeps a rounded text width from failing the check.
            EXPECT_LE(bar->bossName->preferredWidth(), bar->bossName->GetComponent<UIRect>()->size().x + 1)
                << "the name fits";
            Display::Close();
        }
    }
}

}  // namespace
}  // namespace bosstest
