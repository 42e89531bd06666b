// Pointer events: clicks with their authored arguments, panels that block, taps by path, toggles, text
// input, scrolling, hover tint and real-time tweens.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/Describe.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::Click;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

// Records what event lists call on it.
class ClickProbe final : public Component {
    BRAZIER_COMPONENT(ClickProbe)
public:
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    int plain = 0;
    void Describe(Describer& d) override {
        d.Op("Record", &ClickProbe::Record);
        d.Op("RecordBool", &ClickProbe::RecordBool);
        d.Op("RecordString", &ClickProbe::RecordString);
        d.Op("Poke", &ClickProbe::Poke);
    }
    void Record(int v) { ints.push_back(v); }
    void RecordBool(bool v) { bools.push_back(v); }
    void RecordString(std::string v) { strings.push_back(std::move(v)); }
    void Poke() { ++plain; }
};
BRAZIER_REGISTER_COMPONENT(ClickProbe)

class PointerTest : public uitest::UiTest {
protected:
    // A 1920x1080 layout: canvas units are screen pixels.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        probe = GameObject::Create("Probe")->AddComponent<ClickProbe>();
    }
    Button* MakeButton(GameObject* parent, const char* name, Vector2 pos, int arg) {
        GameObject* go = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 80});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddCall(probe, "Record", EventArg::Int(arg));
        return b;
    }
    GameObject* canvas = nullptr;
    ClickProbe* probe = nullptr;
};

TEST_F(PointerTest, ClickRunsTheButtonsEventListWithItsArgument) {
    MakeButton(canvas, "Play", {0, 0}, 7);
    MakeButton(canvas, "Quit", {0, -200}, 9);
    Click({960, 540});
    EXPECT_EQ(probe->ints, std::vector<int>{7});
    Click({960, 340});
    EXPECT_EQ(probe->ints, (std::vector<int>{7, 9}));
    // Outside both: nothing.
    Click({100, 100});
    EXPECT_EQ(probe->ints.size(), 2u);
}

TEST_F(PointerTest, PressAndReleaseMustBothBeOnTheButton) {
    Button* b = MakeButton(canvas, "Play", {0, 0}, 1);
    uitest::MouseTo({960, 540});
    uitest::MouseButton(true);
    Frame();
    EXPECT_EQ(b->currentState(), SelectionState::Pressed);
    uitest::MouseTo({1500, 900});  // slid off
    Frame();
    uitest::MouseButton(false);
    Frame();
    EXPECT_TRUE(probe->ints.empty());
    // A press and release inside one frame still clicks.
    uitest::MouseTo({960, 540});
    uitest::MouseButton(true);
    uitest::MouseButton(false);
    Frame();
    EXPECT_EQ(probe->ints, std::vector<int>{1});
    // A button that is not interactable, or under a group that forbids it, ignores clicks.
    b->interactable = false;
    Click({960, 540});
    b->interactable = true;
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Click({960, 540});
    EXPECT_EQ(probe->ints.size(), 1u);
}

TEST_F(PointerTest, AVisiblePanelBlocksWhatLiesBelowIt) {
    MakeButton(canvas, "Play", {0, 0}, 1);
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<UIRect>()->SetStretch();
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->color = Color(0, 0, 0, 0.5f);
    Click({960, 540});
    EXPECT_TRUE(probe->ints.empty());
    EXPECT_EQ(UISystem::Get().Raycast({960, 540}), panel);

    // A button on the panel works; the one below still does not.
    MakeButton(panel, "Ok", {0, 300}, 2);
    Click({960, 840});
    Click({960, 540});
    EXPECT_EQ(probe->ints, std::vector<int>{2});

    // A graphic that is no raycast target, or a group that lets the pointer through, blocks nothing.
    panelImage->raycastTarget = false;
    Click({960, 540});
    EXPECT_EQ(probe->ints, (std::vector<int>{2, 1}));
    panelImage->raycastTarget = true;
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click({960, 540});
    EXPECT_EQ(probe->ints, (std::vector<int>{2, 1, 1}));

    // A canvas with a higher sorting order lies on top of the other, wherever it is in the hierarchy.
    GameObject* over = MakeCanvas("Overlay", 5);
    GameObject* blocker = GameObject::Create("Blocker", over->transform());
    blocker->AddComponent<UIRect>()->SetStretch();
    blocker->AddComponent<Image>()->color = Color::clear();
    Click({960, 540});
    EXPECT_EQ(probe->ints.size(), 3u);
    over->GetComponent<Canvas>()->sortingOrder = -5;
    Click({960, 540});
    EXPECT_EQ(probe->ints.size(), 4u);
}

TEST_F(PointerTest, TapByPathPressesTheElementAtItsCentre) {
    GameObject* menu = GameObject::Create("Menu", canvas->transform());
    Button* play = MakeButton(menu, "Play", {300, 100}, 5);
    (void)play;
    ASSERT_TRUE(Input::Tap(GameObject::Find("Canvas/Menu/Play")));
    EXPECT_EQ(probe->ints, std::vector<int>{5});
    // Something on top takes the tap: it is reported, and the button is not pressed.
    GameObject* panel = GameObject::Create("Modal", canvas->transform());
    panel->AddComponent<UIRect>()->SetStretch();
    panel->AddComponent<Image>();
    EXPECT_FALSE(Input::Tap(GameObject::Find("Canvas/Menu/Play")));
    EXPECT_EQ(probe->ints.size(), 1u);
    // Nothing to tap when it is hidden.
    panel->SetActive(false);
    menu->SetActive(false);
    EXPECT_FALSE(Input::Tap(GameObject::Find("Canvas/Menu/Play")));
    EXPECT_FALSE(Input::Tap(nullptr));
}

TEST_F(PointerTest, ToggleFlipsAndHandsItsStateToCallsWithoutAnArgument) {
    GameObject* go = MakeRect(canvas, "Sound", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {80, 80});
    go->AddComponent<Image>();
    GameObject* check = MakeRect(go, "Check", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 40});
    auto* mark = check->AddComponent<Image>();
    mark->raycastTarget = false;
    auto* t = go->AddComponent<Toggle>();
    t->graphic = mark;
    t->onValueChanged.list.AddCall(probe, "RecordBool");                     // gets the new state
    t->onValueChanged.list.AddCall(probe, "Record", EventArg::Int(3));       // keeps its own constant
    bool seen = false;
    t->onValueChanged.AddListener([&](const bool& v) { seen = v; });
    Click({960, 540});
    EXPECT_TRUE(t->isOn);
    EXPECT_FLOAT_EQ(mark->fadeAlpha, 1);
    Click({960, 540});
    EXPECT_FALSE(t->isOn);
    EXPECT_FLOAT_EQ(mark->fadeAlpha, 0);
    EXPECT_EQ(probe->bools, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe->ints, (std::vector<int>{3, 3}));
    EXPECT_FALSE(seen);

    // In a group, turning one on turns the other off; the last one on stays on.
    auto* group = canvas->AddComponent<ToggleGroup>();
    GameObject* go2 = MakeRect(canvas, "Music", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {80, 80});
    go2->AddComponent<Image>();
    auto* t2 = go2->AddComponent<Toggle>();
    t->group = group;
    t2->group = group;
    t->SetIsOn(true);
    Click({960, 340});
    EXPECT_TRUE(t2->isOn);
    EXPECT_FALSE(t->isOn);
    Click({960, 340});
    EXPECT_TRUE(t2->isOn);
}

TEST_F(PointerTest, InputFieldTakesTypedTextAndReportsItWhenTheEditEnds) {
    GameObject* go = MakeRect(canvas, "Email", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 80});
    go->AddComponent<Image>();
    GameObject* label = GameObject::Create("Text", go->transform());
    auto* shown = label->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = shown;
    field->characterLimit = 8;
    field->onEndEdit.list.AddCall(probe, "RecordString");
    ASSERT_TRUE(Input::Tap(go));
    EXPECT_TRUE(field->isFocused());
    uitest::Type("ab<b>cdefgh");  // over the limit: the rest is dropped
    Frame();
    EXPECT_EQ(field->text, "ab<b>cde");
    uitest::Type("\b\b");
    Frame();
    EXPECT_EQ(field->text, "ab<b>c");
    // What was typed shows as typed: no bold from the player's "<b>".
    auto spans = ParseRichText(shown->text);
    ASSERT_FALSE(spans.empty());
    EXPECT_FALSE(spans.back().bold);
    EXPECT_EQ(PlainText(spans).rfind("ab<b>c", 0), 0u);
    uitest::Type("\n");
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(probe->strings, std::vector<std::string>{"ab<b>c"});
    EXPECT_EQ(shown->text, "ab&lt;b>c");

    // A press elsewhere also ends the edit; Escape restores the old text.
    Input::Tap(go);
    uitest::Type("X");
    Frame();
    Click({100, 100});
    EXPECT_EQ(probe->strings.back(), "ab<b>cX");
    Input::Tap(go);
    uitest::Type("YZ");
    Frame();
    uitest::KeyTo(Key::Escape, true);
    Frame();
    uitest::KeyTo(Key::Escape, false);
    EXPECT_EQ(field->text, "ab<b>cX");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(PointerTest, ScrollViewMovesWithWheelAndDragAndStaysInBounds) {
    GameObject* view = MakeRect(canvas, "Scroll", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 300});
    view->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 1);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    GameObject* content = MakeRect(view, "Content", {0, 1}, {0, 1}, {0, 0}, {400, 0});
    content->AddComponent<UIRect>();
    auto* cr = content->GetComponent<UIRect>();
    cr->anchorMin = {0, 1};
    cr->anchorMax = {1, 1};
    cr->pivot = {0.5f, 1};
    cr->sizeDelta = {0, 1000};
    content->AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < 10; ++i) {
        auto* b = MakeButton(content, ("Item" + std::to_string(i)).c_str(), {}, i);
        b->GetComponent<UIRect>()->sizeDelta = {400, 100};
    }
    content->GetComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    scroll->content = cr;
    UISystem::Get().Layout(1920, 1080);
    // Top of the content at the top of the view: item 0 shows there.
    EXPECT_NEAR(cr->screenRect().yMax(), 540 + 150, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    // Scrolling up past the top does nothing; down moves the content up by the sensitivity.
    uitest::MouseTo({960, 540});
    uitest::Wheel({0, 1});
    Frame();
    UISystem::Get().Layout(1920, 1080);
    EXPECT_NEAR(cr->screenRect().yMax(), 690, 0.01f);
    uitest::Wheel({0, -2});
    Frame();
    UISystem::Get().Layout(1920, 1080);
    EXPECT_NEAR(cr->screenRect().yMax(), 690 + 120, 0.01f);
    // Far past the end: the content's bottom stops at the view's bottom.
    uitest::Wheel({0, -100});
    Frame();
    UISystem::Get().Layout(1920, 1080);
    EXPECT_NEAR(cr->screenRect().y, 540 - 150, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

    // Dragging down by 200 px brings the content back with the finger from where the drag began (the
    // first 20 px step passes the threshold, so the content does not jump), and clicks no item on the way.
    uitest::MouseTo({960, 500});
    uitest::MouseButton(true);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        uitest::MouseTo({960, 500.0f - 20 * i});
        Frame();
    }
    uitest::MouseButton(false);
    Frame();
    UISystem::Get().Layout(1920, 1080);
    EXPECT_NEAR(cr->screenRect().y, 390 - 180, 0.01f);
    EXPECT_TRUE(probe->ints.empty());

    // Items outside the view neither draw nor catch the pointer.
    UISystem::Get().Layout(1920, 1080);
    GameObject* below = UISystem::Get().Raycast({960, 380});
    EXPECT_EQ(below, nullptr);
    // A short tap on a visible item is still a click.
    GameObject* hit = UISystem::Get().Raycast({960, 600});
    ASSERT_NE(hit, nullptr);
    Click({960, 600});
    ASSERT_EQ(probe->ints.size(), 1u);
    EXPECT_EQ("Item" + std::to_string(probe->ints[0]), hit->name);
}

TEST_F(PointerTest, HoverAndPressTintTheButtonAndExitRestoresIt) {
    Button* b = MakeButton(canvas, "Play", {0, 0}, 1);
    b->colors.fadeDuration = 0;
    b->colors.highlightedColor = Color(1, 1, 0, 1);
    b->colors.pressedColor = Color(1, 0, 0, 1);
    auto* img = b->GetComponent<Image>();
    uitest::MouseTo({10, 10});
    Frame();
    EXPECT_EQ(img->tint, Color::white());
    uitest::MouseTo({960, 540});
    Frame();
    Frame();
    EXPECT_EQ(b->currentState(), SelectionState::Highlighted);
    EXPECT_EQ(img->tint, Color(1, 1, 0, 1));
    uitest::MouseButton(true);
    Frame();
    Frame();
    EXPECT_EQ(img->tint, Color(1, 0, 0, 1));
    uitest::MouseButton(false);
    uitest::MouseTo({10, 10});
    Frame();
    Frame();
    EXPECT_EQ(b->currentState(), SelectionState::Normal);
    EXPECT_EQ(img->tint, Color::white());
}

Routine FadeIn(CanvasGroup* g) { co_await Tween::Fade(g, 1, 0.5f, Ease::Linear); }

TEST_F(PointerTest, TweensRunOnRealTimeWhileTheGameIsStopped) {
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->alpha = 0;
    GameObject* box = MakeRect(canvas, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    Time::timeScale = 0;
    group->StartRoutine(FadeIn(group));
    auto* rect = box->GetComponent<UIRect>();
    group->StartRoutine(Tween::Move(rect, {100, 0}, 0.5f, Ease::Linear));
    group->StartRoutine(Tween::Scale(box->transform(), {2, 2, 1}, 0.5f));
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_NEAR(group->alpha, 0.4f, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition.x, 40, 0.1f);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(box->transform()->localScale().x, 2);
    // A tween whose target is destroyed just ends.
    group->StartRoutine(Tween::Move(rect, {0, 0}, 1));
    Destroy(box);
    Frame(0.1f);
    Frame(0.1f);
}

}  // namespace

namespace {

// A panel's own Return handler, as the modal panels have.
class ConfirmProbe final : public Component {
    BRAZIER_COMPONENT(ConfirmProbe)
public:
    int seen = 0;
    void Update() override { seen += engine::Input::ConfirmDown() ? 1 : 0; }
};

// Menus without a mouse: the arrows move a focus to the nearest pressable control that way, Return presses
// it (and no panel's own Return handler sees that press), and a control under another panel is out of reach.
TEST_F(PointerTest, TheArrowsMoveAFocusBetweenReachableButtonsAndReturnPressesIt) {
    Button* play = MakeButton(canvas, "Play", {0, 200}, 1);
    Button* settings = MakeButton(canvas, "Settings", {0, 0}, 2);
    MakeButton(canvas, "Quit", {0, -200}, 3);
    MakeButton(canvas, "Language", {600, -200}, 4);
    Button* disabled = MakeButton(canvas, "Off", {0, -400}, 5);
    disabled->interactable = false;
    auto key = [&](engine::Key k) {
        uitest::KeyTo(k, true);
        Frame();
        uitest::KeyTo(k, false);
        Frame();
    };
    Frame();
    EXPECT_EQ(UISystem::Get().navigationFocus(), nullptr) << "no focus before a key asks for it";
    key(engine::Key::Down);
    EXPECT_EQ(UISystem::Get().navigationFocus(), play->gameObject()) << "the first move shows the top control";
    EXPECT_EQ(play->currentState(), SelectionState::Highlighted);
    key(engine::Key::Down);
    EXPECT_EQ(UISystem::Get().navigationFocus(), settings->gameObject());
    key(engine::Key::Down);
    key(engine::Key::Right);
    EXPECT_EQ(UISystem::Get().navigationFocus()->name, "Language");
    key(engine::Key::Down);
    EXPECT_EQ(UISystem::Get().navigationFocus()->name, "Language") << "nothing below: the focus stays";
    auto* panel = GameObject::Create("Panel")->AddComponent<ConfirmProbe>();
    key(engine::Key::Return);
    EXPECT_EQ(probe->ints, std::vector<int>{4});
    EXPECT_EQ(panel->seen, 0) << "the focused button took the press";
    // Without a focus shown (the mouse moved), Return is the panel's again.
    uitest::MouseTo({7, 7});
    Frame();
    key(engine::Key::Return);
    EXPECT_EQ(panel->seen, 1);
    EXPECT_EQ(probe->ints.size(), 1u);

    // A panel over the menu: only its own button is in reach.
    key(engine::Key::Down);
    GameObject* cover = MakeRect(canvas, "Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    cover->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    MakeButton(cover, "Yes", {300, 300}, 6);
    Frame();
    EXPECT_EQ(UISystem::Get().navigationFocus(), nullptr) << "the covered control shows no focus";
    key(engine::Key::Up);
    EXPECT_EQ(UISystem::Get().navigationFocus()->name, "Yes");
    key(engine::Key::Left);
    EXPECT_EQ(UISystem::Get().navigationFocus()->name, "Yes");
    // The mouse back in use hides the focus.
    uitest::MouseTo({5, 5});
    Frame();
    EXPECT_EQ(UISystem::Get().navigationFocus(), nullptr);
}

}  // namespace
