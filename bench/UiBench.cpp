// UI costs: laying out and drawing a screen of 50 texts into the headless software surface.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;

// Five columns of ten texts each, in vertical stacks over panels, with markup, Cyrillic and Chinese.
std::vector<Text*> BuildScreen() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    std::vector<Text*> texts;
    const char* samples[] = {"<b>Gold</b> <color=#ffd040>1250</color>", "Continue the adventure", "开始游戏",
                             "Золото и кристаллы", "<size=28>Level</size> 12", "Tournament table, page 2",
                             "每日视频奖励", "Knight01  963", "Options", "<color=red>Game over</color>"};
    for (int col = 0; col < 5; ++col) {
        GameObject* column = GameObject::Create("Column" + std::to_string(col), canvas->transform());
        auto* r = column->AddComponent<UIRect>();
        // Anchor and pivot both sit at the parent's top left corner, so the position below is an
        // offset from there, with negative y going down. Columns start 376 units apart and are 360
        // wide, which leaves a gap of 16: column 0 spans 40 to 400, column 1 starts at 416.
        r->anchorMin = r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->anchoredPosition = {40.0f + col * 376, -40};
        r->sizeDelta = {360, 1000};
        column->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.15f, 1);
        auto* g = column->AddComponent<VerticalLayoutGroup>();
        g->spacing = 8;
        g->padding = {12, 12, 12, 12};
        g->childForceExpandHeight = false;
        for (int row = 0; row < 10; ++row) {
            GameObject* go = GameObject::Create("Text" + std::to_string(row), column->transform());
            go->AddComponent<UIRect>();
            auto* t = go->AddComponent<Text>();
            // The shift by column gives each column all ten samples in a different order: column 0
            // starts with sample 0, column 3 with sample 3 and wraps to sample 0 at row 7.
            t->text = samples[(row + col) % 10];
            t->fontSize = 36;
            texts.push_back(t);
        }
    }
    return texts;
}

// Holds the built screen for the length of one benchmark. The constructor lays out and draws once,
// so first-time work is done before timing starts. The text pointers refer to components of engine
// objects, so they must not be used after the destructor's reset, which comes before the display
// is closed.
struct Screen {
    Screen() {
        Engine::Get().Reset();
        Display::Open(true, 1280, 720, "bench");
        texts = BuildScreen();
        UISystem::Get().Layout(1280, 720);
        UISystem::Get().DrawAll(Display::Renderer(), 720);
    }
    ~Screen() {
        Engine::Get().Reset();
        Display::Close();
    }
    std::vector<Text*> texts;
};

// A settled screen: layout and drawing with every text's lines and textures cached.
void UiLayoutAndDraw50Texts(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        UISystem::Get().Layout(1280, 720);
        UISystem::Get().DrawAll(Display::Renderer(), 720);
    }
    state.counters["texts"] = static_cast<double>(screen.texts.size());
}
BENCHMARK(UiLayoutAndDraw50Texts)->Unit(benchmark::kMicrosecond);

// Uses the same unchanged screen as the benchmark above but leaves out drawing, so the difference
// between the two results approximates the cost of DrawAll.
void UiLayoutOnly50Texts(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) UISystem::Get().Layout(1280, 720);
}
BENCHMARK(UiLayoutOnly50Texts)->Unit(benchmark::kMicrosecond);

// The worst case: every text changes every frame (50 running counters), so each is measured, broken and
// rendered anew.
void UiLayoutAndDraw50ChangingTexts(benchmark::State& state) {
    Screen screen;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // No string comes back: frame 1 shows scores 50 to 99, frame 2 shows 100 to 149, so
        // neither an earlier frame nor another text has had the same one.
        for (std::size_t i = 0; i < screen.texts.size(); ++i) screen.texts[i]->text = "Score " + std::to_string(n * 50 + i);
        UISystem::Get().Layout(1280, 720);
        UISystem::Get().DrawAll(Display::Renderer(), 720);
    }
}
BENCHMARK(UiLayoutAndDraw50ChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
