// A headless run draws only the frames whose picture a script asks for, and saves the same picture that
// drawing every frame would have given.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ProgramRunner.h"
#include "app/ScriptPlayer.h"
#include "engine/Display.h"
#include "engine/Time.h"

namespace {

// Paints the whole screen in a colour that tells the frame it was drawn in.
struct FramePainter final : engine::Subsystem {
    // Frame numbers in the order they were drawn; a frame that the filter skips leaves no entry.
    std::vector<long> drawn;
    int Order() const override { return 150; }  // over the world pass, which clears the screen
    void Draw() override {
        long f = engine::Time::frameCount;
        drawn.push_back(f);
        // Red takes the low eight bits of the frame number, green the next eight, and blue is a
        // fixed mark. Frame 300 becomes red 44, green 1, blue 7.
        SDL_SetRenderDrawColor(engine::Display::Renderer(), static_cast<uint8_t>(f), static_cast<uint8_t>(f >> 8), 7, 255);
        SDL_RenderClear(engine::Display::Renderer());
    }
};

// Turns the first pixel back into a frame number: red 44 and green 1 give 44 + 256 = 300. The
// result is -1 if the picture cannot be loaded or lacks the blue mark. Converting to RGBA32 first
// fixes the byte order whatever format the file had.
long FrameInShot(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    long f = p[2] == 7 ? p[0] | (p[1] << 8) : -1;
    SDL_FreeSurface(s);
    return f;
}

class HeadlessDraw : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::Display::Open(true, 64, 36, "test"));
        dir = testutil::TempDir("headless-draw");
    }
    void TearDown() override {
        engine::Engine::Get().SetDrawFilter({});
        engine::Display::Close();
        EngineTest::TearDown();
    }

    // Plays the script to its end; returns the frames that were drawn.
    std::vector<long> Play(const std::string& text, bool onlyAskedFor) {
        // The tests compare frame numbers between two plays, so each play starts from a reset
        // engine.
        engine::Engine::Get().Reset();
        app::ScriptPlayer script;
        std::string error;
        EXPECT_TRUE(script.Load(text, error)) << error;
        FramePainter painter;
        auto& e = engine::Engine::Get();
        e.AddSubsystem(&script);
        e.AddSubsystem(&painter);
        // The filter holds a reference to the local script, so it has to be cleared below before
        // the script goes out of scope. The two subsystems are removed there for the same reason.
        if (onlyAskedFor) e.SetDrawFilter([&] { return script.WantsThisFrameDrawn(); });
        // The limit of 400 frames, under seven seconds of game time, stops a script that never
        // finishes from hanging the test.
        for (int i = 0; i < 400 && !script.Finished(); ++i) e.Frame(1.0f / 60.0f);
        e.SetDrawFilter({});
        e.RemoveSubsystem(&painter);
        e.RemoveSubsystem(&script);
        EXPECT_FALSE(script.failed);
        return painter.drawn;
    }
    std::string dir;
};

// Half a second at 60 frames a second is about 30 frames, which is why the unfiltered play must
// draw more than 30.
TEST_F(HeadlessDraw, OnlyTheFramesAScriptPhotographsAreDrawnAndTheirPicturesAreThoseOfEveryFrameDrawing) {
    const std::string script = "wait 5\n"
                               "screenshot " + dir + "/a.png\n"
                               "press D\n"
                               "wait 0.5s\n"
                               "# a wait of no frames does not put the picture off\n"
                               "wait 0\n"
                               "screenshot " + dir + "/b.png\n"
                               "screenshot " + dir + "/c.png\n"
                               "wait 1\n"
                               "release D\n"
                               "wait 3\n"
                               "quit\n";
    std::vector<long> every = Play(script, false);
    // The numbers are read now because the second play writes its pictures to the same paths.
    long a = FrameInShot(dir + "/a.png"), b = FrameInShot(dir + "/b.png"), c = FrameInShot(dir + "/c.png");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    EXPECT_EQ(c, b) << "two screenshots in a row show the same frame";
    EXPECT_GT(every.size(), 30u);

    std::vector<long> asked = Play(script, true);
    // Three screenshots cost two drawn frames, since b and c show the same one.
    EXPECT_EQ(asked, (std::vector<long>{a, b}));
    EXPECT_EQ(FrameInShot(dir + "/a.png"), a);
    EXPECT_EQ(FrameInShot(dir + "/b.png"), b);
    EXPECT_EQ(FrameInShot(dir + "/c.png"), b);
}

TEST_F(HeadlessDraw, AScreenshotOfAFrameThatWasNotDrawnDrawsItFirst) {
    // The first command runs before any frame was drawn.
    std::vector<long> drawn = Play("screenshot " + dir + "/first.png\nwait 2\nquit\n", true);
    // The one drawing is made for the screenshot; the two frames waited afterwards add none.
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_GE(FrameInShot(dir + "/first.png"), 0);
}

}  // namespace
