#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/DrawSprite.h"
#include "engine/render/detail/SpriteUpload.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace {
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;
using testutil::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class RenderSystemTest : public testutil::RenderTest {
protected:
    static SpriteRenderer* MakeSprite(const char* sprite, Vector3 at, const char* layer = "Default", int order = 0) {
        auto* go = GameObject::Create(sprite);
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingLayerName = layer;
        sr->sortingOrder = order;
        return sr;
    }
};

// 320x180 at 16 px per unit: the world origin is pixel (160, 90); one unit is 16 pixels, y grows upwards.
TEST_F(RenderSystemTest, ASpriteCoversExactlyItsPixelsAroundThePivot) {
    OpenDisplay();
    MakeCamera();
    MakeSprite("test/red", {2, 1, 0});  // 16x16, pivot centre: pixels x 184..199, y 66..81
    Frames(1);
    EXPECT_EQ(Pixel(192, 74), kRed);
    EXPECT_EQ(Pixel(184, 66), kRed);
    EXPECT_EQ(Pixel(199, 81), kRed);
    EXPECT_EQ(Pixel(183, 74), kBlack);
    EXPECT_EQ(Pixel(200, 74), kBlack);
    EXPECT_EQ(Pixel(192, 65), kBlack);
    EXPECT_EQ(Pixel(192, 82), kBlack);
    EXPECT_EQ(engine::RenderSystem::Get().renderersDrawn, 1);
}

TEST_F(RenderSystemTest, TheCameraPositionAndZoomMoveTheImage) {
    OpenDisplay();
    MakeCamera({2, 1}, 32);  // the sprite is now centred on screen and twice as large
    MakeSprite("test/red", {2, 1, 0});
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), kRed);
    EXPECT_EQ(Pixel(144, 74), kRed);
    EXPECT_EQ(Pixel(175, 105), kRed);
    EXPECT_EQ(Pixel(143, 90), kBlack);
    EXPECT_EQ(Pixel(176, 90), kBlack);
}

TEST_F(RenderSystemTest, FlipMirrorsAroundThePivotAndNegativeScaleDoesTheSame) {
    OpenDisplay();
    MakeCamera();
    // "green" is 16x8 with its pivot at the bottom-left: unflipped it spans x 160..175 above y 90.
    auto* a = MakeSprite("test/green", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(Pixel(170, 85), kGreen);
    EXPECT_EQ(Pixel(150, 85), kBlack);
    a->flipX = true;
    Frames(1);
    EXPECT_EQ(Pixel(170, 85), kBlack);
    EXPECT_EQ(Pixel(150, 85), kGreen);
    a->flipX = false;
    a->transform()->SetLocalScale({-1, 1, 1});
    Frames(1);
    EXPECT_EQ(Pixel(150, 85), kGreen);
    a->flipY = true;  // with the negative x scale: mirrored both ways, below the pivot
    Frames(1);
    EXPECT_EQ(Pixel(150, 94), kGreen);
    EXPECT_EQ(Pixel(150, 85), kBlack);
}

TEST_F(RenderSystemTest, SortingLayerThenOrderThenCreationDecideWhatIsOnTop) {
    OpenDisplay();
    MakeCamera();
    // All three overlap at the origin.
    MakeSprite("test/red", {0, 0, 0}, "Foreground", 0);
    MakeSprite("test/blue", {0, 0, 0}, "Default", 100);
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), kRed);  // a later layer wins over any order
    auto* g = MakeSprite("test/green", {-0.5f, -0.25f, 0}, "Foreground", 1);
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), kGreen);
    g->sortingOrder = -1;
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), kRed);
    g->sortingOrder = 0;  // equal: the one made later is drawn later
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), kGreen);
    g->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), kRed);
}

TEST_F(RenderSystemTest, AMissingSpriteIsDrawnAsAMagentaPlaceholderAtItsPlace) {
    OpenDisplay();
    MakeCamera();
    testutil::LogCapture log;
    MakeSprite("test/nothing", {-2, 0, 0});
    Frames(2);
    EXPECT_EQ(log.Count("art/test.json has no frame 'nothing'"), 1);
    // The placeholder is a 16x16 checker of 4 px squares centred on the pivot (pixels 120..135, 82..97),
    // magenta in its top-left square.
    EXPECT_EQ(Pixel(121, 83), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(Pixel(125, 83), (Rgba{24, 0, 24, 255}));
    EXPECT_EQ(Pixel(135, 97), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(Pixel(119, 90), kBlack);
    EXPECT_EQ(Pixel(136, 90), kBlack);
}

TEST_F(RenderSystemTest, ColourTintsAndTheMaterialColourFlashes) {
    OpenDisplay();
    MakeCamera();
    auto* sr = MakeSprite("test/red", {0, 0, 0});
    sr->color = engine::Color(0.5f, 1, 1, 1);
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), (Rgba{128, 0, 0, 255}));
    sr->color = engine::Color::white();
    sr->material.color = engine::Color(0, 0.5f, 0, 1);
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), (Rgba{255, 128, 0, 255}));
    sr->material.color = engine::Color::white();  // the full hit flash
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(150, 90), kBlack);  // only where the sprite is opaque
}

TEST_F(RenderSystemTest, TiledModeRepeatsTheFrameAndTheOffsetScrollsIt) {
    OpenDisplay();
    MakeCamera();
    constexpr Rgba kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255};
    // "split": 8x4, yellow then cyan. Tiled over 2 x 0.25 units = 32x4 pixels from the origin to the right.
    auto* sr = MakeSprite("test/split", {0, 0, 0});
    sr->drawMode = engine::SpriteDrawMode::Tiled;
    sr->size = {2, 0.25f};
    Frames(1);
    EXPECT_EQ(Pixel(161, 88), kYellow);
    EXPECT_EQ(Pixel(165, 88), kCyan);
    EXPECT_EQ(Pixel(185, 88), kYellow);
    EXPECT_EQ(Pixel(191, 88), kCyan);
    EXPECT_EQ(Pixel(192, 88), kBlack);
    sr->material.offset = {0.5f, 0};  // half a frame along: the colours swap
    Frames(1);
    EXPECT_EQ(Pixel(161, 88), kCyan);
    EXPECT_EQ(Pixel(165, 88), kYellow);
    EXPECT_EQ(Pixel(191, 88), kYellow);
    sr->material.offset = {};
    sr->material.scrollSpeed = {0.5f, 0};  // half a frame per second of game time
    engine::Time::time = 1;
    engine::RenderSystem::Get().Render();
    EXPECT_EQ(Pixel(161, 88), kCyan);
}

TEST_F(RenderSystemTest, AGlobalLightDarkensTheLitLayersAndPointLightsBrightenAroundThem) {
    OpenDisplay();
    MakeCamera();
    MakeSprite("test/red", {-4, 0, 0});
    MakeSprite("test/red", {4, 0, 0});
    MakeSprite("test/red", {-4, 2, 0}, "Light");  // glows are not darkened
    auto* global = GameObject::Create("Ambient")->AddComponent<engine::Light2D>();
    global->lightType = engine::LightType::Global;
    global->color = engine::Color(0.25f, 0.25f, 0.25f, 1);
    auto* torch = GameObject::Create("Torch");
    torch->transform()->SetPosition({4, 0, 0});
    torch->AddComponent<engine::Light2D>()->outerRadius = 3;
    Frames(1);
    Rgba dark = Pixel(96, 90), bright = Pixel(224, 90), glow = Pixel(96, 58);
    EXPECT_NEAR(dark.r, 64, 3);
    EXPECT_EQ(dark.g, 0);
    EXPECT_GT(bright.r, 240);
    EXPECT_EQ(glow, kRed);
    global->SetEnabled(false);  // no global light: unlit, full brightness
    Frames(1);
    EXPECT_EQ(Pixel(96, 90), kRed);
}

TEST_F(RenderSystemTest, ScreenAndWorldPointsConvertBothWaysOnTheMainCamera) {
    OpenDisplay();
    auto* cam = MakeCamera({10, 5}, 32)->GetComponent<engine::Camera>();
    ASSERT_EQ(engine::Camera::main(), cam);
    // Screen points have their origin at the bottom-left.
    Vector3 w = cam->ScreenToWorldPoint({160 + 64, 90 + 32, 0});
    EXPECT_FLOAT_EQ(w.x, 12);
    EXPECT_FLOAT_EQ(w.y, 6);
    EXPECT_FLOAT_EQ(w.z, -10);
    Vector3 s = cam->WorldToScreenPoint({12, 6, 0});
    EXPECT_FLOAT_EQ(s.x, 224);
    EXPECT_FLOAT_EQ(s.y, 122);
    EXPECT_FLOAT_EQ(cam->halfHeight(), 90.0f / 32);
    EXPECT_FLOAT_EQ(cam->aspect(), 320.0f / 180);
    engine::Rect r = cam->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 5);
    EXPECT_FLOAT_EQ(r.width, 10);
    // Without the pixel-perfect component the orthographic size sets the scale.
    cam->GetComponent<engine::PixelPerfectCamera>()->SetEnabled(false);
    cam->orthographicSize = 4.5f;
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 20);
    cam->orthographicSize = 0;  // never a division by zero
    EXPECT_TRUE(std::isfinite(cam->ScreenToWorldPoint({0, 0, 0}).x));
}

TEST_F(RenderSystemTest, ZoomedInTheWorldIsDrawnAtArtResolutionAndAScreenWideTintIsAppliedToItOnce) {
    OpenDisplay();
    MakeCamera({0, 0}, 48);  // three screen pixels per art pixel
    MakeSprite("test/red", {0, 0, 0});
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* tint = GameObject::Create("Tint", canvas->transform());
    tint->AddComponent<engine::UIRect>()->SetStretch();
    auto* image = tint->AddComponent<engine::Image>();
    image->multiply = true;
    image->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    Frames(1);
    // The 16x16 frame covers 48x48 screen pixels around the centre, every art pixel three wide.
    EXPECT_EQ(Pixel(160, 90), (Rgba{128, 0, 0, 255})) << "tinted once, by the world pass";
    EXPECT_EQ(Pixel(136, 66), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(Pixel(183, 113), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(Pixel(135, 90), kBlack);
    EXPECT_EQ(Pixel(184, 90), kBlack);
    EXPECT_TRUE(engine::RenderSystem::Get().worldTintApplied);
    EXPECT_EQ(engine::RenderSystem::Get().lastWorldView.ppu, 16);

    // Straight to the screen, the same picture.
    engine::RenderSystem::Get().artResolution = false;
    Frames(1);
    engine::RenderSystem::Get().artResolution = true;
    EXPECT_EQ(Pixel(160, 90), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(Pixel(136, 66), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(Pixel(135, 90), kBlack);

    // A panel drawn first makes the tint the UI's own again: the panel is tinted with the world.
    auto* panel = GameObject::Create("Panel", canvas->transform());
    panel->transform()->SetSiblingIndex(0);
    auto* pr = panel->AddComponent<engine::UIRect>();
    pr->anchorMin = pr->anchorMax = {0, 0};
    pr->pivot = {0, 0};
    pr->sizeDelta = {60, 60};
    panel->AddComponent<engine::Image>()->color = engine::Color(0, 1, 0, 1);
    Frames(1);
    EXPECT_EQ(Pixel(160, 90), (Rgba{128, 0, 0, 255}));
    Rgba corner = Pixel(2, 177);
    EXPECT_EQ(corner.g, 128) << "the panel below the tint is tinted too";
}

TEST_F(RenderSystemTest, AKeptScaledCopyDrawsAsTheDirectOneAndTakesTheTexturesCurrentColour) {
    OpenDisplay();
    SDL_Renderer* r = engine::Display::Renderer();
    engine::detail::UploadPendingSprites();
    const engine::Sprite* red = engine::Sprites::Find("test/split");  // 8x4: yellow left half, cyan right half
    ASSERT_TRUE(red && red->texture);
    SDL_Rect src{static_cast<int>(red->rect.x), static_cast<int>(red->rect.y), 8, 4};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(red->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(red->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(red->texture, 255);
    SDL_FRect direct{10, 10, 24, 12}, kept{100, 10, 24, 12};
    SDL_RenderCopyF(r, red->texture, &src, &direct);
    engine::detail::CopyScaledKept(r, red->texture, src, kept);
    for (int y = 10; y < 22; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(Pixel(10 + x, y), Pixel(100 + x, y)) << x << "," << y;
    EXPECT_EQ(Pixel(100, 10), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(123, 21), (Rgba{0, 255, 255, 255}));
    // The next draw of the same copy, half transparent: the kept copy is blended as the texture now says.
    SDL_SetTextureAlphaMod(red->texture, 128);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    engine::detail::CopyScaledKept(r, red->texture, src, kept);
    Rgba faded = Pixel(100, 10);
    EXPECT_NEAR(faded.r, 128, 2);
    EXPECT_NEAR(faded.g, 128, 2);
    EXPECT_EQ(faded.b, 0);
    SDL_SetTextureAlphaMod(red->texture, 255);
}

}  // namespace
