// The UI drawn headless into the software surface: colours, fills, text (with Chinese) and the demo screen.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestUtil.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

class UiRenderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Display::Open(true, 1280, 720, "ui"));
    }
    // Counts pixels of a screen rect (pixels, top-left origin) that differ from `bg` by more than `tol`.
    static int Differing(const uitest::Pixels& px, int x0, int y0, int x1, int y1, SDL_Color bg, int tol = 40) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                SDL_Color c = px.At(x, y);
                if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > tol) ++n;
            }
        return n;
    }
    static bool Near(SDL_Color c, int r, int g, int b, int tol = 6) {
        return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
    }
};

TEST_F(UiRenderTest, DrawsPanelsFillsAndTextWhereTheLayoutPutsThem) {
    GameObject* canvas = MakeCanvas();
    // 1280x720 shows the 1920x1080 canvas at 2/3 scale.
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<UIRect>()->SetStretch();
    panel->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.6f, 1);
    // Half-transparent white over the panel, in the left half.
    GameObject* veil = MakeRect(canvas, "Veil", {0, 0.5f}, {0, 0.5f}, {0, 0}, {300, 300});
    veil->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
    // A dial filled a quarter, clockwise from the top: only its top-right quadrant shows.
    GameObject* dial = MakeRect(canvas, "Dial", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* fill = dial->AddComponent<Image>();
    fill->color = Color(1, 0, 0, 1);
    fill->imageType = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = 2;
    fill->fillAmount = 0.25f;
    // A bar filled 30% from the left.
    GameObject* bar = MakeRect(canvas, "Bar", {0.5f, 0}, {0.5f, 0}, {0, 150}, {600, 60});
    auto* barFill = bar->AddComponent<Image>();
    barFill->color = Color(0, 1, 0, 1);
    barFill->imageType = ImageType::Filled;
    barFill->fillMethod = FillMethod::Horizontal;
    barFill->fillAmount = 0.3f;
    // White text, Latin and Chinese, in the top strip; a faded group hides its second line.
    GameObject* label = MakeRect(canvas, "Label", {0.5f, 1}, {0.5f, 1}, {0, -90}, {1200, 120});
    auto* text = label->AddComponent<Text>();
    text->text = "Play 开始";
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    GameObject* hidden = MakeRect(canvas, "Hidden", {0.5f, 1}, {0.5f, 1}, {0, -300}, {1200, 120});
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    hidden->AddComponent<Text>()->text = "<b>invisible</b>";

    uitest::ClearScreen(0, 0, 0);
    Frame();
    auto px = uitest::ReadScreen();
    SDL_Color bg{51, 102, 153, 255};
    EXPECT_TRUE(Near(px.At(1200, 700), 51, 102, 153));
    // Veil: 150x... at the left edge, centred vertically: (51+255)/2 etc.
    EXPECT_TRUE(Near(px.At(20, 360), 153, 178, 204, 3));
    // Dial centre (640, 360), radius 100 px on screen.
    EXPECT_TRUE(Near(px.At(640 + 50, 360 - 50), 255, 0, 0));  // top-right
    EXPECT_TRUE(Near(px.At(640 - 50, 360 - 50), 51, 102, 153));  // top-left
    EXPECT_TRUE(Near(px.At(640 + 50, 360 + 50), 51, 102, 153));  // bottom-right
    // Bar (pivot at its bottom): x from 440 to 840 on screen, 30% is 440..560; y from 580 to 620.
    if (const char* o = std::getenv("BRAZIER_UI_DEMO_PNG")) Display::SaveScreenshot(std::string(o) + ".basic.png");
    EXPECT_TRUE(Near(px.At(450, 600), 0, 255, 0));
    EXPECT_TRUE(Near(px.At(550, 600), 0, 255, 0));
    EXPECT_TRUE(Near(px.At(600, 600), 51, 102, 153));
    // Text: glyphs in the label strip (y 20..100), on both the Latin and the Chinese side of its centre.
    int left = Differing(px, 440, 20, 640, 100, bg), right = Differing(px, 640, 20, 840, 100, bg);
    EXPECT_GT(left, 300);
    EXPECT_GT(right, 300);
    EXPECT_EQ(Differing(px, 0, 0, 1280, 19, bg), 0);  // nothing above the strip
    // The faded group draws nothing.
    EXPECT_EQ(Differing(px, 300, 160, 980, 240, bg), 0);
    // Run textures are reused from frame to frame.
    std::size_t cached = Fonts::CachedTextureCount();
    Frame();
    EXPECT_EQ(Fonts::CachedTextureCount(), cached);
}

TEST_F(UiRenderTest, ATextThatChangesEveryFrameKeepsOnlyItsRecentRunTextures) {
    GameObject* canvas = MakeCanvas();
    auto* clock = MakeRect(canvas, "Clock", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100})->AddComponent<Text>();
    const std::size_t before = Fonts::CachedTextureCount();
    // A clock that shows a new value on every drawn frame, for longer than the cache would ever hold.
    for (int i = 0; i < 1000; ++i) {
        clock->SetText("00:" + std::to_string(10000 + i));
        Frame();
    }
    EXPECT_LE(Fonts::CachedTextureCount(), before + 2 * 120 + 2) << "a texture per value shown would pile up";
    EXPECT_GE(Fonts::CachedTextureCount(), before + 1) << "the current value stays";
}

TEST_F(UiRenderTest, AMultiplyImageTintsWhatLiesBelowAndWhiteLeavesItAlone) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<UIRect>()->SetStretch();
    panel->AddComponent<Image>()->color = Color(0.8f, 0.6f, 1.0f, 1);
    GameObject* tint = MakeRect(canvas, "Tint", {0, 0.5f}, {0, 0.5f}, {0, 0}, {600, 1080});
    tint->GetComponent<UIRect>()->pivot = {0, 0.5f};
    auto* image = tint->AddComponent<Image>();
    image->multiply = true;
    image->color = Color(0.5f, 1.0f, 0.5f, 1);
    GameObject* weak = MakeRect(canvas, "Weak", {1, 0.5f}, {1, 0.5f}, {0, 0}, {600, 1080});
    weak->GetComponent<UIRect>()->pivot = {1, 0.5f};
    auto* half = weak->AddComponent<Image>();
    half->multiply = true;
    half->color = Color(0, 0, 0, 0.5f);  // half-strength black: halves what is below
    uitest::ClearScreen(0, 0, 0);
    Frame();
    auto px = uitest::ReadScreen();
    EXPECT_TRUE(Near(px.At(100, 360), 102, 153, 128, 3));  // (0.8, 0.6, 1.0) x (0.5, 1, 0.5)
    EXPECT_TRUE(Near(px.At(640, 360), 204, 153, 255, 3)) << "untouched between the two";
    EXPECT_TRUE(Near(px.At(1200, 360), 102, 77, 128, 3));
    image->color = Color::white();
    Frame();
    EXPECT_TRUE(Near(uitest::ReadScreen().At(100, 360), 204, 153, 255, 3)) << "white changes nothing";
}

TEST_F(UiRenderTest, MalformedMarkupDrawsAsTextWithoutTrouble) {
    GameObject* canvas = MakeCanvas();
    GameObject* label = GameObject::Create("Label", canvas->transform());
    label->AddComponent<UIRect>()->SetStretch();
    auto* text = label->AddComponent<Text>();
    text->text = "<size=99999>x</size> <color=#12>y <b <<>> </i> &amp &lt;b&gt; \xff\xfe bad utf8";
    text->fontSize = 40;
    uitest::ClearScreen(0, 0, 0);
    Frame();
    auto px = uitest::ReadScreen();
    EXPECT_GT(Differing(px, 0, 0, 1280, 60, {0, 0, 0, 255}), 100);
}

// The authored demo screen, loaded like any scene. With BRAZIER_UI_DEMO_PNG set, it is also written out.
TEST_F(UiRenderTest, DemoSceneLoadsDrawsAndAnswersTaps) {
    auto op = SceneManager::Get().LoadScene("UiDemo");
    Frame();
    ASSERT_TRUE(op->isDone);
    ASSERT_FALSE(op->failed) << op->error;
    for (int i = 0; i < 3; ++i) Frame();
    const char* out = std::getenv("BRAZIER_UI_DEMO_PNG");
    std::string path = out ? out : (std::filesystem::temp_directory_path() / "brazier-ui-demo.png").string();
    ASSERT_TRUE(Display::SaveScreenshot(path));
    auto px = uitest::ReadScreen();
    // The background colour #1C1A2B shows at the bottom-left corner.
    EXPECT_TRUE(Near(px.At(5, 715), 0x1C, 0x1A, 0x2B));
    // The Chinese button label draws glyphs (WenQuanYi), the menu panel behind it.
    GameObject* start = GameObject::Find("Canvas/Menu/Start/Label");
    ASSERT_NE(start, nullptr);
    Rect r = start->GetComponent<UIRect>()->screenRect();
    auto* startText = start->GetComponent<Text>();
    ASSERT_FALSE(startText->CurrentLayout().runs.empty());
    EXPECT_EQ(Fonts::FamilyName(startText->CurrentLayout().runs[0].face), "WenQuanYi Micro Hei");
    int white = 0;
    for (int y = static_cast<int>(720 - r.yMax()); y < static_cast<int>(720 - r.y); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            SDL_Color c = px.At(x, y);
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    EXPECT_GT(white, 200);

    // The coin sprite draws its gold pixels inside its rect.
    Rect coin = GameObject::Find("Canvas/Status/Coin")->GetComponent<UIRect>()->screenRect();
    int gold = 0;
    for (int y = static_cast<int>(720 - coin.yMax()); y < static_cast<int>(720 - coin.y); ++y)
        for (int x = static_cast<int>(coin.x); x < static_cast<int>(coin.xMax()); ++x) {
            SDL_Color c = px.At(x, y);
            if (c.r > 180 && c.g > 120 && c.b < 100) ++gold;
        }
    EXPECT_GT(gold, 500);

    // A copy of the menu keeps every authored field: sliced images, and clicks that open the options.
    GameObject* copy = Instantiate(GameObject::Find("Canvas/Menu"), GameObject::Find("Canvas")->transform());
    ASSERT_NE(copy, nullptr);
    auto* copiedImage = copy->transform()->Find("Options")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(copiedImage->imageType, ImageType::Sliced);
    EXPECT_EQ(copiedImage->sprite.name(), "ui/button");
    auto* copiedButton = copy->transform()->Find("Options")->gameObject()->GetComponent<Button>();
    ASSERT_EQ(copiedButton->onClick.size(), 1u);
    copiedButton->Press();
    ASSERT_NE(GameObject::Find("Canvas/Options"), nullptr);
    GameObject::Find("Canvas/Options")->SetActive(false);
    Destroy(copy);
    Frame();

    // Tapping Options opens its panel over everything; Close shuts it again.
    GameObject* options = GameObject::Find("Canvas/Options");
    EXPECT_EQ(options, nullptr);  // inactive objects are not found
    ASSERT_TRUE(Input::Tap(GameObject::Find("Canvas/Menu/Options")));
    Frame();
    EXPECT_NE(GameObject::Find("Canvas/Options"), nullptr);
    if (out) Display::SaveScreenshot(std::string(out) + ".options.png");
    EXPECT_FALSE(Input::Tap(GameObject::Find("Canvas/Menu/Play")));  // the shade is in the way
    ASSERT_TRUE(Input::Tap(GameObject::Find("Canvas/Options/Panel/Close")));
    EXPECT_EQ(GameObject::Find("Canvas/Options"), nullptr);
}

}  // namespace
