/*
 * Checks how sprite names of the form atlas/frame resolve to frame data, textures or placeholders.
 * Most tests use the small atlas that the fixture writes to a throwaway assets folder; the last
 * goes back to the game's own assets. Frame data can be looked up without a display, while
 * textures need an open one, so only the tests that check textures open it.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Describe.h"

namespace {
using testutil::LogCapture;

class SpritesTest : public testutil::RenderTest {};

TEST_F(SpritesTest, FramesComeWithRectPivotBorderAndTexture) {
    OpenDisplay();
    const engine::Sprite* green = engine::Sprites::Find("test/green");
    EXPECT_FALSE(green->placeholder);
    EXPECT_EQ(green->rect, engine::Rect(16, 0, 16, 8));
    EXPECT_EQ(green->pivot, engine::Vector2(0, 0));
    // Size is in world units: 16x8 pixels at 16 pixels per unit give 1 x 0.5.
    EXPECT_EQ(green->size(), engine::Vector2(1, 0.5f));
    EXPECT_NE(green->texture, nullptr);
    EXPECT_EQ(engine::Sprites::Find("test/blue")->border, engine::Vector4(1, 1, 1, 1));
    EXPECT_TRUE(engine::Sprites::Exists("test/red"));
}

TEST_F(SpritesTest, SpritesFoundBeforeTheDisplayOpensGetTheirTextureLater) {
    engine::SpriteRef ref("test/red");
    // With no display the frame is already resolved and merely lacks a texture, which is different
    // from being a placeholder.
    EXPECT_EQ(ref.Get()->texture, nullptr);
    EXPECT_FALSE(ref.Get()->placeholder);
    OpenDisplay();
    // Closing and reopening drops and remakes the textures; the reference looks again.
    engine::Display::Close();
    OpenDisplay();
    EXPECT_NE(ref.Get()->texture, nullptr);
}

TEST_F(SpritesTest, MissingAtlasFrameOrBadNameGivesTheNamedPlaceholderAndOneLogLine) {
    OpenDisplay();
    LogCapture log;
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"test/nope", "art/test.json has no frame 'nope' (sprite 'test/nope')"},
        {"ghost/idle_0", "cannot read art/ghost.json (sprite 'ghost/idle_0')"},
        {"noslash", "bad sprite name 'noslash'"},
    };
    for (auto& c : cases) {
        const engine::Sprite* a = engine::Sprites::Find(c.name);
        // The second lookup must return the same object without logging again, so a failed name is
        // remembered rather than retried.
        const engine::Sprite* b = engine::Sprites::Find(c.name);
        EXPECT_TRUE(a->placeholder) << c.name;
        EXPECT_EQ(a, b);
        EXPECT_EQ(a->name, c.name);
        EXPECT_NE(a->texture, nullptr);
        EXPECT_EQ(log.Count(c.line), 1) << c.name;
        // A placeholder handed out by Find does not make the name exist.
        EXPECT_FALSE(engine::Sprites::Exists(c.name));
    }
}

TEST_F(SpritesTest, BrokenAtlasFilesAreReportedWithTheirFile) {
    testutil::WriteText(dir + "/art/broken.json", "{\"frames\": ");
    // The image is 48 pixels wide, so "wide" overruns it at 40 + 16 = 56. Only that frame is
    // rejected; "ok" in the same file still loads.
    testutil::WriteText(dir + "/art/badrect.json",
                        R"({"image": "test.png", "frames": {"wide": {"rect": [40, 0, 16, 16]}, "ok": {"rect": [0, 0, 2, 2]}}})");
    testutil::WriteText(dir + "/art/noimage.json", R"({"image": "none.png", "frames": {"a": {"rect": [0, 0, 2, 2]}}})");
    LogCapture log;
    EXPECT_TRUE(engine::Sprites::Find("broken/a")->placeholder);
    EXPECT_TRUE(log.Contains("art/broken.json does not parse"));
    EXPECT_TRUE(engine::Sprites::Find("badrect/wide")->placeholder);
    EXPECT_TRUE(log.Contains("art/badrect.json: frame 'wide' has a bad \"rect\""));
    EXPECT_FALSE(engine::Sprites::Find("badrect/ok")->placeholder);
    EXPECT_TRUE(engine::Sprites::Find("noimage/a")->placeholder);
    EXPECT_TRUE(log.Contains("art/noimage.json: cannot load the image none.png"));
}

TEST_F(SpritesTest, TheGamesOwnAtlasesLoad) {
    engine::Assets::SetRoot(previousRoot);
    // Drops what was cached under the throwaway root, so the names below are looked up in the
    // game's assets.
    engine::Sprites::Clear();
    LogCapture log;
    for (const char* n : {"props/brazier_lit_0", "knight/idle_0", "fx/glow_warm", "ui/panel"})
        EXPECT_FALSE(engine::Sprites::Find(n)->placeholder) << n;
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
