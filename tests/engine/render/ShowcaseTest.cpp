/*
 * Exercises the Showcase room at three levels: loaded into this process and simulated, rendered to
 * a PNG by the real program, and exported by the Tiled editor. The first test uses the fixture,
 * which closes the display after the engine's own teardown. The other two start separate
 * processes, judge them by exit code and output files, and keep those files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "ProgramRunner.h"
#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TilemapRenderer.h"

namespace {

class ShowcaseTest : public testutil::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::Display::Close();
    }
};

TEST_F(ShowcaseTest, TheRoomLoadsLitWithItsLayersAndTheCrateComesToRestOnTheFloor) {
    // Capturing starts before the load, so the final check covers errors logged while loading as
    // well as during the 120 frames.
    testutil::LogCapture log;
    ASSERT_TRUE(engine::Display::Open(true, 1280, 720, "test"));
    auto op = engine::SceneManager::Get().LoadScene("Showcase");
    // The scene manager has to be updated before the result of the load is checked and the room's
    // objects are looked up.
    engine::SceneManager::Get().Update();
    ASSERT_FALSE(op->failed);
    engine::GameObject* tiles = engine::GameObject::Find("Room/Tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->tag, "Ground");
    auto* map = tiles->GetComponent<engine::Tilemap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 40);
    EXPECT_EQ(map->height, 40);
    EXPECT_TRUE(map->HasTile(10, 0));  // the floor
    EXPECT_NE(engine::GameObject::Find("Room/TileBack"), nullptr);
    engine::GameObject* crate = engine::GameObject::Find("Room/TestCrate");
    ASSERT_NE(crate, nullptr);
    Frames(120);
    // The floor's top is at y = -17; the crate is one unit high.
    EXPECT_NEAR(crate->transform()->position().y, -16.5f, 0.05f);
    EXPECT_NEAR(crate->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), 0, 0.05f);
    EXPECT_GT(engine::RenderSystem::Get().lightsDrawn, 2);
    EXPECT_TRUE(log.errors.empty()) << testing::PrintToString(log.errors);
}

TEST(Showcase, TheProgramWritesTheScreenshotOfTheLitRoom) {
    std::string dir = testutil::TempDir("showcase");
    auto r = testutil::RunProgram("--headless --frames 60 --load Showcase --profile " + dir + "/p.db --screenshot " + dir +
                                  "/room.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Leaving out the first letter matches both "Error" and "error" anywhere in the program's
    // output.
    EXPECT_EQ(r.output.find("rror"), std::string::npos) << r.output;
    SDL_Surface* s = IMG_Load((dir + "/room.png").c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // The brazier's fire (world -11.5, -16) is bright and warm; a far corner of the wall is dark.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Reads red, green and blue by byte offset, which relies on the conversion to RGBA32 above;
    // rows are stepped by pitch because they may be padded.
    auto at = [&](int x, int y) {
        auto* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // World to screen at 64 pixels per unit with the view centred on (-10, -12.875) and y flipped:
    // fx = -1.5 * 64 + 640 = 544, fy = 360 + 3.025 * 64 = 553 after truncation.
    int fx = static_cast<int>((-11.5f + 10) * 64 + 640), fy = static_cast<int>(360 - (-15.9f + 12.875f) * 64);
    int brightest = 0;
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            auto c = at(fx + dx, fy + dy);
            // Only pixels whose red clearly exceeds their blue count, so a white or grey glare
            // leaves `brightest` at 0 and the check below fails.
            if (c[0] > 200 && c[0] > c[2] + 60) brightest = std::max(brightest, c[0]);
        }
    EXPECT_GT(brightest, 200);
    auto corner = at(40, 20);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 150);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

TEST(Showcase, TheRoomOpensInTheTiledEditor) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "the Tiled editor is not installed";
    std::string dir = testutil::TempDir("tiled");
    // Pointing the home and XDG folders at the temporary one keeps the editor away from the user's
    // own settings, and the offscreen platform lets Qt run without a display. The trailing space
    // matters, as the command is appended directly.
    std::string env = "HOME=" + dir + " XDG_CONFIG_HOME=" + dir + " XDG_RUNTIME_DIR=" + dir + " XDG_CACHE_HOME=" + dir +
                      " QT_QPA_PLATFORM=offscreen ";
    std::string room = engine::Assets::Path("rooms/Showcase.tmx");
    // A hung editor is ended after 60 seconds, which gives a non-zero status and fails the test.
    int rc = std::system((env + "timeout 60 tiled --export-map json '" + room + "' " + dir + "/out.json >/dev/null 2>&1").c_str());
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/out.json"));
    std::filesystem::remove_all(dir);
}

}  // namespace
