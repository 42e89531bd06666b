// Rect layout: canvas scaling at two window sizes, anchors and pivots, scaling about the pivot, the vertical stack.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

class UILayoutTest : public uitest::UiTest {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(UILayoutTest, CanvasScalesTheReferenceResolutionToTheWindow) {
    GameObject* canvas = MakeCanvas();
    Canvas* c = canvas->GetComponent<Canvas>();
    // Top-right corner badge, 200x100, 20 units in from both edges.
    GameObject* badge = MakeRect(canvas, "Badge", {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    // A bar stretched along the bottom with 10-unit margins, 50 high.
    GameObject* bar = GameObject::Create("Bar", canvas->transform());
    auto* br = bar->AddComponent<UIRect>();
    br->anchorMin = {0, 0};
    br->anchorMax = {1, 0};
    br->pivot = {0.5f, 0};
    br->anchoredPosition = {0, 10};
    br->sizeDelta = {-20, 50};

    // 1280x720 has the reference aspect: 2/3 of a pixel per unit, the whole 1920x1080 canvas shows.
    UISystem::Get().Layout(1280, 720);
    EXPECT_NEAR(c->scaleFactor(), 2.0f / 3.0f, 1e-5f);
    ExpectRect(badge->GetComponent<UIRect>()->rect(), 1700, 960, 200, 100);
    ExpectRect(badge->GetComponent<UIRect>()->screenRect(), 1700 * 2 / 3.0f, 640, 200 * 2 / 3.0f, 100 * 2 / 3.0f);
    ExpectRect(br->rect(), 10, 10, 1900, 50);

    // 800x600 is taller: the scale is the geometric mean of 800/1920 and 600/1080, the canvas gets taller.
    UISystem::Get().Layout(800, 600);
    float s = std::sqrt((800 / 1920.0f) * (600 / 1080.0f));
    EXPECT_NEAR(c->scaleFactor(), s, 1e-5f);
    float cw = 800 / s, ch = 600 / s;
    EXPECT_NEAR(c->size().x, cw, 0.01f);
    EXPECT_NEAR(c->size().y, ch, 0.01f);
    ExpectRect(badge->GetComponent<UIRect>()->rect(), cw - 220, ch - 120, 200, 100);
    // The badge keeps its distance from the corner in screen pixels scaled by s.
    Rect sr = badge->GetComponent<UIRect>()->screenRect();
    EXPECT_NEAR(sr.xMax(), 800 - 20 * s, 0.01f);
    EXPECT_NEAR(sr.yMax(), 600 - 20 * s, 0.01f);
    ExpectRect(br->rect(), 10, 10, cw - 20, 50);

    // Matching the width only: 800 px show exactly 1920 units across.
    c->matchWidthOrHeight = 0;
    UISystem::Get().Layout(800, 600);
    EXPECT_NEAR(c->scaleFactor(), 800 / 1920.0f, 1e-5f);
}

TEST_F(UILayoutTest, ChildrenFollowTheirParentAndScaleAboutTheirPivot) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* child = GameObject::Create("Fill", panel->transform());
    child->AddComponent<UIRect>()->SetStretch(10, 10, 20, 20);
    UISystem::Get().Layout(1920, 1080);
    ExpectRect(panel->GetComponent<UIRect>()->screenRect(), 760, 440, 400, 200);
    ExpectRect(child->GetComponent<UIRect>()->screenRect(), 770, 460, 380, 160);

    // Scale 2 about the panel's centre: the panel and its content double around (960, 540).
    panel->transform()->SetLocalScale({2, 2, 1});
    UISystem::Get().Layout(1920, 1080);
    ExpectRect(panel->GetComponent<UIRect>()->screenRect(), 560, 340, 800, 400);
    ExpectRect(child->GetComponent<UIRect>()->screenRect(), 580, 380, 760, 320);

    // An object without a UIRect is a container over its whole parent.
    GameObject* plain = GameObject::Create("Plain", panel->transform());
    panel->transform()->SetLocalScale({1, 1, 1});
    UISystem::Get().Layout(1920, 1080);
    ExpectRect(plain->GetComponent<UIRect>()->screenRect(), 760, 440, 400, 200);
}

TEST_F(UILayoutTest, VerticalStackPlacesChildrenTopDownAndFitsItsHeight) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = MakeRect(canvas, "List", {0, 1}, {0, 1}, {100, -100}, {500, 0});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    list->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    GameObject* a = MakeRect(list, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50});
    GameObject* b = MakeRect(list, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 10});
    b->AddComponent<LayoutElement>()->preferredHeight = 80;
    GameObject* hidden = MakeRect(list, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 999});
    hidden->SetActive(false);
    GameObject* c = MakeRect(list, "C", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 20});

    UISystem::Get().Layout(1920, 1080);
    // Height: 30 + 50 + 5 + 80 + 5 + 20 + 40 = 230; the pivot is its top edge, at 1080 - 100.
    Rect lr = list->GetComponent<UIRect>()->rect();
    EXPECT_NEAR(lr.height, 230, 0.01f);
    EXPECT_NEAR(lr.yMax(), 980, 0.01f);
    float top = lr.yMax();
    // Children fill the width inside the padding (10 left, 20 right).
    ExpectRect(a->GetComponent<UIRect>()->screenRect(), lr.x + 10, top - 30 - 50, 470, 50);
    ExpectRect(b->GetComponent<UIRect>()->screenRect(), lr.x + 10, top - 85 - 80, 470, 80);
    ExpectRect(c->GetComponent<UIRect>()->screenRect(), lr.x + 10, top - 170 - 20, 470, 20);

    // A text child is as tall as its measured lines.
    GameObject* t = MakeRect(list, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 1});
    auto* text = t->AddComponent<Text>();
    text->text = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    text->fontSize = 40;
    UISystem::Get().Layout(1920, 1080);
    float h = t->GetComponent<UIRect>()->rect().height;
    EXPECT_GT(h, 90);  // wraps onto more than one 40-unit line in 470 units
    EXPECT_NEAR(h, text->PreferredHeight(470), 0.01f);
    EXPECT_NEAR(list->GetComponent<UIRect>()->rect().height, 230 + 5 + h, 0.01f);
}

TEST_F(UILayoutTest, HorizontalRowClosesUpOverHiddenChildrenAndFitsItsWidth) {
    GameObject* canvas = MakeCanvas();
    GameObject* row = MakeRect(canvas, "Row", {0, 1}, {0, 1}, {100, -100}, {0, 60});
    row->GetComponent<UIRect>()->pivot = {0, 1};
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 20, 0, 0};
    group->spacing = 5;
    group->childAlignment = TextAnchor::MiddleLeft;
    row->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    GameObject* a = MakeRect(row, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 40});
    GameObject* hidden = MakeRect(row, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {999, 40});
    GameObject* b = MakeRect(row, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {30, 20});
    hidden->SetActive(false);

    UISystem::Get().Layout(1920, 1080);
    // Width: 10 + 40 + 5 + 30 + 20; the row's top-left corner at (100, 980); children centred on its height.
    Rect rr = row->GetComponent<UIRect>()->rect();
    EXPECT_NEAR(rr.width, 105, 0.01f);
    ExpectRect(a->GetComponent<UIRect>()->screenRect(), 110, 920 + 10, 40, 40);
    ExpectRect(b->GetComponent<UIRect>()->screenRect(), 155, 920 + 20, 30, 20);

    hidden->SetActive(true);
    group->reverseArrangement = true;
    UISystem::Get().Layout(1920, 1080);
    EXPECT_NEAR(row->GetComponent<UIRect>()->rect().width, 10 + 30 + 5 + 999 + 5 + 40 + 20, 0.01f);
    ExpectRect(b->GetComponent<UIRect>()->screenRect(), 110, 940, 30, 20);
}

}  // namespace
