// The black slides, the black mask, the ambient tint and the panel backgrounds, driven frame by frame.
#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Time.h"
#include "ui/HudTestObjects.h"
#include "ui/UIAmbientColor.h"
#include "ui/UIBackgroundAwake.h"

using namespace engine;
using namespace game;

namespace {

// The step of one frame. The tolerances below are multiples of it, since a fade or sweep can end
// only on a frame.
constexpr float kDt = 1.0f / 60.0f;

class ScreenTransitionsTest : public testutil::EngineTest {
protected:
    void TearDown() override {
        // One test stops game time, and the scale is global, so it is put back even if that test
        // ends early.
        Time::timeScale = 1;
        EngineTest::TearDown();
    }
    // Frames until `done` holds (at most `limit`); the real seconds they took.
    static float RunUntil(const std::function<bool()>& done, int limit = 200) {
        // The condition is checked before each frame, so one that already holds gives 0 seconds.
        // One that never holds gives 200 frames, about 3.33 seconds, which then fails the caller's
        // time check.
        int n = 0;
        while (!done() && n < limit) {
            Frames(1, kDt);
            ++n;
        }
        return n * kDt;
    }
};

TEST_F(ScreenTransitionsTest, ASweepCoversRunsItsActionOnceUncoversAndPlaysItsSound) {
    UIBlackslides* slides = hudtest::MakeSlides();
    GameObject* panel = slides->rectTransform->gameObject();
    // A position no sweep passes through, so the later comparison with (0, 0) cannot succeed
    // unless the action ran.
    Vector2 atAction{99, 99};
    int actions = 0;
    SoundObject::lastSingletonName.clear();
    UIBlackslides::Slide(UIBlackslides::SlidingType::RightToLeft, [&] {
        ++actions;
        atAction = slides->rectTransform->anchoredPosition;
    });
    EXPECT_EQ(SoundObject::lastSingletonName, "SwitchLevel");
    EXPECT_TRUE(panel->activeSelf());
    // Checked before any frame has run: the panel must already stand near its start at 1920, or it
    // would flash over the screen.
    EXPECT_GT(slides->rectTransform->anchoredPosition.x, 1800) << "enters from the right";
    float untilAction = RunUntil([&] { return actions > 0; });
    // Half a second of moving in and 0.15 of standing still make 0.65 seconds, or 39 frames.
    EXPECT_NEAR(untilAction, 0.65f, 2.5f * kDt);
    EXPECT_EQ(atAction, Vector2(0, 0)) << "the action runs while the screen is fully covered";
    float untilEnd = untilAction + RunUntil([] { return !UIBlackslides::isSliding(); });
    EXPECT_NEAR(untilEnd, 1.3f, 3.5f * kDt);  // 0.5 + 0.15 + 0.15 + 0.5
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(slides->rectTransform->anchoredPosition, Vector2(-1920, 0)) << "left at the far side";
}

TEST_F(ScreenTransitionsTest, ASweepStartPositionsFollowTheTable) {
    // Each sweep starts one full screen of 1920 by 1080 away on one side and ends as far away on
    // the other.
    struct Case {
        UIBlackslides::SlidingType type;
        Vector2 start, end;
    } cases[] = {{UIBlackslides::SlidingType::LeftToRight, {-1920, 0}, {1920, 0}},
                 {UIBlackslides::SlidingType::RightToLeft, {1920, 0}, {-1920, 0}},
                 {UIBlackslides::SlidingType::TopToDown, {0, 1080}, {0, -1080}},
                 {UIBlackslides::SlidingType::DownToTop, {0, -1080}, {0, 1080}}};
    for (const Case& c : cases) {
        Vector2 start, end;
        ASSERT_TRUE(UIBlackslides::Positions(c.type, start, end));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    Vector2 start, end;
    // A value outside the enum has no positions, which is reported by the result instead of a
    // guess.
    EXPECT_FALSE(UIBlackslides::Positions(static_cast<UIBlackslides::SlidingType>(7), start, end));
}

TEST_F(ScreenTransitionsTest, ASecondSweepCancelsTheFirstWhoseActionNeverRuns) {
    UIBlackslides* slides = hudtest::MakeSlides();
    std::vector<int> ran;
    testutil::LogCapture log;
    UIBlackslides::Slide(UIBlackslides::SlidingType::LeftToRight, [&] { ran.push_back(1); });
    // 20 frames are a third of a second, well before the action is due at 0.65, so the first sweep
    // is cut off with its action still waiting.
    Frames(20, kDt);
    UIBlackslides::Slide(UIBlackslides::SlidingType::DownToTop, [&] { ran.push_back(2); });
    EXPECT_TRUE(log.Contains("cancelled before its middle action ran"));
    RunUntil([] { return !UIBlackslides::isSliding(); });
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_FALSE(slides->rectTransform->gameObject()->activeSelf());

    // An action may start the next sweep itself (a respawn inside a room move): both actions run.
    ran.clear();
    // Here the first action has already begun when the new sweep replaces its own, so nothing is
    // lost. The two take about 0.65 + 1.3 = 1.95 seconds, or 117 frames, within the limit of 200.
    UIBlackslides::Slide(UIBlackslides::SlidingType::LeftToRight, [&] {
        ran.push_back(1);
        UIBlackslides::Slide(UIBlackslides::SlidingType::TopToDown, [&] { ran.push_back(2); });
    });
    RunUntil([] { return !UIBlackslides::isSliding(); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(slides->rectTransform->gameObject()->activeSelf());
}

TEST_F(ScreenTransitionsTest, AnUnknownSweepTypeHidesThePanelAndWithoutSlidesTheActionRunsAtOnce) {
    UIBlackslides* slides = hudtest::MakeSlides();
    int ran = 0;
    UIBlackslides::Slide(UIBlackslides::SlidingType::TopToDown, [&] { ++ran; });
    Frames(10, kDt);
    // The unknown type still cancels the running sweep, and neither action runs.
    UIBlackslides::Slide(static_cast<UIBlackslides::SlidingType>(9), [&] { ++ran; });
    EXPECT_FALSE(slides->rectTransform->gameObject()->activeSelf()) << "never left half over the screen";
    // 90 frames are 1.5 seconds, longer than a whole sweep of 1.3, so an action that was merely
    // late would show up.
    Frames(90, kDt);
    EXPECT_EQ(ran, 0);

    Destroy(slides->gameObject());
    Frames(1, kDt);
    // Requests are counted, and their type remembered, even when there are no slides to move.
    const int requests = UIBlackslides::slideCount;
    UIBlackslides::Slide(UIBlackslides::SlidingType::DownToTop, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << "a move must not wait for a sweep that cannot come";
    EXPECT_EQ(UIBlackslides::slideCount, requests + 1);
    EXPECT_EQ(UIBlackslides::lastType, UIBlackslides::SlidingType::DownToTop);
}

TEST_F(ScreenTransitionsTest, HidingFromSetVisibleClearsInHalfASecondAndRunsHiddenOnce) {
    UIBlackmask* mask = hudtest::MakeMask();
    Image* black = mask->blackMask.get();
    // The mask starts switched off, so the checks show that SetVisible switches it on itself.
    black->gameObject()->SetActive(false);
    int hidden = 0;
    mask->Hidden.AddListener([&] { ++hidden; });
    UIBlackmask::SetVisible();
    EXPECT_TRUE(UIBlackmask::isShown());
    EXPECT_EQ(black->color, Color::black());
    Frames(1, kDt);
    // The speed is alpha per second: from 1 down to 0 at speed 2 takes half a second.
    UIBlackmask::HideBlackMask(2);
    float before = black->color.a;
    Frames(10, kDt);
    EXPECT_LT(black->color.a, before);
    // The ten frames already spent fading belong to the duration and are added to the measured
    // rest.
    float took = 10 * kDt + RunUntil([] { return !UIBlackmask::isShown(); });
    EXPECT_NEAR(took, 0.5f, 1.5f * kDt);
    // Half a second more gives a second Hidden event the chance to show itself.
    Frames(30, kDt);
    EXPECT_EQ(hidden, 1);
}

TEST_F(ScreenTransitionsTest, ShowingCoversInAQuarterSecondAtSpeedFourAndStays) {
    UIBlackmask* mask = hudtest::MakeMask();
    Image* black = mask->blackMask.get();
    black->gameObject()->SetActive(false);
    UIBlackmask::ShowBlackMask(4);
    EXPECT_TRUE(UIBlackmask::isShown());
    EXPECT_LT(black->color.a, 0.1f) << "starts clear";
    // The fade routine is watched here because isShown() stays true after the mask has covered the
    // screen. At speed 4 the way from 0 to 1 takes 0.25 seconds, or 15 frames.
    float took = RunUntil([&] { return !mask->mask.IsRunning(); });
    EXPECT_NEAR(took, 0.25f, 1.5f * kDt);
    EXPECT_EQ(black->color, Color::black());
    Frames(60, kDt);
    EXPECT_TRUE(UIBlackmask::isShown()) << "a shown mask stays until it is hidden";

    // A hide half-way through a show starts again from solid black.
    UIBlackmask::ShowBlackMask(4);
    // Five of the fifteen frames leave the mask about a third covered, so an alpha above 0.95
    // after the hide can only come from starting again at black.
    Frames(5, kDt);
    UIBlackmask::HideBlackMask(2);
    EXPECT_GT(black->color.a, 0.95f);
    RunUntil([] { return !UIBlackmask::isShown(); });
    EXPECT_FALSE(UIBlackmask::isShown());
}

// With a speed of zero or less the alpha would never reach its goal, so such calls must jump to
// the end, and hiding must still raise its event.
TEST_F(ScreenTransitionsTest, TheMaskIsNeverLeftBlack) {
    UIBlackmask* mask = hudtest::MakeMask();
    int hidden = 0;
    mask->Hidden.AddListener([&] { ++hidden; });
    // A fade that could never arrive clears or covers at once.
    UIBlackmask::HideBlackMask(0);
    EXPECT_FALSE(UIBlackmask::isShown());
    EXPECT_EQ(hidden, 1);
    UIBlackmask::ShowBlackMask(-3);
    EXPECT_EQ(mask->blackMask->color, Color::black());
    UIBlackmask::HideBlackMask(-1);
    EXPECT_FALSE(UIBlackmask::isShown());
    // A mask image destroyed mid-fade ends the fade quietly.
    UIBlackmask::HideBlackMask(2);
    // The image goes while the routine is still using it, so the routine has to notice this and
    // stop.
    Destroy(mask->blackMask->gameObject());
    Frames(60, kDt);
    EXPECT_FALSE(mask->mask.IsRunning());
    // Without a mask every entry point does nothing.
    Destroy(mask->gameObject());
    Frames(1, kDt);
    UIBlackmask::SetVisible();
    UIBlackmask::ShowBlackMask(2);
    UIBlackmask::HideBlackMask(2);
    EXPECT_FALSE(UIBlackmask::isShown());
}

// The two effects follow different clocks: the mask fades in game time, the sweep moves in real
// time. A sweep can thus finish while the game is paused.
TEST_F(ScreenTransitionsTest, AtTimeScaleZeroTheMaskHoldsAndASweepStillCompletes) {
    UIBlackmask* mask = hudtest::MakeMask();
    UIBlackslides* slides = hudtest::MakeSlides();
    Time::timeScale = 0;
    UIBlackmask::HideBlackMask(2);
    int ran = 0;
    UIBlackslides::Slide(UIBlackslides::SlidingType::LeftToRight, [&] { ++ran; });
    // 1.5 seconds are enough for a whole sweep of 1.3, while the mask must not have moved at all.
    Frames(90, kDt);
    EXPECT_EQ(mask->blackMask->color.a, 1) << "game time stands still";
    EXPECT_TRUE(UIBlackmask::isShown());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(UIBlackslides::isSliding());
    EXPECT_FALSE(slides->rectTransform->gameObject()->activeSelf());
    Time::timeScale = 1;
    // 40 frames are about 0.67 seconds, more than the half second the fade needs once time runs
    // again.
    Frames(40, kDt);
    EXPECT_FALSE(UIBlackmask::isShown());
}

TEST_F(ScreenTransitionsTest, TheAmbientTintIsSetAtOnceAndPanelBackgroundsDarkenToTheirTarget) {
    UIAmbientColor::SetColor(Color::red());  // no instance: nothing happens
    GameObject* screen = hudtest::Child(nullptr, "Ambient");
    auto* ambient = screen->AddComponent<UIAmbientColor>();
    ambient->ambientImage = screen->AddComponent<Image>();
    UIAmbientColor::SetColor(Color(0.8f, 0.9f, 1, 1));
    EXPECT_EQ(ambient->ambientImage->color, Color(0.8f, 0.9f, 1, 1));

    // The third case asks for more than the limit: a target of 0.9 stops at 0.75.
    struct Case {
        float target;
        float expectAfter2s;
    } cases[] = {{0.75f, 0.75f}, {0.5f, 0.5f}, {0.9f, 0.75f}};  // never above 0.75
    for (const Case& c : cases) {
        GameObject* back = hudtest::Child(nullptr, "Back");
        // The object is kept off while its image and target are filled in, so switching it on
        // starts the fade with both in place.
        back->SetActive(false);
        auto* awake = back->AddComponent<UIBackgroundAwake>();
        awake->image = back->AddComponent<Image>();
        awake->targetAlpha = c.target;
        back->SetActive(true);
        EXPECT_EQ(awake->image->color, Color(0, 0, 0, 0)) << "black and clear when the panel opens";
        Frames(60, kDt);
        // After one second the alpha is 0.5 in all three cases. After two it would be 1, so the
        // target or the limit decides: 0.75 is reached after 1.5 seconds and then held.
        EXPECT_NEAR(awake->image->color.a, std::min(c.target, 0.5f), 0.02f) << "0.5 a second at speed 2";
        Frames(60, kDt);
        EXPECT_FLOAT_EQ(awake->image->color.a, c.expectAfter2s);
        Destroy(back);
    }
}

}  // namespace
