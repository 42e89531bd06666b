// BootToInteractiveMenu: the seconds from a program's start to a main menu that takes a tap, the 3 s splash
// included (goal <= 3.3 s). Each run is a new process: this program started again with --boot-child, which
// opens a window (SDL's dummy video driver unless SDL_VIDEODRIVER says otherwise) and the sound device (the
// null one), as a returning player's start does: sounds and music are made, fonts and atlases loaded, the
// loading scene shown for its 3 s and the menu loaded. `--boot-child cold` first empties the cache folder.
#include "BootBench.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Boot.h"
#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace bench {
namespace fs = std::filesystem;

namespace {
// The menu takes a tap when its first button is on screen and nothing lies over it.
bool MenuIsInteractive() {
    engine::GameObject* button = engine::GameObject::Find("Canvas/MainPage/Buttons/Adventure");
    if (!button || !button->activeInHierarchy()) return false;
    // Laid out afresh: the last layout may hold graphics that the frame's end destroyed.
    engine::UISystem::Get().Layout();
    auto* rect = button->GetComponent<engine::UIRect>();
    if (!rect || !rect->laidOut()) return false;
    engine::GameObject* hit = engine::UISystem::Get().Raycast(rect->screenRect().center());
    return hit && hit->transform()->IsChildOf(button->transform());
}
}  // namespace

int RunBootChild(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::string dir = argc > 2 ? argv[2] : "";
    if (dir.empty()) return 2;
    setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::Log::SetStderr(false);

    // A returning player: the consent to the terms is stored.
    const std::string profile = dir + "/profile.db";
    engine::SettingsStore::Get().Open(profile);
    engine::SettingsStore::Get().SetString("Lumo_Priva", "1");
    engine::SettingsStore::Get().Save();
    engine::SettingsStore::Get().Close();
    engine::LaunchOptions::Get().profilePath = profile;

    if (SDL_Init(SDL_INIT_TIMER) != 0 || !engine::Display::Open(false, 1280, 720, "Brazier")) return 1;
    // The dummy driver's window never gets the focus a player's window has; without it the game pauses.
    engine::Application::isFocused = true;
    if (!app::Boot()) return 1;
    auto last = Clock::now();
    double seconds = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Engine::Get().Frame(dt);
        engine::Display::Present();
        if (MenuIsInteractive()) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        if (engine::Application::targetFrameRate > 0) {
            auto budget = std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            if (auto spent = Clock::now() - now; spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    std::printf("%.4f\n", seconds);
    std::fflush(stdout);
    // The measurement is taken; nothing the shutdown does can change it.
    _exit(seconds > 0 ? 0 : 1);
}

namespace {
std::string SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// `cold`: no cache from an earlier start (the first start on a machine); else the cache of the last run.
void BootToInteractiveMenu(benchmark::State& state, bool cold) {
    char pattern[] = "/tmp/brazier-boot-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = made;
    const std::string command = SelfPath() + " " + kBootChildFlag + " " + dir;
    auto runOnce = [&]() -> double {
        if (cold) fs::remove_all(dir + "/cache");
        FILE* p = popen(command.c_str(), "r");
        if (!p) return -1;
        double s = -1;
        if (std::fscanf(p, "%lf", &s) != 1) s = -1;
        return pclose(p) == 0 ? s : -1;
    };
    if (!cold) runOnce();  // leaves the cache a returning player has
    for (auto _ : state) {
        double s = runOnce();
        if (s <= 0) {
            state.SkipWithError("the menu did not come up within 20 s");
            break;
        }
        state.SetIterationTime(s);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK_CAPTURE(BootToInteractiveMenu, cold, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BootToInteractiveMenu, warm, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
