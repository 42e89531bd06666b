// The ring under the knight's feet while he uses something by standing beside it: it fills over the wait the
// usable asks for, is full when the usable acts, follows a lever's own progress, and is gone while he walks
// or a panel pauses the game.
#include "KnightScenario.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/character/UseRing.h"
#include "game/world/WoodenTrigger.h"

using namespace engine;
using namespace game;

namespace {

class UseRingTest : public knighttest::KnightScenarioTest {
protected:
    void StartWithRules() {
        Start();
        GameRules* rules = GameRules::gameRules.get();
        ASSERT_NE(rules, nullptr);
        rules->isFocused = true;
        rules->SetEnabled(true);
        Frames(1);
        rules->StopAllRoutines();  // no boot here
        Transform* t = knight->transform()->Find("UseRing");
        ASSERT_NE(t, nullptr) << "the knight's template carries the ring";
        ring = t->gameObject()->GetComponent<UseRing>();
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(ring->fill.get(), nullptr);
        ASSERT_NE(ring->track.get(), nullptr);
    }
    bool Drawn() const { return ring->fill->isActiveAndEnabled() && ring->track->isActiveAndEnabled(); }
    UseRing* ring = nullptr;
};

TEST_F(UseRingTest, AtAColdBrazierTheRingFillsOverTheWaitAndIsFullWhenItAsks) {
    StartWithRules();
    EXPECT_FALSE(Drawn()) << "no ring while nothing is used";
    BrazierCheckpoint* cold = Brazier("Brazier1");
    ASSERT_NE(cold, nullptr);
    const float bx = cold->transform()->position().x;
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > bx - 0.2f; }));
    EXPECT_FALSE(Drawn()) << "walking up to it uses nothing";

    std::vector<float> shares;
    for (int i = 0; i < 200 && !UIModalPanelsManager::isVisible(); ++i) {
        Frames(1);
        if (Drawn()) shares.push_back(ring->shown());
    }
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    ASSERT_GE(shares.size(), 100u) << "the ring shows through the two seconds of the wait";
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << "it only fills";
    EXPECT_LT(shares.front(), 0.1f);
    EXPECT_GT(shares.back(), 0.95f) << "full as the brazier asks";
    // The arc drawn is the share shown: it ends where that share of the ring lies.
    EXPECT_EQ(ring->fill->positionCount(), static_cast<int>(UseRing::Arc(ring->radius, shares.back(), ring->segments).size()));

    Frames(1);
    EXPECT_FALSE(Drawn()) << "the question pauses the game, and the ring goes";
    Tap(Key::Escape);
    Frames(1);
    Hold(Key::D);
    Play(30, [&] { EXPECT_FALSE(Drawn()); });
    Release(Key::D);
}

TEST_F(UseRingTest, AtALeverTheRingShowsHowFarTheLeverIsPulledAndGoesWhenItIsThrown) {
    StartWithRules();
    GameObject* g = Spawn("world/Lever", At() + Vector3(0.2f, 0, 0));
    ASSERT_NE(g, nullptr);
    auto* lever = g->GetComponent<WoodenTrigger>();
    ASSERT_NE(lever, nullptr);
    bool seen = false;
    for (int i = 0; i < 120 && !lever->isShutdown; ++i) {
        Frames(1);
        if (lever->isShutdown) break;
        if (lever->progress <= 0) continue;
        ASSERT_TRUE(Drawn()) << "frame " << i;
        EXPECT_NEAR(ring->shown(), lever->progress, 1.0f / static_cast<float>(ring->segments));
        seen = true;
    }
    EXPECT_TRUE(seen);
    ASSERT_TRUE(lever->isShutdown) << "standing a second throws it";
    Frames(1);
    EXPECT_FALSE(Drawn()) << "a thrown lever is used no more";
}

// Drawn as a player sees it (the PNG is kept in BRAZIER_SCREENS_SHOTS when set): halfway through the wait a
// bright arc lies around the knight's feet, over the dark floor.
TEST_F(UseRingTest, TheHalfFilledRingIsDrawnBrightAroundTheKnightsFeet) {
    ASSERT_TRUE(Display::Open(true, 1280, 720, "test"));
    StartWithRules();
    const float bx = Brazier("Brazier1")->transform()->position().x;
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > bx - 0.2f; }));
    for (int i = 0; i < 120 && ring->shown() < 0.5f; ++i) Frames(1);
    ASSERT_TRUE(Drawn());
    ASSERT_NEAR(ring->shown(), 0.5f, 0.05f);
    Camera* camera = CameraManager::main();
    ASSERT_NE(camera, nullptr);
    // Pixels of the ring's gold in a box around the feet (the room's tint takes a fifth off its red).
    auto gold = [&] {
        RenderSystem::Get().Render();
        const Vector3 a = camera->WorldToScreenPoint(At() + Vector3(-1, -0.4f, 0));
        const Vector3 b = camera->WorldToScreenPoint(At() + Vector3(1, 0.4f, 0));
        SDL_Rect r{static_cast<int>(a.x), Display::Height() - static_cast<int>(b.y), static_cast<int>(b.x - a.x),
                   static_cast<int>(b.y - a.y)};
        std::vector<uint8_t> px(static_cast<std::size_t>(r.w * r.h * 4));
        SDL_RenderReadPixels(Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, px.data(), r.w * 4);
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] > 170 && px[i + 1] > 100 && px[i + 2] < 140;
        return n;
    };
    const int withRing = gold();
    if (const char* dir = std::getenv("BRAZIER_SCREENS_SHOTS")) Display::SaveScreenshot(std::string(dir) + "/use_ring.png");
    ring->fill->SetEnabled(false);
    const int without = gold();
    EXPECT_GT(withRing - without, 150) << "the filled arc stands out: " << withRing << " gold pixels against " << without;
    Display::Close();
}

TEST(UseRingArc, TheArcStartsAtTheFrontAndGoesRoundThroughTheRightSide) {
    const Vector2 r(0.6f, 0.2f);
    EXPECT_LT(UseRing::Arc(r, 0, 8).size(), 2u);
    const struct {
        float share;
        Vector3 end;
        std::size_t points;
    } cases[] = {{0.25f, {0.6f, 0, 0}, 3},
                 {0.5f, {0, 0.2f, 0}, 5},
                 {0.3f, {0.6f * std::cos(0.1f * 3.14159265f), 0.2f * std::sin(0.1f * 3.14159265f), 0}, 4},  // between points
                 {1, {0, -0.2f, 0}, 9},
                 {3, {0, -0.2f, 0}, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        const std::vector<Vector3> arc = UseRing::Arc(r, c.share, 8);
        ASSERT_EQ(arc.size(), c.points);
        EXPECT_NEAR(arc.front().x, 0, 1e-5f);
        EXPECT_NEAR(arc.front().y, -0.2f, 1e-5f) << "from the front";
        EXPECT_NEAR(arc.back().x, c.end.x, 1e-5f);
        EXPECT_NEAR(arc.back().y, c.end.y, 1e-5f);
    }
}

}  // namespace
