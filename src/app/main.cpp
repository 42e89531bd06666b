// brazier: opens a 1280x720 window and plays; --headless runs without window or sound.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace {

// Window events are read inside the frame's input phase, after Input::BeginFrame has forgotten the last
// frame's key and touch edges; read before the frame, every press would be gone before anyone saw it.
struct EventPump final : engine::Subsystem {
    bool open = true;
    int Order() const override { return -1000; }
    void BeginFrame() override {
        if (!engine::Display::PollEvents()) open = false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    app::RunLimits args;
    auto& options = engine::LaunchOptions::Get();
    std::string error;
    switch (app::ParseCommandLine(argc, argv, args, options, error)) {
        case app::ParseOutcome::Run: break;
        case app::ParseOutcome::Help: std::fputs(app::kUsage, stdout); return 0;
        case app::ParseOutcome::Refused: std::fprintf(stderr, "brazier: %s\n%s", error.c_str(), app::kUsage); return 2;
    }
    if (options.headless) {
        // Nothing may try a display or a sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    engine::Application::isHeadless = options.headless;

    app::ScriptPlayer script;
    if (!args.script.empty()) {
        std::string text, error;
        if (!engine::Assets::ReadText(args.script, text)) {
            std::fprintf(stderr, "brazier: cannot read script %s\n", args.script.c_str());
            return 2;
        }
        if (!script.Load(text, error, options.dev)) {
            std::fprintf(stderr, "brazier: %s\n", error.c_str());
            return 2;
        }
        engine::Engine::Get().AddSubsystem(&script);
    }

    engine::Random::InitState(options.seedGiven ? options.seed
                                                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "brazier: SDL does not start: %s\n", SDL_GetError());
        return 1;
    }
    if (!engine::Display::Open(options.headless, 1280, 720, "Brazier")) return 1;
    if (!app::Boot()) return 1;

    EventPump pump;
    engine::Engine::Get().AddSubsystem(&pump);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    if (options.headless) {
        // Nobody sees a headless frame: draw only those whose picture is asked for, the script's screenshots
        // and the last frame when --screenshot wants it.
        engine::Engine::Get().SetDrawFilter([&] {
            if (script.WantsThisFrameDrawn()) return true;
            if (args.screenshot.empty()) return false;
            return engine::Application::QuitRequested() || (args.frames >= 0 && frame + 1 >= args.frames) ||
                   (args.seconds >= 0 && engine::Time::unscaledTime + 1e-6 >= args.seconds);
        });
    }
    while (!engine::Application::QuitRequested() && pump.open) {
        float dt;
        if (options.headless) {
            dt = 1.0f / 60.0f;
        } else {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::Engine::Get().Frame(dt);
        if (engine::Engine::Get().lastFrameDrawn()) engine::Display::Present();
        ++frame;
        if (args.frames >= 0 && frame >= args.frames) break;
        if (args.seconds >= 0 && engine::Time::unscaledTime + 1e-6 >= args.seconds) break;
        if (!options.headless && engine::Application::targetFrameRate > 0) {
            // The frame limiter: sleep off what is left of this frame's share.
            auto budget = std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            auto spent = Clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    engine::Engine::Get().RemoveSubsystem(&pump);
    engine::Engine::Get().SetDrawFilter({});
    bool ok = !script.failed;
    if (!args.screenshot.empty()) {
        // The run may have ended in a way the filter could not foresee (a quit from an end-of-frame routine).
        if (!engine::Engine::Get().lastFrameDrawn()) engine::Engine::Get().DrawNow();
        if (!engine::Display::SaveScreenshot(args.screenshot)) ok = false;
    }
    app::Shutdown();
    engine::Display::Close();
    SDL_Quit();
    if (engine::Application::ExitCode() != 0) return engine::Application::ExitCode();
    return ok ? 0 : 1;
}
