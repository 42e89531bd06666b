// The memory soak: 30 minutes of game time, headless, booted as the program boots with `--load Game`, the
// knight walking back and forth, jumping and throwing, four frames a second drawn by the software renderer. Resident memory is read from the system at 5 minutes
// and every game minute after; the goal is that it never rises more than 2 MB above its 5-minute value.
//   build/brazier_bench --benchmark_filter=Soak
// Counters: rss_5min_MB, rss_30min_MB, rise_MB (the highest reading after 5 minutes, less the 5-minute one).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Boons.h"
#include "app/Boot.h"
#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"

namespace {

double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A six-second round: right with a jump, left with a jump, a knife.
void Drive(long frame) {
    using engine::Key;
    const long t = frame % 360;
    engine::Input::SetKey(Key::D, t < 150);
    engine::Input::SetKey(Key::A, t >= 150 && t < 300);
    engine::Input::SetKey(Key::Space, (t >= 90 && t < 102) || (t >= 240 && t < 252));
    engine::Input::SetKey(Key::LeftShift, t >= 320 && t < 326);
}

void Soak30Minutes(benchmark::State& state) {
    constexpr long kFramesPerMinute = 60 * 60;
    double at5 = 0, at30 = 0, highest = 0;
    for (auto _ : state) {
        const auto dir = std::filesystem::temp_directory_path() / ("brazier-soak-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::Log::SetStderr(false);
        auto& options = engine::LaunchOptions::Get();
        options.headless = true;
        options.loadScene = "Game";
        options.profilePath = (dir / "profile.db").string();
        engine::Application::isHeadless = true;
        engine::Random::InitState(5);
        SDL_Init(SDL_INIT_TIMER);
        if (!engine::Display::Open(true, 1280, 720, "soak") || !app::Boot()) {
            state.SkipWithError("the game does not boot");
            break;
        }
        // Four frames a second are drawn, as a script's screenshots would ask: enough for every value of the
        // level clock to be shown, which is what a cache of drawn texts must not keep forever.
        long frame = 0;
        engine::Engine::Get().SetDrawFilter([&frame] { return frame % 15 == 0; });
        for (; frame < 30 * kFramesPerMinute; ++frame) {
            Drive(frame);
            engine::Engine::Get().Frame(1.0f / 60.0f);
            benchboons::Decline();  // each level the knight reaches opens with it
            if ((frame + 1) % kFramesPerMinute != 0) continue;
            const long minute = (frame + 1) / kFramesPerMinute;
            const double rss = ResidentMB();
            if (minute == 5) at5 = highest = rss;
            if (minute > 5) highest = std::max(highest, rss);
            if (minute == 30) at30 = rss;
        }
        engine::Engine::Get().SetDrawFilter({});
        app::Shutdown();
        engine::Display::Close();
        engine::Log::SetStderr(true);
        options = engine::LaunchOptions{};
        std::filesystem::remove_all(dir);
    }
    state.counters["rss_5min_MB"] = at5;
    state.counters["rss_30min_MB"] = at30;
    state.counters["rise_MB"] = highest - at5;
}
BENCHMARK(Soak30Minutes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
