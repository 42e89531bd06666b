/*
 * Checks how the game camera picks its scale, stays inside the current room, shakes on a hit,
 * passes taps on to the menu character and plays scripted moves. The fixture opens a headless
 * display and puts the camera components on one object; tests then call the manager's static
 * functions, step frames and compare the position, zoom and pixels per unit. A running cinematic
 * takes the place of the per-frame scale and bounds update, so several tests look for that update
 * to tell whether it has ended. Expected positions depend on the window size, since that fixes how
 * much of a room the view covers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "audio/SoundListener.h"
#include "engine/Display.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "fx/CameraManager.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"
#include "ui/MenuCharacter.h"

namespace {
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::CameraManager;

// A 1000x600 screen: at zoomScale 0 the PPU is 40, the half height 7.5 and the half width 12.5 units.
class CameraManagerTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes gtest skip the test body, which would otherwise use the null
        // pointers below.
        ASSERT_TRUE(engine::Display::Open(true, 1000, 600, "test"));
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
        pixel = cameraObject->AddComponent<engine::PixelPerfectCamera>();
        manager = cameraObject->AddComponent<CameraManager>();
    }
    void TearDown() override {
        // The shake test leaves its fixed random source installed; without this, later tests would
        // draw from it too.
        engine::Random::ClearOverrides();
        EngineTest::TearDown();
        engine::UISystem::Get().ResetPointers();
        engine::Display::Close();
    }
    // The rules singleton with a current room centred at `at`; disabled so that it never starts the game flow.
    game::LevelBox* MakeRoom(Vector2 at, int boxSize = 20) {
        // A second call in the same test reuses the rules object and only swaps the current room,
        // so the last room made is the one that bounds the view.
        game::GameRules* rules = game::GameRules::gameRules.get();
        if (!rules) {
            rules = GameObject::Create("GameRules")->AddComponent<game::GameRules>();
            rules->SetEnabled(false);
        }
        auto* roomObject = GameObject::Create("Room");
        roomObject->transform()->SetPosition({at.x, at.y, 0});
        auto* room = roomObject->AddComponent<game::LevelBox>();
        // boxSize acts as a half extent: a room at 0 with size 20 has its walls at -20 and 20.
        room->boxSize = boxSize;
        rules->currentLevelBox = room;
        return room;
    }
    Vector3 CameraPosition() const { return cameraObject->transform()->position(); }

    GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::PixelPerfectCamera* pixel = nullptr;
    CameraManager* manager = nullptr;
};

// The scale is linear in the zoom, which is clamped to 0..1: at width 1000 it runs from 40 to 104,
// so 0.5 gives 40 + 64 / 2 = 72, while 3 and -1 give the two ends. At zoom 0 it is the width over
// 25, rounded down: 1280 / 25 = 51.2 gives 51.
TEST_F(CameraManagerTest, TheScaleFollowsTheScreenWidthAndTheZoom) {
    struct Case {
        float zoom;
        int width;
        int ppu;
    } cases[] = {
        {0, 1000, 40}, {1, 1000, 104}, {0.5f, 1000, 72}, {3, 1000, 104}, {-1, 1000, 40}, {0, 1280, 51}, {0, 1920, 76},
        {0, 10, 1},  // narrower than 25 pixels: floor gives 0, which would divide by zero
        {0, 0, 1},
    };
    for (auto& c : cases) EXPECT_EQ(CameraManager::PixelsPerUnit(c.zoom, c.width), c.ppu) << c.zoom << " " << c.width;
    Frames(1);
    EXPECT_EQ(pixel->assetsPPU, 40);
    // Half of 600 pixels at 40 per unit is 7.5; the aspect 1000 / 600 turns that into 12.5 across.
    EXPECT_FLOAT_EQ(camera->halfHeight(), 7.5f);
    EXPECT_FLOAT_EQ(camera->halfHeight() * camera->aspect(), 12.5f);
    manager->zoomScale = 1;
    Frames(1);
    EXPECT_EQ(pixel->assetsPPU, 104);
}

TEST_F(CameraManagerTest, TheViewIsPushedBackInsideTheRoom) {
    MakeRoom({0, 0});
    // The left edge would be at -9.5 - 12.5 = -22, so x moves right by 2 to -7.5. The top edge at
    // 3 + 7.5 stays inside the wall at 20, so y is kept. The requested z is ignored in favour of
    // -10.
    CameraManager::SetCameraPosition({-9.5f, 3, 7});  // the view would cross the left wall by 2
    EXPECT_EQ(CameraPosition(), Vector3(-7.5f, 3, -10));
    CameraManager::SetCameraPosition({15, -16, 0});  // right wall by 7.5, floor by 3.5
    EXPECT_EQ(CameraPosition(), Vector3(7.5f, -12.5f, -10));
    CameraManager::SetCameraPosition({1, 2, 0});
    EXPECT_EQ(CameraPosition(), Vector3(1, 2, -10));
}

TEST_F(CameraManagerTest, ARoomNarrowerThanTheViewMirrorsTheRequest) {
    MakeRoom({0, 0}, 10);
    // Left wall crossed by 2 and right wall by 3: one unit left of the request.
    CameraManager::SetCameraPosition({0.5f, 0, 0});
    EXPECT_FLOAT_EQ(CameraPosition().x, -0.5f);
    MakeRoom({4, 0}, 10);  // both walls crossed: x0 + x1 - x = -6 + 14 - 3
    CameraManager::SetCameraPosition({3, 0, 0});
    EXPECT_FLOAT_EQ(CameraPosition().x, 5);
}

TEST_F(CameraManagerTest, WithoutACurrentRoomTheCameraStaysAndEachFrameReclampsOtherwise) {
    cameraObject->transform()->SetPosition({30, 30, -10});
    // Without a room to clamp against, the request is dropped altogether, not applied unbounded.
    CameraManager::SetCameraPosition({0, 0, 0});
    EXPECT_EQ(CameraPosition(), Vector3(30, 30, -10));
    Frames(1);
    EXPECT_EQ(CameraPosition(), Vector3(30, 30, -10));
    MakeRoom({0, 0});
    Frames(1);
    // The manager's own update clamps a position that was set directly on the transform: 20 - 12.5
    // = 7.5 across and 20 - 7.5 = 12.5 up.
    EXPECT_EQ(CameraPosition(), Vector3(7.5f, 12.5f, -10));
}

TEST_F(CameraManagerTest, AShakeJittersOnlyInEvenSecondsAndReturnsToItsPointAfterATenthOfASecond) {
    MakeRoom({0, 0});
    Frames(1);
    // The counter makes successive draws alternate 1, -1, 1 and so on, so the first shake offset
    // is known exactly.
    engine::Random::SetOverrides({nullptr, [n = 0](float, float) mutable { return ++n % 2 ? 1.0f : -1.0f; }});
    // The point lies well within the room's limits of 7.5 and 12.5, so the bounds alter neither it
    // nor the jittered position.
    cameraObject->transform()->SetPosition({2, 1, -10});
    engine::Time::time = 0.5f;
    CameraManager::ShockCamera();
    // The resting point is stored when the shake starts, and the camera is put back there exactly
    // once the time runs out.
    EXPECT_EQ(manager->shockPoint, Vector2(2, 1));
    EXPECT_NEAR(CameraPosition().x, 2.1f, 1e-5f);  // (r1 * 0.1, r2 * 0.3) with r1 = 1, r2 = -1
    EXPECT_NEAR(CameraPosition().y, 0.7f, 1e-5f);
    Frames(3);
    EXPECT_GT(manager->shockTime, 0);
    Frames(4);
    EXPECT_LE(manager->shockTime, 0);
    EXPECT_EQ(CameraPosition(), Vector3(2, 1, -10));

    engine::Time::time = 1.5f;  // an odd second: no visible shake
    CameraManager::ShockCamera();
    for (int i = 0; i < 8; ++i) {
        // Checking before each step also covers the position straight after ShockCamera, before a
        // frame has passed.
        EXPECT_EQ(CameraPosition(), Vector3(2, 1, -10));
        Frames(1);
    }
    EXPECT_LE(manager->shockTime, 0);
}

TEST_F(CameraManagerTest, WithCameraShakeSwitchedOffAHitLeavesTheCameraStill) {
    MakeRoom({0, 0});
    Frames(1);
    cameraObject->transform()->SetPosition({2, 1, -10});
    engine::Time::time = 0.5f;
    CameraManager::shakeEnabled = false;
    CameraManager::ShockCamera();
    EXPECT_LE(manager->shockTime, 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(CameraPosition(), Vector3(2, 1, -10));
        Frames(1);
    }
    // The switch is static and would stay off for later tests. The checks above are EXPECTs, which
    // do not return early, so this line is reached even when one fails.
    CameraManager::shakeEnabled = true;
    CameraManager::ShockCamera();
    EXPECT_GT(manager->shockTime, 0) << "switched on again, hits shake";
}

TEST_F(CameraManagerTest, TappingNearTheMenuKnightKillsItButNotThroughTheInterface) {
    Frames(1);  // the scale: 40 px per unit, the camera at the origin
    auto* knightObject = GameObject::Create("MenuKnight");
    knightObject->transform()->SetPosition({3, 1, 0});
    auto* knight = knightObject->AddComponent<game::MenuCharacter>();
    auto tap = [&](Vector2 screen) {
        // Screen y counts upwards and the camera sits at pixel (500, 300), so the knight at (3, 1)
        // is at (500 + 3 * 40, 300 + 40) = (620, 340).
        engine::Input::SetMousePosition(screen);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    };
    // A panel over the whole screen takes the tap.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* panel = GameObject::Create("Panel", canvas->transform());
    auto* rect = panel->AddComponent<engine::UIRect>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // The anchors span the parent, so a zero sizeDelta means exactly the parent's size.
    rect->sizeDelta = {0, 0};
    panel->AddComponent<engine::Image>();
    Frames(1);
    EXPECT_TRUE(CameraManager::UnderUI());
    tap({620, 340});  // right on the knight, but over the panel
    EXPECT_LE(knight->immortalTime, 0) << "not killed";
    canvas->SetActive(false);
    Frames(1);
    // The misses come before the hit, because a kill raises immortalTime and would spoil a later
    // check that nothing was hit. The reach lies between the 1.41 units that hit and the 2 that
    // miss.
    tap({500 + 5 * 40, 340});  // 2 units to the right: not within
    EXPECT_LE(knight->immortalTime, 0) << "not killed";
    tap({500 + 4 * 40, 340 + 40});  // 1.41 units away
    EXPECT_GT(knight->immortalTime, 0) << "killed: it blinks while it comes back";
}

TEST_F(CameraManagerTest, TheListenerFollowsTheKnightWithZoomLevelOne) {
    auto* listenerObject = GameObject::Create("Listener");
    auto* ear = GameObject::Create("Ear", listenerObject->transform());
    auto* listener = listenerObject->AddComponent<game::SoundListener>();
    listener->listenerObject = ear;
    Frames(1);
    EXPECT_EQ(listenerObject->transform()->position(), Vector3());  // no knight: not moved
    auto* knight = GameObject::Create("Knight");
    // The depth of 6 shows that only x and y are followed: the listener's own z stays 0, and the
    // distance goes into the ear's local z.
    knight->transform()->SetPosition({4, 5, 6});
    knight->AddComponent<game::Character>()->SetGravityScale(0);  // held in the air
    Frames(1);
    EXPECT_EQ(listenerObject->transform()->position(), Vector3(4, 5, 0));
    EXPECT_FLOAT_EQ(ear->transform()->localPosition().z, -2.5f);
}

TEST_F(CameraManagerTest, CinematicMoveAndScaleSuspendTheFrameUpdateUntilTheyEnd) {
    MakeRoom({0, 0});
    Frames(1);
    // The last argument is a rate, so larger values finish sooner: 2 is still running after 15
    // frames and done by 35, 4 is done within 16, and 1 within 70.
    CameraManager::CinematicMove({30, 0, 5}, 2);  // outside the room: the end is placed without bounds
    EXPECT_TRUE(CameraManager::IsCinematicRunning());
    Frames(15);
    EXPECT_TRUE(CameraManager::IsCinematicRunning());
    EXPECT_FLOAT_EQ(CameraPosition().x, 7.5f);  // the steps on the way go through the bounds
    Frames(20);
    EXPECT_FALSE(CameraManager::IsCinematicRunning());
    // A cinematic that runs to its end clears the handle.
    EXPECT_FALSE(CameraManager::cinematicCamera.state());
    Frames(1);  // the next frame clamps again
    EXPECT_EQ(CameraPosition(), Vector3(7.5f, 0, -10));

    CameraManager::CinematicScale(1, 4);
    Frames(16);
    EXPECT_FLOAT_EQ(manager->zoomScale, 1);
    EXPECT_EQ(pixel->assetsPPU, 104);
    EXPECT_FALSE(CameraManager::IsCinematicRunning());

    // This goes back from zoom 1 to 0. The target lies inside the limits for zoom 0, so the
    // clamping that resumes afterwards leaves it in place.
    CameraManager::CinematicMoveAndScale({3, 4, 0}, 0, 1);
    Frames(70);
    EXPECT_EQ(CameraPosition(), Vector3(3, 4, -10));
    EXPECT_FLOAT_EQ(manager->zoomScale, 0);
}

TEST_F(CameraManagerTest, AStoppedCinematicKeepsItsHandleButTheManagerResumes) {
    MakeRoom({0, 0});
    // The tiny rate keeps the move far from finished after two frames, so it is StopCinematic that
    // ends it.
    CameraManager::CinematicMove({5, 0, 0}, 0.01f);
    Frames(2);
    CameraManager::StopCinematic();
    EXPECT_TRUE(CameraManager::cinematicCamera.state() == nullptr || !CameraManager::IsCinematicRunning());
    EXPECT_FALSE(CameraManager::IsCinematicRunning());
    manager->zoomScale = 1;
    Frames(1);
    EXPECT_EQ(pixel->assetsPPU, 104);  // the per-frame scale update runs again
}

TEST_F(CameraManagerTest, CinematicFixedEndsWhenTheDistanceGrowsAndAStartEqualToItsTargetNeverDividesByZero) {
    MakeRoom({0, 0});
    CameraManager::CinematicFixed({-3, 0, 0}, {3, 0, 0}, 6, 0.5f);
    // Zoom and pixels per unit are set within the call itself; no frame has run yet.
    EXPECT_FLOAT_EQ(manager->zoomScale, 0.5f);
    EXPECT_EQ(pixel->assetsPPU, 72);
    Frames(90);
    EXPECT_FALSE(CameraManager::IsCinematicRunning());
    EXPECT_EQ(CameraPosition(), Vector3(3, 0, -10));

    // Here the distance starts at zero and never grows, so the end condition is not met and the
    // camera holds its point.
    CameraManager::CinematicFixed({1, 1, 0}, {1, 1, 0}, 5, 0);
    Frames(30);
    Vector3 p = CameraPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(p, Vector3(1, 1, -10));
    EXPECT_TRUE(CameraManager::IsCinematicRunning());  // it runs until stopped
    CameraManager::StopCinematic();
    EXPECT_FALSE(CameraManager::IsCinematicRunning());
}

TEST_F(CameraManagerTest, AttachingFollowsAnObjectUntilItIsGone) {
    auto* target = GameObject::Create("Boss");
    target->transform()->SetPosition({10, 0, 0});
    CameraManager::CinematicAttachToObject(target);
    // The stored zoom is not clamped; only PixelsPerUnit limits it, so 3 shows the same scale as
    // 1.
    EXPECT_FLOAT_EQ(manager->zoomScale, 3);
    Frames(60);
    // No room exists in this test, so following does not depend on one, unlike SetCameraPosition.
    EXPECT_NEAR(CameraPosition().x, 10, 0.01f);
    EXPECT_FLOAT_EQ(CameraPosition().z, -10);
    engine::Destroy(target);
    Frames(2);
    EXPECT_FALSE(CameraManager::IsCinematicRunning());
    EXPECT_FLOAT_EQ(manager->zoomScale, 3);  // left as it is
}

}  // namespace
